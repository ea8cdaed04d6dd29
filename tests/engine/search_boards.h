#pragma once
// Boards for the tests of the engine, written as the cells of each side, and the references
// the engine is held to, written plainly on the game's boards: the lines a play completes, and
// the classic computer's rule by the sums of the lines.

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "model/cube.h"

namespace terno {

using Cells = Board;

inline Cells board(std::initializer_list<int> xCells, std::initializer_list<int> oCells) {
  Cells cells{};
  for (const int c : xCells) cells[c] = kMarkX;
  for (const int c : oCells) cells[c] = kMarkO;
  return cells;
}

// How many lines through the cell hold its mark three times.
inline int referenceLinesAt(const Cells& cells, int cell) {
  const short mark = cells[cell];
  if (mark == kEmpty) return 0;
  int lines = 0;
  for (int line = 1; line <= kLineCount; ++line) {
    int held = 0;
    bool through = false;
    for (const int c : lineCells(line)) {
      through = through || c == cell;
      held += cells[c] == mark;
    }
    lines += through && held == 3;
  }
  return lines;
}

// The classic computer's cell for `mark`, by the sums of the lines: a line summing to two of
// its marks is one it completes at the empty cell, two of the other's one it spoils there. The
// random cell starts at floor(26 x unit + 1.5) and goes upward to the first empty cell.
inline int referenceClassicCell(const Cells& cells, short mark,
                                const std::function<double()>& randomUnit) {
  if (cells[kCentreCell] == kEmpty) return kCentreCell;
  const short other = mark == kMarkX ? kMarkO : kMarkX;
  std::array<int, kCellCount + 1> wins{};
  std::array<int, kCellCount + 1> blocks{};
  bool any = false;
  for (int line = 1; line <= kLineCount; ++line) {
    int sum = 0;
    int emptyCell = 0;
    for (const int c : lineCells(line)) {
      sum += cells[c];
      if (cells[c] == kEmpty) emptyCell = c;
    }
    if (sum == 2 * mark) ++wins[emptyCell];
    if (sum == 2 * other) ++blocks[emptyCell];
    any = any || sum == 2 * mark || sum == 2 * other;
  }
  if (!any) {
    int cell = static_cast<int>(std::floor(randomUnit() * 26.0 + 1.5));
    cell = cell < 1 ? 1 : (cell > kCellCount ? kCellCount : cell);
    while (cells[cell] != kEmpty) cell = cell == kCellCount ? 1 : cell + 1;
    return cell;
  }
  int bestWin = 0;
  int bestWinCell = 0;
  int bestBlock = 0;
  int bestBlockCell = 0;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (wins[cell] > bestWin) {
      bestWin = wins[cell];
      bestWinCell = cell;
    }
    if (blocks[cell] > bestBlock) {
      bestBlock = blocks[cell];
      bestBlockCell = cell;
    }
  }
  return bestBlock > bestWin ? bestBlockCell : bestWinCell;
}

}  // namespace terno
