// A StrongComputer that keeps its tables from choice to choice chooses as one made afresh for
// each: the same cell with the same effort, on the signature's positions taken in turn. Within
// reach of the end its play keeps the exact value, where its search stops short too.

#include <gtest/gtest.h>

#include "bench/strong_signature.h"
#include "engine/strong_choice.h"

namespace terno {
namespace {

TEST(StrongComputer, KeptTablesChooseAsFreshOnes) {
  StrongComputer kept;
  for (const strong_signature::SignaturePosition& p : strong_signature::signaturePositions()) {
    const StrongChoice again = kept.choose(p.cells, p.turn, p.pliesLeft);
    const StrongChoice fresh = strongChoice(p.cells, p.turn, p.pliesLeft);
    EXPECT_EQ(again.cell, fresh.cell) << "plies left " << p.pliesLeft << ", sources "
                                      << int(again.source) << " and " << int(fresh.source);
    EXPECT_EQ(again.search.effort, fresh.search.effort);
    EXPECT_EQ(again.search.positions, fresh.search.positions);
    EXPECT_EQ(again.search.equalPlays, fresh.search.equalPlays);
    EXPECT_EQ(again.replies.effort, fresh.replies.effort);
    EXPECT_EQ(again.replies.value, fresh.replies.value);
  }
}

// Within reach of the end, the strong computer's play keeps the position's exact value, also
// where its search stops short of the end and only the solve past it shows a better play.
TEST(StrongComputer, WithinReachItsPlayKeepsTheExactValue) {
  GameSearch referee(20);
  int corrected = 0;
  for (const strong_signature::SignaturePosition& p : strong_signature::signaturePositions()) {
    if (p.pliesLeft > kStrongProofReach || p.pliesLeft < 1) continue;
    const StrongChoice choice = strongChoice(p.cells, p.turn, p.pliesLeft);
    const SearchPosition position = positionOfBoard(p.cells, p.turn, p.pliesLeft);
    const int value = referee.solveLines(position);
    const SearchPosition next = afterPlay(position, choice.cell);
    const int kept = linesCompletedBy(position.marksOf(p.turn), choice.cell) -
                     (next.pliesLeft > 0 ? referee.solveLines(next) : 0);
    EXPECT_EQ(kept, value) << "plies left " << p.pliesLeft << ", cell " << choice.cell;
    corrected += choice.source == StrongSource::kProven && choice.cell != choice.search.cell;
  }
  // One of the positions is such a one: its search alone would give a line away.
  EXPECT_GE(corrected, 1);
}

// Past its search, every play proven to keep the value is weighed against the classic replies,
// not only the first proven. Here, after X's centre, O's corner and X's edge in limited plays
// of 6, the search alone takes 17, which keeps the value but wins only about 69 % of the games
// against the classic replies; 1 and others win them all.
TEST(StrongComputer, PastItsSearchItWeighsEveryProvenPlayAgainstTheClassicReplies) {
  Board cells{};
  cells[3] = kMarkO;
  cells[11] = kMarkX;
  cells[14] = kMarkX;
  constexpr int kPliesLeft = 9;
  const StrongChoice choice = strongChoice(cells, Side::O, kPliesLeft);
  EXPECT_EQ(choice.source, StrongSource::kProven);

  const SearchPosition position = positionOfBoard(cells, Side::O, kPliesLeft);
  GameSearch referee(20);
  const SearchPosition next = afterPlay(position, choice.cell);
  EXPECT_EQ(linesCompletedBy(position.marksOf(Side::O), choice.cell) - referee.solveLines(next),
            referee.solveLines(position))
      << "cell " << choice.cell;
  ClassicReplySearch replies(20);
  EXPECT_EQ(replies.bestPlay(position, {choice.cell}, 0).value, kReplyWin)
      << "cell " << choice.cell;
}

}  // namespace
}  // namespace terno
