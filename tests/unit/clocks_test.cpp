// The timed variation's clock tick as a rule on the state.

#include "core/clocks.h"

#include <gtest/gtest.h>

namespace terno {
namespace {

GameState timedMove(Side turn, short moveSeconds, short secondsLeftX, short secondsLeftO) {
  GameState state;
  state.turn = turn;
  state.moveSecondsLeft = moveSeconds;
  state.secondsLeftX = secondsLeftX;
  state.secondsLeftO = secondsLeftO;
  state.lastClockText = "12:00:00";
  return state;
}

TEST(AdvanceClocks, NothingHappensUntilTheTextChanges) {
  GameState state = timedMove(Side::X, 5, 45, 45);
  const ClockTick tick = advanceClocks(state, "12:00:00");
  EXPECT_FALSE(tick.ticked);
  EXPECT_EQ(state.moveSecondsLeft, 5);
  EXPECT_EQ(state.secondsLeftX, 45);
}

TEST(AdvanceClocks, AnyChangeOfTheTextIsOneSecondOffTheMoverOnly) {
  GameState state = timedMove(Side::O, 5, 45, 30);
  // The text is never read as a time: a jump of an hour is one second like any other.
  const ClockTick tick = advanceClocks(state, "13:00:00");
  EXPECT_TRUE(tick.ticked);
  EXPECT_EQ(tick.side, Side::O);
  EXPECT_EQ(tick.secondsLeft, 29);
  EXPECT_EQ(state.secondsLeftO, 29);
  EXPECT_EQ(state.secondsLeftX, 45);
  EXPECT_EQ(state.moveSecondsLeft, 4);
  EXPECT_EQ(state.lastClockText, "13:00:00");
  // The same text again is no second.
  EXPECT_FALSE(advanceClocks(state, "13:00:00").ticked);
}

TEST(AdvanceClocks, WarningAtTwoTimeUpAtZeroGameExpiredAtZeroOrBelow) {
  struct Case {
    short moveSeconds, gameSeconds;
    bool warning, timeUp;
    short timedOut, expired;
  };
  const Case cases[] = {
      {4, 20, false, false, 0, 0}, {3, 20, true, false, 0, 0}, {1, 20, false, true, 1, 0},
      {5, 1, false, false, 0, 1},  // the game clock runs out with move time left
      {1, 1, false, true, 1, 1},   // both on the same tick
  };
  for (const Case& c : cases) {
    GameState state = timedMove(Side::X, c.moveSeconds, c.gameSeconds, 45);
    const ClockTick tick = advanceClocks(state, "12:00:01");
    EXPECT_EQ(tick.warning, c.warning) << c.moveSeconds << "/" << c.gameSeconds;
    EXPECT_EQ(tick.timeUp, c.timeUp) << c.moveSeconds << "/" << c.gameSeconds;
    EXPECT_EQ(state.moveTimedOut, c.timedOut) << c.moveSeconds << "/" << c.gameSeconds;
    EXPECT_EQ(state.gameTimeExpired, c.expired) << c.moveSeconds << "/" << c.gameSeconds;
  }
}

}  // namespace
}  // namespace terno
