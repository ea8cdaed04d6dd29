#pragma once
// The classic computer's rule, written once: the game's classic computer plays by it, and the
// strong computer's weighing (classic_reply_search.h) models its replies by it, on bit sets and
// for either side, with its random cell given as the chances of every empty cell rather than
// drawn.
//
// The centre if empty; else the cell completing most of the side's own lines or spoiling most
// of the other side's (completing first when the counts are equal, the lowest cell among
// equals); else a random empty cell.

#include <array>
#include <functional>

#include "engine/cube_symmetry.h"
#include "engine/evaluation.h"

namespace terno {

// The classic rule's random start cell is one of 52 equal parts of the unit: cells 1 and 27
// have one part each, the others two.
inline constexpr int kClassicChanceParts = 52;

struct ClassicChances {
  int count = 0;
  std::array<int, kCellCount> cells{};
  std::array<int, kCellCount> parts{};  // of kClassicChanceParts
};

// The cell the rule plays for the side, from the summary of the board's lines (evaluation.h),
// which already counts the lines every cell completes for each side; 0 when it draws a random
// cell. At least one cell must be empty.
int classicChosenCell(const LineSummary& summary, Side side, CellBits empty);

// The same from the marks, by sideIndex.
int classicChosenCell(const std::array<CellBits, 2>& marks, Side side);

// Where the random draw lands for these empty cells: the start cell, then upward to the first
// empty cell, wrapping after 27 (the centre for a full cube, never asked for).
int classicDrawnCell(CellBits empty, int start);

// The start cell of the draw for a unit in [0, 1): the ends 1 and 27 come up half as often as
// the others.
int classicDrawStart(double unit);

// The chances of every cell the draw can land on.
ClassicChances classicRandomChances(CellBits empty);

// The classic computer's cell for the side on the game's board (at least one cell empty);
// randomUnit, the game's random source, is drawn from only when the rule draws.
int classicCell(const Board& cells, Side side, const std::function<double()>& randomUnit);

}  // namespace terno
