/*
 * Keeps the cube as one bit set per side, so that lines can be tested with masks built once on
 * first use. A position is made from the game's board and then advanced by value, leaving the
 * earlier one intact.
 */
#include "console/fence.h"

#include "core/search_position.h"

#include <bit>

namespace terno {
namespace {

LineMasks buildLineMasks() {
  LineMasks masks;
  for (int line = 1; line <= kLineCount; ++line) {
    const std::array<int, 3> cells = lineCells(line);
    masks.lines[line - 1] = cellBit(cells[0]) | cellBit(cells[1]) | cellBit(cells[2]);
    // Files the line under each of its cells without that cell's own bit. A line of cells 1, 2 and
    // 3 would give cell 1 the pair 2 and 3, in its next free slot.
    for (const int cell : cells) {
      masks.pairs[cell][masks.pairCount[cell]++] = masks.lines[line - 1] & ~cellBit(cell);
    }
  }
  return masks;
}

}  // namespace

const LineMasks& lineMasks() {
  static const LineMasks kMasks = buildLineMasks();
  return kMasks;
}

int completedLines(CellBits own) {
  int lines = 0;
  for (const CellBits line : lineMasks().lines) lines += (own & line) == line;
  return lines;
}

SearchPosition positionOfBoard(const std::array<short, kCellCount + 1>& cells, int sideToMove,
                               int pliesLeft) {
  SearchPosition position;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (cells[cell] == kMarkX) position.marks[kSearchSideX] |= cellBit(cell);
    if (cells[cell] == kMarkO) position.marks[kSearchSideO] |= cellBit(cell);
  }
  position.sideToMove = sideToMove;
  // A game never has more plays left than empty cells.
  const int empty = std::popcount(emptyCells(position));
  position.pliesLeft = pliesLeft < empty ? pliesLeft : empty;
  return position;
}

// The cell must be empty and a play must be left; neither is checked.
SearchPosition afterPlay(const SearchPosition& position, int cell) {
  SearchPosition next = position;
  next.marks[position.sideToMove] |= cellBit(cell);
  next.sideToMove = 1 - position.sideToMove;
  --next.pliesLeft;
  return next;
}

}  // namespace terno
