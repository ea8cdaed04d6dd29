/*
 * Feeds lists of window events to a WindowKeyTranslator and checks the PC keys that come out.
 * translate plays a list in order: key-downs, text and the moment the queue runs empty each go to
 * their own translator method, and all of them append to one list of keys. The first test compares
 * a table of event lists with the keys expected; the second counts full-screen switches, which
 * come back as a return value and not as keys.
 */
#include "platform/window/window_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace terno {
namespace {

// One event as SDL delivers it; a batch ends where the event queue ran empty.
struct KeyDown {
  SDL_Keycode key;
  std::uint16_t modifiers = KMOD_NONE;
};
// Characters are expected from the text and not from the key-down, so a letter key that sends both
// arrives once.
struct Text {
  std::string utf8;
};
// Settles a keypad key: if no text came between its key-down and this event, it is expected as the
// cursor key, not the digit.
struct QueueEmpty {};
using Event = std::variant<KeyDown, Text, QueueEmpty>;

// A new translator for each call keeps a key still pending in one list out of the next. toggles
// may be null when the caller does not count switches.
std::vector<PcKey> translate(const std::vector<Event>& events, int* toggles = nullptr) {
  WindowKeyTranslator translator;
  std::vector<PcKey> out;
  for (const Event& event : events) {
    if (const auto* down = std::get_if<KeyDown>(&event)) {
      const WindowKeyAction action = translator.keyDown(down->key, down->modifiers, out);
      if (action == WindowKeyAction::kToggleFullScreen && toggles != nullptr) ++*toggles;
    } else if (const auto* text = std::get_if<Text>(&event)) {
      translator.textInput(text->utf8, out);
    } else {
      translator.endOfEvents(out);
    }
  }
  // Ends every list as if the queue had run empty, so that a last SDLK_KP_3 with no text after it
  // still comes out as scanKey(81).
  translator.endOfEvents(out);
  return out;
}

TEST(WindowKeys, EachKeyArrivesOnceInItsPcForm) {
  struct Case {
    const char* what;
    std::vector<Event> events;
    std::vector<PcKey> keys;
  };
  const Case cases[] = {
      {"letter typed: key-down and its text", {KeyDown{SDLK_s}, Text{"s"}}, {charKey('s')}},
      {"capital letter", {KeyDown{SDLK_s, KMOD_LSHIFT}, Text{"S"}}, {charKey('S')}},
      {"digit row", {KeyDown{SDLK_7}, Text{"7"}}, {charKey('7')}},
      {"Enter", {KeyDown{SDLK_RETURN}}, {kEnterKey}},
      {"keypad Enter", {KeyDown{SDLK_KP_ENTER}}, {kEnterKey}},
      {"Esc", {KeyDown{SDLK_ESCAPE}}, {kEscKey}},
      {"Backspace", {KeyDown{SDLK_BACKSPACE}}, {kBackspaceKey}},
      {"arrows",
       {KeyDown{SDLK_UP}, KeyDown{SDLK_DOWN}, KeyDown{SDLK_LEFT}, KeyDown{SDLK_RIGHT}},
       {scanKey(72), scanKey(80), scanKey(75), scanKey(77)}},
      {"Home, PgUp, PgDn",
       {KeyDown{SDLK_HOME}, KeyDown{SDLK_PAGEUP}, KeyDown{SDLK_PAGEDOWN}},
       {scanKey(71), scanKey(73), scanKey(81)}},
      {"F1 and F10", {KeyDown{SDLK_F1}, KeyDown{SDLK_F10}}, {scanKey(59), scanKey(68)}},
      {"keypad with Num Lock on: the digit",
       {KeyDown{SDLK_KP_8, KMOD_NUM}, Text{"8"}, QueueEmpty{}},
       {charKey('8')}},
      {"keypad with Num Lock off: the cursor key",
       {KeyDown{SDLK_KP_8}, QueueEmpty{}, KeyDown{SDLK_KP_7}, QueueEmpty{}, KeyDown{SDLK_KP_3}},
       {scanKey(72), scanKey(71), scanKey(81)}},
      {"keypad digit whatever the window thinks of Num Lock",
       {KeyDown{SDLK_KP_2}, Text{"2"}},
       {charKey('2')}},
      {"keypad without text, then a letter before the queue runs empty",
       {KeyDown{SDLK_KP_4}, KeyDown{SDLK_s}, Text{"s"}},
       {scanKey(75), charKey('s')}},
      {"two keypad digits in one batch",
       {KeyDown{SDLK_KP_1}, Text{"1"}, KeyDown{SDLK_KP_9}, Text{"9"}},
       {charKey('1'), charKey('9')}},
      {"auto-repeat of an arrow",
       {KeyDown{SDLK_RIGHT}, KeyDown{SDLK_RIGHT}},
       {scanKey(77), scanKey(77)}},
      {"keys of the window itself",
       {KeyDown{SDLK_F11}, KeyDown{SDLK_RETURN, KMOD_LALT}, KeyDown{SDLK_KP_ENTER, KMOD_RALT}},
       {}},
      {"modifiers and keys the game has no use for",
       {KeyDown{SDLK_LSHIFT}, KeyDown{SDLK_LCTRL}, KeyDown{SDLK_c, KMOD_LCTRL}, KeyDown{SDLK_F12},
        KeyDown{SDLK_CAPSLOCK}},
       {}},
      {"text in code page 437", {Text{"\xC3\xA9\xE2\x96\x92"}}, {charKey(130), charKey(177)}},
      {"text outside code page 437 and control characters",
       {Text{"\xE4\xB8\xAD\r\t\x7F"}, Text{"\xF0\x9F\x98\x80"}},
       {}},
      {"broken UTF-8 is skipped", {Text{"\xC3"}, Text{"\xE2\x96"}, Text{"a\x80"}}, {charKey('a')}},
  };
  for (const Case& c : cases) {
    // EXPECT lets the remaining rows run after a failure. Comparing whole vectors also catches a
    // key that arrives twice or out of order.
    EXPECT_EQ(translate(c.events), c.keys) << c.what;
  }
}

TEST(WindowKeys, AltEnterAndF11SwitchFullScreen) {
  int toggles = 0;
  const auto keys = translate({KeyDown{SDLK_F11}, KeyDown{SDLK_RETURN, KMOD_LALT},
                               KeyDown{SDLK_RETURN}, KeyDown{SDLK_a, KMOD_LALT}, Text{"a"}},
                              &toggles);
  // F11 and Alt+Enter make the two. Plain Enter remains a key for the game, and Alt held with a
  // letter neither switches the screen nor holds back the letter's text.
  EXPECT_EQ(toggles, 2);
  EXPECT_EQ(keys, (std::vector<PcKey>{kEnterKey, charKey('a')}));
}

}  // namespace
}  // namespace terno
