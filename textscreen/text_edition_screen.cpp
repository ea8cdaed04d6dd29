/*
 * Draws the game in characters at fixed screen positions: three staggered boards, and to their
 * left the scoreboard, the clock or plays panel, the status lines and the result. The templates
 * and cell positions are built once at construction; drawGameScreen prints the empty templates,
 * and later calls overwrite small fields inside them. Some calls read the shared game state at the
 * moment they run, so it must be up to date beforehand. Several fields share the same rows, so
 * text is padded or blanked to fixed widths to remove what stood there.
 */
#include "console/fence.h"

#include "textscreen/text_edition_screen.h"

#include "textscreen/text_board_hit.h"

namespace terno {
namespace {

constexpr char kCursorBlock = '\xDB';
constexpr char kCheckMark = '\xFB';  // the square-root sign
constexpr int kBoardColumn = 30;
constexpr int kScoreColumn = 11;

// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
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

// Anything but kMarkX comes out as O, an empty cell included, so callers must pass a real mark.
std::string markText(short mark) {
  return mark == kMarkX ? " X " : " O ";
}

}  // namespace

std::array<TextPosition, kCellCount + 1> makeTextCellPositions() {
  std::array<TextPosition, kCellCount + 1> positions{};
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const CellPosition p = splitCell(cell);
    // A cell row is two screen rows high and a cell five columns wide, counting its line; the next
    // plane starts 7 rows down and 15 columns right. Plane 2, row 3, column 2 gives row 3 + 4 + 7
    // = 14 and column 31 + 5 + 15 = 51.
    positions[cell] = TextPosition{3 + 2 * (p.row - 1) + 7 * (p.plane - 1),
                                   31 + 5 * (p.column - 1) + 15 * (p.plane - 1)};
  }
  return positions;
}

std::array<std::string, 24> makeBoardLines() {
  std::array<std::string, 24> lines{};
  const std::array<std::string, 7> plane = planeTemplate();
  lines[1] = " ";
  // The steps of 7 lines and 15 blanks must match those in makeTextCellPositions, or marks and
  // pointer hits would miss the drawn cells.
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
  // The blank before CATS also ends the hex escape; without it the C and A would be read as
  // further hex digits.
  lines[14] = " X \xB3 O \xB3 CATS ";
  lines[15] = repeat('\xC4', 3) + "\xC5" + repeat('\xC4', 3) + "\xC5" + repeat('\xC4', 6);
  lines[16] = "   \xB3   \xB3      ";
  return lines;
}

// Settings and state are kept by reference, so both must outlive the screen, and changes to them
// show up in later calls.
TextEditionScreen::TextEditionScreen(Console& console, const GameSettings& settings,
                                     const GameState& state)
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
// There is no intro here and the callback is never called, so a caller cannot count on a step
// being reported.
void TextEditionScreen::drawIntro(const std::function<void(int step)>&) {}

// Marks already in state_.cells are not drawn here; they have to be put back with drawMark.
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

// Row and column are taken as character positions only for a press on the text surface; any other
// press hits no cell.
std::optional<int> TextEditionScreen::boardCellAt(const PointerPress& press) const {
  if (press.surface != DisplayMode::kText) return std::nullopt;
  return textBoardCellAt(press.row, press.column);
}

void TextEditionScreen::showCursor() {
  const TextPosition at = cellPositions_[state_.cursorCell];
  printAt(at.row, at.column + 3, std::string(1, kCursorBlock));
  cursorShown_ = true;
}

// Blanks the cursor at the current state_.cursorCell, so it must run before that cell changes, or
// the old block stays on the screen.
void TextEditionScreen::hideCursor() {
  const TextPosition at = cellPositions_[state_.cursorCell];
  printAt(at.row, at.column + 3, " ");
  cursorShown_ = false;
}

void TextEditionScreen::drawMark(int cell, short mark) {
  const TextPosition at = cellPositions_[cell];
  printAt(at.row, at.column, markText(mark));
}

// The three cells must be filled, since a cell without kMarkX is printed as O. Switching off
// redraws the marks in the current colours, which the other branch leaves at 15 on 0.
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

void TextEditionScreen::printReverse(int row, int column, std::string_view text) {
  console_.setColor(0, 7);
  printAt(row, column, text);
  console_.setColor(15, 0);
}

void TextEditionScreen::drawScorePart() {
  // The template goes first because its blanks would wipe out the counters and the turn highlight.
  for (int line = 1; line <= 23; ++line) {
    console_.setPrintPosition(line, kScoreColumn);
    console_.printText(scoreLines_[line], true);
  }
  // A counter still at 0 is left out, not shown as 0.
  if (state_.gamesWonX > 0) printAt(16, 11, Console::numberText(state_.gamesWonX));
  if (state_.gamesWonO > 0) printAt(16, 15, Console::numberText(state_.gamesWonO));
  if (state_.catsGames > 0) printAt(16, 20, Console::numberText(state_.catsGames));
  // swapTurnHighlight flips this remembered side and does not look at state_.turn, so it must be
  // called once for each change of turn.
  highlightedSide_ = state_.turn;
  if (highlightedSide_ == Side::X) {
    printReverse(7, 14, " X ");
  } else {
    printReverse(7, 18, " O ");
  }
}

// Without a second text, row 24 keeps what it had. Texts over 13 characters would not be fully
// removed by clearStatus.
void TextEditionScreen::showStatus(std::string_view first, std::optional<std::string_view> second) {
  printAt(23, 12, first);
  if (second) printAt(24, 12, *second);
  statusShown_ = true;
}

void TextEditionScreen::clearStatus() {
  printAt(23, 12, repeat(' ', 13));
  printAt(24, 12, repeat(' ', 13));
  statusShown_ = false;
}

void TextEditionScreen::showLineCount(Side side, int count) {
  if (side == Side::X) {
    console_.setPrintPosition(9, 13);
    console_.printFormatted("###", count);
  } else {
    console_.setPrintPosition(9, 18);
    console_.printNumber(count);
  }
}

void TextEditionScreen::swapTurnHighlight() {
  highlightedSide_ = opponentOf(highlightedSide_);
  if (highlightedSide_ == Side::X) {
    printReverse(7, 14, " X ");
    printAt(7, 18, " O ");
  } else {
    printAt(7, 14, " X ");
    printReverse(7, 18, " O ");
  }
}

// Reprints the template row in the current colours; highlightedSide_ stays, so a later swap
// continues from that side.
void TextEditionScreen::removeTurnHighlight() {
  printAt(7, kScoreColumn, scoreLines_[7]);
}

void TextEditionScreen::showClockPanel(int secondsX, int secondsO) {
  const bool versusPlayer = settings_.opponentMode == kVersusPlayer;
  printAt(18, 12, "SECONDS");
  printAt(19, 12, "REMAINING");
  printAt(20, 15, versusPlayer ? "X   O" : "X");
  console_.setPrintPosition(21, 13);
  if (versusPlayer) {
    // X takes columns 13 to 15 and O columns 17 to 19, the same places showClock updates.
    console_.printFormatted("### ###", secondsX, secondsO);
  } else {
    console_.printFormatted("###", secondsX);
  }
}

void TextEditionScreen::showClock(Side side, int seconds) {
  console_.setPrintPosition(21, side == Side::X ? 13 : 17);
  console_.printFormatted("###", seconds);
}

// Columns 26 to 37 lie to the right of what clearStatus and clearPromptLines blank, so neither
// removes this text.
void TextEditionScreen::showTimeExpired() {
  printAt(24, 26, "TIME EXPIRED");
}

void TextEditionScreen::clearClockPanel() {
  printAt(18, 12, repeat(' ', 7));
  printAt(19, 12, repeat(' ', 9));
  printAt(20, 15, repeat(' ', 7));
  printAt(21, 13, repeat(' ', 9));
}

// Uses rows 19 to 21, which the clock panel and the result also use, so the earlier panel must be
// cleared first.
void TextEditionScreen::showPlaysPanel(int playsLeft) {
  printAt(19, 12, "PLAYS");
  printAt(20, 12, "REMAINING");
  showPlaysLeft(playsLeft);
}

void TextEditionScreen::showPlaysLeft(int playsLeft) {
  console_.setPrintPosition(21, 11);
  console_.printNumber(playsLeft);
}

void TextEditionScreen::clearPlaysPanel() {
  printAt(19, 12, repeat(' ', 5));
  printAt(20, 12, repeat(' ', 9));
  printAt(21, 11, repeat(' ', 3));
}

// k counts from 1 to 3: k = 3 gives column 16, and its blank ends at 17, the last column
// clearLineChecks wipes.
void TextEditionScreen::showLineCheck(int k) {
  printAt(23, 12 + 2 * (k - 1), std::string(1, kCheckMark) + " ");
}

void TextEditionScreen::clearLineChecks() {
  printAt(23, 12, repeat(' ', 6));
}

void TextEditionScreen::showGamesWon(Side side, int count) {
  console_.setPrintPosition(16, side == Side::X ? 11 : 15);
  console_.printFormatted("##", count);
}

void TextEditionScreen::showCatsGames(int count) {
  console_.setPrintPosition(16, 20);
  console_.printNumber(count);
}

// Line totals are read from state_, so the last line must be counted before this call. The texts
// in rows 19 and 20 are all 8 characters wide, which lets showMatchResult replace them without
// clearing.
void TextEditionScreen::showGameResult(GameResult result) {
  switch (result) {
    case GameResult::kResultCats:
      printReverse(14, 20, "CATS");
      printAt(19, 14, "  CATS  ");
      break;
    case GameResult::kResultO:
      printReverse(9, 18, Console::numberText(state_.linesO) + " ");
      printReverse(14, 15, " O ");
      printAt(19, 14, settings_.opponentMode == kVersusPlayer ? "PLAYER O" : "COMPUTER");
      break;
    case GameResult::kResultX: {
      const bool wide = state_.linesX >= 10;
      const std::string count = Console::formatNumbers(wide ? "###" : "##", {state_.linesX});
      // The start moves left as the format grows, keeping the last digit in column 15: 9 starts at
      // 14, 10 at 13.
      printReverse(9, wide ? 13 : 14, count + " ");
      printReverse(14, 11, " X ");
      printAt(19, 14, "PLAYER X");
      break;
    }
  }
  printAt(20, 14, result == GameResult::kResultCats ? "  GAME  " : "  WINS  ");
}

void TextEditionScreen::showMatchResult(Side side) {
  printAt(19, 14, side == Side::X ? " X WINS " : " O WINS ");
  printAt(20, 14, " MATCH  ");
}

void TextEditionScreen::clearPromptLines() {
  printAt(23, 12, repeat(' ', 12));
  printAt(24, 12, repeat(' ', 12));
  printAt(25, 12, repeat(' ', 9));
}

void TextEditionScreen::showTuneCheck(int k) {
  printAt(23, 11 + k, std::string(1, kCheckMark));
}

void TextEditionScreen::showStartPrompt(bool newMatch) {
  // Restarts the cycle so the prompt appears with the first phase; later calls to
  // animateResultFrame carry on from the second.
  framePhase_ = 1;
  animateResultFrame();
  printAt(23, 12, "Press 'S'   ");
  printAt(24, 12, newMatch ? "to start    " : "to Start   ");
  printAt(25, 12, newMatch ? "New Match" : "New Game");
}

// Four phases of a double-line frame around the result lines, its dashes seeming to travel
// round it: rows 18 and 21 over columns 11..24, and the four side characters between.
void TextEditionScreen::animateResultFrame() {
  struct Phase {
    const char* top;
    const char* bottom;
    char leftUpper, rightUpper, leftLower, rightLower;
  };
  static constexpr Phase kPhases[4] = {
      {"\xC9  \xCD\xCD  \xCD\xCD  \xCD\xCD ", " \xCD\xCD  \xCD\xCD  \xCD\xCD  \xBC", '\xBA', ' ',
       ' ', '\xBA'},
      {"\xC9\xCD  \xCD\xCD  \xCD\xCD  \xCD\xBB", "\xC8\xCD  \xCD\xCD  \xCD\xCD  \xCD\xBC", ' ', ' ',
       ' ', ' '},
      {" \xCD\xCD  \xCD\xCD  \xCD\xCD  \xBB", "\xC8  \xCD\xCD  \xCD\xCD  \xCD\xCD ", ' ', '\xBA',
       '\xBA', ' '},
      {"  \xCD\xCD  \xCD\xCD  \xCD\xCD  ", "  \xCD\xCD  \xCD\xCD  \xCD\xCD  ", '\xBA', '\xBA',
       '\xBA', '\xBA'},
  };
  // framePhase_ runs from 1 to 4, hence the index less one. Top and bottom strings are all 14
  // characters, blanks included, so a phase fully covers the one before.
  const Phase& phase = kPhases[framePhase_ - 1];
  printAt(18, 11, phase.top);
  printAt(19, 11, std::string(1, phase.leftUpper));
  printAt(19, 24, std::string(1, phase.rightUpper));
  printAt(20, 11, std::string(1, phase.leftLower));
  printAt(20, 24, std::string(1, phase.rightLower));
  printAt(21, 11, phase.bottom);
  // Steps 1, 2, 3, 4 and back to 1: 3 % 4 + 1 = 4, then 4 % 4 + 1 = 1.
  framePhase_ = framePhase_ % 4 + 1;
}

}  // namespace terno
