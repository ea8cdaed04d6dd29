// The end-of-game prompt takes its key at once at every speed: S starts the next game at the
// poll that reads it, however long the frame's phase is, and the frame keeps its pace.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "console/console.h"
#include "support/gameplay_session.h"

namespace terno {
namespace {

using testing_support::GameplaySession;

// A game of one play a side; at its prompt, keyAt gives the key each poll reads, if any.
struct PromptRun {
  std::vector<HostTime> promptPolls;  // when the first prompt was polled
  HostTime keyRead{-1};               // when S was read
  HostTime nextGame{-1};              // when the screen was cleared for the next game
  std::vector<HostTime> frames;       // the frame's steps until then
};

PromptRun runPrompt(short speed, const std::function<std::optional<PcKey>(int poll)>& keyAt) {
  GameplaySession game;
  game.settings().opponentMode = kVersusPlayer;
  game.settings().gameVariation = kVariationLimitedPlays;
  game.settings().playsPerPlayer = 1;
  game.settings().speed = speed;
  game.seatX.plan = {1};
  game.seatO.plan = {2};
  // The seats' own S comes only long after the one of the test.
  game.promptPolls = 50;
  PromptRun run;
  bool answered = false;
  game.interject = [&]() -> std::optional<PcKey> {
    if (answered || game.state().awaitingStart != 1) return std::nullopt;
    run.promptPolls.push_back(game.host.now());
    const std::optional<PcKey> key = keyAt(static_cast<int>(run.promptPolls.size()));
    if (key == charKey('S')) {
      answered = true;
      run.keyRead = game.host.now();
    }
    return key;
  };
  game.runGames(1);
  for (const auto& call : game.recording->timedCallsStartingWith("animateResultFrame")) {
    if (call.at <= run.keyRead) run.frames.push_back(call.at);
  }
  for (const auto& call : game.recording->timedCallsStartingWith("clearGameScreen")) {
    if (call.at >= run.keyRead && run.keyRead >= HostTime::zero()) {
      run.nextGame = call.at;
      break;
    }
  }
  return run;
}

TEST(GameplayPromptAnswer, STakenAtOnceAtEverySpeed) {
  for (const short speed : {1, 200, 999}) {
    SCOPED_TRACE(speed);
    // S at the third poll of the prompt, when the frame has stepped twice.
    const PromptRun run = runPrompt(
        speed, [](int poll) { return poll == 3 ? std::optional(charKey('S')) : std::nullopt; });
    ASSERT_GE(run.keyRead, HostTime::zero());
    ASSERT_GE(run.nextGame, HostTime::zero()) << "no next game";
    // Within one pass of the empty loop, not after the frame's phase (near 2.5 s at 999).
    EXPECT_LE(run.nextGame - run.keyRead, kEmptyLoopPass);
  }
}

TEST(GameplayPromptAnswer, AKeyThatIsNotAnAnswerLeavesTheFramesPace) {
  // At speed 999 a phase is 999 passes, near 2.5 s; a stray key at every other poll neither hurries
  // nor holds the frame: it steps when it would have without them.
  const auto sAt = [](int answer, bool strayKeys) {
    return [answer, strayKeys](int poll) -> std::optional<PcKey> {
      if (poll == answer) return charKey('S');
      if (strayKeys && poll % 2 == 0) return charKey('x');
      return std::nullopt;
    };
  };
  const PromptRun quiet = runPrompt(999, sAt(5, false));
  PromptRun stray = runPrompt(999, sAt(9, true));
  ASSERT_GE(quiet.frames.size(), 4u);
  for (std::size_t i = 1; i < quiet.frames.size(); ++i) {
    EXPECT_EQ(quiet.frames[i] - quiet.frames[i - 1], kEmptyLoopPass * 999);
  }
  ASSERT_GE(stray.frames.size(), quiet.frames.size());
  stray.frames.resize(quiet.frames.size());
  EXPECT_EQ(stray.frames, quiet.frames);
}

}  // namespace
}  // namespace terno
