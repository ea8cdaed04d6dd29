// O's strategies against the classic X for the book (bench/classic_strategy.h): the chance the
// solver finds, with its cuts, is the one a plain expectimax over the value-keeping plays finds;
// a sure win is found as sure however deep it goes; and the book made of the strategy, followed
// through every reply and draw, wins as often and lacks no position of O's.

#include "bench/classic_strategy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace terno {
namespace {

using classic_strategy::kSure;
using classic_strategy::Odds;

// A plain expectimax in floating point, every value-keeping play of O's weighed and every reply
// of the classic X followed, without cuts.
class Reference {
 public:
  double afterO(const SearchPosition& position) {
    if (position.pliesLeft == 0) return won(position);
    double sum = 0.0;
    classic_strategy::forEachClassicReply(position, [&](int cell, int parts) {
      const SearchPosition next = afterPlay(position, cell);
      sum += parts * (next.pliesLeft == 0 ? won(next) : best(next)) / kClassicChanceParts;
      return true;
    });
    return sum;
  }

 private:
  static double won(const SearchPosition& position) {
    return classic_strategy::oWins(position) == kSure ? 1.0 : 0.0;
  }

  double best(const SearchPosition& position) {
    const std::uint64_t key = classic_strategy::Solver::keyOf(position);
    if (const auto found = known_.find(key); found != known_.end()) return found->second;
    const int value = search_.solveLines(position);
    double most = 0.0;
    for (CellBits empty = emptyCells(position); empty != 0; empty &= empty - 1) {
      const int cell = std::countr_zero(empty) + 1;
      const SearchPosition next = afterPlay(position, cell);
      const int kept = linesCompletedBy(position.marksOf(Side::O), cell) -
                       (next.pliesLeft > 0 ? search_.solveLines(next) : 0);
      if (kept == value) most = std::max(most, afterO(next));
    }
    known_.emplace(key, most);
    return most;
  }

  GameSearch search_{18};
  std::map<std::uint64_t, double> known_;
};

SearchPosition afterCentre(int plays) {
  SearchPosition empty;
  empty.pliesLeft = 2 * plays;
  return afterPlay(empty, kCentreCell);
}

TEST(ClassicStrategy, TheChanceFoundWithCutsIsThePlainExpectimaxs) {
  for (const int plays : {3, 4, 5}) {
    const classic_strategy::Strategy strategy =
        classic_strategy::solveLimited(plays, classic_strategy::Aim::kBestChance, 2, 18);
    ASSERT_NE(strategy.first.cell, 0) << plays;
    Reference reference;
    const double wanted = reference.afterO(afterPlay(afterCentre(plays), strategy.first.cell));
    EXPECT_NEAR(classic_strategy::shareOf(strategy.first.chance), wanted, 1e-12) << plays;
    // No other first play does better.
    for (CellBits empty = emptyCells(afterCentre(plays)); empty != 0; empty &= empty - 1) {
      const int cell = std::countr_zero(empty) + 1;
      classic_strategy::Solver solver(18);
      int value = 0;
      const std::vector<int> kept = solver.keptPlays(afterCentre(plays), &value);
      if (std::find(kept.begin(), kept.end(), cell) == kept.end()) continue;
      EXPECT_LE(reference.afterO(afterPlay(afterCentre(plays), cell)), wanted + 1e-12)
          << plays << ", first play " << cell;
    }
  }
}

// In limited plays of 7, O's corner 1 after X's centre wins every game against the classic X
// with plays that keep the value, through up to six draws. With the chances in floating point,
// the least each draw had to bring, carried down from draw to draw, grew with the rounding past
// a sure win, and the win was cut short as not sure.
TEST(ClassicStrategy, ASureWinIsFoundSureHoweverDeep) {
  classic_strategy::Solver solver(18);
  const classic_strategy::Chance chance = solver.afterO(afterPlay(afterCentre(7), 1), kSure);
  EXPECT_TRUE(chance.exact);
  EXPECT_EQ(chance.chance, kSure);
}

TEST(ClassicStrategy, TheBookOfTheStrategyWinsAsOftenAndLacksNoPosition) {
  const classic_strategy::Strategy strategy =
      classic_strategy::solveLimited(5, classic_strategy::Aim::kBestChance, 2, 18);
  std::vector<std::string> lines;
  for (const BookEntry& entry : strategy.entries) lines.push_back(bookLine(entry));
  std::string fault;
  const std::optional<OpeningBook> book = OpeningBook::fromLines(lines, &fault);
  ASSERT_TRUE(book) << fault;
  const classic_strategy::BookWalk walk = classic_strategy::walkBook(*book, 5);
  EXPECT_EQ(walk.chance, strategy.first.chance);
  EXPECT_EQ(walk.missing, 0U);
  EXPECT_EQ(walk.positions, strategy.entries.size());
  // Without one of its deeper positions the book falls short, and says so.
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2));
  const classic_strategy::BookWalk cut =
      classic_strategy::walkBook(*OpeningBook::fromLines(lines, nullptr), 5);
  EXPECT_EQ(cut.missing, 1U);
  EXPECT_LE(cut.chance, strategy.first.chance);
}

}  // namespace
}  // namespace terno
