#pragma once
// GraphicsEditionScreen: the game screen drawn on the 720 x 348 graphics page.
//
// The cube stands as its three planes in an oblique view, one above the other, with the
// scoreboard, the variation panel, the status lines and the result to their left. Every pixel
// goes through GraphicsPage; menus and help pages stay on the text screen, and entering and
// leaving the game screen switches the display between the two.

#include "console/console.h"
#include "graphics/graphics_page.h"
#include "model/edition_screen.h"

namespace terno {

class GraphicsEditionScreen final : public EditionScreen {
 public:
  GraphicsEditionScreen(Console& console, const GameSettings& settings, const GameState& state);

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

  GraphicsPage& page() { return page_; }
  // The phase (1..4) that the next animateResultFrame draws.
  int waitingPhase() const { return waitingPhase_; }

 private:
  void drawLine(int x1, int y1, int x2, int y2);
  void drawTallyMark(int baseX, int baseY, int n);
  void drawTallyMarks(int baseX, int baseY, int count);
  // Rows firstRow to lastRow (either way round) from x1 to x2 in the current mode.
  void drawBandRows(int x1, int x2, int firstRow, int lastRow);
  void invertBand(int x1, int x2, int firstRow, int lastRow);
  void invertTurnMarker(Side side);
  void drawCursorOutline(int cell);
  void drawFrameRows(std::string_view top, std::string_view sides, std::string_view bottom);

  Console& console_;
  const GameSettings& settings_;
  const GameState& state_;
  GraphicsPage page_;
  int waitingPhase_ = 1;
};

}  // namespace terno
