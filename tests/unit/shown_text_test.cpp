// Outside text in a message: control bytes come out escaped, so that a path or a value cannot
// drive the terminal, and a long one is cut.

#include "platform/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terno {
namespace {

TEST(ShownText, ControlBytesAreEscapedAndPrintableTextIsKept) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"/usr/share/games/terno", "/usr/share/games/terno"},
      {"a b\\c'", "a b\\c'"},
      // The title and the alternate screen, as a directory name might carry them.
      {"\x1b]2;owned\x07", "\\e]2;owned\\x07"},
      {"\x1b[?1049h", "\\e[?1049h"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\nline\r", "tab\\x09here\\x0aline\\x0d"},
      {"\x7f", "\\x7f"},
      // UTF-8 letters stay; the C1 controls, as bytes or as characters, do not.
      {"caf\xc3\xa9 \xe2\x94\x80", "caf\xc3\xa9 \xe2\x94\x80"},
      {"\x9b"
       "2J",
       "\\x9b2J"},
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},
      // A broken sequence shows its bytes.
      {"\xc3(", "\\xc3("},
      {"\xe2\x94", "\\xe2\\x94"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shownText(c.text), c.shown) << testing::PrintToString(c.text);
}

TEST(ShownText, LongTextIsCutWithAMarkAndNeverInsideAnEscapeOrALetter) {
  EXPECT_EQ(shownText(std::string(kShownTextLimit, 'a')), std::string(kShownTextLimit, 'a'));
  const std::string cut = shownText(std::string(100'000, 'a'));
  EXPECT_EQ(cut, std::string(kShownTextLimit, 'a') + "...");

  // An escape or a letter that would cross the limit is left out whole.
  const std::string escapes = shownText(std::string(150, '\x1b'));
  EXPECT_TRUE(escapes.ends_with("\\e...")) << escapes;
  EXPECT_LE(escapes.size(), kShownTextLimit + 3);
  const std::string letters = shownText(std::string(kShownTextLimit - 1, 'a') + "\xc3\xa9\xc3\xa9");
  EXPECT_EQ(letters, std::string(kShownTextLimit - 1, 'a') + "...");
  const std::string bytes = shownText(std::string(kShownTextLimit - 2, 'a') + "\x01");
  EXPECT_EQ(bytes, std::string(kShownTextLimit - 2, 'a') + "...");
}

}  // namespace
}  // namespace terno
