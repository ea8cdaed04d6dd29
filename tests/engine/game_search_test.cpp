// The strong computer's search on small positions whose answers are known: a plain minimax
// written here, with a plain count of the lines a play completes, decides every
// position of up to about ten empty cells, and the search must give the same value and a play
// that reaches it.

#include "engine/game_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "engine/strong_choice.h"
#include "search_boards.h"

namespace terno {
namespace {

// What the side to move will score from here on, less what the other side will, with both
// playing their best: every order of the plays left, tried.
int referenceValue(Cells& cells, short mark, int pliesLeft) {
  if (pliesLeft == 0) return 0;
  const short other = mark == kMarkX ? kMarkO : kMarkX;
  int best = -1000;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (cells[cell] != kEmpty) continue;
    cells[cell] = mark;
    const int gain = referenceLinesAt(cells, cell);
    best = std::max(best, gain - referenceValue(cells, other, pliesLeft - 1));
    cells[cell] = kEmpty;
  }
  return best == -1000 ? 0 : best;
}

// Boards filled at random, X and O in turn, leaving `empty` cells, the side to move the one
// whose turn it is.
std::vector<Cells> randomBoards(int count, int empty, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Cells> boards;
  for (int b = 0; b < count; ++b) {
    Cells cells{};
    std::vector<int> order(kCellCount);
    for (int c = 0; c < kCellCount; ++c) order[c] = c + 1;
    std::shuffle(order.begin(), order.end(), random);
    for (int k = 0; k < kCellCount - empty; ++k) cells[order[k]] = k % 2 == 0 ? kMarkX : kMarkO;
    boards.push_back(cells);
  }
  return boards;
}

struct ReferenceCase {
  const char* name;
  int empty;      // cells left empty
  int pliesLeft;  // plays left: all of them (fill the cube) or fewer (limited plays)
  int boards;
};

class AgainstReferenceMinimax : public testing::TestWithParam<ReferenceCase> {};

TEST_P(AgainstReferenceMinimax, ExactValueAndAPlayThatReachesIt) {
  const ReferenceCase& c = GetParam();
  GameSearch search(16);
  for (Cells cells : randomBoards(c.boards, c.empty, 1000 + c.empty * 10 + c.pliesLeft)) {
    const Side side = (kCellCount - c.empty) % 2 == 0 ? Side::X : Side::O;
    const short mark = markOf(side);
    const int expected = referenceValue(cells, mark, c.pliesLeft);
    const SearchPosition position = positionOfBoard(cells, side, c.pliesLeft);

    search.clearTable();
    EXPECT_EQ(search.solveLines(position), expected);
    // A narrow window gives the right side of the value.
    EXPECT_LE(search.solveLines(position, expected - 1, expected), expected);
    EXPECT_GE(search.solveLines(position, expected, expected + 1), expected);

    // The strong computer's own search, with its table and budget, reaches the end here, and
    // every play it counts as equal, the one chosen against the classic replies among them,
    // reaches the value.
    const StrongChoice choice = strongChoice(cells, side, c.pliesLeft);
    const SearchResult& result = choice.search;
    ASSERT_TRUE(result.exact);
    EXPECT_EQ(result.value, expected * kValuePerLine);
    ASSERT_FALSE(result.equalPlays.empty());
    EXPECT_EQ(result.equalPlays.front(), result.cell);
    EXPECT_NE(std::find(result.equalPlays.begin(), result.equalPlays.end(), choice.cell),
              result.equalPlays.end());
    for (const int cell : result.equalPlays) {
      ASSERT_EQ(cells[cell], kEmpty);
      cells[cell] = mark;
      const int gain = referenceLinesAt(cells, cell);
      EXPECT_EQ(gain - referenceValue(cells, markOf(opponentOf(side)), c.pliesLeft - 1), expected)
          << "the play " << cell << " does not reach the value";
      cells[cell] = kEmpty;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, AgainstReferenceMinimax,
    testing::Values(ReferenceCase{"last play", 1, 1, 20}, ReferenceCase{"last two", 2, 2, 20},
                    ReferenceCase{"three", 3, 3, 20}, ReferenceCase{"six", 6, 6, 12},
                    ReferenceCase{"eight", 8, 8, 6}, ReferenceCase{"nine", 9, 9, 3},
                    ReferenceCase{"ten", 10, 10, 1}, ReferenceCase{"limited, 4 of 14", 14, 4, 6},
                    ReferenceCase{"limited, 5 of 17", 17, 5, 2}),
    [](const testing::TestParamInfo<ReferenceCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// The solve within a budget: with enough of it, the same answer as the solve without one,
// inside the window and on the right side of it outside; with too little, nothing, and a cut
// solve leaves nothing in the table that spoils the next one.
struct WindowCase {
  const char* name;
  int empty;
  int pliesLeft;
};

class SolveWithinBudget : public testing::TestWithParam<WindowCase> {};

TEST_P(SolveWithinBudget, AgreesInsideItsWindowAndGivesNothingWhenSpent) {
  const WindowCase& c = GetParam();
  GameSearch plain(16);
  GameSearch budgeted(16);
  for (const Cells& cells : randomBoards(4, c.empty, 2000 + c.empty * 10 + c.pliesLeft)) {
    const Side side = (kCellCount - c.empty) % 2 == 0 ? Side::X : Side::O;
    const SearchPosition position = positionOfBoard(cells, side, c.pliesLeft);
    plain.clearTable();
    const int value = plain.solveLines(position);

    budgeted.clearTable();
    EXPECT_EQ(budgeted.solveLinesWithin(position, value, value + 1, 5), std::nullopt);
    EXPECT_LE(budgeted.effortSpent(), 5 + 2 * kCellCount);
    for (const auto& [alpha, beta] :
         std::vector<std::pair<int, int>>{{-kLineCount - 1, kLineCount + 1},
                                          {value - 1, value},
                                          {value, value + 1},
                                          {value - 2, value + 2},
                                          {value + 1, value + 2},
                                          {value - 3, value - 2}}) {
      const std::optional<int> answer =
          budgeted.solveLinesWithin(position, alpha, beta, 1'000'000'000);
      ASSERT_TRUE(answer.has_value());
      if (value > alpha && value < beta) {
        EXPECT_EQ(*answer, value) << alpha << ".." << beta;
      } else if (value <= alpha) {
        EXPECT_LE(*answer, alpha);
        EXPECT_GE(*answer, value);
      } else {
        EXPECT_GE(*answer, beta);
        EXPECT_LE(*answer, value);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, SolveWithinBudget,
    testing::Values(WindowCase{"fill_eight", 8, 8}, WindowCase{"fill_ten", 10, 10},
                    WindowCase{"fill_twelve", 12, 12}, WindowCase{"limited_6_of_16", 16, 6},
                    WindowCase{"limited_8_of_18", 18, 8}),
    [](const testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

struct ChoiceCase {
  const char* name;
  Cells cells;
  Side turn;
  int pliesLeft;
  int expected;
};

class StrongChoiceOf : public testing::TestWithParam<ChoiceCase> {};

TEST_P(StrongChoiceOf, TakesTheOnlyGoodCell) {
  const ChoiceCase& c = GetParam();
  EXPECT_EQ(chooseStrongCell(c.cells, c.turn, c.pliesLeft), c.expected);
}

// O to move in all. The double line: O completes two lines at 6, X only one at 9; and two at 9
// where X has nothing to complete. The block: X would complete two lines at 9, O only one at 16:
// O spoils the two first. Short games are checked against the reference too; the full ones
// have too many plays left for it.
const Cells kDoubleLine = board({2, 12, 14, 16, 19, 26}, {4, 5, 8, 15, 24});
const Cells kOnlyDoubleLine = board({8, 10, 14, 18, 20}, {3, 6, 17, 25});
const Cells kTwoLineBlock = board({7, 8, 14, 19, 20, 21}, {2, 10, 13, 18, 26});

INSTANTIATE_TEST_SUITE_P(
    Positions, StrongChoiceOf,
    testing::Values(ChoiceCase{"DoubleLineInTwoPlays", kDoubleLine, Side::O, 2, 6},
                    ChoiceCase{"OnlyDoubleLineFillTheCube", kOnlyDoubleLine, Side::O, 18, 9},
                    ChoiceCase{"BlockInTwoPlays", kTwoLineBlock, Side::O, 2, 9},
                    ChoiceCase{"BlockInFour", kTwoLineBlock, Side::O, 4, 9},
                    ChoiceCase{"BlockFillTheCube", kTwoLineBlock, Side::O, 16, 9}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST(StrongChoiceOf, ShortGamesAgreeWithTheReference) {
  for (const auto& [cells, expectedLines] :
       std::vector<std::pair<Cells, int>>{{kDoubleLine, 1}, {kTwoLineBlock, 0}}) {
    Cells copy = cells;
    EXPECT_EQ(referenceValue(copy, kMarkO, 2), expectedLines);
  }
}

TEST(StrongChoiceOf, SameAnswerEveryTimeAndNoMoreWorkThanItsBudget) {
  const Cells cells = board({14}, {});
  const StrongChoice firstChoice = strongChoice(cells, Side::O, 26);
  const StrongChoice againChoice = strongChoice(cells, Side::O, 26);
  const SearchResult& first = firstChoice.search;
  const SearchResult& again = againChoice.search;
  EXPECT_EQ(firstChoice.cell, againChoice.cell);
  EXPECT_EQ(first.cell, again.cell);
  EXPECT_EQ(first.value, again.value);
  EXPECT_EQ(first.positions, again.positions);
  EXPECT_EQ(first.equalPlays, again.equalPlays);
  EXPECT_EQ(firstChoice.replies.positions, againChoice.replies.positions);
  EXPECT_FALSE(first.exact);
  EXPECT_GE(first.depth, 2);
  // A pass is abandoned at its first position past the budget, once the estimates of the
  // children under way are in.
  EXPECT_LE(first.effort, kStrongSearchBudget + 2 * kCellCount);
  EXPECT_GT(first.effort, kStrongSearchBudget / 2);
  EXPECT_LE(firstChoice.replies.effort, replyBudgetAfter(first.effort) + 2 * kCellCount);
  EXPECT_GE(replyBudgetAfter(first.effort), kReplySearchBudget);
  EXPECT_LE(first.effort + firstChoice.replies.effort,
            std::max(kStrongMoveBudget, first.effort + kReplySearchBudget) + 4 * kCellCount);
}

}  // namespace
}  // namespace terno
