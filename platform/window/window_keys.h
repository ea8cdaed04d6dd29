#pragma once
// Turns SDL's keyboard events into the PC key codes the game tests.
//
// A key that types a character reaches SDL twice: as a key-down event and as text. Keys without
// a character (arrows, function keys, Enter, Esc, Backspace) come as key-down events only. So a
// character is taken from the text and a key without one from the key-down event, and no key is
// delivered twice. The keypad is the one key that may be either: with Num Lock on it types a
// digit, with it off it is an arrow, Home or PgUp. Its key-down event is held back until the
// events that came with it have been seen: text that follows means a digit, none means the
// cursor key. That way the window's idea of Num Lock never has to agree with the keyboard's.
//
// Pure: no SDL call is made here, so the rules can be tested and fuzzed on their own.

#include <SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/pc_key.h"

namespace terno {

// What a key-down event means to the window itself rather than to the game.
enum class WindowKeyAction { kNone, kToggleFullScreen };

class WindowKeyTranslator {
 public:
  // A key went down (also for the key's auto-repeat). Keys for the game are appended to out.
  WindowKeyAction keyDown(SDL_Keycode key, std::uint16_t modifiers, std::vector<PcKey>& out);

  // Text typed, in UTF-8.
  void textInput(std::string_view utf8, std::vector<PcKey>& out);

  // The event queue is empty: a keypad key that brought no text was a cursor key.
  void endOfEvents(std::vector<PcKey>& out);

 private:
  void flushKeypad(std::vector<PcKey>& out);

  std::optional<PcKey> pendingKeypad_;
};

}  // namespace terno
