#include "console/fence.h"

#include "core/line_scoring.h"

#include "engine/search_position.h"

namespace terno {
namespace {

// The pause that lets a completed line be seen, in delay units per unit of speed.
constexpr int kLinePausePerSpeed = 14;

}  // namespace

std::vector<int> linesCompletedAt(const Board& cells, int cell) {
  if (cells[cell] == kEmpty) return {};
  const Side side = cells[cell] == markOf(Side::X) ? Side::X : Side::O;
  return linesCompletedAt(marksOfBoard(cells)[sideIndex(side)], cell);
}

void scoreLines(RunContext& run, Side side) {
  // Only the mark just placed can complete a line, and it does so once, here.
  const GameState& state = run.state;
  const short mark = markOf(side);
  if (state.cells[state.cursorCell] != mark) return;
  for (const int line : linesCompletedAt(state.cells, state.cursorCell)) {
    presentCompletedLine(run, line, side);
  }
}

void presentCompletedLine(RunContext& run, int line, Side side) {
  GameState& state = run.state;
  EditionScreen& screen = run.screen;
  const std::array<int, 3> cells = lineCells(line);
  state.completedLine = {static_cast<short>(cells[0]), static_cast<short>(cells[1]),
                         static_cast<short>(cells[2])};
  screen.setLineHighlight(state.completedLine, true);
  short& count = side == Side::X ? state.linesX : state.linesO;
  ++count;
  screen.showLineCount(side, count);
  // With the sound on the check marks go with their notes; with it off they stand through the
  // pause.
  const bool soundOn = run.settings.soundOn == 1;
  run.sound.playLineCue(side, [&screen](int k) { screen.showLineCheck(k); });
  if (soundOn) screen.clearLineChecks();
  run.console.delayUnits(kLinePausePerSpeed * run.settings.speed);
  screen.setLineHighlight(state.completedLine, false);
  if (!soundOn) screen.clearLineChecks();
}

}  // namespace terno
