/*
 * Checks how ItemReader cuts a file's bytes into text items, numbers and whole lines, and which
 * file line it reports for them. Each test builds its own reader from a file name and bytes held
 * in memory, so no disk is touched. Reads consume the input in sequence, so the order of
 * expectations within a test matters: each one also shows where the read before it stopped.
 * Reading with nothing left must throw a FileError.
 */
#include "console/item_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terno {
namespace {

using namespace std::string_literals;

struct TextCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> items;
};

class ReadTextItems : public testing::TestWithParam<TextCase> {};

TEST_P(ReadTextItems, SplitsAsThePcReaderDoes) {
  const TextCase& c = GetParam();
  ItemReader reader("TEST.TXT", c.bytes);
  for (const std::string& expected : c.items) EXPECT_EQ(reader.readText(), expected);
  // Without this check, an extra item left after the expected ones would go unnoticed.
  EXPECT_TRUE(reader.atEnd());
}

// In the quoted case, the blanks and the comma after the closing quote go with that item;
// otherwise an empty item would precede "next". The NUL case needs its s suffix: a plain literal
// would stop at the NUL and lose the "c".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTextItems,
    testing::Values(
        TextCase{"CrLf", "one\r\ntwo\r\n", {"one", "two"}},
        TextCase{"BareCr", "one\rtwo\r", {"one", "two"}},
        TextCase{"CommaEndsAnItem", "a,b\r\n", {"a", "b"}},
        TextCase{"LeadingBlanksSkippedTrailingKept", "   x  \r\n", {"x  "}},
        TextCase{"QuotedKeepsCommasAndLineEnds", "\"a, b\r\nc\"  ,next\r\n", {"a, b\r\nc", "next"}},
        TextCase{"EmptyLine", "\r\nafter\r\n", {"", "after"}},
        TextCase{"LineFeedAndNulNotStored", "a\nb\0c\r\n"s, {"abc"}},
        TextCase{"LastLineWithoutLineEnd", "last", {"last"}},
        TextCase{"MarkerProtectsBlanks", ".  two blanks\r\n", {".  two blanks"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The 300 characters come back as 255 + 45, with nothing dropped at the cut.
TEST(ReadTextItem, SplitsALineLongerThan255Characters) {
  const std::string line(300, 'a');
  ItemReader reader("LONG.TXT", line + "\r\n");
  EXPECT_EQ(reader.readText(), std::string(255, 'a'));
  EXPECT_EQ(reader.readText(), std::string(45, 'a'));
  EXPECT_TRUE(reader.atEnd());
}

// The line end after the 255th character still belongs to that item; left unread, it would give an
// empty item before "next".
TEST(ReadTextItem, ExactlyTheLimitIsOneItem) {
  ItemReader reader("EXACT.TXT", std::string(255, 'b') + "\r\nnext\r\n");
  EXPECT_EQ(reader.readText(), std::string(255, 'b'));
  EXPECT_EQ(reader.readText(), "next");
}

struct NumberCase {
  const char* name;
  std::string bytes;
  int value;
  std::string nextItem;  // what a text read finds afterwards
};

class ReadNumberItems : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberItems, ReadsTheNumberAndItsSeparator) {
  const NumberCase& c = GetParam();
  ItemReader reader("NUM.TXT", c.bytes);
  EXPECT_EQ(reader.readNumber(), c.value);
  EXPECT_EQ(reader.readText(), c.nextItem);
}

// For "5 rest" the blank is the separator, so "rest" stays readable. For "2x9" the next item is
// the "x" of the second line, so "x9" is dropped along with its line end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNumberItems,
    testing::Values(NumberCase{"EndOfLine", "3\r\n.Title\r\n", 3, ".Title"},
                    NumberCase{"LeadingBlanks", "   12\r\nx\r\n", 12, "x"},
                    NumberCase{"Comma", "7,next\r\n", 7, "next"},
                    NumberCase{"TrailingBlanksThenLineEnd", "5   \r\nx\r\n", 5, "x"},
                    NumberCase{"BlankThenOtherText", "5 rest\r\n", 5, "rest"},
                    NumberCase{"Negative", "-4\r\nx\r\n", -4, "x"},
                    NumberCase{"StrayCharacterEndsTheDigits", "2x9\r\nx\r\n", 2, "x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the sign is checked, since a wrapped value could turn negative; the exact result for 400
// nines is left open.
TEST(ReadNumberItem, HugeNumbersDoNotOverflow) {
  ItemReader reader("BIG.TXT", std::string(400, '9') + "\r\n");
  EXPECT_GT(reader.readNumber(), 0);
}

TEST(ReadNumberItem, KeepsTheNumberAsWritten) {
  ItemReader reader("BIG.TXT", "-123456789012,+7x9, stray\r\n");
  reader.readNumber();
  EXPECT_EQ(reader.lastNumberText(), "-123456789012");
  EXPECT_EQ(reader.readNumber(), 7);
  EXPECT_EQ(reader.lastNumberText(), "+7");
  // " stray" has no digits and reads as 0; the empty number text tells this from a written 0.
  EXPECT_EQ(reader.readNumber(), 0);
  EXPECT_EQ(reader.lastNumberText(), "") << "no digits, no number";
}

TEST(ItemReader, KnowsTheFileLineEachItemBeganOnAndLineFeedsAlone) {
  // Lines as an editor or grep -n counts them: commas do not end a line, nor does a carriage
  // return alone (though it ends an item); a quoted item may run over line ends; a line feed
  // alone ends a line as one after a carriage return does, and is noted.
  ItemReader reader("LINES.TXT", "a,b\r\nc\r\"q\r\nr\"\r\nd\ne\r\n\r\nf");
  struct Expected {
    std::string item;
    int line;
    // 0 when no line feed alone occurs within the item.
    int lineFeedAloneLine;
  };
  for (const Expected& e :
       {Expected{"a", 1, 0}, Expected{"b", 1, 0}, Expected{"c", 2, 0}, Expected{"q\r\nr", 2, 0},
        Expected{"de", 4, 4}, Expected{"", 6, 0}, Expected{"f", 7, 0}}) {
    SCOPED_TRACE(e.item);
    EXPECT_EQ(reader.readText(), e.item);
    EXPECT_EQ(reader.lastItemLine(), e.line);
    EXPECT_EQ(reader.lastItemLineFeedAloneLine(), e.lineFeedAloneLine);
  }
  EXPECT_TRUE(reader.atEnd());
}

TEST(ItemReader, ReadingAtTheEndIsAnErrorThatNamesTheFile) {
  ItemReader reader("TERNO4.TXT", "2\r\n.only one line\r\n");
  EXPECT_EQ(reader.readNumber(), 2);
  EXPECT_EQ(reader.readText(), ".only one line");
  try {
    reader.readText();
    FAIL() << "no error at the end of the file";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("TERNO4.TXT"), std::string::npos) << error.what();
  }
  // The failed text read does not change the outcome: a number read at the end throws too.
  EXPECT_THROW(reader.readNumber(), FileError);
}

TEST(ItemReader, ReadsWholeLinesWithTheirCommasQuotesAndBlanks) {
  // Any line end ends a line; a line longer than an item stays whole; the line ends after
  // the last line are optional, and reading past them is an error.
  const std::string longLine(300, 'x');
  // The NUL is added as a counted string, since inside a literal it would cut off the rest. It is
  // missing from the line read, "e,,f". After "d", the first carriage return ends the line without
  // advancing the number, so the empty line that follows is also 3.
  ItemReader reader("BOOK.TXT", " a, \"b\" ,c \r\n" + longLine + "\nd\r\r\ne,," +
                                    std::string(1, '\0') + "f\r\nlast");
  struct Expected {
    std::string line;
    int number;
  };
  for (const Expected& e : {Expected{" a, \"b\" ,c ", 1}, Expected{longLine, 2}, Expected{"d", 3},
                            Expected{"", 3}, Expected{"e,,f", 4}, Expected{"last", 5}}) {
    EXPECT_EQ(reader.readLine(), e.line);
    EXPECT_EQ(reader.lastItemLine(), e.number) << e.line;
  }
  EXPECT_TRUE(reader.atEnd());
  EXPECT_THROW(reader.readLine(), FileError);
}

// Leading blanks are skipped before an item starts, so nothing remains here and the read throws
// instead of returning an empty item.
TEST(ItemReader, BlanksAtTheEndCountAsTheEnd) {
  ItemReader reader("BLANK.TXT", "   ");
  EXPECT_THROW(reader.readText(), FileError);
}

}  // namespace
}  // namespace terno
