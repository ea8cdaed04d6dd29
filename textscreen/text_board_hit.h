#pragma once
// Which cell of the text edition's three boards lies under a character cell of the screen. Pure.

#include <optional>

namespace terno {

// The cell (1..27) whose four columns between two vertical lines of a board's cell row hold
// screen row and column (both from 1), or nothing: the board's lines and everything off the
// boards belong to no cell.
std::optional<int> textBoardCellAt(int row, int column);

}  // namespace terno
