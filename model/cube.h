#pragma once
// The cube of 3 x 3 x 3 cells and its 49 winning lines.
//
// A cell is numbered 9 x (plane - 1) + 3 x (row - 1) + column, with plane, row and column 1..3:
// cells 1..9 are plane 1 (drawn topmost), 10..18 plane 2, 19..27 plane 3. Every part of the
// game addresses cells by this number and lines only through the line table, always scanned in
// table order.

#include <array>

#include "model/side.h"

namespace terno {

inline constexpr int kCellCount = 27;
inline constexpr int kCentreCell = 14;
inline constexpr int kLineCount = 49;

// Cell values: empty, or the mark of a side. 1 and 4 make a line's sum tell its mixture: 2 is
// two X and an empty cell, 8 is two O and an empty cell.
inline constexpr short kEmpty = 0;
constexpr short markOf(Side side) {
  return side == Side::X ? 1 : 4;
}
inline constexpr short kMarkX = markOf(Side::X);
inline constexpr short kMarkO = markOf(Side::O);

// A board as the game keeps it: cells[0] is unused, cells 1..27 hold kEmpty or a mark.
using Board = std::array<short, kCellCount + 1>;

struct CellPosition {
  int plane = 2;
  int row = 2;
  int column = 2;
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

constexpr int cellNumber(int plane, int row, int column) {
  return 9 * plane + 3 * row + column - 12;
}

constexpr CellPosition splitCell(int cell) {
  const int k = (cell - 1) % 9 + 1;
  return CellPosition{(cell - 1) / 9 + 1, (k - 1) / 3 + 1, (k - 1) % 3 + 1};
}

// The 147 cell numbers of the 49 lines as consecutive triples; lineTable[0] is position 1.

inline constexpr std::array<int, 3 * kLineCount> lineTable = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,              // rows of plane 1
    10, 11, 12, 13, 14, 15, 16, 17, 18,             // rows of plane 2
    19, 20, 21, 22, 23, 24, 25, 26, 27,             // rows of plane 3
    1,  4,  7,  2,  5,  8,  3,  6,  9,              // columns of plane 1
    10, 13, 16, 11, 14, 17, 12, 15, 18,             // columns of plane 2
    19, 22, 25, 20, 23, 26, 21, 24, 27,             // columns of plane 3
    1,  10, 19, 2,  11, 20, 3,  12, 21,             // through the planes, row 1
    4,  13, 22, 5,  14, 23, 6,  15, 24,             // through the planes, row 2
    7,  16, 25, 8,  17, 26, 9,  18, 27,             // through the planes, row 3
    1,  5,  9,  3,  5,  7,                          // diagonals of plane 1
    10, 14, 18, 12, 14, 16,                         // diagonals of plane 2
    19, 23, 27, 21, 23, 25,                         // diagonals of plane 3
    1,  13, 25, 7,  13, 19,                         // across the planes, column 1
    1,  11, 21, 3,  11, 19,                         // across the planes, row 1
    3,  15, 27, 9,  15, 21,                         // across the planes, column 3
    9,  17, 25, 7,  17, 27,                         // across the planes, row 3
    1,  14, 27, 2,  14, 26, 3,  14, 25, 4, 14, 24,  // through the centre
    6,  14, 22, 7,  14, 21, 8,  14, 20, 9, 14, 19,
};

// The three cells of line n (1..49), in table order.
constexpr std::array<int, 3> lineCells(int n) {
  return {lineTable[3 * n - 3], lineTable[3 * n - 2], lineTable[3 * n - 1]};
}

}  // namespace terno
