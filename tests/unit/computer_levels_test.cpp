// What each level of the computer promises: easy never misses a line of its own and spoils or
// goes for the centre only as its chances say; classic and strong are the computers the game
// always had; good is exact in the last plays and varies its games with the random numbers; and
// every level plays an empty cell, drawing only the numbers its rule says.

#include "core/computer_levels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/computer_opponent.h"
#include "engine/game_search.h"
#include "engine/search_boards.h"
#include "engine/strong_choice.h"

namespace terno {
namespace {

// The random numbers a choice is given, in order, and how many it drew; past the end it keeps
// drawing the last one.
class Units {
 public:
  explicit Units(std::vector<double> values) : values_(std::move(values)) {}
  std::function<double()> source() {
    return [this] { return values_[std::min(drawn_++, values_.size() - 1)]; };
  }
  std::size_t drawn() const { return drawn_; }

 private:
  std::vector<double> values_;
  std::size_t drawn_ = 0;
};

// The strong computer a level asks for.
std::function<StrongComputer&()> strongOf(StrongComputer& computer) {
  return [&computer]() -> StrongComputer& { return computer; };
}

struct EasyCase {
  const char* name;
  Cells cells;
  Side side;
  std::vector<double> units;
  int expected;
  std::size_t draws;
};

class EasyChoice : public testing::TestWithParam<EasyCase> {};

TEST_P(EasyChoice, TakesTheCellItsChancesGive) {
  const EasyCase& c = GetParam();
  Units units(c.units);
  EXPECT_EQ(chooseEasyCell(c.cells, c.side, units.source()), c.expected);
  EXPECT_EQ(units.drawn(), c.draws);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, EasyChoice,
    testing::Values(
        // Its own line first, whatever the numbers: O's 1 and 2 leave 3, X's 4 and 5 leave 6.
        EasyCase{"CompletesItsLine", board({4, 5, 27}, {1, 2}), Side::O, {0.0}, 3, 0},
        EasyCase{"CompletesItsLineAsX", board({1, 2, 27}, {4, 5}), Side::X, {0.99}, 3, 0},
        // Where the classic computer spoils X's two lines at 17, easy completes its one at 4.
        EasyCase{"CompletingGoesBeforeSpoilingMore",
                 board({8, 16, 18, 26}, {14, 20, 24}),
                 Side::O,
                 {0.0},
                 4,
                 0},
        // Two cells complete one O line each (8 and 12): the lower.
        EasyCase{"LowestOfEqualCompletions", board({2, 14}, {3, 17, 21, 26}), Side::O, {0.5}, 8, 0},
        // X's 2 and 8 leave 5 to spoil: taken when the number falls under the chance.
        EasyCase{"SpoilsWithinItsChance", board({2, 8, 27}, {14, 1}), Side::O, {0.74}, 5, 1},
        // Otherwise the centre is taken, so a random cell: the draw starts at 4 (0.12 x 26 + 1
        // rounded), empty.
        EasyCase{"LetsASpoilPassOutsideItsChance",
                 board({2, 8, 27}, {14, 1}),
                 Side::O,
                 {0.75, 0.12},
                 4,
                 2},
        // Nothing to complete or spoil: the free centre within its chance, else a random cell.
        EasyCase{"CentreWithinItsChance", board({1}, {}), Side::O, {0.49}, 14, 1},
        EasyCase{"RandomCellOutsideIt", board({1}, {}), Side::O, {0.5, 0.0}, 2, 2},
        // A spoil let pass may still find the centre free.
        EasyCase{"CentreAfterASpoilLetPass", board({1, 2}, {}), Side::O, {0.9, 0.1}, 14, 2},
        // The random cell is the classic computer's draw: start 27 (X), wrap to 1 (X), then 2.
        EasyCase{"RandomCellScansUpwardAndWraps",
                 board({1, 14, 27}, {3, 13, 25}),
                 Side::O,
                 {0.999},
                 2,
                 1}),
    [](const testing::TestParamInfo<EasyCase>& info) { return std::string(info.param.name); });

// Boards filled at random in turn, with `empty` cells left, for the side whose turn it is.
struct RandomBoard {
  Cells cells;
  Side side;
};

std::vector<RandomBoard> randomBoards(int count, int empty, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<RandomBoard> boards;
  for (int b = 0; b < count; ++b) {
    std::vector<int> order(kCellCount);
    for (int c = 0; c < kCellCount; ++c) order[c] = c + 1;
    std::shuffle(order.begin(), order.end(), random);
    Cells cells{};
    const int marks = kCellCount - empty;
    for (int k = 0; k < marks; ++k) cells[order[k]] = k % 2 == 0 ? kMarkX : kMarkO;
    boards.push_back({cells, marks % 2 == 0 ? Side::X : Side::O});
  }
  return boards;
}

TEST(EasyChoice, NeverLeavesALineOfItsOwnUncompleted) {
  for (const int empty : {4, 9, 15, 20}) {
    for (const RandomBoard& b : randomBoards(200, empty, 11 + empty)) {
      const CellBits own = marksOfBoard(b.cells)[sideIndex(b.side)];
      int most = 0;
      for (int cell = 1; cell <= kCellCount; ++cell) {
        if (b.cells[cell] == kEmpty) most = std::max(most, linesCompletedBy(own, cell));
      }
      Units units({0.99});
      const int chosen = chooseEasyCell(b.cells, b.side, units.source());
      EXPECT_EQ(linesCompletedBy(own, chosen), most) << "empty " << empty;
    }
  }
}

TEST(GoodChoice, IsExactInTheLastThreePlays) {
  // Fill the cube with three cells or fewer left, and limited plays ending in three plays with
  // more cells free: every choice keeps the value of the game, whatever the numbers.
  struct Ending {
    int empty;
    int pliesLeft;
  };
  for (const Ending e : {Ending{3, 3}, Ending{2, 2}, Ending{8, 3}, Ending{12, 2}}) {
    for (const RandomBoard& b : randomBoards(40, e.empty, 100 + e.empty)) {
      const SearchPosition position = positionOfBoard(b.cells, b.side, e.pliesLeft);
      GameSearch exact(12);
      const int best = exact.solveLines(position);
      for (const double unit : {0.0, 0.5, 0.99}) {
        Units units({unit});
        const int cell = chooseGoodCell(b.cells, b.side, e.pliesLeft, units.source());
        ASSERT_EQ(b.cells[cell], kEmpty);
        const int value = linesCompletedBy(position.marksOf(b.side), cell) -
                          exact.solveLines(afterPlay(position, cell));
        EXPECT_EQ(value, best) << e.empty << " empty, " << e.pliesLeft << " plays, unit " << unit;
      }
    }
  }
}

TEST(GoodChoice, TheRandomNumbersVaryItsGamesAndTheSameNumbersRepeatThem) {
  // Against X's centre many replies come near the best: the number picks one.
  const Cells cells = board({14}, {});
  std::vector<int> replies;
  for (const double unit : {0.0, 0.2, 0.4, 0.6, 0.8, 0.99}) {
    Units units({unit});
    const int reply = chooseGoodCell(cells, Side::O, 26, units.source());
    EXPECT_EQ(units.drawn(), 1U) << "one number for a choice among near plays";
    Units again({unit});
    EXPECT_EQ(chooseGoodCell(cells, Side::O, 26, again.source()), reply);
    if (std::find(replies.begin(), replies.end(), reply) == replies.end()) {
      replies.push_back(reply);
    }
  }
  EXPECT_GT(replies.size(), 3U);
}

TEST(GoodChoice, FindsTheDoubleThreatThatNeitherCompletingNorSpoilingSees) {
  // Five plays left (limited plays). O's 9 and 16 leave 25 to complete, X's 1 and 3, 5 and 8
  // leave 2 worth two lines; O's 17 makes 25 and 27 threats at once, the only play that comes
  // out a line ahead, where easy completes 25 and the classic computer takes the centre.
  const Cells cells = board({1, 3, 5, 8, 24}, {4, 7, 9, 16});
  const SearchPosition position = positionOfBoard(cells, Side::O, 5);
  GameSearch exact(16);
  ASSERT_EQ(exact.solveLines(position), 1);
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (cells[cell] != kEmpty || cell == 17) continue;
    ASSERT_LT(linesCompletedBy(position.marksOf(Side::O), cell) -
                  exact.solveLines(afterPlay(position, cell)),
              1)
        << cell;
  }
  Units units({0.5});
  EXPECT_EQ(chooseGoodCell(cells, Side::O, 5, units.source()), 17);
  EXPECT_EQ(units.drawn(), 0U) << "nothing else is near";
  Units easy({0.0});
  EXPECT_EQ(chooseEasyCell(cells, Side::O, easy.source()), 25);
  Units classic({0.0});
  EXPECT_EQ(chooseComputerCell(cells, classic.source()), kCentreCell);
}

struct LevelCase {
  const char* name;
  ComputerLevel level;
  int boards;  // the strong computer's search is the slowest by far
};

class EveryLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(EveryLevel, PlaysAnEmptyCellForEitherSide) {
  const LevelCase& c = GetParam();
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  StrongComputer strong;
  for (const int empty : {1, 2, 6, 14, 26, 27}) {
    for (const RandomBoard& b : randomBoards(c.boards, empty, 31 + empty)) {
      const int pliesLeft = std::min(empty, 1 + static_cast<int>(random() % 12));
      const int cell = chooseLevelCell(c.level, b.cells, b.side, pliesLeft,
                                       {[&] { return unit(random); }, strongOf(strong)});
      ASSERT_GE(cell, 1);
      ASSERT_LE(cell, kCellCount);
      EXPECT_EQ(b.cells[cell], kEmpty) << empty << " empty";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel,
                         testing::Values(LevelCase{"Easy", ComputerLevel::kEasy, 60},
                                         LevelCase{"Classic", ComputerLevel::kClassic, 60},
                                         LevelCase{"Good", ComputerLevel::kGood, 30},
                                         LevelCase{"Strong", ComputerLevel::kStrong, 3}),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ClassicAndStrongLevels, AreTheComputersTheGameAlwaysHad) {
  StrongComputer unused;
  const std::function<StrongComputer&()> noStrongComputer = [&unused]() -> StrongComputer& {
    ADD_FAILURE() << "the classic level asked for the strong computer";
    return unused;
  };
  for (const int empty : {3, 12, 20, 25}) {
    for (const RandomBoard& b : randomBoards(30, empty, 70 + empty)) {
      // The classic level is the game's own computer for O, drawing the same numbers.
      const std::vector<double> draws = {0.3, 0.7};
      Units level(draws);
      Units classic(draws);
      EXPECT_EQ(chooseLevelCell(ComputerLevel::kClassic, b.cells, Side::O, empty,
                                {level.source(), noStrongComputer}),
                chooseComputerCell(b.cells, classic.source()));
      EXPECT_EQ(level.drawn(), classic.drawn());
    }
    for (const RandomBoard& b : randomBoards(2, empty, 90 + empty)) {
      Units none({0.5});
      StrongComputer fresh;
      EXPECT_EQ(chooseLevelCell(ComputerLevel::kStrong, b.cells, b.side, empty,
                                {none.source(), strongOf(fresh)}),
                chooseStrongCell(b.cells, b.side, empty));
      EXPECT_EQ(none.drawn(), 0U) << "the strong computer draws no random numbers";
    }
  }
}

}  // namespace
}  // namespace terno
