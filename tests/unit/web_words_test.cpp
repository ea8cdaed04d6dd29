/*
 * Checks three ways of putting a game into words: the text screen as a list of tidied lines, the
 * marks on the board as one sentence, and a running account that tells what is new since the look
 * before. No game runs here; small helpers write characters, marks and cursor straight into a
 * Display and a GameState. The running account remembers what it has told, so in those tests the
 * edits and looks form a sequence, and an extra or missing look changes what the next one returns.
 */
#include "programs/web_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terno {
namespace {

// Writes a line of code-page-437 bytes on the text screen from (row, column).
void write(Display& display, int row, int column, const std::string& bytes) {
  for (const char byte : bytes) {
    // The cast keeps bytes such as 0xC9 in the range 128 to 255 where char is signed. Only the
    // character is set; the cell's attribute stays as it was.
    display.text.at(row, column++).character = static_cast<std::uint8_t>(byte);
  }
}

// The cell number of (plane, row, column), each 1..3.
int cellAt(int plane, int row, int column) {
  // Plane 2, row 2, column 2 gives 9 + 3 + 2 = 14. The results run from 1 to 27, so entry 0 of the
  // cells is not touched by these helpers.
  return (plane - 1) * 9 + (row - 1) * 3 + column;
}

void mark(GameState& state, int plane, int row, int column, short side) {
  state.cells[static_cast<std::size_t>(cellAt(plane, row, column))] = side;
}

void moveCursor(GameState& state, short plane, short row, short column) {
  // The state holds the cursor both as coordinates and as a cell number, so all four fields are
  // set together to agree.
  state.cursorPlane = plane;
  state.cursorRow = row;
  state.cursorColumn = column;
  state.cursorCell = static_cast<short>(cellAt(plane, row, column));
}

TEST(WebWords, ScreenLinesDropTheFramesAndRunTheSpacesTogether) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string expected;
  };
  const Case cases[] = {
      {"words between frame characters", "\xC9\xCD\xCD GAME  VARIATIONS \xCD\xBB",
       "GAME VARIATIONS"},
      {"shading and blocks between words",
       "X\xB0\xB1\xB2\xDB"
       "O",
       "X O"},
      {"a row of frames alone", "\xBA\xC4\xC4\xC4\xBA", ""},
      {"arrows as the screen draws them", "Use ARROW KEYS (\x18\x19)", "Use ARROW KEYS (↑↓)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Display display;
    write(display, 3, 5, c.bytes);
    const std::vector<std::string> lines = screenLines(display);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kScreenRows));
    // Rows count from 1 but the list from 0, so the text written on row 3 is in entry 2. Blank
    // rows keep their entry as an empty string.
    EXPECT_EQ(lines[2], c.expected);
    EXPECT_EQ(lines[0], "");
  }
}

TEST(WebWords, TheGraphicsPageHasNoScreenLines) {
  Display display;
  write(display, 1, 1, "HIDDEN TEXT");
  display.mode = DisplayMode::kGraphics;
  // The text is still in the display's cells; the mode alone makes the list empty, rather than a
  // list of blank lines.
  EXPECT_TRUE(screenLines(display).empty());
}

TEST(WebWords, BoardWordsNameEveryMarkByItsPlaceInCellOrder) {
  GameState state;
  EXPECT_EQ(boardWords(state), "");
  // Set in the order 27, 2, 14, to show that the sentence follows cell numbers (2, 14, 27) and not
  // the order of marking.
  mark(state, 3, 3, 3, kMarkO);
  mark(state, 1, 1, 2, kMarkX);
  mark(state, 2, 2, 2, kMarkX);
  EXPECT_EQ(boardWords(state),
            "Marks: X at plane 1, row 1, column 2; X at plane 2, row 2, column 2; "
            "O at plane 3, row 3, column 3.");
}

// A game in words, look after look: a fixture that starts on the board of a new game.
class GameWordsTest : public testing::Test {
 protected:
  void SetUp() override {
    write(display_, 1, 30, "TIC TAC TERNO");
    write(display_, 3, 2, "X TO MOVE");
    // This first look uses up the opening words, so each test hears just what it changes
    // afterwards.
    EXPECT_EQ(look(), "TIC TAC TERNO. X TO MOVE.");
  }
  std::string look() { return words_.update(state_, display_); }
  // The score beside the board, as a game's screen has it, looked at once.
  void showScore() {
    const char* const score[] = {"TAC", "TOES", "X O", "1 2", "GAMES", "X O CATS", "1"};
    int row = 4;
    for (const char* line : score) write(display_, row++, 2, line);
    // The result is dropped on purpose: the look makes rows 4 to 10 old news before a test adds
    // its own lines.
    look();
  }

  GameState state_;
  Display display_;
  GameWords words_;
};

TEST_F(GameWordsTest, NothingChangedSaysNothing) {
  EXPECT_EQ(look(), "");
  EXPECT_EQ(look(), "");
}

TEST_F(GameWordsTest, TheCursorIsToldWhereItStands) {
  moveCursor(state_, 1, 3, 2);
  EXPECT_EQ(look(), "X to move, cursor at plane 1, row 3, column 2.");
}

TEST_F(GameWordsTest, AMarkIsToldWithTheTurnItPassedOn) {
  mark(state_, 2, 2, 2, kMarkX);
  // Placed, but the turn has not passed yet: the words wait for it.
  EXPECT_EQ(look(), "");
  state_.turn = Side::O;
  EXPECT_EQ(look(),
            "X played plane 2, row 2, column 2. O to move, cursor at plane 2, row 2, "
            "column 2.");
  // Held words are told once; with nothing new, the next look is silent.
  EXPECT_EQ(look(), "");
}

TEST_F(GameWordsTest, AMarkWhoseTurnNeverPassesIsToldAfterTheLongestHold) {
  mark(state_, 1, 1, 1, kMarkX);
  // Looks 1 to kMostHeldLooks - 1 are silent and the look numbered kMostHeldLooks speaks, still
  // naming X as the side to move.
  for (int held = 1; held < GameWords::kMostHeldLooks; ++held) {
    ASSERT_EQ(look(), "") << "look " << held;
  }
  EXPECT_EQ(look(),
            "X played plane 1, row 1, column 1. X to move, cursor at plane 2, row 2, "
            "column 2.");
}

TEST_F(GameWordsTest, ALineIsToldWithBothSidesLines) {
  state_.linesO = 2;
  EXPECT_EQ(look(), "O completed a line; X 0 lines, O 2 lines.");
  mark(state_, 2, 2, 3, kMarkX);
  state_.linesX = 1;
  state_.turn = Side::O;
  EXPECT_EQ(look(),
            "X played plane 2, row 2, column 3. X completed a line; X 1 line, O 2 lines. "
            "O to move, cursor at plane 2, row 2, column 2.");
}

TEST_F(GameWordsTest, AChangedLineOfTheScreenIsToldAlone) {
  write(display_, 20, 10, "X WINS THE GAME!");
  EXPECT_EQ(look(), "X WINS THE GAME!");
  // Thirteen characters cover all nine of "X TO MOVE", so nothing of the old line is left over. A
  // full stop is added here, but not after the "!" above.
  write(display_, 3, 2, "PRESS ANY KEY");
  EXPECT_EQ(look(), "PRESS ANY KEY.");
}

TEST_F(GameWordsTest, LinesThatAppearAreToldInOrderRowsUnderEachOtherAsOneSentence) {
  // A result and its prompt, each broken into short lines, come at once below the score.
  showScore();
  write(display_, 12, 2, "COMPUTER");
  write(display_, 13, 2, "WINS");
  write(display_, 16, 2, "Press 'S'");
  write(display_, 17, 2, "to Start");
  write(display_, 18, 2, "New Game");
  // Rows 12 and 13 join into one sentence and rows 16 to 18 into another; the blank rows 14 and 15
  // part them.
  EXPECT_EQ(look(), "COMPUTER WINS. Press 'S' to Start New Game.");
}

TEST_F(GameWordsTest, TheLastMarkIsToldWithTheResultAndThePrompt) {
  showScore();
  mark(state_, 1, 1, 1, kMarkX);
  state_.linesX = 1;
  state_.awaitingStart = 1;
  write(display_, 12, 2, "PLAYER X");
  write(display_, 13, 2, "WINS");
  write(display_, 16, 2, "Press 'S' to Start New Game");
  // The turn is still X, yet the mark is told at the first look, and no words about whose move it
  // is follow.
  EXPECT_EQ(look(),
            "X played plane 1, row 1, column 1. X completed a line; X 1 line, O 0 lines. "
            "PLAYER X WINS. Press 'S' to Start New Game.");
}

TEST_F(GameWordsTest, ARowOfSymbolsAloneIsNotTold) {
  write(display_, 10, 2, "\xFB\xFB");
  EXPECT_EQ(look(), "");
  write(display_, 10, 4, "\xFB");
  EXPECT_EQ(look(), "");
  EXPECT_NE(screenLines(display_)[9], "");  // still in the screen's text
}

TEST_F(GameWordsTest, AMenuMarkerThatMovedTellsTheChoiceItStandsBesideNow) {
  Display menu;
  write(menu, 2, 10, "GAME VARIATIONS");
  write(menu, 5, 10, "X Player vs Computer");
  write(menu, 8, 12, "Player vs Player");
  write(menu, 11, 12, "Computer vs Computer");
  display_ = menu;
  // All three choices are new, but just the one with the marker beside it is told.
  EXPECT_EQ(look(), "GAME VARIATIONS. X Player vs Computer.");
  write(display_, 5, 10, " ");
  write(display_, 8, 10, "X");
  // Row 5 changed too, by losing its marker, and is left out.
  EXPECT_EQ(look(), "X Player vs Player.");
}

}  // namespace
}  // namespace terno
