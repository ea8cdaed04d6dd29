#include "console/fence.h"

#include "core/classic_model.h"

#include <bit>

#include "core/search_position.h"

namespace terno {

int classicChosenCell(CellBits mine, CellBits theirs) {
  const CellBits empty = kAllCells & ~(mine | theirs);
  if ((empty & cellBit(kCentreCell)) != 0) return kCentreCell;
  // A line with two equal marks and an empty cell counts at that cell, for the side whose
  // marks they are: the lines a mark there would complete for it, or spoil.
  std::array<int, kCellCount + 1> wins{};
  std::array<int, kCellCount + 1> blocks{};
  bool any = false;
  for (const CellBits line : lineMasks().lines) {
    const CellBits free = line & empty;
    if (free == 0 || (free & (free - 1)) != 0) continue;
    const int cell = std::countr_zero(free) + 1;
    const CellBits held = line & ~free;
    if ((held & mine) == held) {
      ++wins[cell];
      any = true;
    } else if ((held & theirs) == held) {
      ++blocks[cell];
      any = true;
    }
  }
  if (!any) return 0;
  // Strictly more: among equal counts the lowest cell keeps the place.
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
  // Completing its own lines goes before spoiling as many of the other side's.
  return bestBlock > bestWin ? bestBlockCell : bestWinCell;
}

int classicChosenCell(const LineSummary& summary, Side side, CellBits empty) {
  if ((empty & cellBit(kCentreCell)) != 0) return kCentreCell;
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
