#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

constexpr char kCursorBlock = '\xDB';
constexpr char kCheckMark = '\xFB';
constexpr int kBoardColumn = 30;
constexpr int kScoreColumn = 11;

std::string repeat(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

// One plane of the board: seven lines of 16 characters.
std::array<std::string, 7> planeTemplate() {
  const std::string h4 = repeat('\xCD', 4);
  const std::string l4 = repeat('\xC4', 4);
  const std::string top = "\xC9" + h4 + "\xD1" + h4 + "\xD1" + h4 + "\xBB";
  const std::string cells = "\xBA    \xB3    \xB3    \xBA";
  const std::string inner = "\xC7" + l4 + "\xC5" + l4 + "\xC5" + l4 + "\xB6";
  const std::string bottom = "\xC8" + h4 + "\xCF" + h4 + "\xCF" + h4 + "\xBC";
  return {top, cells, inner, cells, inner, cells, bottom};
}

std::string markText(short mark) {
  return mark == kMarkX ? " X " : " O ";
}

}  // namespace

std::array<TextPosition, kCellCount + 1> makeTextCellPositions() {
  std::array<TextPosition, kCellCount + 1> positions{};
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const CellPosition p = splitCell(cell);
    positions[cell] = TextPosition{3 + 2 * (p.row - 1) + 7 * (p.plane - 1),
                                   31 + 5 * (p.column - 1) + 15 * (p.plane - 1)};
  }
  return positions;
}

std::array<std::string, 24> makeBoardLines() {
  std::array<std::string, 24> lines{};
  const std::array<std::string, 7> plane = planeTemplate();
  lines[1] = " ";
  for (int i = 0; i < 7; ++i) {
    lines[2 + i] = plane[i];
    lines[9 + i] = repeat(' ', 15) + plane[i];
    lines[16 + i] = repeat(' ', 30) + plane[i];
  }
  lines[23] = " ";
  return lines;
}

std::array<std::string, 24> makeScoreLines() {
  std::array<std::string, 24> lines{};
  lines.fill(" ");
  lines[0].clear();
  lines[3] = "    TIC  ";
  lines[4] = "    TAC  ";
  lines[5] = "    TOES ";
  lines[6] = "   " + repeat('\xC4', 3) + "\xC2" + repeat('\xC4', 3);
  lines[7] = "    X \xB3 O ";
  lines[8] = "   " + repeat('\xC4', 3) + "\xC5" + repeat('\xC4', 3);
  lines[9] = "      \xB3";
  lines[12] = "    GAMES";
  lines[13] = repeat('\xC4', 3) + "\xC2" + repeat('\xC4', 3) + "\xC2" + repeat('\xC4', 6);
  lines[14] = " X \xB3 O \xB3 CATS ";
  lines[15] = repeat('\xC4', 3) + "\xC5" + repeat('\xC4', 3) + "\xC5" + repeat('\xC4', 6);
  lines[16] = "   \xB3   \xB3      ";
  return lines;
}

TextEditionScreen::TextEditionScreen(Console& console, const GameSettings& settings,
                                     GameState& state)
    : console_(console),
      settings_(settings),
      state_(state),
      cellPositions_(makeTextCellPositions()),
      boardLines_(makeBoardLines()),
      scoreLines_(makeScoreLines()) {}

void TextEditionScreen::printAt(int row, int column, std::string_view text) {
  console_.setPrintPosition(row, column);
  console_.printText(text);
}

void TextEditionScreen::enterGameScreen() {
  console_.clearScreen();
}
void TextEditionScreen::leaveGameScreen() {
  console_.clearScreen();
}
void TextEditionScreen::clearGameScreen() {
  console_.clearScreen();
}
void TextEditionScreen::drawIntro() {}

void TextEditionScreen::drawGameScreen() {
  drawBoardPart();
  drawScorePart();
}

void TextEditionScreen::drawBoardPart() {
  console_.setPrintPosition(1, 1);
  console_.setTextCursor(false, 0, 0);
  for (int line = 1; line <= 23; ++line) {
    console_.setPrintPosition(line, kBoardColumn);
    console_.printText(boardLines_[line], true);
  }
}

void TextEditionScreen::showCursor() {
  const TextPosition at = cellPositions_[state_.cursorCell];
  printAt(at.row, at.column + 3, std::string(1, kCursorBlock));
  cursorShown_ = true;
}

void TextEditionScreen::hideCursor() {
  const TextPosition at = cellPositions_[state_.cursorCell];
  printAt(at.row, at.column + 3, " ");
  cursorShown_ = false;
}

void TextEditionScreen::drawMark(int cell, short mark) {
  const TextPosition at = cellPositions_[cell];
  printAt(at.row, at.column, markText(mark));
}

void TextEditionScreen::setLineHighlight(const std::array<short, 3>& cells, bool on) {
  for (const short cell : cells) {
    const short mark = state_.cells[cell] == kMarkX ? kMarkX : kMarkO;
    if (on) {
      console_.setColor(0, 7);
      const TextPosition at = cellPositions_[cell];
      printAt(at.row, at.column, markText(mark));
      console_.setColor(15, 0);
    } else {
      drawMark(cell, mark);
    }
  }
}

// The scoreboard, the panels and the result arrive with the turns of the game.
void TextEditionScreen::drawScorePart() {}
void TextEditionScreen::showStatus(std::string_view, std::optional<std::string_view>) {
  state_.statusShown = 1;
}
void TextEditionScreen::clearStatus() {
  state_.statusShown = 0;
}
void TextEditionScreen::showLineCount(short, int) {}
void TextEditionScreen::swapTurnHighlight() {
  state_.highlightedSide = static_cast<short>(1 - state_.highlightedSide);
}
void TextEditionScreen::removeTurnHighlight() {}
void TextEditionScreen::showClockPanel(int, int) {}
void TextEditionScreen::showClock(short, int) {}
void TextEditionScreen::showTimeExpired() {}
void TextEditionScreen::clearClockPanel() {}
void TextEditionScreen::showPlaysPanel(int) {}
void TextEditionScreen::showPlaysLeft(int) {}
void TextEditionScreen::clearPlaysPanel() {}
// The check marks of the line cue and the game-over tune stand on the first prompt line.
void TextEditionScreen::showLineCheck(int k) {
  printAt(23, 12 + 2 * (k - 1), std::string{kCheckMark, ' '});
}
void TextEditionScreen::clearLineChecks() {
  printAt(23, 12, repeat(' ', 6));
}
void TextEditionScreen::showGamesWon(short, int) {}
void TextEditionScreen::showCatsGames(int) {}
void TextEditionScreen::showGameResult(GameResult) {}
void TextEditionScreen::showMatchResult(short) {}
void TextEditionScreen::clearPromptLines() {
  printAt(23, 12, repeat(' ', 12));
  printAt(24, 12, repeat(' ', 12));
  printAt(25, 12, repeat(' ', 9));
}
void TextEditionScreen::showTuneCheck(int k) {
  printAt(23, 11 + k, std::string(1, kCheckMark));
}
void TextEditionScreen::showStartPrompt(bool) {}
void TextEditionScreen::animateResultFrame() {}

}  // namespace terno
