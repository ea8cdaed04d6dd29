#pragma once
// Lines. Every play is scored on the lines through the cell just played, in table order: each
// line it completes is highlighted, counted and sounded, one after another.

#include <array>
#include <vector>

#include "core/run_context.h"

namespace terno {

// The lines (1..49, in table order) that the mark in the cell completes on this board.
std::vector<int> linesCompletedAt(const Board& cells, int cell);

// Presents every line the side's play at the cursor cell completed: highlight, count, cue and
// the pause, one line after another.
void scoreLines(RunContext& run, Side side);
void presentCompletedLine(RunContext& run, int line, Side side);

}  // namespace terno
