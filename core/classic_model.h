#pragma once
// The classic computer's rule, as the strong computer's search sees it: on bit sets, for
// either side, and with its random cell given as the chances of every empty cell rather than
// drawn. It answers exactly as chooseComputerCell does (the tests hold it to that), so that
// the strong computer can weigh its plays by how the classic rule would reply to them.

#include <array>

#include "core/cube_symmetry.h"
#include "core/evaluation.h"

namespace terno {

// The classic rule's random start cell is one of 52 equal parts of the unit: cells 1 and 27
// have one part each, the others two.
inline constexpr int kClassicChanceParts = 52;

struct ClassicChances {
  int count = 0;
  std::array<int, kCellCount> cells{};
  std::array<int, kCellCount> parts{};  // of kClassicChanceParts
};

// The cell the classic rule plays for the side holding `mine`, or 0 when it draws a random
// cell: the centre if empty; else the cell completing most of its own lines or spoiling most
// of the other side's (completing first when the counts are equal, the lowest cell among
// equals); else random. At least one cell must be empty.
int classicChosenCell(CellBits mine, CellBits theirs);

// The same from the summary of the board's lines (evaluation.h), for the side: the summary
// already counts the lines every cell completes for each side.
int classicChosenCell(const LineSummary& summary, Side side, CellBits empty);

// Where the random draw lands for these empty cells: the start cell, then upward to the first
// empty cell, wrapping after 27.
ClassicChances classicRandomChances(CellBits empty);

}  // namespace terno
