#include "console/fence.h"

#include "engine/classic_model.h"

#include <bit>
#include <cmath>

#include "engine/search_position.h"

namespace terno {

int classicChosenCell(const LineSummary& summary, Side side, CellBits empty) {
  if ((empty & cellBit(kCentreCell)) != 0) return kCentreCell;
  // A line with two equal marks and an empty cell counts at that cell, for the side whose
  // marks they are: the lines a mark there would complete for it, or spoil. Strictly more:
  // among equal counts the lowest cell keeps the place.
  const int own = sideIndex(side);
  const int other = sideIndex(opponentOf(side));
  int bestWin = 0;
  int bestWinCell = 0;
  int bestBlock = 0;
  int bestBlockCell = 0;
  for (CellBits cells = summary.threatCells[own]; cells != 0; cells &= cells - 1) {
    const int cell = std::countr_zero(cells) + 1;
    if (summary.threats[own][cell] > bestWin) {
      bestWin = summary.threats[own][cell];
      bestWinCell = cell;
    }
  }
  for (CellBits cells = summary.threatCells[other]; cells != 0; cells &= cells - 1) {
    const int cell = std::countr_zero(cells) + 1;
    if (summary.threats[other][cell] > bestBlock) {
      bestBlock = summary.threats[other][cell];
      bestBlockCell = cell;
    }
  }
  if (bestWin == 0 && bestBlock == 0) return 0;
  // Completing its own lines goes before spoiling as many of the other side's.
  return bestBlock > bestWin ? bestBlockCell : bestWinCell;
}

int classicChosenCell(const std::array<CellBits, 2>& marks, Side side) {
  return classicChosenCell(summarizeLines(marks[0], marks[1]), side,
                           kAllCells & ~(marks[0] | marks[1]));
}

int classicDrawnCell(CellBits empty, int start) {
  if (empty == 0) return kCentreCell;
  int cell = start;
  while ((empty & cellBit(cell)) == 0) cell = cell == kCellCount ? 1 : cell + 1;
  return cell;
}

int classicDrawStart(double unit) {
  const int cell = static_cast<int>(std::floor(unit * 26.0 + 1.0 + 0.5));
  return cell < 1 ? 1 : (cell > kCellCount ? kCellCount : cell);
}

ClassicChances classicRandomChances(CellBits empty) {
  ClassicChances chances;
  if (empty == 0) return chances;
  std::array<int, kCellCount + 1> parts{};
  for (int start = 1; start <= kCellCount; ++start) {
    parts[classicDrawnCell(empty, start)] += start == 1 || start == kCellCount ? 1 : 2;
  }
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (parts[cell] == 0) continue;
    chances.cells[chances.count] = cell;
    chances.parts[chances.count] = parts[cell];
    ++chances.count;
  }
  return chances;
}

int classicCell(const Board& cells, Side side, const std::function<double()>& randomUnit) {
  const std::array<CellBits, 2> marks = marksOfBoard(cells);
  if (const int cell = classicChosenCell(marks, side); cell != 0) return cell;
  return classicDrawnCell(kAllCells & ~(marks[0] | marks[1]), classicDrawStart(randomUnit()));
}

}  // namespace terno
