#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace terno {
namespace {

constexpr WebKeyModifiers kNone{};
constexpr WebKeyModifiers kShift{true, false, false, false};
constexpr WebKeyModifiers kCtrl{false, true, false, false};
constexpr WebKeyModifiers kAlt{false, false, true, false};
constexpr WebKeyModifiers kAltGraph{false, true, true, false};
constexpr WebKeyModifiers kMeta{false, false, false, true};

// One key-down event as a browser reports it, and the PC key it must give (none: the key is
// the browser's).
struct Case {
  const char* code;
  const char* key;
  WebKeyModifiers modifiers;
  std::optional<PcKey> expected;
};

void expectKeys(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    const WebKeyMeaning meaning = translateWebKey(c->code, c->key, c->modifiers);
    SCOPED_TRACE(testing::Message() << "code \"" << c->code << "\", key \"" << c->key << "\"");
    EXPECT_EQ(meaning.key, c->expected);
    EXPECT_FALSE(meaning.toggleFullScreen);
    // A key the game takes is kept from the browser; any other is left to it.
    EXPECT_EQ(meaning.keepFromBrowser(), c->expected.has_value());
  }
}

TEST(WebKeys, KeysWithoutACharacterAreKnownByTheirCode) {
  const Case cases[] = {
      {"Escape", "Escape", kNone, kEscKey},
      {"Enter", "Enter", kNone, kEnterKey},
      {"NumpadEnter", "Enter", kNone, kEnterKey},
      {"Backspace", "Backspace", kNone, kBackspaceKey},
      {"ArrowUp", "ArrowUp", kNone, scanKey(72)},
      {"ArrowDown", "ArrowDown", kNone, scanKey(80)},
      {"ArrowLeft", "ArrowLeft", kNone, scanKey(75)},
      {"ArrowRight", "ArrowRight", kNone, scanKey(77)},
      {"Home", "Home", kNone, scanKey(71)},
      {"End", "End", kNone, scanKey(79)},
      {"PageUp", "PageUp", kNone, scanKey(73)},
      {"PageDown", "PageDown", kNone, scanKey(81)},
      {"Insert", "Insert", kNone, scanKey(82)},
      {"Delete", "Delete", kNone, scanKey(83)},
      // The function keys the browser would use itself: help, find, caret browsing.
      {"F1", "F1", kNone, scanKey(59)},
      {"F3", "F3", kNone, scanKey(61)},
      {"F7", "F7", kNone, scanKey(65)},
      {"F10", "F10", kNone, scanKey(68)},
      {"F2", "F2", kShift, scanKey(60)},
      // A keyboard that moves the keys about still has its Esc where it says Esc.
      {"CapsLock", "Escape", kNone, kEscKey},
      // An on-screen keyboard may give no code at all.
      {"", "Enter", kNone, kEnterKey},
      {"", "ArrowLeft", kNone, scanKey(75)},
      {"Unidentified", "s", kNone, charKey('s')},
  };
  expectKeys(std::begin(cases), std::end(cases));
}

TEST(WebKeys, TheKeypadIsADigitWithNumLockOnAndACursorKeyWithItOff) {
  const Case cases[] = {
      // Num Lock on: the digit.
      {"Numpad7", "7", kNone, charKey('7')},
      {"Numpad8", "8", kNone, charKey('8')},
      {"Numpad9", "9", kNone, charKey('9')},
      {"Numpad4", "4", kNone, charKey('4')},
      {"Numpad5", "5", kNone, charKey('5')},
      {"Numpad6", "6", kNone, charKey('6')},
      {"Numpad1", "1", kNone, charKey('1')},
      {"Numpad2", "2", kNone, charKey('2')},
      {"Numpad3", "3", kNone, charKey('3')},
      {"Numpad0", "0", kNone, charKey('0')},
      {"NumpadDecimal", ".", kNone, charKey('.')},
      {"NumpadDecimal", ",", kNone, charKey(',')},  // a keyboard that writes a decimal comma
      // Num Lock off: the cursor key the keypad key is marked with.
      {"Numpad7", "Home", kNone, scanKey(71)},
      {"Numpad8", "ArrowUp", kNone, scanKey(72)},
      {"Numpad9", "PageUp", kNone, scanKey(73)},
      {"Numpad4", "ArrowLeft", kNone, scanKey(75)},
      {"Numpad5", "Clear", kNone, scanKey(76)},
      {"Numpad6", "ArrowRight", kNone, scanKey(77)},
      {"Numpad1", "End", kNone, scanKey(79)},
      {"Numpad2", "ArrowDown", kNone, scanKey(80)},
      {"Numpad3", "PageDown", kNone, scanKey(81)},
      {"Numpad0", "Insert", kNone, scanKey(82)},
      {"NumpadDecimal", "Delete", kNone, scanKey(83)},
      // Shift with Num Lock on gives the cursor key on some systems: the key says which.
      {"Numpad8", "ArrowUp", kShift, scanKey(72)},
      // The keypad's other keys type their characters.
      {"NumpadAdd", "+", kNone, charKey('+')},
      {"NumpadSubtract", "-", kNone, charKey('-')},
      {"NumpadMultiply", "*", kNone, charKey('*')},
      {"NumpadDivide", "/", kNone, charKey('/')},
  };
  expectKeys(std::begin(cases), std::end(cases));
}

TEST(WebKeys, CharacterKeysTypeWhatTheirKeyNamesInCodePage437) {
  const Case cases[] = {
      {"KeyS", "s", kNone, charKey('s')},         {"KeyS", "S", kShift, charKey('S')},
      {"Digit5", "5", kNone, charKey('5')},       {"Digit1", "!", kShift, charKey('!')},
      {"Space", " ", kNone, charKey(' ')},         // kept from the browser, which would scroll
      {"Slash", "/", kNone, charKey('/')},         // and which would open its quick find
      {"KeyY", "z", kNone, charKey('z')},          // a German keyboard: the key's meaning counts
      {"Quote", "\xC3\xA9", kNone, charKey(130)},  // é
      {"KeyQ", "@", kAltGraph, charKey('@')},      // AltGr types a character of its own
  };
  expectKeys(std::begin(cases), std::end(cases));
}

TEST(WebKeys, KeysThatMeanNothingToTheGameAreLeftToTheBrowser) {
  const Case cases[] = {
      // Ctrl and the command key belong to the browser: reload, close, copy, zoom.
      {"KeyR", "r", kCtrl, std::nullopt},
      {"KeyW", "w", kMeta, std::nullopt},
      {"F5", "F5", kCtrl, std::nullopt},
      {"Equal", "=", kCtrl, std::nullopt},
      // Alt with a key is the browser's too: back, the address bar, its menu.
      {"ArrowLeft", "ArrowLeft", kAlt, std::nullopt},
      {"KeyD", "d", kAlt, std::nullopt},
      {"KeyF", "f", kAlt, std::nullopt},
      {"KeyS", "s", kAlt, std::nullopt},
      // Tab is the way to the page's other controls; F5 reloads, F6 goes to the address bar,
      // F12 opens the developer tools.
      {"Tab", "Tab", kNone, std::nullopt},
      {"F5", "F5", kNone, std::nullopt},
      {"F6", "F6", kNone, std::nullopt},
      {"F12", "F12", kNone, std::nullopt},
      // Keys that type nothing by themselves.
      {"ShiftLeft", "Shift", kShift, std::nullopt},
      {"ControlLeft", "Control", kCtrl, std::nullopt},
      {"NumLock", "NumLock", kNone, std::nullopt},
      {"CapsLock", "CapsLock", kNone, std::nullopt},
      {"BracketLeft", "Dead", kNone, std::nullopt},
      {"KeyA", "Process", kNone, std::nullopt},  // an input method at work
      // Characters outside code page 437, and malformed names.
      {"KeyA", "\xE4\xB8\xAD", kNone, std::nullopt},
      {"KeyA", "\xF0\x9F\x98\x80", kNone, std::nullopt},
      {"KeyA", "\xC3", kNone, std::nullopt},
      {"KeyA", "a\x80", kNone, std::nullopt},
      {"KeyA", "", kNone, std::nullopt},
  };
  expectKeys(std::begin(cases), std::end(cases));
}

TEST(WebKeys, F11AndAltEnterSwitchFullScreenAndReachNoGame) {
  struct FullScreenCase {
    const char* code;
    const char* key;
    WebKeyModifiers modifiers;
  };
  const FullScreenCase cases[] = {
      {"F11", "F11", kNone},
      {"Enter", "Enter", kAlt},
      {"NumpadEnter", "Enter", kAlt},
  };
  for (const FullScreenCase& c : cases) {
    const WebKeyMeaning meaning = translateWebKey(c.code, c.key, c.modifiers);
    SCOPED_TRACE(c.code);
    EXPECT_TRUE(meaning.toggleFullScreen);
    EXPECT_FALSE(meaning.key.has_value());
    EXPECT_TRUE(meaning.keepFromBrowser());  // the browser's own F11 would do it a second time
  }
  EXPECT_FALSE(translateWebKey("Enter", "Enter", kNone).toggleFullScreen);
}

}  // namespace
}  // namespace terno
