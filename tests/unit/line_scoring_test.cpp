// Which lines a play completes, and who wins on the line counts.

#include "core/line_scoring.h"
#include "core/match.h"

#include <gtest/gtest.h>

namespace terno {
namespace {

struct CompletionCase {
  const char* what;
  std::vector<int> xCells;
  std::vector<int> oCells;
  int played;
  std::vector<int> lines;
};

TEST(LinesCompletedAt, OnlyLinesThroughThePlayedCellFullOfItsMark) {
  const CompletionCase cases[] = {
      // Two lines at once, in table order: line 11 (2, 5, 8) before line 28 (1, 5, 9).
      {"two at once", {1, 9, 2, 8, 5}, {}, 5, {11, 28}},
      // Line 1 is full of X but was completed earlier; the play at 14 completes nothing.
      {"earlier line not counted again", {1, 2, 3, 14}, {}, 14, {}},
      {"O line", {}, {19, 23, 27}, 27, {32}},
      // A line of mixed marks is no line.
      {"mixed", {1, 2}, {3}, 3, {}},
      // Every line through the centre of a cube full of X: thirteen.
      {"full centre",
       {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
        15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27},
       {},
       14,
       {5, 14, 23, 30, 31, 42, 43, 44, 45, 46, 47, 48, 49}},
  };
  for (const CompletionCase& c : cases) {
    std::array<short, kCellCount + 1> cells{};
    for (const int cell : c.xCells) cells[cell] = kMarkX;
    for (const int cell : c.oCells) cells[cell] = kMarkO;
    EXPECT_EQ(linesCompletedAt(cells, c.played), c.lines) << c.what;
  }
}

TEST(DecideResult, MoreLinesWinEqualCountsAreCats) {
  struct Case {
    int linesX, linesO;
    GameResult result;
  };
  const Case cases[] = {
      {0, 0, GameResult::kResultCats},
      {3, 3, GameResult::kResultCats},
      {1, 0, GameResult::kResultX},
      {4, 5, GameResult::kResultO},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decideResult(c.linesX, c.linesO), c.result) << c.linesX << ":" << c.linesO;
  }
}

}  // namespace
}  // namespace terno
