/*
 * Carries tones from playTone through one stream to fill, which the page calls through the C
 * functions with the raw pointer it was given. mayRest turns playing into resting, the next tone
 * turns that into waking, and the next fill takes the held tones and returns it to playing. The
 * delay set at that point shifts later tones too, until the next wake.
 */
#include "platform/web/web_audio_output.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <span>

extern "C" {
// web_glue.js
void terno_web_audio_listen(void* output);
void terno_web_audio_close();
void terno_web_audio_wake();

// Called by web_glue.js.
EMSCRIPTEN_KEEPALIVE void terno_web_audio_started(void* output, int sampleRateHz) {
  static_cast<terno::WebAudioOutput*>(output)->started(sampleRateHz);
}
EMSCRIPTEN_KEEPALIVE const float* terno_web_audio_fill(void* output, int frames) {
  return static_cast<terno::WebAudioOutput*>(output)->fill(frames);
}
EMSCRIPTEN_KEEPALIVE int terno_web_audio_may_rest(void* output) {
  return static_cast<terno::WebAudioOutput*>(output)->mayRest() ? 1 : 0;
}
}

namespace terno {

std::unique_ptr<WebAudioOutput> WebAudioOutput::create() {
  std::unique_ptr<WebAudioOutput> output(new WebAudioOutput());
  terno_web_audio_listen(output.get());
  return output;
}

WebAudioOutput::~WebAudioOutput() {
  terno_web_audio_close();
}

void WebAudioOutput::playTone(const Tone& tone) {
  if (!stream_) return;
  if (resting_) {
    resting_ = false;
    waking_ = true;
    stream_->restart();
    terno_web_audio_wake();
  }
  if (waking_) {
    held_.push_back(tone);
    return;
  }
  stream_->add(later(tone));
}

Tone WebAudioOutput::later(Tone tone) const {
  tone.start += delay_;
  return tone;
}

void WebAudioOutput::takeHeldTones() {
  waking_ = false;
  // A suspended audio context takes a while to run again: the tones that came meanwhile sound
  // whole, as much later as it took, and so does every tone after them until the next rest.
  delay_ = HostTime{0};
  // With the first held tone at 1000 and the clock at 1300, every held tone moves 300 later and
  // keeps its gaps; a start still ahead gives 0.
  if (!held_.empty() && clock_) delay_ = std::max(HostTime{0}, clock_() - held_.front().start);
  for (const Tone& tone : held_) stream_->add(later(tone));
  held_.clear();
}

bool WebAudioOutput::mayRest() {
  // Held tones are not in the stream yet, so its idleness alone would not show them.
  if (!stream_ || resting_ || waking_ || !stream_->idle()) return false;
  resting_ = true;
  return true;
}

void WebAudioOutput::setClock(HostClock clock) {
  // Copied first, as the move below may empty the argument; the kept copy serves a stream made
  // later.
  clock_ = clock;
  if (stream_) stream_->setClock(std::move(clock));
}

void WebAudioOutput::started(int sampleRateHz) {
  stream_ = std::make_unique<ToneStream>(sampleRateHz);
  if (clock_) stream_->setClock(clock_);
}

const float* WebAudioOutput::fill(int frames) {
  const auto count = static_cast<std::size_t>(std::max(0, frames));
  samples_.resize(count);
  buffer_.resize(count);
  // Held tones go in before the stream is filled, so this buffer can already carry them.
  if (stream_ && waking_) takeHeldTones();
  if (stream_) {
    stream_->fill(std::span(samples_));
  } else {
    std::fill(samples_.begin(), samples_.end(), std::int16_t{0});
  }
  std::transform(samples_.begin(), samples_.end(), buffer_.begin(),
                 [](std::int16_t sample) { return static_cast<float>(sample) / 32768.0f; });
  return buffer_.data();
}

}  // namespace terno
