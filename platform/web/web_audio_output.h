#pragma once
// WebAudioOutput: the speaker's tones through the browser's Web Audio.
//
// A browser lets a page make sound only after the player has pressed a key or clicked, so the
// sound starts at the first of those (web_glue.js): the page makes its audio context then and
// tells the output its sample rate, and from then on the tones sound. Until then, and in a
// browser without Web Audio, tones are dropped; the game keeps its time all the same.
//
// The samples come from the same ToneStream as in the graphics edition's window, on the host
// clock: the page asks for one buffer at a time, on the page's one thread, whenever the game
// is waiting, as a sound device's thread would. The buffers go by messages to an audio worklet
// (web/terno-audio.js), which needs no shared memory and so no cross-origin isolation; a page
// not served securely has no worklet, and a script processor node plays them there.
//
// While nothing sounds and nothing waits to sound, the worklet rests: it plays silence without
// asking, so a waiting game costs the page no wake for its sound, and after a while the page
// suspends the audio context. The next tone wakes them, and its first buffer ties the samples
// to the clock afresh (ToneStream::restart); the tones that came before that buffer are held
// for it and sound whole, as late as the context took to run again.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/tone_stream.h"
#include "platform/audio_output.h"

namespace terno {

class WebAudioOutput final : public AudioOutput {
 public:
  // Has the page listen for the player's first key or click, which starts the sound.
  static std::unique_ptr<WebAudioOutput> create();
  ~WebAudioOutput() override;
  WebAudioOutput(const WebAudioOutput&) = delete;  // the page holds a pointer to it
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  void playTone(const Tone& tone) override;
  void setClock(HostClock clock) override;

  // For the page: the audio context runs at this rate from now on.
  void started(int sampleRateHz);
  // For the page: the next buffer of this many samples, -1..1, valid until the next call.
  const float* fill(int frames);
  // For the page, after a buffer: whether the worklet may rest now (nothing to sound).
  bool mayRest();

 private:
  WebAudioOutput() = default;

  HostClock clock_;
  std::unique_ptr<ToneStream> stream_;
  // The first buffer after a rest: takes the tones held for it, and sets the delay by which
  // they and the tones after them sound late.
  void takeHeldTones();
  Tone later(Tone tone) const;

  bool resting_ = false;
  bool waking_ = false;  // woken by a tone, and no buffer asked for since
  std::vector<Tone> held_;
  HostTime delay_{0};
  std::vector<std::int16_t> samples_;
  std::vector<float> buffer_;
};

}  // namespace terno
