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
    stream_->restart();
    terno_web_audio_wake();
  }
  stream_->add(tone);
}

bool WebAudioOutput::mayRest() {
  if (!stream_ || resting_ || !stream_->idle()) return false;
  resting_ = true;
  return true;
}

void WebAudioOutput::setClock(HostClock clock) {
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
