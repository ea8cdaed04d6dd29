// The classic computer's rule as the strong computer models it (engine/classic_model.h) against
// the classic computer itself, and the weighing of plays by the classic replies
// (engine/classic_reply_search.h) against an expectimax written here on the game's own boards:
// the classic computer's cell for every reply, its random cell tried at the middle of each of
// its equal parts, and the game's own scoring of a play.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/classic_model.h"
#include "engine/classic_reply_search.h"
#include "engine/game_search.h"
#include "engine/strong_choice.h"
#include "search_boards.h"

namespace terno {
namespace {

CellBits bitsOf(const Cells& cells, short mark) {
  CellBits bits = 0;
  for (int c = 1; c <= kCellCount; ++c) {
    if (cells[c] == mark) bits |= cellBit(c);
  }
  return bits;
}

short otherMark(short mark) {
  return mark == kMarkX ? kMarkO : kMarkX;
}

// The classic computer's cell for `mark` with the random unit `unit`, by the plain rule on the
// board, and whether it drew.
int classicCellOf(const Cells& cells, short mark, double unit, bool* drew) {
  *drew = false;
  return referenceClassicCell(cells, mark, [&] {
    *drew = true;
    return unit;
  });
}

// Boards with `marks` cells taken at random, X and O in turn.
std::vector<Cells> randomBoards(int count, int marks, std::mt19937& random) {
  std::vector<Cells> boards;
  std::vector<int> order(kCellCount);
  for (int c = 0; c < kCellCount; ++c) order[c] = c + 1;
  for (int b = 0; b < count; ++b) {
    std::shuffle(order.begin(), order.end(), random);
    Cells cells{};
    for (int k = 0; k < marks; ++k) cells[order[k]] = k % 2 == 0 ? kMarkX : kMarkO;
    boards.push_back(cells);
  }
  return boards;
}

TEST(ClassicModel, ChoosesTheClassicComputersCellForEitherSideOnEveryKindOfBoard) {
  std::mt19937 random(17);
  // From the empty cube (the centre) to nearly full boards, where lines with two marks abound.
  for (const int marks : {0, 1, 2, 4, 6, 9, 12, 15, 18, 21, 24, 26}) {
    for (const Cells& cells : randomBoards(60, marks, random)) {
      for (const short mark : {kMarkX, kMarkO}) {
        bool drew = false;
        const int expected = classicCellOf(cells, mark, 0.5, &drew);
        const CellBits mine = bitsOf(cells, mark);
        const CellBits theirs = bitsOf(cells, otherMark(mark));
        const int chosen = classicChosenCell({mine, theirs}, Side::X);
        // The same from the summary of the lines, with its marks summed up as X's or as O's.
        EXPECT_EQ(classicChosenCell(summarizeLines(mine, theirs), Side::X, bitsOf(cells, kEmpty)),
                  chosen);
        EXPECT_EQ(classicChosenCell(summarizeLines(theirs, mine), Side::O, bitsOf(cells, kEmpty)),
                  chosen);
        SCOPED_TRACE(testing::Message() << marks << " marks, for " << (mark == kMarkX ? 'X' : 'O'));
        // The game's computer plays by the same rule, its draw included.
        const Side side = mark == kMarkX ? Side::X : Side::O;
        EXPECT_EQ(classicCell(cells, side, [] { return 0.5; }), expected);
        if (drew) {
          EXPECT_EQ(chosen, 0) << "the classic computer drew a random cell";
        } else {
          EXPECT_EQ(chosen, expected);
        }
      }
    }
  }
}

TEST(ClassicModel, RandomChancesAreTheClassicDrawsStartCellAndItsWrap) {
  // Cell 5 is reached from the start cells 27 (wrapping) and 1 to 5, cell 26 from 6 to 26; the
  // ends are drawn half as often as the others.
  const ClassicChances two = classicRandomChances(cellBit(5) | cellBit(26));
  ASSERT_EQ(two.count, 2);
  EXPECT_EQ(two.cells[0], 5);
  EXPECT_EQ(two.parts[0], 1 + 1 + 2 * 4);
  EXPECT_EQ(two.cells[1], 26);
  EXPECT_EQ(two.parts[1], 2 * 21);

  // On boards where the classic computer draws, its cell for the middle of each of the equal
  // parts of the unit lands where the chances say, as often as they say. The boards are built
  // a mark at a time in random cells, each mark kept only if the classic computer still draws.
  std::mt19937 random(23);
  int boardsWrapped = 0;
  std::vector<int> order(kCellCount);
  for (int c = 0; c < kCellCount; ++c) order[c] = c + 1;
  for (int b = 0; b < 150; ++b) {
    std::shuffle(order.begin(), order.end(), random);
    Cells cells{};
    cells[kCentreCell] = kMarkX;
    const int wanted = 1 + b % 20;
    bool drew = false;
    for (int k = 0, placed = 0; k < kCellCount && placed < wanted; ++k) {
      if (cells[order[k]] != kEmpty) continue;
      cells[order[k]] = k % 2 == 0 ? kMarkX : kMarkO;
      classicCellOf(cells, kMarkO, 0.5, &drew);
      if (drew) {
        ++placed;
      } else {
        cells[order[k]] = kEmpty;
      }
    }
    classicCellOf(cells, kMarkO, 0.5, &drew);
    ASSERT_TRUE(drew);
    const ClassicChances chances = classicRandomChances(bitsOf(cells, kEmpty));
    std::array<int, kCellCount + 1> expected{};
    int sum = 0;
    for (int k = 0; k < chances.count; ++k) {
      expected[chances.cells[k]] = chances.parts[k];
      sum += chances.parts[k];
    }
    EXPECT_EQ(sum, kClassicChanceParts);
    std::array<int, kCellCount + 1> landed{};
    for (int part = 0; part < kClassicChanceParts; ++part) {
      ++landed[classicCellOf(cells, kMarkO, (part + 0.5) / kClassicChanceParts, &drew)];
    }
    EXPECT_EQ(landed, expected) << "board " << b;
    boardsWrapped += cells[kCellCount] != kEmpty;
  }
  EXPECT_GT(boardsWrapped, 20) << "too few boards where the draw wraps after 27";
}

int linesOf(const Cells& cells, short mark) {
  int lines = 0;
  for (int line = 1; line <= kLineCount; ++line) {
    const std::array<int, 3> c = lineCells(line);
    lines += cells[c[0]] == mark && cells[c[1]] == mark && cells[c[2]] == mark;
  }
  return lines;
}

// The chooser's expected result (kReplyWin for a won game) with its best plays and the classic
// computer's replies, from a board where `toMove` plays next and `pliesLeft` plays remain.
double referenceResult(Cells& cells, short chooser, short toMove, int pliesLeft) {
  if (pliesLeft == 0) {
    const int lead = linesOf(cells, chooser) - linesOf(cells, otherMark(chooser));
    return lead > 0 ? kReplyWin : (lead < 0 ? -kReplyWin : 0);
  }
  const auto after = [&](int cell) {
    cells[cell] = toMove;
    const double value = referenceResult(cells, chooser, otherMark(toMove), pliesLeft - 1);
    cells[cell] = kEmpty;
    return value;
  };
  if (toMove != chooser) {
    double sum = 0;
    for (int part = 0; part < kClassicChanceParts; ++part) {
      bool drew = false;
      const int cell = classicCellOf(cells, toMove, (part + 0.5) / kClassicChanceParts, &drew);
      if (!drew) return after(cell);
      sum += after(cell);
    }
    return sum / kClassicChanceParts;
  }
  double best = -2 * kReplyWin;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (cells[cell] == kEmpty) best = std::max(best, after(cell));
  }
  return best;
}

TEST(ClassicReplySearch, WeighsEveryPlayAsAnExpectimaxOfTheClassicRepliesDoes) {
  std::mt19937 random(31);
  ClassicReplySearch search(14);
  for (const int empty : {2, 3, 4, 5, 6}) {
    for (Cells cells : randomBoards(12, kCellCount - empty, random)) {
      const short chooser = (kCellCount - empty) % 2 == 0 ? kMarkX : kMarkO;
      const Side side = chooser == kMarkX ? Side::X : Side::O;
      std::vector<int> plays;
      for (int c = 1; c <= kCellCount; ++c) {
        if (cells[c] == kEmpty) plays.push_back(c);
      }
      double bestExpected = -2 * kReplyWin;
      for (const int cell : plays) {
        cells[cell] = chooser;
        bestExpected =
            std::max(bestExpected, referenceResult(cells, chooser, otherMark(chooser), empty - 1));
        cells[cell] = kEmpty;
      }
      const ReplySearchResult result =
          search.bestPlay(positionOfBoard(cells, side, empty), plays, 0);
      ASSERT_TRUE(result.exact);
      // The search rounds each weighed draw to a whole unit.
      EXPECT_NEAR(result.value, bestExpected, empty) << empty << " empty";
      cells[result.cell] = chooser;
      EXPECT_NEAR(referenceResult(cells, chooser, otherMark(chooser), empty - 1), bestExpected,
                  empty)
          << "the play " << result.cell << " falls short";
      cells[result.cell] = kEmpty;
    }
  }
}

// O to move, four plays left, as many lines made on both sides. Cells 3 and 11 both draw the
// game against the best replies (after 11, X spoils O's two lines at 3). But the classic
// computer completes its own two lines at 5 rather than spoil two of O's, so after 11 O takes
// its two at 3 and wins by a line; after 3 it spoils O's three at 11 and the game stays drawn.
const Cells kTwoEqualPlays =
    board({1, 4, 6, 7, 8, 9, 13, 16, 17, 21, 22, 23}, {2, 10, 12, 14, 18, 19, 20, 24, 25, 26, 27});

TEST(ClassicReplySearch, TakesTheEqualPlayThatTheClassicReplyLosesTo) {
  const SearchPosition position = positionOfBoard(kTwoEqualPlays, Side::O, 4);
  GameSearch game(12);
  const SearchResult best = game.bestPlay(position, SearchLimits{});
  ASSERT_TRUE(best.exact);
  EXPECT_EQ(best.value, 0);
  std::vector<int> equal = best.equalPlays;
  std::sort(equal.begin(), equal.end());
  ASSERT_EQ(equal, (std::vector<int>{3, 11}));

  ClassicReplySearch replies(12);
  for (const std::vector<int>& plays : {std::vector<int>{3, 11}, std::vector<int>{11, 3}}) {
    const ReplySearchResult result = replies.bestPlay(position, plays, 0);
    EXPECT_EQ(result.cell, 11) << "offered " << plays.front() << " first";
    EXPECT_EQ(result.value, kReplyWin);
    EXPECT_TRUE(result.exact);
  }
  EXPECT_EQ(replies.bestPlay(position, {3}, 0).value, 0);
  EXPECT_EQ(chooseStrongCell(kTwoEqualPlays, Side::O, 4), 11);
}

}  // namespace
}  // namespace terno
