#pragma once
// ToneStream: the speaker's tones as the buffers of a sound device that plays on its own clock.
//
// A device asks for one buffer at a time, from a thread of its own. The samples of a buffer
// asked for at host time T stand for the stretch of host time that ends a little before T, so a
// tone that the game starts "now" has not been rendered yet and is heard whole, one buffer
// later. The tie between sample positions and host time is kept sample-exact from one buffer to
// the next and made again only when the device's clock has wandered well away from the host's,
// and then only between tones. Tones come from the game's thread, buffers are filled on the
// device's: every member may be called from any thread.

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio/tone_renderer.h"
#include "platform/audio_output.h"

namespace terno {

// Samples stand for host time this much before their buffer was asked for, so that a tone
// placed slightly in the past (a wait that woke a little late) is still heard whole. A device
// that asks for its buffers on a steady clock can do with less (AlsaAudioOutput: 3 ms, just
// over the speaker's 2 ms of tolerance).
inline constexpr HostTime kRenderMargin{5000};
// Beyond this much apart the device's clock and the host's are tied together again.
inline constexpr HostTime kDriftLimit{20000};

class ToneStream {
 public:
  // Until a host hands over its clock, the stream keeps time by a steady clock of its own.
  explicit ToneStream(int sampleRateHz, HostTime renderMargin = kRenderMargin);

  void add(const Tone& tone);
  // A new clock: the next buffer ties the samples to it afresh.
  void setClock(HostClock clock);
  // The device starts again after a pause in which nothing was asked of it: the next buffer
  // ties the samples to the clock afresh, as the first one did.
  void restart();
  // Nothing sounding and nothing waiting to sound.
  bool idle() const;

  // Fills one buffer that the device asks for now, by the clock.
  void fill(std::span<std::int16_t> samples);
  // Fills one buffer that the device asked for at host time `askedAt`.
  void fillAt(std::span<std::int16_t> samples, HostTime askedAt);

  int sampleRateHz() const { return sampleRateHz_; }
  // How far behind the host clock a buffer of this many frames is rendered; what is heard
  // comes later still by the device's own buffering.
  HostTime renderLead(int bufferFrames) const;

  // Host time and sample position of the last buffer, for the benchmark.
  struct FillMark {
    HostTime hostTime{0};
    std::int64_t position = 0;
    HostTime sampleTime{0};
  };
  FillMark lastFill() const;
  int reanchorCount() const;

 private:
  HostTime spanOf(std::size_t frames) const;
  void fillLocked(std::span<std::int16_t> samples, HostTime askedAt);

  const int sampleRateHz_;
  const HostTime renderMargin_;
  mutable std::mutex mutex_;
  HostClock clock_;
  ToneRenderer renderer_;
  bool anchored_ = false;
  FillMark lastFill_;
  int reanchors_ = 0;
  std::vector<float> scratch_;
};

}  // namespace terno
