/*
 * Values a position for the side to move from its open lines. One pass sorts them into threats,
 * with one free cell, and singles, with two, and counts the singles crossing at each cell. The
 * threats are then settled play by play, and forks are weighed for whichever side moves next,
 * leaving out the cells used up.
 */
#include "console/fence.h"

#include "core/evaluation.h"

#include <bit>

#include "core/search_position.h"

namespace terno {
namespace {

constexpr int kSingleLineValue = 8;
constexpr int kForkValueToMove = 32;
constexpr int kForkValueOther = 16;

int bestFork(const std::array<std::uint8_t, kCellCount + 1>& crossings, CellBits cells) {
  int best = 0;
  for (; cells != 0; cells &= cells - 1) {
    const int count = crossings[std::countr_zero(cells) + 1];
    if (count > best) best = count;
  }
  return best;
}

}  // namespace

int evaluatePosition(CellBits mine, CellBits theirs, int pliesLeft) {
  const CellBits empty = kAllCells & ~(mine | theirs);
  // By side: 0 the side to move, 1 the other.
  std::array<std::array<std::uint8_t, kCellCount + 1>, 2> threats{};
  std::array<std::array<std::uint8_t, kCellCount + 1>, 2> crossings{};
  std::array<CellBits, 2> crossed{};
  std::array<int, 2> singles{};
  CellBits threatCells = 0;
  for (const CellBits line : lineMasks().lines) {
    const CellBits ownMarks = line & mine;
    const CellBits otherMarks = line & theirs;
    if (ownMarks != 0 && otherMarks != 0) continue;
    const int side = ownMarks != 0 ? 0 : 1;
    // A full line has nothing left to play for and an untouched one belongs to neither side, so
    // both are skipped below.
    CellBits free = line & empty;
    // (No population count: on the plainest processors it is a library call.)
    if (free == 0 || free == line) continue;
    if ((free & (free - 1)) == 0) {
      ++threats[side][std::countr_zero(free) + 1];
      threatCells |= free;
    } else {
      ++singles[side];
      crossed[side] |= free;
      for (; free != 0; free &= free - 1) ++crossings[side][std::countr_zero(free) + 1];
    }
  }

  std::array<int, 2> scored{};
  int side = 0;
  int plays = pliesLeft;
  for (; plays > 0 && threatCells != 0; --plays, side = 1 - side) {
    int bestCell = 0;
    int bestWorth = 0;
    for (CellBits cells = threatCells; cells != 0; cells &= cells - 1) {
      const int cell = std::countr_zero(cells) + 1;
      // Completing and spoiling count alike; completing goes first among equals.
      const int worth =
          2 * (threats[side][cell] + threats[1 - side][cell]) + (threats[side][cell] != 0);
      // Doubling leaves the low bit for the tie: completing one line gives 3, spoiling one gives
      // 2, spoiling two gives 4.
      if (worth > bestWorth) {
        bestWorth = worth;
        bestCell = cell;
      }
    }
    scored[side] += threats[side][bestCell];
    // Each threat has a single free cell, so taking it settles every threat counted there.
    threatCells &= ~cellBit(bestCell);
    crossed[0] &= ~cellBit(bestCell);
    crossed[1] &= ~cellBit(bestCell);
  }

  int value =
      kValuePerLine * (scored[0] - scored[1]) + kSingleLineValue * (singles[0] - singles[1]);
  // Three singles crossing at a cell count as 2, worth 64 to the side to move or 32 to the other;
  // one alone counts as 0.
  if (plays > 0) {
    // side is the one to move once the threats are settled.
    const int forkToMove = bestFork(crossings[side], crossed[side]) - 1;
    const int forkOther = bestFork(crossings[1 - side], crossed[1 - side]) - 1;
    const int edge = (forkToMove > 0 ? kForkValueToMove * forkToMove : 0) -
                     (forkOther > 0 && plays > 1 ? kForkValueOther * forkOther : 0);
    // The sign turns after an odd number of settling plays, because value is kept from the view of
    // mine.
    value += side == 0 ? edge : -edge;
  }
  return value;
}

}  // namespace terno
