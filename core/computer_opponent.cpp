#include "console/fence.h"

#include "core/computer_opponent.h"

#include <cmath>

#include "core/strong_opponent.h"

namespace terno {
namespace {

constexpr int kPausePerSpeed = 7;
constexpr int kSumTwoO = 2 * kMarkO;
constexpr int kSumTwoX = 2 * kMarkX;

int randomEmptyCell(const Board& cells, const std::function<double()>& randomUnit) {
  // The ends 1 and 27 come up half as often as the others: that is how the start is drawn.
  int cell = static_cast<int>(std::floor(randomUnit() * 26.0 + 1.0 + 0.5));
  cell = cell < 1 ? 1 : (cell > kCellCount ? kCellCount : cell);
  for (int tried = 0; tried < kCellCount; ++tried) {
    if (cells[cell] == kEmpty) return cell;
    cell = cell == kCellCount ? 1 : cell + 1;
  }
  return kCentreCell;  // a full cube: never asked for
}

}  // namespace

int chooseComputerCell(const Board& cells, const std::function<double()>& randomUnit) {
  if (cells[kCentreCell] == kEmpty) return kCentreCell;

  std::array<short, kCellCount + 1> winTally{};
  std::array<short, kCellCount + 1> blockTally{};
  int lineHits = 0;
  for (int line = 1; line <= kLineCount; ++line) {
    const std::array<int, 3> lineCellsOfLine = lineCells(line);
    int sum = 0;
    int emptyCell = 0;
    for (const int c : lineCellsOfLine) {
      sum += cells[c];
      if (cells[c] == kEmpty) emptyCell = c;  // the last empty one in table order
    }
    if (sum == kSumTwoO) {
      ++lineHits;
      ++winTally[emptyCell];
    } else if (sum == kSumTwoX) {
      ++lineHits;
      ++blockTally[emptyCell];
    }
  }
  if (lineHits == 0) return randomEmptyCell(cells, randomUnit);

  // Strictly greater: among equal counts the lowest cell keeps the place. The two tallies are
  // compared only through their maxima, never added.
  int bestWin = 0;
  int bestWinCell = 0;
  int bestBlock = 0;
  int bestBlockCell = 0;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (blockTally[cell] > bestBlock) {
      bestBlock = blockTally[cell];
      bestBlockCell = cell;
    }
    if (winTally[cell] > bestWin) {
      bestWin = winTally[cell];
      bestWinCell = cell;
    }
  }
  // Completing its own lines goes before blocking the same number of X lines.
  return bestBlock > bestWin ? bestBlockCell : bestWinCell;
}

std::vector<CursorDirection> cursorWalk(const CellPosition& from, int target) {
  const CellPosition to = splitCell(target);
  std::vector<CursorDirection> steps;
  const auto add = [&steps](int fromValue, int toValue, CursorDirection less,
                            CursorDirection more) {
    for (int v = fromValue; v != toValue; v += toValue < fromValue ? -1 : 1) {
      steps.push_back(toValue < fromValue ? less : more);
    }
  };
  add(from.plane, to.plane, CursorDirection::kPlaneUp, CursorDirection::kPlaneDown);
  add(from.row, to.row, CursorDirection::kRowUp, CursorDirection::kRowDown);
  add(from.column, to.column, CursorDirection::kColumnLeft, CursorDirection::kColumnRight);
  return steps;
}

void computerPause(RunContext& run) {
  run.console.delayUnits(kPausePerSpeed * run.settings.speed);
}

void walkCursorTo(RunContext& run, int target) {
  GameState& state = run.state;
  EditionScreen& screen = run.screen;
  const CellPosition from{state.cursorPlane, state.cursorRow, state.cursorColumn};
  computerPause(run);
  screen.hideCursor();
  for (const CursorDirection step : cursorWalk(from, target)) {
    screen.hideCursor();
    stepCursor(run, step);
    screen.showCursor();
    computerPause(run);
  }
  screen.showCursor();
}

void computerMove(RunContext& run) {
  GameState& state = run.state;
  // The strong computer draws no random numbers: the classic one's draws stay its own.
  const int cell =
      run.options.computer == ComputerKind::kStrong
          ? chooseStrongCell(run)
          : chooseComputerCell(state.cells, [&run] { return run.console.randomUnit(); });
  computerPause(run);
  computerPause(run);
  walkCursorTo(run, cell);
  run.screen.drawMark(state.cursorCell, kMarkO);
  state.cells[state.cursorCell] = kMarkO;
  run.sound.playMarkCue(Side::O);
}

}  // namespace terno
