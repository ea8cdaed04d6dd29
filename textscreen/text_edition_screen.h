#pragma once
// TextEditionScreen: the game screen drawn with characters on the 80 x 25 text screen.
//
// The three planes of the cube stand as three 3 x 3 boards of box characters in a staircase
// from the upper left (plane 1, from column 30) to the lower right; the scoreboard, the
// variation panel, the status lines and the result stand to their left.

#include <array>
#include <string>

#include "console/console.h"
#include "model/edition_screen.h"

namespace terno {

struct TextPosition {
  int row = 1;
  int column = 1;
};

// Where the mark of each cell starts (its cursor stands three columns further right).
// Index 0 is unused so that cells are indexed by their numbers.
std::array<TextPosition, kCellCount + 1> makeTextCellPositions();

// The 23 lines of the board, printed at column 30 of rows 1..23 (index 0 unused).
std::array<std::string, 24> makeBoardLines();

// The 23 lines of the scoreboard, printed at column 11 of rows 1..23 (index 0 unused).
std::array<std::string, 24> makeScoreLines();

class TextEditionScreen final : public EditionScreen {
 public:
  TextEditionScreen(Console& console, const GameSettings& settings, const GameState& state);

  void enterGameScreen() override;
  void leaveGameScreen() override;
  void clearGameScreen() override;
  void drawIntro(const std::function<void(int step)>& stepDone) override;
  void drawGameScreen() override;

  std::optional<int> boardCellAt(const PointerPress& press) const override;
  void showCursor() override;
  void hideCursor() override;
  void drawMark(int cell, short mark) override;
  void setLineHighlight(const std::array<short, 3>& cells, bool on) override;

  void showStatus(std::string_view first, std::optional<std::string_view> second) override;
  void clearStatus() override;

  void showLineCount(Side side, int count) override;
  void swapTurnHighlight() override;
  void removeTurnHighlight() override;

  void showClockPanel(int secondsX, int secondsO) override;
  void showClock(Side side, int seconds) override;
  void showTimeExpired() override;
  void clearClockPanel() override;
  void showPlaysPanel(int playsLeft) override;
  void showPlaysLeft(int playsLeft) override;
  void clearPlaysPanel() override;

  void showLineCheck(int k) override;
  void clearLineChecks() override;

  void showGamesWon(Side side, int count) override;
  void showCatsGames(int count) override;
  void showGameResult(GameResult result) override;
  void showMatchResult(Side side) override;
  void clearPromptLines() override;
  void showTuneCheck(int k) override;
  void showStartPrompt(bool newMatch) override;
  void animateResultFrame() override;

 private:
  void printAt(int row, int column, std::string_view text);
  // In 0 on 7, then back to 15 on 0.
  void printReverse(int row, int column, std::string_view text);
  void drawBoardPart();
  void drawScorePart();

  Console& console_;
  const GameSettings& settings_;
  const GameState& state_;
  const std::array<TextPosition, kCellCount + 1> cellPositions_;
  const std::array<std::string, 24> boardLines_;
  const std::array<std::string, 24> scoreLines_;
  int framePhase_ = 1;
};

}  // namespace terno
