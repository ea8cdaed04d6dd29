#pragma once
// SdlAudioOutput: the speaker's tones through the machine's sound device, by SDL2's audio.
//
// SDL asks for samples from its own thread; the callback renders them with a ToneRenderer and
// always fills the whole buffer, silence included. The samples of one callback stand for the
// stretch of host time that ends a little before the callback, so a tone that the game starts
// "now" has not been rendered yet and is heard whole, one buffer later. The tie between samples
// and host time is kept sample-exact from one callback to the next and made again only when the
// device's clock has wandered well away from the host's, and then only between tones.

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/tone_renderer.h"
#include "platform/audio_output.h"

namespace terno {

class SdlAudioOutput final : public AudioOutput {
 public:
  // Opens the default sound device; nothing when there is none. Whatever the sound system
  // prints on standard error while it looks for a device is kept off the terminal.
  static std::unique_ptr<SdlAudioOutput> open();
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;  // SDL's thread holds a pointer to it
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void playTone(const Tone& tone) override;
  void setClock(HostClock clock) override;

  int sampleRateHz() const { return sampleRateHz_; }
  int bufferFrames() const { return bufferFrames_; }
  // How far behind the host clock the samples are rendered; what is heard comes later still by
  // the device's own buffering.
  HostTime renderLead() const;
  // Host time and sample position of the last callback, for the benchmark.
  struct CallbackMark {
    HostTime hostTime{0};
    std::int64_t position = 0;
    HostTime sampleTime{0};
  };
  CallbackMark lastCallback() const;
  int reanchorCount() const;

 private:
  SdlAudioOutput() = default;
  static void callback(void* self, std::uint8_t* stream, int bytes);
  void fill(std::int16_t* samples, int count);

  mutable std::mutex mutex_;
  HostClock clock_;
  std::unique_ptr<ToneRenderer> renderer_;
  std::uint32_t device_ = 0;
  int sampleRateHz_ = 0;
  int bufferFrames_ = 0;
  bool anchored_ = false;
  CallbackMark lastCallback_;
  int reanchors_ = 0;
  std::unique_ptr<float[]> scratch_;
  int scratchSize_ = 0;
};

// The audio output of the programs: the sound device, or nothing when there is none (the game
// then plays silently and keeps every wait).
std::unique_ptr<AudioOutput> openAudioOutput();

// The same, opened on a thread of its own, so that the first screen need not wait for the sound
// system's search for a device (a tenth of a second where there is none). Tones played before
// the device is open are not heard. For a program that starts no other part of SDL meanwhile.
std::unique_ptr<AudioOutput> openAudioOutputInBackground();

}  // namespace terno
