#include "graphics/graphics_edition_screen.h"

namespace terno {

GraphicsEditionScreen::GraphicsEditionScreen(Console& console, const GameSettings& settings,
                                             GameState& state, Speaker& speaker)
    : console_(console),
      settings_(settings),
      state_(state),
      speaker_(speaker),
      page_(console.host().display()) {}

void GraphicsEditionScreen::enterGameScreen() {
  console_.clearScreen();
  page_.graphicsOn();
  page_.clearGraphics();
}

void GraphicsEditionScreen::leaveGameScreen() {
  page_.graphicsOff();
  console_.setColor(15);
  console_.clearScreen();
}

// The board, the marks and the scoreboard on the page arrive with the graphics game screen.
void GraphicsEditionScreen::clearGameScreen() {}
void GraphicsEditionScreen::drawIntro() {}
void GraphicsEditionScreen::drawGameScreen() {
  state_.highlightedSide = state_.turn;
}
void GraphicsEditionScreen::showCursor() {
  cursorShown_ = true;
}
void GraphicsEditionScreen::hideCursor() {
  cursorShown_ = false;
}
void GraphicsEditionScreen::drawMark(int, short) {}
void GraphicsEditionScreen::setLineHighlight(const std::array<short, 3>&, bool) {}
void GraphicsEditionScreen::showStatus(std::string_view, std::optional<std::string_view>) {
  state_.statusShown = 1;
}
void GraphicsEditionScreen::clearStatus() {
  state_.statusShown = 0;
}
void GraphicsEditionScreen::showLineCount(short, int) {}
void GraphicsEditionScreen::swapTurnHighlight() {
  state_.highlightedSide = static_cast<short>(1 - state_.highlightedSide);
}
void GraphicsEditionScreen::removeTurnHighlight() {}
void GraphicsEditionScreen::showClockPanel(int, int) {}
void GraphicsEditionScreen::showClock(short, int) {}
void GraphicsEditionScreen::showTimeExpired() {}
void GraphicsEditionScreen::clearClockPanel() {}
void GraphicsEditionScreen::showPlaysPanel(int) {}
void GraphicsEditionScreen::showPlaysLeft(int) {}
void GraphicsEditionScreen::clearPlaysPanel() {}
void GraphicsEditionScreen::showLineCheck(int) {}
void GraphicsEditionScreen::clearLineChecks() {}
void GraphicsEditionScreen::showGamesWon(short, int) {}
void GraphicsEditionScreen::showCatsGames(int) {}
void GraphicsEditionScreen::showGameResult(GameResult) {}
void GraphicsEditionScreen::showMatchResult(short) {}
void GraphicsEditionScreen::clearPromptLines() {}
void GraphicsEditionScreen::showTuneCheck(int) {}
void GraphicsEditionScreen::showStartPrompt(bool) {}
void GraphicsEditionScreen::animateResultFrame() {}

}  // namespace terno
