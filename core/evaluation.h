#pragma once
// The estimate of an unfinished position, for the side to move, in the search's value units
// (kValuePerLine to a line). It is read only where the search must stop before the end.

#include "core/cube_symmetry.h"

namespace terno {

// Values are whole lines times this, so that an estimate can say "half a line".
inline constexpr int kValuePerLine = 64;

// mine and theirs are the marks of the side to move and of the other side; pliesLeft > 0.
//
// Lines with two marks of one side and an empty cell are played out first, each side in turn
// taking the cell that completes or spoils the most lines; the plays left bound that exchange.
// Then every open line with one mark counts a little for its side, and the side that would move
// next gains from a cell where its single-mark lines cross (a fork: two new threats at once,
// of which the other side can block only one).
int evaluatePosition(CellBits mine, CellBits theirs, int pliesLeft);

}  // namespace terno
