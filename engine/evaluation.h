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
#include <bit>
#include <cstdint>

#include "engine/cube_symmetry.h"
#include "model/side.h"

namespace terno {

// Values are whole lines times this, so that an estimate can say "half a line".
inline constexpr int kValuePerLine = 64;

// The open lines of both sides, each array by sideIndex: X's, then O's.
struct LineSummary {
  std::array<std::array<std::uint8_t, kCellCount + 1>, 2> threats{};  // lines a cell completes
  std::array<CellBits, 2> threatCells{};
  std::array<int, 2> singles{};  // open lines with one mark
};

// Adds (sign 1) or takes away (-1) what one line gives the summary: an open line of the side
// (by sideIndex), with `free` its free cells, two of them (an open line with one mark) or one
// (a threat: the side's two marks and the cell that completes it).
inline void countOpenLine(LineSummary& summary, int side, CellBits free, int sign) {
  if ((free & (free - 1)) != 0) {
    summary.singles[side] += sign;
    return;
  }
  const int cell = std::countr_zero(free) + 1;
  auto& count = summary.threats[side][cell];
  count = static_cast<std::uint8_t>(count + sign);
  if (count == 0) {
    summary.threatCells[side] &= ~free;
  } else {
    summary.threatCells[side] |= free;
  }
}

LineSummary summarizeLines(CellBits marksX, CellBits marksO);

// The summary after the side marks the empty cell; marksX and marksO are the marks before.
void addMark(LineSummary& summary, CellBits marksX, CellBits marksO, Side side, int cell);

// The estimate for the side toMove, which is to move with pliesLeft > 0 plays left.
int evaluateSummary(const LineSummary& summary, Side toMove, int pliesLeft);

// The same from the marks, by sideIndex.
int evaluatePosition(const std::array<CellBits, 2>& marks, Side toMove, int pliesLeft);

}  // namespace terno
