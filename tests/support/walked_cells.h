#pragma once
// The cells the computer's cursor passes on its walk from one cell to another (planes, then
// rows, then columns), the cell it starts from left out: what the tests of the computer's walk
// expect the screen to have shown.

#include <vector>

#include "core/computer_opponent.h"
#include "model/cube.h"

namespace terno {

inline std::vector<int> walkedCells(int from, int target) {
  std::vector<int> cells;
  CellPosition at = splitCell(from);
  for (const CursorDirection step : cursorWalk(at, target)) {
    if (step == CursorDirection::kPlaneUp) --at.plane;
    if (step == CursorDirection::kPlaneDown) ++at.plane;
    if (step == CursorDirection::kRowUp) --at.row;
    if (step == CursorDirection::kRowDown) ++at.row;
    if (step == CursorDirection::kColumnLeft) --at.column;
    if (step == CursorDirection::kColumnRight) ++at.column;
    cells.push_back(cellNumber(at.plane, at.row, at.column));
  }
  return cells;
}

}  // namespace terno
