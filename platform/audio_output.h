#pragma once
// Where the speaker's tones are heard. A host forwards every tone to its audio output, if it
// has one; without one the tones are dropped and the game keeps its time all the same.

#include <functional>

#include "platform/host.h"

namespace terno {

// A host's clock as a function, for an output that places tones in real time. It may be called
// from the output's own thread, so it must be safe to call from any thread.
using HostClock = std::function<HostTime()>;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // The tone is placed on the host clock: its start is a HostTime of the host that owns this
  // output.
  virtual void playTone(const Tone& tone) = 0;
  // The owning host hands over its clock once, when it takes the output and before the first
  // tone. An output that does not play in real time has no use for it.
  virtual void setClock(HostClock) {}
};

}  // namespace terno
