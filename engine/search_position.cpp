#include "console/fence.h"

#include "engine/search_position.h"

#include <bit>

namespace terno {

std::vector<int> linesCompletedAt(CellBits own, int cell) {
  const LineMasks& masks = lineMasks();
  std::vector<int> lines;
  for (int k = 0; k < masks.pairCount[cell]; ++k) {
    if ((own & masks.pairs[cell][k]) == masks.pairs[cell][k])
      lines.push_back(masks.pairLines[cell][k]);
  }
  return lines;
}

int completedLines(CellBits own) {
  int lines = 0;
  for (const CellBits line : lineMasks().lines) lines += (own & line) == line;
  return lines;
}

std::array<int, kCellCount + 1> playPromises(CellBits own, CellBits theirs) {
  // What a line gives each of its empty cells, by the marks it holds: completing it, spoiling
  // it, making a threat on it, hindering it, or keeping it open.
  constexpr int kCompletes = 4096;
  constexpr int kSpoils = 2048;
  constexpr int kThreatens = 64;
  constexpr int kHinders = 16;
  constexpr int kOpens = 8;
  std::array<int, kCellCount + 1> scores{};
  const CellBits empty = kAllCells & ~(own | theirs);
  for (const CellBits line : lineMasks().lines) {
    CellBits free = line & empty;
    if (free == 0) continue;
    const CellBits mine = line & own;
    const CellBits other = line & theirs;
    int worth = 0;
    if (other == 0) {
      // (A line with two of its cells held leaves one free.)
      worth = mine == 0 ? kOpens : ((free & (free - 1)) == 0 ? kCompletes : kThreatens) + kOpens;
    } else if (mine == 0) {
      worth = (free & (free - 1)) == 0 ? kSpoils : kHinders;
    }
    for (; free != 0 && worth != 0; free &= free - 1) scores[std::countr_zero(free) + 1] += worth;
  }
  return scores;
}

std::array<CellBits, 2> marksOfBoard(const Board& cells) {
  std::array<CellBits, 2> marks{};
  for (int cell = 1; cell <= kCellCount; ++cell) {
    for (const Side side : {Side::X, Side::O}) {
      if (cells[cell] == markOf(side)) marks[sideIndex(side)] |= cellBit(cell);
    }
  }
  return marks;
}

SearchPosition positionOfBoard(const Board& cells, Side sideToMove, int pliesLeft) {
  SearchPosition position;
  position.marks = marksOfBoard(cells);
  position.sideToMove = sideToMove;
  // A game never has more plays left than empty cells.
  const int empty = std::popcount(emptyCells(position));
  position.pliesLeft = pliesLeft < empty ? pliesLeft : empty;
  return position;
}

SearchPosition afterPlay(const SearchPosition& position, int cell) {
  SearchPosition next = position;
  next.marks[sideIndex(position.sideToMove)] |= cellBit(cell);
  next.sideToMove = opponentOf(position.sideToMove);
  --next.pliesLeft;
  return next;
}

}  // namespace terno
