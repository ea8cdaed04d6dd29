// The help-page reader: marker and comma rules, the files it refuses, and the six pages that
// come with the game.

#include "menus/help_pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "model/game_state.h"
#include "platform/headless/headless_host.h"
#include "sound/speaker.h"

namespace terno {
namespace {

using namespace std::string_literals;

// A help file's bytes from its page lines, each given with its marker.
std::string helpFile(const std::vector<std::string>& lines, std::optional<int> count = {}) {
  std::string bytes = std::to_string(count.value_or(static_cast<int>(lines.size()))) + "\r\n";
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

TEST(RestoreHelpLine, DropsTheMarkerAndTurns205IntoCommas) {
  const struct {
    std::string read;
    std::string shown;
  } cases[] = {
      {".Title", "Title"},
      {".  two blanks kept", "  two blanks kept"},
      {"xword\xCD other", "word, other"},
      {".\xCD\xCD\xCD", ",,,"},
      {".", ""},
      {"\xCDnot a comma", "not a comma"},  // the marker is dropped whatever it is
  };
  for (const auto& c : cases) EXPECT_EQ(restoreHelpLine(c.read), c.shown) << c.read;
}

TEST(HelpFileName, IsTernoThePageDigitAndTxt) {
  EXPECT_EQ(helpFileName(1), "TERNO1.TXT");
  EXPECT_EQ(helpFileName(6), "TERNO6.TXT");
}

TEST(ReadHelpPageText, ReadsTitleAndBodyInOrder) {
  ItemReader reader("TERNO4.TXT", helpFile({".A TITLE", ".  indented", ".a\xCD b"}));
  const HelpPageText page = readHelpPageText(reader, "TERNO4.TXT");
  ASSERT_EQ(page.count, 3);
  EXPECT_EQ(page.lines[1], "A TITLE");
  EXPECT_EQ(page.lines[2], "  indented");
  EXPECT_EQ(page.lines[3], "a, b");
}

TEST(ReadHelpPageText, AcceptsThirtyLinesAndALineOfExactly255Characters) {
  std::vector<std::string> lines(30, ".line");
  lines[5] = "." + std::string(254, 'w');
  ItemReader reader("TERNO1.TXT", helpFile(lines));
  const HelpPageText page = readHelpPageText(reader, "TERNO1.TXT");
  EXPECT_EQ(page.count, 30);
  EXPECT_EQ(page.lines[6], std::string(254, 'w'));
  EXPECT_EQ(page.lines[30], "line");
}

struct RefusedCase {
  const char* name;
  std::string bytes;
  const char* fault;  // part of the message, after the file's name
};

class RefusedHelpFile : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedHelpFile, NamesTheFileAndTheFault) {
  const RefusedCase& c = GetParam();
  ItemReader reader("TERNO5.TXT", c.bytes);
  try {
    readHelpPageText(reader, "TERNO5.TXT");
    FAIL() << "accepted";
  } catch (const FileError& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.rfind("TERNO5.TXT: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.fault), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedHelpFile,
    testing::Values(
        RefusedCase{"EmptyFile", "", "ends before"},
        RefusedCase{"EndsBeforeItsLines", helpFile({".T", ".one"}, 3), "ends before"},
        RefusedCase{"MoreThanThirtyLines", helpFile(std::vector<std::string>(31, ".x")),
                    "gives 31 page lines"},
        RefusedCase{"CountFarTooLarge", "99999\r\n.T\r\n", "gives 99999 page lines"},
        // Reported as written, not cut to the digits the reader keeps.
        RefusedCase{"CountOfNineDigits", "123456789\r\n.T\r\n", "gives 123456789 page lines"},
        RefusedCase{"TitleOnly", helpFile({".T"}), "gives 1 page lines"},
        RefusedCase{"NegativeCount", helpFile({".T", ".b"}, -2), "gives -2 page lines"},
        RefusedCase{"NoNumber", "TITLE\r\n.b\r\n", "line 1 gives no number of page lines"},
        RefusedCase{"EmptyLine", helpFile({".T", "", ".b"}), "line 3 is empty"},
        RefusedCase{"BlanksOnly", helpFile({".T", ".b", "    "}), "line 4 is empty"},
        RefusedCase{"LineOver255", helpFile({".T", "." + std::string(255, 'w'), ".b"}),
                    "line 3 is longer than 255"},
        RefusedCase{"QuotedLineOver255",
                    helpFile({".T", "\"" + std::string(300, 'q') + "\"", ".b"}),
                    "line 3 is longer than 255"},
        // Line numbers count the file's lines: a comma ends an item in the middle of
        // line 3, so the file's line 4 is page line 4, not 3.
        RefusedCase{"EmptyLineAfterAComma", helpFile({".T", ".a,b", "", ".d"}), "line 4 is empty"},
        RefusedCase{"LongLineAfterAComma", helpFile({".T", ".a,b", "." + std::string(255, 'w')}, 4),
                    "line 4 is longer than 255"},
        // Without carriage returns the lines run together into items longer than the
        // reader takes; the message says what is wrong with them.
        RefusedCase{"LineFeedsOnly", "2\n.Title\n.body\n",
                    "line 1 ends in a line feed alone; lines must end in CR LF"},
        RefusedCase{"LineFeedsOnlyLongFile",
                    "3\n.T\n." + std::string(200, 'a') + "\n." + std::string(200, 'b') + "\n",
                    "line 1 ends in a line feed alone; lines must end in CR LF"},
        RefusedCase{"OneLineFeedAlone", "3\r\n.T\r\n.a\n.b\r\n.c\r\n",
                    "line 3 ends in a line feed alone; lines must end in CR LF"}),
    [](const auto& info) { return std::string(info.param.name); });

// Loading through the console: a missing file is named, and a refused page leaves the buffer
// as it was.
class HelpPagesOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    directory = std::filesystem::temp_directory_path() /
                ("terno-help-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(directory / name, std::ios::binary) << bytes;
  }
  // What loading the page through the console says, and that it left the buffer empty.
  std::string loadFailure(int page) {
    Console console(host, {directory});
    MenuContext menu{console, settings, speaker, Edition::kText};
    HelpPages pages(menu);
    pages.requestPage(page);
    try {
      pages.loadHelpPage();
    } catch (const FileError& error) {
      EXPECT_EQ(pages.loadedPage(), 0);
      return error.what();
    }
    ADD_FAILURE() << "page " << page << " loaded";
    return {};
  }

  std::filesystem::path directory;
  HeadlessHost host;
  GameSettings settings = GameSettings::startValues(Edition::kText);
  Speaker speaker{host};
};

TEST_F(HelpPagesOnDisk, AMissingFileIsNamedWithWhereItWasLookedFor) {
  EXPECT_EQ(loadFailure(3), "TERNO3.TXT cannot be opened: not found in " + directory.string());
}

TEST_F(HelpPagesOnDisk, ARefusedPageIsNamedByTheFullPathThatWasRead) {
  write("TERNO2.TXT", helpFile({".TWO", ".a,b", ""}, 4));
  EXPECT_EQ(loadFailure(2),
            (directory / "TERNO2.TXT").string() +
                ": line 4 is empty; every page line starts with a marker character");
}

TEST_F(HelpPagesOnDisk, ARefusedPageLeavesTheBufferAsItWas) {
  write("TERNO1.TXT", helpFile({".ONE", ".first"}));
  write("TERNO2.TXT", helpFile({".TWO", ""}));
  Console console(host, {directory});
  MenuContext menu{console, settings, speaker, Edition::kText};
  HelpPages pages(menu);
  pages.requestPage(1);
  pages.loadHelpPage();
  pages.requestPage(2);
  EXPECT_THROW(pages.loadHelpPage(), FileError);
  EXPECT_EQ(pages.loadedPage(), 1);
  EXPECT_EQ(pages.helpLineCount(), 2);
  EXPECT_EQ(pages.helpLine(1), "ONE");
}

// The pages that come with the game load and fit the frame: at most 22 lines, the title
// centred inside it, every body line within columns 15 to 78, every comma restored.
class ShippedHelpPage : public testing::TestWithParam<int> {};

TEST_P(ShippedHelpPage, LoadsAndFitsTheFrame) {
  const int pageNumber = GetParam();
  HeadlessHost host;
  Console console(host, {std::filesystem::path(TERNO_TEST_DATA) / ".." / ".." / "data"});
  GameSettings settings = GameSettings::startValues(Edition::kText);
  Speaker speaker(host);
  MenuContext menu{console, settings, speaker, Edition::kText};
  HelpPages pages(menu);
  pages.requestPage(pageNumber);
  ASSERT_NO_THROW(pages.loadHelpPage());
  ASSERT_LE(pages.helpLineCount(), 22);
  EXPECT_FALSE(pages.helpLine(1).empty());
  EXPECT_LE(pages.helpLine(1).size(), 74u) << "the title would touch the frame";
  for (int k = 1; k <= pages.helpLineCount(); ++k) {
    const std::string& line = pages.helpLine(k);
    if (k > 1) {
      EXPECT_LE(line.size(), 64u) << "line " << k << ": " << line;
    }
    for (const char c : line) {
      EXPECT_TRUE(c >= ' ' && c <= '~')
          << "line " << k << " holds character " << static_cast<int>(static_cast<unsigned char>(c));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, ShippedHelpPage, testing::Range(1, kHelpPageCount + 1),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace terno
