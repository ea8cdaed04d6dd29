// The help pages on the screen: where a page stands, what is left out when a page does not fit,
// when a file is read again, and a missing page stopping the program.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "menus/help_menu.h"
#include "menus/help_pages.h"
#include "programs/game_session.h"
#include "support/menu_run.h"
#include "support/screen_fixture.h"
#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

using testing_support::MenuRun;
using testing_support::readFixture;
using testing_support::trimRight;

// A help file's bytes: the count, then each line with the marker "." in front.
std::string helpFile(const std::vector<std::string>& lines) {
  std::string bytes = std::to_string(lines.size()) + "\r\n";
  for (const std::string& line : lines) bytes += "." + line + "\r\n";
  return bytes;
}

// A directory of help files of the test's own, which it may rewrite while the menus run.
class HelpDirectory {
 public:
  HelpDirectory() {
    path_ = std::filesystem::temp_directory_path() /
            ("terno-pages-" + std::to_string(::getpid()) + "-" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path_);
  }
  ~HelpDirectory() { std::filesystem::remove_all(path_); }
  HelpDirectory(const HelpDirectory&) = delete;
  HelpDirectory& operator=(const HelpDirectory&) = delete;

  // Page n with the title "PAGE n" and one body line that tells its edition.
  void writePage(int page, const std::string& edition) {
    std::ofstream(path_ / helpFileName(page), std::ios::binary)
        << helpFile({"PAGE " + std::to_string(page), edition});
  }
  void writeAll(const std::string& edition) {
    for (int page = 1; page <= kHelpPageCount; ++page) writePage(page, edition);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// What the page on the screen says in its first body line.
std::string shownEdition(const MenuRun& run) {
  return trimRight(run.host.textAt(3, 15, 78));
}

TEST(HelpPage, TitleCentredBodyFromColumn15PromptOnRow24) {
  MenuRun run(Edition::kText, {std::filesystem::path(TERNO_TEST_DATA) / "menus_help_pages"});
  run.host.check([&] {
    EXPECT_EQ(run.screen(), readFixture("menus_help_page.txt"));
    EXPECT_EQ(run.host.textAt(2, 35, 45), "HELP SAMPLE");  // 40 - 11 / 2
    EXPECT_EQ(run.host.textAt(3, 15, 17), "  i");          // the blanks after the marker stay
    EXPECT_EQ(run.host.textAt(4, 15, 22), "one, two");     // character 205 shows as a comma
    EXPECT_EQ(run.host.textAt(24, 28, 52), "Press any key to Continue");
  });
  run.host.key(kEscKey);  // any key continues, Esc and function keys included
  run.menus.helpPages().showBoxHelpPage();
  EXPECT_TRUE(run.host.scriptDone());
}

TEST(HelpPage, APageLargerThanTheFrameIsShownAsFarAsItFits) {
  HelpDirectory directory;
  std::vector<std::string> lines = {std::string(90, 'T')};
  for (int k = 2; k <= 30; ++k) lines.push_back("line " + std::to_string(k) + std::string(90, '-'));
  std::ofstream(directory.path() / "TERNO3.TXT", std::ios::binary) << helpFile(lines);
  MenuRun run(Edition::kText, {directory.path()});
  run.host.check([&] {
    EXPECT_EQ(run.host.textAt(2, 3, 77), std::string(75, 'T'));
    EXPECT_EQ(run.host.textAt(23, 15, 21), "line 22");
    EXPECT_EQ(run.host.textAt(24, 28, 52), "Press any key to Continue");
    for (int row = 2; row <= 24; ++row) {
      EXPECT_EQ(run.host.textAt(row, 2, 2), "║") << row;
      EXPECT_EQ(run.host.textAt(row, 79, 80), "║ ") << row;
    }
    EXPECT_EQ(run.host.textAt(25, 2, 3), "╚═");
  });
  run.host.keys("x");
  run.menus.helpPages().showBoxHelpPage();
}

// The buffer holds one page: the same page again is not read again, any other page in between
// makes it read anew. Rewriting a file while its page is shown tells the two apart.
TEST(HelpPageBuffer, TheSamePageAgainIsNotReadAgain) {
  HelpDirectory directory;
  directory.writeAll("first");
  MenuRun run(Edition::kText, {directory.path()});
  run.host.keys("1").check([&] {
    EXPECT_EQ(shownEdition(run), "first");
    directory.writeAll("second");
  });
  run.host.keys("x").keys("1").check([&] { EXPECT_EQ(shownEdition(run), "first"); });
  run.host.keys("x").keys("2").check([&] { EXPECT_EQ(shownEdition(run), "second"); });
  run.host.keys("x").keys("1").check([&] { EXPECT_EQ(shownEdition(run), "second"); });
  run.host.keys("x").keys("3");
  runHelpMenu(run.menu(), run.menus.helpPages());
  EXPECT_EQ(run.titles,
            (std::vector<std::string>{"Help Menu", "PAGE 4", "Help Menu", "PAGE 4", "Help Menu",
                                      "PAGE 3", "Help Menu", "PAGE 4", "Help Menu"}));
}

TEST(HelpPageBuffer, PagesOneAndTwoAreReadEachTime) {
  HelpDirectory directory;
  directory.writeAll("first");
  MenuRun run(Edition::kText, {directory.path()});
  run.host.keys("x").check([&] { directory.writeAll("second"); }).keys("x");
  run.host.check([&] { EXPECT_EQ(shownEdition(run), "second"); }).keys("x");
  run.host.check([&] { EXPECT_EQ(shownEdition(run), "second"); }).keys("x");
  run.menus.showPagesOneAndTwo();
  run.menus.showPagesOneAndTwo();
  EXPECT_EQ(run.titles, (std::vector<std::string>{"PAGE 1", "PAGE 2", "PAGE 1", "PAGE 2"}));
}

TEST(HelpPageBuffer, TheTextEditionsFirstPagesFindPageOneLoadedAtStartUp) {
  HelpDirectory directory;
  directory.writeAll("first");
  MenuRun run(Edition::kText, {directory.path()});
  run.menus.loadFirstHelpPage();
  directory.writeAll("second");
  run.host.check([&] { EXPECT_EQ(shownEdition(run), "first"); }).keys("x");
  run.host.check([&] { EXPECT_EQ(shownEdition(run), "second"); }).keys("x");
  run.menus.showPagesOneAndTwo();
}

std::unique_ptr<EditionScreen> makeTextScreen(Console& console, const GameSettings& settings,
                                              GameState& state) {
  return std::make_unique<TextEditionScreen>(console, settings, state);
}

TEST(MissingHelpPage, StopsTheTextEditionBeforeItsFirstMenu) {
  HelpDirectory directory;  // empty
  HeadlessHost host;
  GameSession session(Edition::kText, host, makeTextScreen, {directory.path()});
  try {
    session.run();
    FAIL() << "ran without its first help page";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("TERNO1.TXT"), std::string::npos) << error.what();
  }
  EXPECT_EQ(host.keyPolls(), 0);
}

TEST(MissingHelpPage, EndsTheProgramWithItsNameAndANonZeroStatus) {
  HelpDirectory directory;
  directory.writeAll("first");
  std::filesystem::remove(directory.path() / "TERNO6.TXT");
  testing::internal::CaptureStderr();
  const int status = runProgram("terno", [&] {
    MenuRun run(Edition::kText, {directory.path()});
    run.settings.gameVariation = kVariationLimitedPlays;
    run.host.keys("1");
    runHelpMenu(run.menu(), run.menus.helpPages());
  });
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message,
            "terno: TERNO6.TXT cannot be opened: not found in " + directory.path().string() + "\n");
}

}  // namespace
}  // namespace terno
