#pragma once
// Which cell of the cube in perspective lies under a pixel of the graphics page: the
// parallelograms of the cell-position table, the same ones the cursor and the marks are drawn
// in. Pure.

#include <optional>

namespace terno {

// The cell (1..27) whose parallelogram holds page pixel (x, y), edges included, or nothing off
// the board: between the planes, beside them, on their frames. A pixel on an edge that cells
// share goes to the lowest-numbered of them (the row behind, the column to the left, the plane
// above), so that every pixel of the board belongs to exactly one cell.
std::optional<int> boardCellAtPixel(int x, int y);

}  // namespace terno
