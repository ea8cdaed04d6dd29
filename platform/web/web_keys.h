#pragma once
// Turns the browser's key-down events into the PC key codes the game tests.
//
// A browser reports each key press once, as a key-down event carrying two names: `code`, the
// key's place on the keyboard ("KeyS", "Numpad8", "F1"), and `key`, what it means now ("s",
// "S", "8", "ArrowUp"). Only key-down is listened to, so no key reaches the game twice. Keys
// without a character are known by their code. A keypad key is known as a keypad key by its
// code and read by its meaning: with Num Lock on its key is the digit, with it off a cursor key,
// so the page never has to know the state of Num Lock. Every other key is the character its
// key names, in code page 437.
//
// A key the game takes is kept from the browser as well (F1 opens the browser's help, Esc
// stops the page loading, the arrows and the space bar scroll). Keys held with Alt, Ctrl or the
// command key are the browser's own (AltGr, which types characters, excepted), and so are F5
// (reload), F6 (to the address bar), Tab (the way to the page's other controls), F12 and the
// keys that mean nothing to the game. F11 and Alt+Enter switch the page
// to full screen, as they switch the graphics edition's window.
//
// Pure: no browser here, so the rules are tested natively.

#include <optional>
#include <string_view>

#include "platform/pc_key.h"

namespace terno {

struct WebKeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

struct WebKeyMeaning {
  std::optional<PcKey> key;       // for the game
  bool toggleFullScreen = false;  // the page's own business
  // The browser must not act on the key as well.
  bool keepFromBrowser() const { return key.has_value() || toggleFullScreen; }
  friend bool operator==(const WebKeyMeaning&, const WebKeyMeaning&) = default;
};

// code and key as the key-down event gives them (key in UTF-8).
WebKeyMeaning translateWebKey(std::string_view code, std::string_view key,
                              WebKeyModifiers modifiers);

}  // namespace terno
