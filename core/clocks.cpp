/*
 * Counts a changed time-of-day text as one elapsed second: advanceClocks updates the state and
 * reports what happened, and tickClocks turns that report into sounds and a redrawn clock.
 */
#include "console/fence.h"

#include "core/clocks.h"

namespace terno {

ClockTick advanceClocks(GameState& state, std::string_view timeOfDay) {
  ClockTick tick;
  if (timeOfDay == state.lastClockText) return tick;
  tick.ticked = true;
  state.lastClockText = std::string(timeOfDay);

  --state.moveSecondsLeft;
  if (state.moveSecondsLeft == 2) tick.warning = true;
  // The test is for equality, so a clock that counts on below 0 does not raise this again.
  if (state.moveSecondsLeft == 0) {
    tick.timeUp = true;
    state.moveTimedOut = 1;
  }

  short& gameSeconds = state.turn == Side::X ? state.secondsLeftX : state.secondsLeftO;
  --gameSeconds;
  tick.side = state.turn;
  tick.secondsLeft = gameSeconds;
  if (gameSeconds <= 0) state.gameTimeExpired = 1;
  return tick;
}

void tickClocks(RunContext& run) {
  const ClockTick tick = advanceClocks(run.state, run.console.timeOfDay());
  if (!tick.ticked) return;
  if (tick.warning) run.sound.playMoveWarning();
  if (tick.timeUp) run.sound.playMoveTimeUp();
  run.screen.showClock(tick.side, tick.secondsLeft);
}

}  // namespace terno
