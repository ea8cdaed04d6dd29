#pragma once
// The computer's O. The classic computer looks one play ahead and remembers nothing: the centre
// if free; else the cell that completes most O lines or blocks most X lines, completing winning
// equal counts; else a random empty cell, drawn from the run's random numbers (the rule is the
// engine's: engine/classic_model.h). (The other levels, on request, choose otherwise:
// core/computer_levels.h.) Every level then walks the cursor there in plain sight, plane by
// plane, row by row, column by column, and places its O.

#include <array>
#include <functional>
#include <vector>

#include "core/player_move.h"
#include "core/run_context.h"

namespace terno {

// The cell the computer takes on this board (which must have an empty cell). randomUnit is
// drawn from only when no line holds two equal marks and an empty cell.
int chooseComputerCell(const Board& cells, const std::function<double()>& randomUnit);

// The single steps of the walk from one cursor position to a cell: all plane steps first,
// then the rows, then the columns.
std::vector<CursorDirection> cursorWalk(const CellPosition& from, int target);

// The computer's wait before and between the steps of its walk: 7 x speed delay units.
void computerPause(RunContext& run);

// Walks the cursor to the cell step by step, with a pause and a click after each, and leaves
// it shown there. Also used for the automatic last play of a filled cube.
void walkCursorTo(RunContext& run, int target);

// One O placed by the computer of the level the run's options name (the classic one by
// default); at least one cell must be empty. Every level walks the cursor and places the mark
// in the same way.
void computerMove(RunContext& run);

}  // namespace terno
