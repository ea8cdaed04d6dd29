#pragma once
// ToneRenderer: turns tones on the host clock into samples of a square wave.
//
// The renderer keeps a position in samples and an anchor that ties one sample position to a
// host time; a tone's start and length become sample positions through it, so that tones keep
// their lengths to the sample however the samples are fetched. Tones play one after another in
// the order they came: a tone that arrives after its start time has been rendered starts at
// once, and a tone never begins before the one ahead of it has ended, so nothing is mixed or cut
// short. The wave comes from a phase accumulator, smoothed at its steps against aliasing, and
// every tone fades in and out over a short ramp, so that no edge clicks. No SDL here: the audio
// output calls it from its callback, the tests and the benchmark call it directly.

#include <cstdint>
#include <deque>
#include <optional>
#include <span>

#include "platform/host.h"

namespace terno {

// A moderate level: the speaker is a signal, not an alarm.
inline constexpr float kToneAmplitude = 0.2f;
inline constexpr HostTime kToneRamp{1000};

class ToneRenderer {
 public:
  explicit ToneRenderer(int sampleRateHz, float amplitude = kToneAmplitude);

  // Queues a tone; tones must come in the order they are to sound.
  void add(const Tone& tone);

  // Ties the next sample to be rendered to a host time.
  void anchor(HostTime time);
  // The host time of the next sample to be rendered.
  HostTime nextSampleTime() const;

  // Renders the next samples (each in -amplitude..amplitude) and advances the position.
  void render(std::span<float> samples);

  // Nothing sounding and nothing queued.
  bool idle() const { return !current_ && pending_.empty(); }
  int sampleRateHz() const { return sampleRateHz_; }
  std::int64_t position() const { return position_; }

 private:
  struct Playing {
    double frequencyHz = 0;
    std::int64_t startSample = 0;
    std::int64_t endSample = 0;
  };

  std::int64_t sampleAt(HostTime time) const;
  std::int64_t samplesIn(HostTime duration) const;
  void startNext();
  float sampleOf(const Playing& tone, std::int64_t sample);

  int sampleRateHz_;
  float amplitude_;
  std::int64_t rampSamples_;
  std::int64_t position_ = 0;
  std::int64_t anchorSample_ = 0;
  HostTime anchorTime_{0};
  std::deque<Tone> pending_;
  std::optional<Playing> current_;
  std::int64_t lastEndSample_ = 0;
  double phase_ = 0;  // in cycles, 0..1
};

}  // namespace terno
