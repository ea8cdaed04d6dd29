// A StrongComputer that keeps its tables from choice to choice chooses as one made afresh for
// each: the same cell with the same effort, on the signature's positions taken in turn.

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
    EXPECT_EQ(again.cell, fresh.cell);
    EXPECT_EQ(again.search.effort, fresh.search.effort);
    EXPECT_EQ(again.search.positions, fresh.search.positions);
    EXPECT_EQ(again.search.equalPlays, fresh.search.equalPlays);
    EXPECT_EQ(again.replies.effort, fresh.replies.effort);
    EXPECT_EQ(again.replies.value, fresh.replies.value);
  }
}

}  // namespace
}  // namespace terno
