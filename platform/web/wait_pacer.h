#pragma once
// WaitPacer: keeps a run of the game's short waits at its pace although the browser's timers
// fire late.
//
// A page sleeps by a timer, and a timer set from a timer fires no sooner than about 4 ms later
// whatever it was asked for. The game waits a few milliseconds at a time in places (the graphics
// edition's opening draws its dotted frame 137 points, 2.5 ms apart), and such a run would take
// half as long again as it should. So the time by which a sleep overran is owed, and the next
// waits are shortened by it, or pass at once while the debt covers them: a run of waits keeps
// its length on the whole, and the page still gets its turn at every sleep. Only a little is
// ever owed: a sleep that overran by far (a tab in the background, whose timers the browser
// holds back) is not made up, so the game never rushes to catch up. Pure.

#include "platform/host.h"

namespace terno {

// More than this late, a sleep's delay is not made up.
inline constexpr HostTime kMostOwed{25000};

class WaitPacer {
 public:
  // A wait has this much left. Zero when the debt covers it (the wait is over, the debt is the
  // less by it); otherwise how long to sleep, the debt taken off.
  HostTime sleepFor(HostTime left);
  // The sleep just asked for ended this much after it was meant to.
  void overran(HostTime late);

  HostTime owed() const { return owed_; }

 private:
  HostTime owed_{0};
};

}  // namespace terno
