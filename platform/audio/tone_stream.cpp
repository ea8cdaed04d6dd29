/*
 * Turns each buffer request into a stretch of host time and renders the tones that fall in it as
 * 16-bit samples. Both fill calls meet in fillLocked, which ties the renderer to the clock at the
 * first buffer and again after setClock, restart or a large drift. One mutex guards the renderer,
 * the clock and the anchor state.
 */
#include "platform/audio/tone_stream.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace terno {
namespace {

HostClock ownClock() {
  const auto start = std::chrono::steady_clock::now();
  return [start] {
    return std::chrono::duration_cast<HostTime>(std::chrono::steady_clock::now() - start);
  };
}

}  // namespace

ToneStream::ToneStream(int sampleRateHz, HostTime renderMargin)
    : sampleRateHz_(sampleRateHz),
      renderMargin_(renderMargin),
      clock_(ownClock()),
      renderer_(sampleRateHz) {}

void ToneStream::add(const Tone& tone) {
  const std::lock_guard lock(mutex_);
  renderer_.add(tone);
}

void ToneStream::setClock(HostClock clock) {
  const std::lock_guard lock(mutex_);
  clock_ = std::move(clock);
  anchored_ = false;
}

void ToneStream::restart() {
  const std::lock_guard lock(mutex_);
  anchored_ = false;
}

bool ToneStream::idle() const {
  const std::lock_guard lock(mutex_);
  return renderer_.idle();
}

HostTime ToneStream::spanOf(std::size_t frames) const {
  // Multiplied before dividing, in 64 bits, and rounded down to whole microseconds: 1024 frames at
  // 44100 Hz give 23219.
  return HostTime{static_cast<std::int64_t>(frames) * 1'000'000 / sampleRateHz_};
}

HostTime ToneStream::renderLead(int bufferFrames) const {
  return spanOf(static_cast<std::size_t>(bufferFrames)) + renderMargin_;
}

ToneStream::FillMark ToneStream::lastFill() const {
  const std::lock_guard lock(mutex_);
  return lastFill_;
}

int ToneStream::reanchorCount() const {
  const std::lock_guard lock(mutex_);
  return reanchors_;
}

void ToneStream::fill(std::span<std::int16_t> samples) {
  const std::lock_guard lock(mutex_);
  // The clock is called with mutex_ held, so it must not call back into this stream.
  fillLocked(samples, clock_());
}

void ToneStream::fillAt(std::span<std::int16_t> samples, HostTime askedAt) {
  const std::lock_guard lock(mutex_);
  fillLocked(samples, askedAt);
}

void ToneStream::fillLocked(std::span<std::int16_t> samples, HostTime askedAt) {
  const HostTime span = spanOf(samples.size());
  // With 480 samples at 48000 Hz and a margin of 5000, a buffer asked for at 100000 starts at
  // 85000 and ends at 95000.
  const HostTime wanted = askedAt - span - renderMargin_;
  if (!anchored_) {
    renderer_.anchor(wanted);
    anchored_ = true;
  } else {
    const HostTime apart = renderer_.nextSampleTime() - wanted;
    // The samples may lag by one buffer more than they may lead.
    if ((apart > kDriftLimit || apart < -kDriftLimit - span) && renderer_.idle()) {
      renderer_.anchor(wanted);
      ++reanchors_;
    }
  }
  lastFill_ = FillMark{askedAt, renderer_.position(), renderer_.nextSampleTime()};

  if (samples.size() > scratch_.size()) scratch_.resize(samples.size());
  const std::span<float> block(scratch_.data(), samples.size());
  // Read before render, as the last tone may end within this block and still have samples in it.
  const bool silent = renderer_.idle();
  renderer_.render(block);
  if (silent) {
    std::fill(samples.begin(), samples.end(), std::int16_t{0});
    return;
  }
  std::transform(block.begin(), block.end(), samples.begin(), [](float value) {
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
  });
}

}  // namespace terno
