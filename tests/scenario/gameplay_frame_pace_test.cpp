// The end-of-game prompt's frame at every speed: each phase stands for speed passes of the
// empty loop, but never less than a pace the eye can follow, so that the dashes are seen to
// travel even at the fastest speeds instead of flickering.

#include <gtest/gtest.h>

#include <vector>

#include "support/gameplay_session.h"

namespace terno {
namespace {

using std::chrono::milliseconds;
using testing_support::GameplaySession;

TEST(GameplayFramePace, APhaseLastsAtLeastEightyMillisecondsAndSpeedPassesAboveThat) {
  struct Case {
    short speed;
    HostTime phase;
  };
  for (const Case c : {Case{1, milliseconds(80)}, Case{5, milliseconds(80)},
                       Case{50, milliseconds(125)}, Case{500, milliseconds(1250)}}) {
    SCOPED_TRACE(c.speed);
    GameplaySession game;
    // One play each, then the prompt.
    game.settings().opponentMode = kVersusPlayer;
    game.settings().gameVariation = kVariationLimitedPlays;
    game.settings().playsPerPlayer = 1;
    game.settings().speed = c.speed;
    game.seatX.plan = {1};
    game.seatO.plan = {2};
    game.promptPolls = 4;
    std::vector<HostTime> polls;
    game.onPoll = [&] {
      if (game.state().awaitingStart == 1) polls.push_back(game.host.now());
    };
    game.runGames(1);
    ASSERT_EQ(polls.size(), 4u);
    for (std::size_t i = 1; i < polls.size(); ++i) EXPECT_EQ(polls[i] - polls[i - 1], c.phase);
  }
}

}  // namespace
}  // namespace terno
