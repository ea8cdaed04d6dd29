#pragma once
// The 48 rotations and reflections of the cube. Each maps rows, columns and diagonals onto
// rows, columns and diagonals, so two boards that are images of each other have the same value
// for either side: the search keeps one entry for all of them.
//
// Boards are handled here as bit sets, bit (cell - 1) for cell 1..27, one set per mark.

#include <array>
#include <cstdint>

#include "model/cube.h"

namespace terno {

using CellBits = std::uint32_t;

inline constexpr int kSymmetryCount = 48;
inline constexpr int kIdentitySymmetry = 0;
inline constexpr CellBits kAllCells = (CellBits{1} << kCellCount) - 1;

constexpr CellBits cellBit(int cell) {
  return CellBits{1} << (cell - 1);
}

// The cell (1..27) that symmetry s (0..47) carries the cell to.
int symmetricCell(int symmetry, int cell);

// The symmetry that undoes s.
int inverseSymmetry(int symmetry);

// The image of a set of cells under symmetry s.
CellBits symmetricBits(int symmetry, CellBits cells);

// The marks of a board as two bit sets.
struct MarkBits {
  CellBits x = 0;
  CellBits o = 0;
  friend bool operator==(const MarkBits&, const MarkBits&) = default;
};

MarkBits symmetricMarks(int symmetry, const MarkBits& marks);

// The canonical form of a board: the least of its 48 images, read as the number
// o x 2^27 + x. Every image of a board has the same canonical form, and two boards with the
// same canonical form are images of each other.
std::uint64_t canonicalForm(const MarkBits& marks);

}  // namespace terno
