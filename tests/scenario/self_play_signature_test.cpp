// The headless self-play is deterministic: the same seeds play the same games, so the
// signature the headless-games benchmark prints for its default run never changes unless the
// play does. A change in the computer's choices, the scoring, the clocks or the screen shows
// here first; when a change of play is meant, the new figures come from bench_headless_games.

#include <gtest/gtest.h>

#include <string>

#include "bench/self_play.h"

namespace terno {
namespace {

struct SignatureCase {
  const char* name;
  short variation;
  self_play::Signature expected;
};

void PrintTo(const SignatureCase& c, std::ostream* out) {
  *out << c.name;
}

class SelfPlaySignature : public testing::TestWithParam<SignatureCase> {};

TEST_P(SelfPlaySignature, TheBenchmarksDefaultRunPlaysTheSameGames) {
  const SignatureCase& c = GetParam();
  const self_play::Signature played = self_play::playGames(c.variation, 2000);
  EXPECT_EQ(played.games, c.expected.games);
  EXPECT_EQ(played.lines, c.expected.lines);
  EXPECT_EQ(played.checksum, c.expected.checksum) << std::hex << played.checksum;
}

INSTANTIATE_TEST_SUITE_P(
    Variations, SelfPlaySignature,
    testing::Values(
        SignatureCase{"FillTheCube", kVariationFillCube, {2000, 22873, 0xce02fe4c3cdb4e52ULL}},
        SignatureCase{"Timed", kVariationTimed, {2000, 22973, 0xd05dee3a5286b2a1ULL}},
        SignatureCase{
            "LimitedPlays", kVariationLimitedPlays, {2000, 14013, 0xfd8ae9c28e63cd22ULL}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terno
