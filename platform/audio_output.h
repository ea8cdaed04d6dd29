#pragma once
// Where the speaker's tones are heard. A host forwards every tone to its audio output, if it
// has one; without one the tones are dropped and the game keeps its time all the same.

#include <chrono>
#include <functional>

#include "platform/host.h"

namespace terno {

// A host's clock as a function, for an output that places tones in real time. It may be called
// from the output's own thread, so it must be safe to call from any thread.
using HostClock = std::function<HostTime()>;

// The longest a program on its way out waits for an audio output's threads; one that takes
// longer is left behind, and the program ends without it.
inline constexpr std::chrono::milliseconds kAudioLetGo{200};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // The tone is placed on the host clock: its start is a HostTime of the host that owns this
  // output.
  virtual void playTone(const Tone& tone) = 0;
  // The owning host hands over its clock once, when it takes the output and before the first
  // tone. An output that does not play in real time has no use for it.
  virtual void setClock(HostClock) {}
  // Stops the output's threads, waiting for them at most `limit`; false when one had to be
  // left behind, still busy with the sound system, in which case the library it is in must not
  // be shut down under it. The destructor does the same with kAudioLetGo.
  virtual bool stopWithin(std::chrono::milliseconds /*limit*/) { return true; }
};

}  // namespace terno
