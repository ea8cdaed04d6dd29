#pragma once
// Where the speaker's tones are heard. A host forwards every tone to its audio output, if it
// has one; without one the tones are dropped and the game keeps its time all the same.

#include "platform/host.h"

namespace terno {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // The tone is placed on the host clock: its start is a HostTime of the host that owns this
  // output.
  virtual void playTone(const Tone& tone) = 0;
};

}  // namespace terno
