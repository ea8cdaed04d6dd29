// The text edition's board: where the planes, the marks and the board cursor stand.

#include <gtest/gtest.h>

#include "console/console.h"
#include "platform/headless/headless_host.h"
#include "programs/game_session.h"
#include "support/screen_fixture.h"
#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

using testing_support::joinLines;
using testing_support::readFixture;
using testing_support::screenRegion;

std::unique_ptr<EditionScreen> makeTextScreen(Console& console, const GameSettings& settings,
                                              GameState& state) {
  return std::make_unique<TextEditionScreen>(console, settings, state);
}

class TextBoardTest : public testing::Test {
 protected:
  HeadlessHost host;
  Console console{host, {}};
  GameSettings settings = GameSettings::startValues(Edition::kText);
  GameState state;
  TextEditionScreen screen{console, settings, state};
};

TEST_F(TextBoardTest, MarksAndCursorInTheFirstCentreAndLastCells) {
  screen.drawGameScreen();
  state.cells[1] = kMarkX;
  state.cells[14] = kMarkO;
  state.cells[27] = kMarkX;
  screen.drawMark(1, kMarkX);
  screen.drawMark(14, kMarkO);
  screen.drawMark(27, kMarkX);
  for (short cell : {1, 14, 27}) {
    state.cursorCell = cell;
    screen.showCursor();
  }
  EXPECT_EQ(joinLines(screenRegion(host, 1, 23, 30)),
            joinLines(readFixture("text_board_marks.txt")));

  // Hiding the cursor leaves the mark; the mark takes three columns, the cursor the fourth.
  state.cursorCell = 14;
  screen.hideCursor();
  EXPECT_FALSE(screen.cursorShown());
  EXPECT_EQ(host.textAt(12, 51, 54), " O  ");
  EXPECT_EQ(host.textAt(3, 31, 34), " X █");
  EXPECT_EQ(host.textAt(21, 71, 75), " X █║");
}

TEST_F(TextBoardTest, HighlightIsReverseVideoAndOffRestoresTheMarks) {
  console.setColor(15, 0);  // as start-up leaves it
  screen.drawGameScreen();
  const std::array<short, 3> line = {1, 14, 27};
  for (short cell : line) {
    state.cells[cell] = kMarkX;
    screen.drawMark(cell, kMarkX);
  }
  const TextScreen before = host.display().text;
  screen.setLineHighlight(line, true);
  EXPECT_EQ(host.cellAt(12, 52).attribute, makeAttribute(0, 7, false));
  EXPECT_EQ(host.textAt(12, 51, 53), " X ");
  EXPECT_EQ(console.currentForeground(), 15);
  EXPECT_EQ(console.currentBackground(), 0);
  screen.setLineHighlight(line, false);
  EXPECT_EQ(host.display().text.cells, before.cells);
}

TEST_F(TextBoardTest, PlanesTouchOnlyAtTheirCorners) {
  screen.drawGameScreen();
  for (int row = 2; row <= 8; ++row) EXPECT_NE(host.cellAt(row, 45).character, ' ') << row;
  for (int row = 9; row <= 15; ++row) EXPECT_NE(host.cellAt(row, 45).character, ' ') << row;
  EXPECT_EQ(host.cellAt(8, 45).character, 0xBC);  // plane 1's bottom-right corner
  EXPECT_EQ(host.cellAt(9, 45).character, 0xC9);  // plane 2's top-left corner
  EXPECT_EQ(host.cellAt(9, 44).character, ' ');
  // Printing the board line by line never scrolls: its first line is still on row 2.
  EXPECT_EQ(host.cellAt(2, 30).character, 0xC9);
}

TEST(TextEditionStartUp, TheFirstPollFindsTheEmptyBoardAtItsColumns) {
  HeadlessHost host;
  GameSession session(Edition::kText, host, makeTextScreen, {TERNO_HELP_DATA});
  bool checked = false;
  // Enter keeps the start values in the variations menu and the games-per-match menu.
  host.keys("\r\r").check([&] {
    std::vector<std::string> board = screenRegion(host, 1, 23, 30);
    // The first move begins with the cursor shown in the centre cell; the fixture is the board
    // without it.
    EXPECT_EQ(host.cellAt(12, 54).character, 0xDB);
    board[11] = testing_support::trimRight(host.textAt(12, 30, 53) + " " +
                                           host.textAt(12, 55, kScreenColumns));
    EXPECT_EQ(joinLines(board), joinLines(readFixture("text_board_empty.txt")));
    EXPECT_EQ(session.settings.speed, 50);
    EXPECT_EQ(session.state.cursorCell, kCentreCell);
    checked = true;
  });
  EXPECT_THROW(session.run(), ScriptFinished);
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace terno
