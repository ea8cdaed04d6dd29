// The estimate of an unfinished position (engine/evaluation.h) orders small positions as the
// game does: a fork beats a single threat, an open line beats a dead one, the side to move
// takes its threat first, the centre's lines outnumber an edge's. Each case is a pair of
// positions, the first better for X than the second; an estimate that said the same of every
// position, or forgot whose move it is, fails them.

#include "engine/evaluation.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "engine/search_basics.h"
#include "engine/search_position.h"

namespace terno {
namespace {

struct Position {
  std::vector<int> x;
  std::vector<int> o;
  Side toMove;
  int pliesLeft;
};

// The estimate for X, whichever side is to move; from the marks summed up at once, and from
// them mark by mark as the searches derive it.
int estimateForX(const Position& p) {
  std::array<CellBits, 2> marks{};
  for (const int cell : p.x) marks[sideIndex(Side::X)] |= cellBit(cell);
  for (const int cell : p.o) marks[sideIndex(Side::O)] |= cellBit(cell);
  const int value = evaluatePosition(marks, p.toMove, p.pliesLeft);
  LineSummary summary = summarizeLines(0, 0);
  std::array<CellBits, 2> placed{};
  for (const Side side : {Side::X, Side::O}) {
    for (const int cell : side == Side::X ? p.x : p.o) {
      addMark(summary, placed[0], placed[1], side, cell);
      placed[sideIndex(side)] |= cellBit(cell);
    }
  }
  EXPECT_EQ(evaluateSummary(summary, p.toMove, p.pliesLeft), value);
  const CellBits empty = kAllCells & ~(marks[0] | marks[1]);
  EXPECT_EQ(evaluateCounts(countLines(marks[0], marks[1]), empty, p.toMove, p.pliesLeft), value);
  return p.toMove == Side::X ? value : -value;
}

struct OrderCase {
  const char* name;
  Position better;  // for X
  Position worse;
  // By so much, in kValuePerLine to a line: where a line is won or lost, more than the open
  // lines around it could make up.
  int atLeast;
};

void PrintTo(const OrderCase& c, std::ostream* out) {
  *out << c.name;
}

class EstimateOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(EstimateOrder, TheBetterPositionEstimatesHigherForX) {
  const OrderCase& c = GetParam();
  EXPECT_GE(estimateForX(c.better) - estimateForX(c.worse), c.atLeast);
}

INSTANTIATE_TEST_SUITE_P(
    SmallPositions, EstimateOrder,
    testing::Values(
        // X threatens 3 and 7 (the lines 1 2 3 and 1 4 7): O spoils one, X takes the other.
        OrderCase{"a fork beats one threat",
                  {{1, 2, 4}, {14, 27}, Side::O, 6},
                  {{1, 2, 6}, {14, 27}, Side::O, 6},
                  kValuePerLine / 2},
        OrderCase{"a threat on an open line beats one on a dead line",
                  {{1, 2}, {9, 26}, Side::X, 6},
                  {{1, 2}, {3, 26}, Side::X, 6},
                  kValuePerLine / 2},
        OrderCase{"the side to move takes its threat first",
                  {{1, 2}, {13, 27}, Side::X, 6},
                  {{1, 2}, {13, 27}, Side::O, 6},
                  kValuePerLine},
        OrderCase{"both threaten: the side to move completes its line, the other too",
                  {{1, 2}, {4, 5}, Side::X, 2},
                  {{1, 2}, {4, 5}, Side::O, 1},
                  kValuePerLine},
        OrderCase{"a cell on two threats of the mover counts two lines",
                  {{1, 2, 6, 9}, {10, 11, 13, 22}, Side::X, 1},
                  {{1, 2, 6, 18}, {10, 11, 13, 22}, Side::X, 1},
                  kValuePerLine / 2},
        OrderCase{"the centre's open lines outnumber an edge's",
                  {{14}, {}, Side::O, 10},
                  {{2}, {}, Side::O, 10},
                  1},
        OrderCase{"an open single line beats a dead one",
                  {{1}, {26}, Side::X, 10},
                  {{1}, {14}, Side::X, 10},
                  1},
        OrderCase{"no plays left for the threats: only the open lines count",
                  {{1, 2}, {13, 27}, Side::O, 1},
                  {{1, 2}, {13, 27}, Side::O, 3},
                  0}));

TEST(Estimate, AnEvenPositionIsEvenForBothSides) {
  EXPECT_EQ(estimateForX({{1}, {27}, Side::X, 10}), 0);
  EXPECT_EQ(estimateForX({{}, {}, Side::X, 27}), 0);
}

// A board of 0 to 26 marks, each of either side on a cell drawn at random, with its lines.
struct RandomBoard {
  std::array<CellBits, 2> marks{};
  CellBits empty = kAllCells;
  LineCounts counts;
};

RandomBoard randomBoard(std::uint64_t& state) {
  RandomBoard board;
  const int taken = static_cast<int>(mixedBits(++state) % kCellCount);
  for (int k = 0; k < taken; ++k) {
    int pick = static_cast<int>(mixedBits(++state) % std::popcount(board.empty));
    CellBits cell = board.empty;
    for (; pick > 0; --pick) cell &= cell - 1;
    board.marks[mixedBits(++state) % 2] |= cell & (~cell + 1);
    board.empty &= ~(cell & (~cell + 1));
  }
  board.counts = countLines(board.marks[0], board.marks[1]);
  return board;
}

// The lines counted in bit words give the summary and the estimate that the lines scanned one
// by one give, on boards of every fullness: threats of one side meeting in a cell, of both
// sides on one cell, none at all, and more threats than plays left.
TEST(Estimate, FromTheLinesBitWordsAsFromTheLinesScanned) {
  std::uint64_t state = 0x243F6A8885A308D3ULL;
  for (int round = 0; round < 3000; ++round) {
    const auto [marks, empty, counts] = randomBoard(state);
    const LineSummary summary = summarizeLines(marks[0], marks[1]);
    ASSERT_EQ(summaryOfCounts(counts, empty), summary) << round;
    const LineSummary threats = threatsOfCounts(counts, empty);
    ASSERT_EQ(threats.threats, summary.threats) << round;
    ASSERT_EQ(threats.threatCells, summary.threatCells) << round;
    const Side toMove = mixedBits(++state) % 2 == 0 ? Side::X : Side::O;
    const int pliesLeft = 1 + static_cast<int>(mixedBits(++state) % std::popcount(empty));
    ASSERT_EQ(evaluateCounts(counts, empty, toMove, pliesLeft),
              evaluatePosition(marks, toMove, pliesLeft))
        << round;
    // The estimate of every play's position, read from the lines before it, is the estimate
    // of that position counted afresh.
    if (pliesLeft < 2) continue;
    const int mover = sideIndex(toMove);
    const EstimatesAfterPlay estimates(counts, empty, mover);
    for (CellBits e = empty; e != 0; e &= e - 1) {
      const int cell = std::countr_zero(e) + 1;
      std::array<CellBits, 2> after = marks;
      after[mover] |= cellBit(cell);
      ASSERT_EQ(estimates.after(cell, pliesLeft - 1),
                evaluatePosition(after, opponentOf(toMove), pliesLeft - 1))
          << round << " cell " << cell;
    }
  }
}

// The promise of every empty cell for each side, from the lines in bit words as from the marks,
// and as the searches keep it for both sides from play to play: after every play on every
// board, the promises changed by the play are the board's own.
TEST(PlayPromises, FromTheLinesBitWordsAndKeptFromPlayToPlayAsFromTheMarks) {
  std::uint64_t state = 0x13198A2E03707344ULL;
  for (int round = 0; round < 1000; ++round) {
    const auto [marks, empty, counts] = randomBoard(state);
    const PromisesOfBoth promises = PromisesOfBoth::of(counts);
    for (int side = 0; side < 2; ++side) {
      const std::array<std::uint16_t, kCellCount + 1> fromCounts = playPromises(counts, side);
      const std::array<int, kCellCount + 1> fromMarks = playPromises(marks[side], marks[1 - side]);
      for (CellBits e = empty; e != 0; e &= e - 1) {
        const int cell = std::countr_zero(e) + 1;
        ASSERT_EQ(fromCounts[cell], fromMarks[cell]) << round << " cell " << cell;
        ASSERT_EQ(promises.of(side, cell), fromMarks[cell]) << round << " cell " << cell;
      }
    }
    for (CellBits e = empty; e != 0; e &= e - 1) {
      const int played = std::countr_zero(e) + 1;
      for (int mover = 0; mover < 2; ++mover) {
        PromisesOfBoth kept = promises;
        kept.addMark(counts, mover, played);
        std::array<CellBits, 2> after = marks;
        after[mover] |= cellBit(played);
        for (int side = 0; side < 2; ++side) {
          const std::array<int, kCellCount + 1> fresh = playPromises(after[side], after[1 - side]);
          for (CellBits f = empty & ~cellBit(played); f != 0; f &= f - 1) {
            const int cell = std::countr_zero(f) + 1;
            ASSERT_EQ(kept.of(side, cell), fresh[cell])
                << round << " played " << played << " by " << mover << " cell " << cell;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace terno
