#pragma once
// The estimate of an unfinished position, in the search's value units (kValuePerLine to a
// line). It is read only where the search must stop before the end.
//
// Lines with two marks of one side and an empty cell (threats) are played out first, each side
// in turn taking the cell that completes or spoils the most lines; the plays left bound that
// exchange. A fork, two threats of which the other side can spoil only one, is scored there:
// the side takes the one left. Then every open line with one mark counts a little for its side.
//
// What the estimate needs of the lines is kept in a LineSummary, which a play changes only on
// the lines through its cell: the search sums up a position once and derives each of its
// children's summaries from it.

#include <array>
#include <cstdint>

#include "core/cube_symmetry.h"

namespace terno {

// Values are whole lines times this, so that an estimate can say "half a line".
inline constexpr int kValuePerLine = 64;

// The open lines of two sides, numbered 0 and 1 here.
struct LineSummary {
  std::array<std::array<std::uint8_t, kCellCount + 1>, 2> threats{};  // lines a cell completes
  std::array<CellBits, 2> threatCells{};
  std::array<int, 2> singles{};  // open lines with one mark
};

LineSummary summarizeLines(CellBits side0, CellBits side1);

// The summary after side (0 or 1) marks the empty cell; side0 and side1 are the marks before.
void addMark(LineSummary& summary, CellBits side0, CellBits side1, int side, int cell);

// The estimate for side toMove (0 or 1), which is to move with pliesLeft > 0 plays left.
int evaluateSummary(const LineSummary& summary, int toMove, int pliesLeft);

// The same from the marks: mine are the side to move's.
int evaluatePosition(CellBits mine, CellBits theirs, int pliesLeft);

}  // namespace terno
