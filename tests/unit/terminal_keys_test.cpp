/*
 * Checks how terminal input is turned into the PC keys the game works with. Input arrives by two
 * routes, each with its own translator: curses key codes, which also carry the keypad's own
 * sequences once keypadKeyCode has given them a number, and plain characters. Both return an empty
 * optional for input that has no PC key, and the tests cover the accepted and the dropped side of
 * each.
 */
#include "platform/terminal/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string_view>

namespace terno {
namespace {

TEST(TerminalKeys, KeypadCodesBecomePcScanCodes) {
  struct Case {
    int keyCode;
    PcKey key;
  };
  // Several codes may lead to one key: KEY_HOME and KEY_A1 both give scan code 71. The function
  // keys shown follow 58 + n, so F1 is 59 and F10 is 68.
  const Case cases[] = {
      {KEY_UP, scanKey(72)},          {KEY_DOWN, scanKey(80)}, {KEY_LEFT, scanKey(75)},
      {KEY_RIGHT, scanKey(77)},       {KEY_HOME, scanKey(71)}, {KEY_PPAGE, scanKey(73)},
      {KEY_NPAGE, scanKey(81)},       {KEY_F(1), scanKey(59)}, {KEY_F(2), scanKey(60)},
      {KEY_F(10), scanKey(68)},       {KEY_A1, scanKey(71)},   {KEY_A3, scanKey(73)},
      {KEY_C3, scanKey(81)},          {KEY_B2, scanKey(76)},   {KEY_ENTER, kEnterKey},
      {KEY_BACKSPACE, kBackspaceKey},
  };
  for (const Case& c : cases) {
    const auto key = translateTerminalKeyCode(c.keyCode);
    // Must stop the test here, as reading an empty optional on the next line is undefined.
    ASSERT_TRUE(key.has_value()) << c.keyCode;
    EXPECT_EQ(*key, c.key) << c.keyCode;
  }
}

TEST(TerminalKeys, TheKeypadsOwnSequencesTypeWhatItsKeysShow) {
  // Esc, "O" and a letter: the keypad in the terminal's keypad mode, whatever Num Lock says.
  struct Case {
    char finalByte;
    PcKey key;
  };
  const Case cases[] = {
      {'p', charKey('0')}, {'q', charKey('1')}, {'r', charKey('2')}, {'s', charKey('3')},
      {'t', charKey('4')}, {'u', charKey('5')}, {'v', charKey('6')}, {'w', charKey('7')},
      {'x', charKey('8')}, {'y', charKey('9')}, {'M', kEnterKey},    {'n', charKey('.')},
      {'j', charKey('*')}, {'k', charKey('+')}, {'l', charKey(',')}, {'m', charKey('-')},
      {'o', charKey('/')}, {'X', charKey('=')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finalByte);
    // A letter has to be known in two places, the list of finals and the translation; this catches
    // one that is missing from the list.
    EXPECT_NE(std::string_view(kKeypadFinals).find(c.finalByte), std::string_view::npos)
        << "the host would not decode it";
    EXPECT_EQ(translateTerminalKeyCode(keypadKeyCode(c.finalByte)), c.key);
  }
  // Their codes are none of curses' own.
  for (const char finalByte : std::string_view(kKeypadFinals)) {
    // A code at or below KEY_MAX could be taken for an ordinary curses key.
    EXPECT_GT(keypadKeyCode(finalByte), KEY_MAX) << finalByte;
  }
  // Other letters after SS3 (the F1 to F4 of some terminals, P to S) are not the keypad's.
  for (const char finalByte : {'P', 'A', 'z', 'a'}) {
    // keypadKeyCode gives a number for these letters too, so it is the translation that has to
    // turn them away.
    EXPECT_FALSE(translateTerminalKeyCode(keypadKeyCode(finalByte)).has_value()) << finalByte;
  }
}

TEST(TerminalKeys, UnknownKeyCodesAreDropped) {
  for (int code : {KEY_F(11), KEY_F(12), KEY_MOUSE, KEY_SRESET, 0x7fffffff}) {
    EXPECT_FALSE(translateTerminalKeyCode(code).has_value()) << code;
  }
}

TEST(TerminalKeys, CharactersBecomeTheirPcCodes) {
  struct Case {
    char32_t character;
    PcKey key;
  };
  // Return and line feed both mean Enter, and 127 and 8 both mean Backspace. Letters keep their
  // case.
  const Case cases[] = {
      {U'\r', kEnterKey},
      {U'\n', kEnterKey},
      {127, kBackspaceKey},
      {8, kBackspaceKey},
      {27, kEscKey},
      {U'S', charKey('S')},
      {U's', charKey('s')},
      {U'7', charKey('7')},
      {U'\u2592', charKey(177)},  // a typed medium shade is the PC's code 177
  };
  for (const Case& c : cases) {
    const auto key = translateTerminalCharacter(c.character);
    ASSERT_TRUE(key.has_value()) << static_cast<unsigned>(c.character);
    EXPECT_EQ(*key, c.key) << static_cast<unsigned>(c.character);
  }
}

TEST(TerminalKeys, ControlCharactersAndForeignLettersAreDropped) {
  // 1 and 31 are the ends of the control range without Null. U+4E2D has the low byte 2D, so
  // cutting it to eight bits would wrongly type a minus sign.
  for (char32_t c : {char32_t{1}, char32_t{31}, U'\u4E2D', U'\U0001F600'}) {
    EXPECT_FALSE(translateTerminalCharacter(c).has_value()) << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace terno
