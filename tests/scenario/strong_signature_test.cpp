// The strong computer's bench signature (bench/strong_signature.h) is pinned: over its fixed
// positions the strong computer chooses the same cells with the same effort, so a change in
// its search, its weighing or the way the game hands it a position shows here first. When a
// change of play or of effort is meant, the new figures come from
// bench_strong_computer --signature.

#include "bench/strong_signature.h"

#include <gtest/gtest.h>

namespace terno {
namespace {

TEST(StrongSignature, TheFixedPositionsGetTheSameCellsWithTheSameEffort) {
  const strong_signature::Signature taken = strong_signature::takeSignature();
  EXPECT_EQ(taken.positions, 34);
  EXPECT_EQ(taken.nodes, 2365348u);
  EXPECT_EQ(taken.checksum, 0xf4507db67e71b011ULL) << std::hex << taken.checksum;
}

}  // namespace
}  // namespace terno
