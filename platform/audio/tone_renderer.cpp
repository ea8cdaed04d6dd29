#include "platform/audio/tone_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace terno {
namespace {

constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;

// The correction that rounds off a step of the wave over the sample either side of it
// (a polynomial band-limited step), so that high notes do not alias into a rasp.
double stepCorrection(double phase, double increment) {
  if (phase < increment) {
    const double t = phase / increment;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - increment) {
    const double t = (phase - 1.0) / increment;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

ToneRenderer::ToneRenderer(int sampleRateHz, float amplitude)
    : sampleRateHz_(sampleRateHz), amplitude_(amplitude), rampSamples_(samplesIn(kToneRamp)) {
  rampSamples_ = std::max<std::int64_t>(rampSamples_, 1);
}

std::int64_t ToneRenderer::samplesIn(HostTime duration) const {
  const std::int64_t scaled = duration.count() * sampleRateHz_;
  // Rounded to the nearest sample, also for times before the anchor.
  return scaled >= 0 ? (scaled + kMicrosecondsPerSecond / 2) / kMicrosecondsPerSecond
                     : -((-scaled + kMicrosecondsPerSecond / 2) / kMicrosecondsPerSecond);
}

std::int64_t ToneRenderer::sampleAt(HostTime time) const {
  return anchorSample_ + samplesIn(time - anchorTime_);
}

void ToneRenderer::anchor(HostTime time) {
  anchorSample_ = position_;
  anchorTime_ = time;
}

HostTime ToneRenderer::nextSampleTime() const {
  return anchorTime_ +
         HostTime{(position_ - anchorSample_) * kMicrosecondsPerSecond / sampleRateHz_};
}

void ToneRenderer::add(const Tone& tone) {
  if (tone.length <= HostTime::zero() || tone.frequencyHz <= 0) return;
  pending_.push_back(tone);
}

void ToneRenderer::startNext() {
  const Tone tone = pending_.front();
  pending_.pop_front();
  // A late tone starts now rather than losing its beginning; none starts inside the last.
  const std::int64_t start = std::max({sampleAt(tone.start), lastEndSample_, position_});
  current_ =
      Playing{tone.frequencyHz, start, start + std::max<std::int64_t>(samplesIn(tone.length), 1)};
  phase_ = 0;
}

float ToneRenderer::sampleOf(const Playing& tone, std::int64_t sample) {
  const double increment = std::min(tone.frequencyHz / sampleRateHz_, 0.5);
  // The falling step stands half a cycle after the rising one. Its phase is taken so that
  // rounding keeps it on the same side of the step as the wave itself.
  const bool high = phase_ < 0.5;
  double value = high ? 1.0 : -1.0;
  value += stepCorrection(phase_, increment);
  value -= stepCorrection(high ? phase_ + 0.5 : phase_ - 0.5, increment);
  phase_ += increment;
  if (phase_ >= 1.0) phase_ -= 1.0;

  // A raised-cosine fade at both ends; a tone shorter than two ramps fades over half of itself.
  const std::int64_t ramp =
      std::max<std::int64_t>(1, std::min(rampSamples_, (tone.endSample - tone.startSample) / 2));
  const std::int64_t fromEdge = std::min(sample - tone.startSample, tone.endSample - 1 - sample);
  double gain = 1.0;
  if (fromEdge < ramp) {
    gain = 0.5 - 0.5 * std::cos(std::numbers::pi * (static_cast<double>(fromEdge) + 0.5) /
                                static_cast<double>(ramp));
  }
  return static_cast<float>(value * gain * amplitude_);
}

void ToneRenderer::render(std::span<float> samples) {
  if (idle()) {  // the usual case between cues: the device still wants its silence
    std::fill(samples.begin(), samples.end(), 0.0f);
    position_ += static_cast<std::int64_t>(samples.size());
    return;
  }
  for (float& out : samples) {
    out = 0.0f;
    if (current_ && position_ >= current_->endSample) {
      lastEndSample_ = current_->endSample;
      current_.reset();
    }
    if (!current_ && !pending_.empty()) startNext();
    if (current_ && position_ >= current_->startSample) out = sampleOf(*current_, position_);
    ++position_;
  }
}

}  // namespace terno
