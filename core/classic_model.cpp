#include "console/fence.h"

#include "core/classic_model.h"

#include <bit>

#include "core/search_position.h"

namespace terno {

int classicChosenCell(CellBits mine, CellBits theirs) {
  const CellBits empty = kAllCells & ~(mine | theirs);
  if ((empty & cellBit(kCentreCell)) != 0) return kCentreCell;
  // A line with two equal marks and an empty cell is counted at that cell: the lines a mark
  // there would complete for its side.
  int bestWin = 0;
  int bestWinCell = 0;
  int bestBlock = 0;
  int bestBlockCell = 0;
  for (CellBits cells = empty; cells != 0; cells &= cells - 1) {
    const int cell = std::countr_zero(cells) + 1;
    const int wins = linesCompletedBy(mine, cell);
    const int blocks = linesCompletedBy(theirs, cell);
    if (wins > bestWin) {
      bestWin = wins;
      bestWinCell = cell;
    }
    if (blocks > bestBlock) {
      bestBlock = blocks;
      bestBlockCell = cell;
    }
  }
  if (bestWin == 0 && bestBlock == 0) return 0;
  return bestBlock > bestWin ? bestBlockCell : bestWinCell;
}

ClassicChances classicRandomChances(CellBits empty) {
  ClassicChances chances;
  if (empty == 0) return chances;
  std::array<int, kCellCount + 1> parts{};
  for (int start = 1; start <= kCellCount; ++start) {
    int cell = start;
    while ((empty & cellBit(cell)) == 0) cell = cell == kCellCount ? 1 : cell + 1;
    parts[cell] += start == 1 || start == kCellCount ? 1 : 2;
  }
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (parts[cell] == 0) continue;
    chances.cells[chances.count] = cell;
    chances.parts[chances.count] = parts[cell];
    ++chances.count;
  }
  return chances;
}

}  // namespace terno
