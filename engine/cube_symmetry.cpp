/*
 * Maps cells, sets of cells and whole boards through the symmetries of the cube by table look-up.
 * The tables are built together on first use and only read afterwards. Cell images come first, and
 * the inverses and set images are derived from them; canonicalForm then tries every symmetry on
 * both marks' sets and keeps the least result.
 */
#include "console/fence.h"

#include "engine/cube_symmetry.h"

namespace terno {
namespace {

// A symmetry permutes the three axes (plane, row, column) and may turn each of them end for
// end: 6 x 8 = 48.
struct SymmetryTables {
  std::array<std::array<std::uint8_t, kCellCount + 1>, kSymmetryCount> image{};
  std::array<std::uint8_t, kSymmetryCount> inverse{};
  // The image of the 9 cells of each third of the board (cells 1-9, 10-18, 19-27) for every
  // pattern of those cells, so that a whole set is mapped with three look-ups.
  std::array<std::array<std::array<CellBits, 512>, 3>, kSymmetryCount> third{};
};

SymmetryTables buildTables() {
  constexpr int kAxisOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                     {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  SymmetryTables tables;
  for (int s = 0; s < kSymmetryCount; ++s) {
    // The quotient picks the axis order and the remainder's bits the axes to turn: s = 13 gives
    // order {0, 2, 1} and flips 5, so the zero-based position (0, 1, 2) goes to (2, 2, 1).
    // Symmetry 0 changes nothing, as kIdentitySymmetry requires.
    const int* order = kAxisOrders[s / 8];
    const int flips = s % 8;
    for (int cell = 1; cell <= kCellCount; ++cell) {
      const CellPosition p = splitCell(cell);
      const int from[3] = {p.plane - 1, p.row - 1, p.column - 1};
      int to[3] = {};
      for (int axis = 0; axis < 3; ++axis) {
        const int value = from[order[axis]];
        to[axis] = (flips >> axis) & 1 ? 2 - value : value;
      }
      tables.image[s][cell] =
          static_cast<std::uint8_t>(cellNumber(to[0] + 1, to[1] + 1, to[2] + 1));
    }
  }
  // Needs every image filled in, since t may come after s.
  for (int s = 0; s < kSymmetryCount; ++s) {
    for (int t = 0; t < kSymmetryCount; ++t) {
      bool undoes = true;
      for (int cell = 1; cell <= kCellCount && undoes; ++cell) {
        undoes = tables.image[t][tables.image[s][cell]] == cell;
      }
      if (undoes) tables.inverse[s] = static_cast<std::uint8_t>(t);
    }
    for (int third = 0; third < 3; ++third) {
      for (int pattern = 0; pattern < 512; ++pattern) {
        CellBits bits = 0;
        for (int k = 0; k < 9; ++k) {
          if ((pattern >> k) & 1) bits |= cellBit(tables.image[s][9 * third + k + 1]);
        }
        tables.third[s][third][pattern] = bits;
      }
    }
  }
  return tables;
}

const SymmetryTables& tables() {
  // Initialised once, even if several threads make the first call.
  static const SymmetryTables kTables = buildTables();
  return kTables;
}

}  // namespace

int symmetricCell(int symmetry, int cell) {
  return tables().image[symmetry][cell];
}

int inverseSymmetry(int symmetry) {
  return tables().inverse[symmetry];
}

CellBits symmetricBits(int symmetry, CellBits cells) {
  const auto& third = tables().third[symmetry];
  // Each third's images are full board sets, so they combine without shifting; bits above the 27th
  // are ignored.
  return third[0][cells & 511] | third[1][(cells >> 9) & 511] | third[2][(cells >> 18) & 511];
}

MarkBits symmetricMarks(int symmetry, const MarkBits& marks) {
  return {symmetricBits(symmetry, marks.x), symmetricBits(symmetry, marks.o)};
}

std::uint64_t canonicalForm(const MarkBits& marks) {
  std::uint64_t least = ~std::uint64_t{0};
  for (int s = 0; s < kSymmetryCount; ++s) {
    const MarkBits image = symmetricMarks(s, marks);
    // Widened before the shift, which would otherwise drop O's high cells from 32 bits.
    const std::uint64_t form = (std::uint64_t{image.o} << kCellCount) | image.x;
    if (form < least) least = form;
  }
  return least;
}

}  // namespace terno
