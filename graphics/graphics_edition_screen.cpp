#include "console/fence.h"

#include "graphics/graphics_edition_screen.h"

#include <algorithm>
#include <string>

#include "graphics/board_drawing.h"
#include "graphics/board_hit.h"
#include "graphics/intro_animation.h"
#include "sound/sound_cues.h"

namespace terno {
namespace {

// Code-page-437 characters of the result box and of the check marks.
constexpr char kCheckMark = '\xFB';
constexpr char kFrameTopLeft = '\xC9';
constexpr char kFrameTopRight = '\xBB';
constexpr char kFrameBottomLeft = '\xC8';
constexpr char kFrameBottomRight = '\xBC';
constexpr char kFrameHorizontal = '\xCD';
constexpr char kFrameVertical = '\xBA';

// The outline of the O, as offsets from the cell's lower-left corner (x right, y up): an oval
// leaning with the board, from the left end along the top and back along the bottom.
struct Offset {
  int dx = 0;
  int dy = 0;
};
constexpr std::array<Offset, 22> kOOutline = {{
    {44, 6},   {41, 6},   {40, 7},  {37, 7},  {36, 8},  {35, 8},  {33, 11}, {33, 14},
    {37, 18},  {52, 25},  {57, 26}, {66, 27}, {80, 28}, {93, 28}, {99, 25}, {103, 21},
    {103, 18}, {100, 15}, {87, 9},  {72, 6},  {58, 5},  {45, 5},
}};

// The tally columns: where each side's marks start.
constexpr int kLineTallyXBaseX = 58;
constexpr int kLineTallyOBaseX = 111;
constexpr int kLineTallyBaseY = 77;
constexpr int kGamesTallyXBaseX = 25;
constexpr int kGamesTallyOBaseX = 74;
constexpr int kCatsTallyBaseX = 123;
constexpr int kGamesTallyBaseY = 202;

// Where the line cue's three check marks stand, each followed by a blank.
constexpr std::array<std::pair<int, int>, 3> kLineCheckAt = {{{36, 322}, {54, 317}, {72, 312}}};

// The result box: 14 cells wide, the top row at y 252, the bottom at y 294.
constexpr int kBoxLeft = 36;
constexpr int kBoxRight = 153;
constexpr int kBoxTop = 252;
constexpr int kBoxBottom = 294;
constexpr std::array<std::pair<int, int>, 4> kBoxSideCells = {
    {{kBoxLeft, 266}, {kBoxRight, 266}, {kBoxLeft, 280}, {kBoxRight, 280}}};

// The four phases of the running frame, one letter per cell: T, R, L, B the corners (top left,
// top right, bottom left, bottom right), H and V the double lines, _ a blank. The double lines
// come and go in pairs, so the frame seems to run round the box.
struct FramePattern {
  std::string_view top;
  std::string_view sides;
  std::string_view bottom;
};
constexpr std::array<FramePattern, 4> kFramePhases = {{
    {"T__HH__HH__HH_", "V__V", "_HH__HH__HH__B"},
    {"TH__HH__HH__HR", "____", "LH__HH__HH__HB"},
    {"_HH__HH__HH__R", "_VV_", "L__HH__HH__HH_"},
    {"__HH__HH__HH__", "VVVV", "__HH__HH__HH__"},
}};

std::string frameText(std::string_view pattern) {
  std::string text;
  for (const char letter : pattern) {
    switch (letter) {
      case 'T':
        text += kFrameTopLeft;
        break;
      case 'R':
        text += kFrameTopRight;
        break;
      case 'L':
        text += kFrameBottomLeft;
        break;
      case 'B':
        text += kFrameBottomRight;
        break;
      case 'H':
        text += kFrameHorizontal;
        break;
      case 'V':
        text += kFrameVertical;
        break;
      default:
        text += ' ';
        break;
    }
  }
  return text;
}

std::string blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

}  // namespace

GraphicsEditionScreen::GraphicsEditionScreen(Console& console, const GameSettings& settings,
                                             const GameState& state)
    : console_(console), settings_(settings), state_(state), page_(console.display()) {}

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

void GraphicsEditionScreen::drawLine(int x1, int y1, int x2, int y2) {
  page_.moveTo(x1, y1);
  page_.lineTo(x2, y2);
}

void GraphicsEditionScreen::clearGameScreen() {
  page_.clearGraphics();
}

void GraphicsEditionScreen::drawIntro(const std::function<void(int step)>& stepDone) {
  terno::drawIntro(page_, console_, stepDone);
}

void GraphicsEditionScreen::drawGameScreen() {
  drawBoard(page_);

  page_.drawText(90, 14, "TIC");
  page_.drawText(90, 28, "TAC");
  page_.drawText(90, 42, "TOES");
  page_.drawText(81, 70, "X    O");
  page_.drawText(72, 168, "GAMES");
  page_.drawText(45, 196, "X    O   CATS");

  drawLine(56, 44, 155, 44);
  drawLine(56, 73, 155, 73);
  drawLine(106, 44, 106, 122);
  drawLine(22, 170, 176, 170);
  drawLine(70, 170, 70, 230);
  drawLine(119, 170, 119, 230);
  drawLine(22, 199, 176, 199);

  // Counts of zero show nothing at all, not a zero.
  if (state_.gamesWonX > 0) drawTallyMarks(kGamesTallyXBaseX, kGamesTallyBaseY, state_.gamesWonX);
  if (state_.gamesWonO > 0) drawTallyMarks(kGamesTallyOBaseX, kGamesTallyBaseY, state_.gamesWonO);
  if (state_.catsGames > 0) showCatsGames(state_.catsGames);

  const Side side = state_.turn;
  invertTurnMarker(side);
  highlightedSide_ = side;
}

// --- The board's cells -------------------------------------------------------------------

void GraphicsEditionScreen::drawCursorOutline(int cell) {
  const int x = cellX[cell];
  const int y = cellY[cell];
  page_.moveTo(x + 3, y - 1);
  page_.lineTo(x + 46, y - 33);
  page_.lineTo(x + 132, y - 33);
  page_.lineTo(x + 89, y - 1);
  page_.lineTo(x + 3, y - 1);
  page_.moveTo(x + 5, y - 2);
  page_.lineTo(x + 46, y - 32);
  page_.lineTo(x + 130, y - 32);
  page_.lineTo(x + 89, y - 2);
  page_.lineTo(x + 5, y - 2);
}

std::optional<int> GraphicsEditionScreen::boardCellAt(const PointerPress& press) const {
  if (press.surface != DisplayMode::kGraphics) return std::nullopt;
  return boardCellAtPixel(press.x, press.y);
}

void GraphicsEditionScreen::showCursor() {
  cursorShown_ = true;
  page_.setDrawMode(kModeDraw);
  drawCursorOutline(state_.cursorCell);
}

void GraphicsEditionScreen::hideCursor() {
  cursorShown_ = false;
  page_.setDrawMode(kModeErase);
  drawCursorOutline(state_.cursorCell);
  page_.setDrawMode(kModeDraw);
}

void GraphicsEditionScreen::drawMark(int cell, short mark) {
  // Marks are drawn in the draw mode that every erase or invert sequence leaves behind.
  const int x = cellX[cell];
  const int y = cellY[cell];
  if (mark == kMarkX) {
    // The two diagonals of the cell, each two pixels thick.
    drawLine(x + 3, y - 2, x + 131, y - 31);
    drawLine(x + 91, y - 1, x + 45, y - 31);
    drawLine(x + 4, y - 2, x + 132, y - 31);
    drawLine(x + 90, y - 1, x + 44, y - 31);
    return;
  }
  // The outline twice, the second time a pixel to the left, for a stroke two pixels thick.
  for (const int shift : {0, -1}) {
    page_.moveTo(x + shift + kOOutline[0].dx, y - kOOutline[0].dy);
    for (std::size_t i = 1; i < kOOutline.size(); ++i) {
      page_.lineTo(x + shift + kOOutline[i].dx, y - kOOutline[i].dy);
    }
  }
}

void GraphicsEditionScreen::setLineHighlight(const std::array<short, 3>& cells, bool) {
  // On and off are the same inversion: the second call takes the first one back.
  std::array<int, 3> xs{};
  std::array<int, 3> ys{};
  for (std::size_t j = 0; j < 3; ++j) {
    xs[j] = cellX[cells[j]] + 7;
    ys[j] = cellY[cells[j]];
  }
  page_.setDrawMode(kModeInvert);
  for (int k = 3; k <= 31; ++k) {
    for (std::size_t j = 0; j < 3; ++j) drawLine(xs[j], ys[j] - k, xs[j] + 81, ys[j] - k);
    // The band leans with the cell: one pixel right per row, two on every third.
    for (int& x : xs) x += k % 3 == 0 ? 2 : 1;
  }
  page_.setDrawMode(kModeDraw);
}

// --- Status lines ------------------------------------------------------------------------

void GraphicsEditionScreen::showStatus(std::string_view first,
                                       std::optional<std::string_view> second) {
  page_.drawText(36, 322, first);
  if (second) page_.drawText(36, 336, *second);
  statusShown_ = true;
}

void GraphicsEditionScreen::clearStatus() {
  page_.drawText(36, 322, blanks(13));
  page_.drawText(36, 336, blanks(13));
  statusShown_ = false;
}

// --- Scoreboard --------------------------------------------------------------------------

void GraphicsEditionScreen::drawTallyMark(int baseX, int baseY, int n) {
  if (n == 0) return;
  if (n > 10) {
    baseY += 15;
    n -= 10;
  }
  if (n > 5) {
    baseX += 25;
    n -= 5;
  }
  if (n != 5) {
    const int x = baseX + 5 * n - 5;
    drawLine(x, baseY, x, baseY + 12);
    drawLine(x + 1, baseY, x + 1, baseY + 12);
    return;
  }
  // The fifth mark strikes through the four before it.
  drawLine(baseX, baseY, baseX + 15, baseY + 12);
  drawLine(baseX + 1, baseY, baseX + 16, baseY + 12);
}

void GraphicsEditionScreen::drawTallyMarks(int baseX, int baseY, int count) {
  for (int n = 1; n <= count; ++n) drawTallyMark(baseX, baseY, n);
}

void GraphicsEditionScreen::showLineCount(Side side, int count) {
  const bool forX = side == Side::X;
  drawTallyMarks(forX ? kLineTallyXBaseX : kLineTallyOBaseX, kLineTallyBaseY, std::min(count, 20));
  // Two rows hold twenty lines; beyond that a star says there are more.
  if (count > 20) page_.drawText(forX ? 76 : 126, 122, "*");
}

void GraphicsEditionScreen::showGamesWon(Side side, int count) {
  drawTallyMarks(side == Side::X ? kGamesTallyXBaseX : kGamesTallyOBaseX, kGamesTallyBaseY, count);
}

void GraphicsEditionScreen::showCatsGames(int count) {
  drawTallyMarks(kCatsTallyBaseX, kGamesTallyBaseY, std::min(count, 10));
  if (count > 10) page_.drawText(139, 231, "*");
}

void GraphicsEditionScreen::drawBandRows(int x1, int x2, int firstRow, int lastRow) {
  const int step = firstRow <= lastRow ? 1 : -1;
  for (int y = firstRow;; y += step) {
    drawLine(x1, y, x2, y);
    if (y == lastRow) break;
  }
}

void GraphicsEditionScreen::invertBand(int x1, int x2, int firstRow, int lastRow) {
  page_.setDrawMode(kModeInvert);
  drawBandRows(x1, x2, firstRow, lastRow);
  page_.setDrawMode(kModeDraw);
}

void GraphicsEditionScreen::invertTurnMarker(Side side) {
  if (side == Side::X) {
    invertBand(56, 104, 71, 59);
  } else {
    invertBand(108, 155, 71, 59);
  }
}

void GraphicsEditionScreen::swapTurnHighlight() {
  // Exactly one column carries the marker, so inverting both moves it across.
  invertTurnMarker(Side::X);
  invertTurnMarker(Side::O);
  highlightedSide_ = opponentOf(highlightedSide_);
}

void GraphicsEditionScreen::removeTurnHighlight() {
  invertTurnMarker(highlightedSide_);
}

// --- Variation panel ---------------------------------------------------------------------

void GraphicsEditionScreen::showClockPanel(int secondsX, int secondsO) {
  const bool versusPlayer = settings_.opponentMode == kVersusPlayer;
  page_.drawText(54, 252, "SECONDS");
  page_.drawText(54, 266, "REMAINING");
  page_.drawText(81, 280, versusPlayer ? "X   O" : "X");
  page_.drawText(72, 294, Console::numberText(secondsX));
  if (versusPlayer) page_.drawText(108, 294, Console::numberText(secondsO));
}

void GraphicsEditionScreen::showClock(Side side, int seconds) {
  // The trailing blank takes away the last digit when the number loses one.
  page_.drawText(side == Side::X ? 72 : 108, 294, Console::numberText(seconds) + " ");
}

void GraphicsEditionScreen::showTimeExpired() {
  page_.drawText(54, 238, "TIME EXPIRED");
}

void GraphicsEditionScreen::clearClockPanel() {
  for (const int y : {252, 266, 280, 294}) page_.drawText(54, y, blanks(13));
}

void GraphicsEditionScreen::showPlaysPanel(int playsLeft) {
  page_.drawText(54, 266, "PLAYS");
  page_.drawText(54, 280, "REMAINING");
  page_.drawText(54, 294, Console::numberText(playsLeft));
}

void GraphicsEditionScreen::showPlaysLeft(int playsLeft) {
  page_.drawText(54, 294, Console::numberText(playsLeft) + " ");
}

void GraphicsEditionScreen::clearPlaysPanel() {
  page_.drawText(54, 266, blanks(6));
  page_.drawText(54, 280, blanks(9));
  page_.drawText(54, 294, blanks(4));
}

// --- Check marks of the line cue and the game-over tune ----------------------------------

void GraphicsEditionScreen::showLineCheck(int k) {
  if (k < 1 || k > 3) return;
  const auto [x, y] = kLineCheckAt[k - 1];
  page_.drawText(x, y, std::string{kCheckMark, ' '});
}

void GraphicsEditionScreen::clearLineChecks() {
  for (const auto& [x, y] : kLineCheckAt) page_.drawText(x, y, blanks(2));
}

void GraphicsEditionScreen::clearPromptLines() {
  for (const int y : {315, 329, 343}) page_.drawText(36, y, blanks(12));
}

void GraphicsEditionScreen::showTuneCheck(int k) {
  if (k < 1 || k > 6) return;
  // The six marks climb up and to the right, one per note.
  page_.drawText(36 + 9 * (k - 1), 342 - 5 * (k - 1), std::string(1, kCheckMark));
}

// --- End of the game ---------------------------------------------------------------------

void GraphicsEditionScreen::drawFrameRows(std::string_view top, std::string_view sides,
                                          std::string_view bottom) {
  page_.drawText(kBoxLeft, kBoxTop, frameText(top));
  for (std::size_t i = 0; i < kBoxSideCells.size(); ++i) {
    page_.drawText(kBoxSideCells[i].first, kBoxSideCells[i].second, frameText(sides.substr(i, 1)));
  }
  page_.drawText(kBoxLeft, kBoxBottom, frameText(bottom));
}

void GraphicsEditionScreen::showGameResult(GameResult result) {
  waitingPhase_ = 1;
  switch (result) {
    case GameResult::kResultCats:
      invertBand(121, 176, 182, 197);
      page_.drawText(63, 266, "  CATS  ");
      page_.drawText(63, 280, "  GAME  ");
      break;
    case GameResult::kResultO:
      // The winner's line tally and its heading in the games table, in one inverted stretch.
      page_.setDrawMode(kModeInvert);
      drawBandRows(108, 155, 75, 106);
      drawBandRows(72, 117, 182, 197);
      page_.setDrawMode(kModeDraw);
      page_.drawText(63, 266, settings_.opponentMode == kVersusPlayer ? "PLAYER O" : "COMPUTER");
      page_.drawText(63, 280, "  WINS  ");
      break;
    case GameResult::kResultX:
      page_.setDrawMode(kModeInvert);
      drawBandRows(56, 104, 75, 106);
      drawBandRows(22, 68, 182, 197);
      page_.setDrawMode(kModeDraw);
      page_.drawText(63, 266, "PLAYER X");
      page_.drawText(63, 280, "  WINS  ");
      break;
  }
  drawFrameRows("THHHHHHHHHHHHR", "VVVV", "LHHHHHHHHHHHHB");
}

void GraphicsEditionScreen::showMatchResult(Side side) {
  page_.drawText(63, 266, side == Side::X ? " X WINS " : " O WINS ");
  page_.drawText(63, 280, " MATCH  ");
}

void GraphicsEditionScreen::showStartPrompt(bool newMatch) {
  page_.drawText(36, 315, "Press 'S'   ");
  page_.drawText(36, 329, "to Start    ");
  page_.drawText(36, 343, newMatch ? "New Match   " : "New Game    ");
}

void GraphicsEditionScreen::animateResultFrame() {
  const FramePattern& pattern = kFramePhases[static_cast<std::size_t>(waitingPhase_ - 1)];
  drawFrameRows(pattern.top, pattern.sides, pattern.bottom);
  waitingPhase_ = waitingPhase_ % 4 + 1;
}

}  // namespace terno
