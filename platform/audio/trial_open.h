#pragma once
// A sound device's open tried first in a child process, so that a sound system that never
// answers costs a child, never the game.
//
// The sound library opens a device by reading its configuration first, and nothing bounds
// either step: a configuration that is a FIFO nobody writes to blocks the open for ever, one
// that is /dev/zero has the parser read and grow without end, and a thread stuck in either can
// neither be stopped nor waited for. A child process can be: it is given a time limit and a
// little more memory than the program has, and it is ended when the limit passes or the
// program asks for it.

#include <chrono>
#include <functional>

namespace terno {

// Runs open() in a child process and tells whether it returned true there within `limit`.
// False as well when `cancelFd` becomes readable first (the program is ending), when the
// child could not be made, or when it ran out of memory or crashed. The child ends at once
// after open() returns, without closing anything: the device is opened for real afterwards,
// in this process.
bool opensInTrial(const std::function<bool()>& open, std::chrono::milliseconds limit, int cancelFd);

// How long a sound system is given to answer a trial open; a working one takes a few tens of
// milliseconds, one that has to be started first a second at most.
inline constexpr std::chrono::milliseconds kTrialOpenLimit{2000};

}  // namespace terno
