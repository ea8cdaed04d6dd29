#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string_view>

namespace terno {
namespace {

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
    EXPECT_EQ(translateKeypadFinal(c.finalByte), c.key) << c.finalByte;
  }
  // Other letters after SS3 (the F1 to F4 of some terminals, P to S) are not the keypad's.
  for (const char finalByte : {'P', 'A', 'z', 'a'}) {
    EXPECT_FALSE(translateKeypadFinal(finalByte).has_value()) << finalByte;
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
