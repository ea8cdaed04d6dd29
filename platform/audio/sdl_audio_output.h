#pragma once
// SdlAudioOutput: the speaker's tones through the machine's sound device, by SDL2's audio.
//
// SDL asks for samples from its own thread; the callback has a ToneStream fill the whole
// buffer, silence included.

#include <cstdint>
#include <memory>

#include "platform/audio/tone_stream.h"
#include "platform/audio_output.h"

namespace terno {

class SdlAudioOutput final : public AudioOutput {
 public:
  // Opens the default sound device; nothing when there is none. Whatever the sound system
  // prints on standard error while it looks for a device is kept off the terminal.
  static std::unique_ptr<SdlAudioOutput> open();
  // The same, but where SDL would go through ALSA only after ALSA's default device has
  // answered a trial open in a child process (trial_open.h), so that a sound system that never
  // answers leaves the game silent instead of stuck. For openAudioOutputInBackground, once the
  // window is up: SDL's audio may be opened from another thread than its video.
  static std::unique_ptr<AudioOutput> openAfterTrial(int cancelFd);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;  // SDL's thread holds a pointer to it
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void playTone(const Tone& tone) override;
  void setClock(HostClock clock) override;

  int sampleRateHz() const { return stream_->sampleRateHz(); }
  int bufferFrames() const { return bufferFrames_; }
  // How far behind the host clock the samples are rendered; what is heard comes later still by
  // the device's own buffering.
  HostTime renderLead() const { return stream_->renderLead(bufferFrames_); }
  // Host time and sample position of the last callback, for the benchmark.
  ToneStream::FillMark lastCallback() const { return stream_->lastFill(); }
  int reanchorCount() const { return stream_->reanchorCount(); }

 private:
  SdlAudioOutput() = default;
  static void callback(void* self, std::uint8_t* stream, int bytes);

  std::unique_ptr<ToneStream> stream_;
  std::uint32_t device_ = 0;
  int bufferFrames_ = 0;
};

}  // namespace terno
