/*
 * Picks the cell each computer level plays and leaves walking and marking to its caller.
 * chooseLevelCell sends the board to one chooser: easy compares completed lines on bit sets, good
 * runs a shallow search, and strong asks its StrongComputer. The random source is passed down and
 * called only where a branch needs it, so the order of the tests decides which number each choice
 * gets.
 */
#include "console/fence.h"

#include "core/computer_levels.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

#include "engine/classic_model.h"
#include "engine/game_search.h"
#include "engine/search_position.h"
#include "engine/strong_choice.h"

namespace terno {
namespace {

// A small table is plenty for a search three plays deep: 2^16 entries, 1 MiB.
constexpr int kGoodTableBits = 16;

struct MostLines {
  int cell = 0;  // 0 when no cell completes a line
  int lines = 0;
};

// The empty cell where a mark of the side holding `marks` completes most lines; the lowest among
// equals.
MostLines mostLinesCompleted(CellBits marks, CellBits empty) {
  MostLines most;
  // Clearing the lowest set bit visits the cells in rising order, and the strict comparison below
  // keeps the first of equals.
  for (; empty != 0; empty &= empty - 1) {
    const int cell = std::countr_zero(empty) + 1;
    const int lines = linesCompletedBy(marks, cell);
    if (lines > most.lines) most = {cell, lines};
  }
  return most;
}

}  // namespace

int chooseEasyCell(const Board& cells, Side side, const std::function<double()>& randomUnit) {
  const std::array<CellBits, 2> marks = marksOfBoard(cells);
  const CellBits empty = kAllCells & ~(marks[0] | marks[1]);
  if (const MostLines own = mostLinesCompleted(marks[sideIndex(side)], empty); own.cell != 0) {
    return own.cell;
  }
  const MostLines theirs = mostLinesCompleted(marks[sideIndex(opponentOf(side))], empty);
  // The cell is tested before the draw, so no number is used up when there is nothing to spoil.
  if (theirs.cell != 0 && randomUnit() < kEasySpoilChance) return theirs.cell;
  if ((empty & cellBit(kCentreCell)) != 0 && randomUnit() < kEasyCentreChance) return kCentreCell;
  return classicDrawnCell(empty, classicDrawStart(randomUnit()));
}

int chooseGoodCell(const Board& cells, Side side, int pliesLeft,
                   const std::function<double()>& randomUnit) {
  GameSearch search(kGoodTableBits);
  const SearchResult result = search.bestPlay(positionOfBoard(cells, side, std::max(pliesLeft, 1)),
                                              SearchLimits{0, kGoodDepth, kGoodNearMargin});
  const std::vector<int>& plays = result.equalPlays;
  if (plays.size() == 1) return plays.front();
  // With 3 plays a draw of 0.7 gives 2.1, cut to index 2; the bound below keeps a draw of 1.0 from
  // reaching index 3.
  const auto pick = static_cast<std::size_t>(randomUnit() * static_cast<double>(plays.size()));
  return plays[std::min(pick, plays.size() - 1)];
}

int chooseLevelCell(ComputerLevel level, const Board& cells, Side side, int pliesLeft,
                    const LevelSources& sources) {
  switch (level) {
    case ComputerLevel::kEasy:
      return chooseEasyCell(cells, side, sources.randomUnit);
    case ComputerLevel::kGood:
      return chooseGoodCell(cells, side, pliesLeft, sources.randomUnit);
    case ComputerLevel::kStrong:
      return sources.strongComputer().choose(cells, side, std::max(pliesLeft, 1)).cell;
    case ComputerLevel::kClassic:
      break;
  }
  // The classic level breaks out of the switch to here.
  return classicCell(cells, side, sources.randomUnit);
}

}  // namespace terno
