#pragma once
// A position as the search sees it: the marks of both sides as bit sets, the side to move, and
// how many plays are left before the game ends. The ending of every variation comes down to
// that count: fill the cube ends when no cell is left (the automatic 27th mark is simply the
// last play, of the side to move), limited plays after 2 x playsPerPlayer plays, and the timed
// variation, for a computer that has no clock, like fill the cube.
//
// The value of a position is what its side to move will score from here on, less what the
// other side will: lines already completed are behind both sides and change nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/cube_symmetry.h"

namespace terno {

struct SearchPosition {
  std::array<CellBits, 2> marks{};  // by sideIndex: X's, then O's
  Side sideToMove = Side::X;
  int pliesLeft = 0;
  CellBits marksOf(Side side) const { return marks[sideIndex(side)]; }
  friend bool operator==(const SearchPosition&, const SearchPosition&) = default;
};

// The lines of the line table as bit sets, and for every cell the pairs of cells that complete
// a line with it, in table order, with the numbers of those lines. Every count of the lines a
// play completes, the search's and the game's, reads them.
struct LineMasks {
  std::array<CellBits, kLineCount> lines{};
  std::array<std::array<CellBits, 13>, kCellCount + 1> pairs{};
  std::array<std::array<int, 13>, kCellCount + 1> pairLines{};
  std::array<int, kCellCount + 1> pairCount{};
  // The lines through each cell as a set of line numbers, bit (line - 1).
  std::array<std::uint64_t, kCellCount + 1> through{};
  // The cells of each line, by line - 1.
  std::array<std::array<std::uint8_t, 3>, kLineCount> cellsOf{};
};

constexpr LineMasks buildLineMasks() {
  LineMasks masks;
  for (int line = 1; line <= kLineCount; ++line) {
    const std::array<int, 3> cells = lineCells(line);
    masks.lines[line - 1] = cellBit(cells[0]) | cellBit(cells[1]) | cellBit(cells[2]);
    for (int k = 0; k < 3; ++k) masks.cellsOf[line - 1][k] = static_cast<std::uint8_t>(cells[k]);
    for (const int cell : cells) {
      masks.pairLines[cell][masks.pairCount[cell]] = line;
      masks.pairs[cell][masks.pairCount[cell]++] = masks.lines[line - 1] & ~cellBit(cell);
      masks.through[cell] |= std::uint64_t{1} << (line - 1);
    }
  }
  return masks;
}

// Built by the compiler: the searches read it in their innermost loops.
inline constexpr LineMasks kLineMasks = buildLineMasks();
inline const LineMasks& lineMasks() {
  return kLineMasks;
}

// How many lines a mark of the side holding `own` completes in the empty cell.
inline int linesCompletedBy(CellBits own, int cell) {
  const LineMasks& masks = lineMasks();
  int lines = 0;
  for (int k = 0; k < masks.pairCount[cell]; ++k) {
    lines += (own & masks.pairs[cell][k]) == masks.pairs[cell][k];
  }
  return lines;
}

// The same lines by their numbers (1..49), in table order: the lines the game scores for a play.
std::vector<int> linesCompletedAt(CellBits own, int cell);

// Every line that the marks fill, counted once.
int completedLines(CellBits own);

inline CellBits emptyCells(const SearchPosition& position) {
  return kAllCells & ~(position.marks[0] | position.marks[1]);
}

// How promising a play of each empty cell looks for the side holding `own`, for trying the
// likeliest plays first: completing its lines, then spoiling the other side's, then making
// threats, hindering the other side's open lines and keeping its own open. Filled cells get 0.
std::array<int, kCellCount + 1> playPromises(CellBits own, CellBits theirs);

// The marks of the game's board (cells 1..27 holding kEmpty, kMarkX or kMarkO), by sideIndex.
std::array<CellBits, 2> marksOfBoard(const Board& cells);

// The position of the game's board.
SearchPosition positionOfBoard(const Board& cells, Side sideToMove, int pliesLeft);

// The position after the side to move has played the empty cell.
SearchPosition afterPlay(const SearchPosition& position, int cell);

}  // namespace terno
