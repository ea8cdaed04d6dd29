#pragma once
// Boards for the tests of the strong computer's searches, written as the cells of each side.

#include <array>
#include <initializer_list>

#include "model/cube.h"

namespace terno {

using Cells = std::array<short, kCellCount + 1>;

inline Cells board(std::initializer_list<int> xCells, std::initializer_list<int> oCells) {
  Cells cells{};
  for (const int c : xCells) cells[c] = kMarkX;
  for (const int c : oCells) cells[c] = kMarkO;
  return cells;
}

}  // namespace terno
