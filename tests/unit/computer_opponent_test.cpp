// The computer's choice of cell, and the order of the steps of its cursor walk.

#include "core/computer_opponent.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace terno {
namespace {

Board board(std::initializer_list<int> xCells, std::initializer_list<int> oCells) {
  Board cells{};
  for (const int c : xCells) cells[c] = kMarkX;
  for (const int c : oCells) cells[c] = kMarkO;
  return cells;
}

struct ChoiceCase {
  const char* name;
  Board cells;
  int expected;
};

class ComputerChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ComputerChoice, TakesTheCellTheRulesGive) {
  int draws = 0;
  const int chosen = chooseComputerCell(GetParam().cells, [&draws] {
    ++draws;
    return 0.5;
  });
  EXPECT_EQ(chosen, GetParam().expected);
  // The random sequence moves only when no line has two equal marks and an empty cell.
  EXPECT_EQ(draws, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ComputerChoice,
    testing::Values(
        // The answer to a first X anywhere but the centre.
        ChoiceCase{"CentreFirst", board({1}, {}), 14},
        // Even with an O line to complete elsewhere, the free centre goes first.
        ChoiceCase{"CentreBeforeAWin", board({7, 9}, {1, 2}), 14},
        // Line 1 holds O, O and an empty cell 3.
        ChoiceCase{"CompletesItsLine", board({14, 27}, {1, 2}), 3},
        // Line 11 holds X on 2 and 8: the empty 5 blocks it.
        ChoiceCase{"BlocksTheLine", board({2, 8, 27}, {14, 1}), 5},
        // One O line to complete at 5, one X line to block at 2: completing wins the tie.
        ChoiceCase{"WinBeatsAnEqualBlock", board({6, 14, 26}, {1, 9, 22}), 5},
        // One O line at 4, but 17 blocks two X lines.
        ChoiceCase{"DoubleBlockBeatsASingleWin", board({8, 16, 18, 26}, {14, 20, 24}), 17},
        // Two cells complete one O line each: the lower one.
        ChoiceCase{"LowestOfEqualWins", board({2, 14}, {3, 17, 21, 26}), 8},
        ChoiceCase{"LowestOfEqualBlocks", board({12, 14, 17, 22}, {11, 26}), 6},
        // Cell 1 completes one O line and blocks one X line; cell 9 blocks two X lines.
        // Summed, cell 1 would tie with 9 and win as the lower; compared by maxima, 9 blocks.
        ChoiceCase{"TalliesAreNeverAdded", board({3, 6, 13, 17, 25}, {11, 14, 15, 27}), 9}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

struct RandomCase {
  double unit;
  int expected;
};

TEST(ComputerRandomChoice, StartsAtTheRoundedCellAndScansUpwardWrappingAfter27) {
  // No line here holds two equal marks beside an empty cell.
  const Board cells = board({1, 14, 27}, {3, 13, 25});
  const RandomCase cases[] = {
      {4.0 / 26, 5},    // start 5, empty: taken
      {12.0 / 26, 15},  // start 13 (O), then 14 (X), then 15
      {0.0, 2},         // start 1 (X), then 2
      {0.999, 2},       // start 27 (X), wraps to 1 (X), then 2
      // Rounded to the nearest cell: just under and just over the half between 4 and 5, and
      // between 26 and 27.
      {3.5 / 26 - 1e-9, 4},
      {3.5 / 26 + 1e-9, 5},
      {25.5 / 26 - 1e-9, 26},
      {25.5 / 26 + 1e-9, 2},
  };
  for (const RandomCase& c : cases) {
    int draws = 0;
    const int chosen = chooseComputerCell(cells, [&] {
      ++draws;
      return c.unit;
    });
    EXPECT_EQ(chosen, c.expected) << "unit " << c.unit;
    EXPECT_EQ(draws, 1) << "unit " << c.unit;
  }
}

struct WalkCase {
  CellPosition from;
  int target;
  std::vector<CursorDirection> steps;
};

TEST(CursorWalk, PlanesThenRowsThenColumns) {
  using D = CursorDirection;
  const WalkCase cases[] = {
      {{1, 1, 1},
       27,
       {D::kPlaneDown, D::kPlaneDown, D::kRowDown, D::kRowDown, D::kColumnRight, D::kColumnRight}},
      {{3, 3, 3},
       1,
       {D::kPlaneUp, D::kPlaneUp, D::kRowUp, D::kRowUp, D::kColumnLeft, D::kColumnLeft}},
      {{2, 2, 2}, 7, {D::kPlaneUp, D::kRowDown, D::kColumnLeft}},
      {{2, 2, 2}, 18, {D::kRowDown, D::kColumnRight}},
      {{2, 2, 2}, 14, {}},
  };
  for (const WalkCase& c : cases) {
    EXPECT_EQ(cursorWalk(c.from, c.target), c.steps) << "to " << c.target;
  }
}

}  // namespace
}  // namespace terno
