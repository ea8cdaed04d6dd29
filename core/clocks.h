#pragma once
// The clocks of the timed variation: a game clock per side and a move clock, counted in whole
// seconds by watching the time-of-day text change while a person's move polls the keyboard.
// The computer has no clock; time in the menus is not charged beyond the one change the first
// poll after them sees.

#include <string_view>

#include "core/run_context.h"

namespace terno {

// What one call of the clock tick did, apart from the state it changed.
struct ClockTick {
  bool ticked = false;    // a new second had begun
  bool warning = false;   // the move clock has just reached 2
  bool timeUp = false;    // the move clock has just reached 0
  Side side = Side::X;    // whose game clock went down
  short secondsLeft = 0;  // that clock's new value
};

// The tick as a rule on the state alone: given the time of day now, counts one second off the
// move clock and the mover's game clock when the text differs from the last one seen, and
// raises moveTimedOut and gameTimeExpired.
ClockTick advanceClocks(GameState& state, std::string_view timeOfDay);

// The tick as the move's poll loop calls it: the rule above, then the cues and the clock shown.
void tickClocks(RunContext& run);

}  // namespace terno
