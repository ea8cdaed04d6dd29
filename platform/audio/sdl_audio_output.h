#pragma once
// SdlAudioOutput: the speaker's tones through the machine's sound device, by SDL2's audio.
//
// SDL asks for samples from its own thread; the callback has a ToneStream fill the whole
// buffer, silence included. The buffers are short, so that a tone is heard a few milliseconds
// after the game plays it. SDL would go on asking for silence for ever, paused or not; once
// nothing has sounded for a while the callback holds SDL's thread instead, until the next tone
// comes or the device is closed, and the device runs dry meanwhile. When it starts again, it
// fills its buffer at once: those first buffers are silence, and the samples are tied to the
// clock afresh at the first buffer it had to wait for, as at the start, so that the tone keeps
// its place on the host clock and is heard as long after it was played as any other. A device
// that never blocks (a file, the null device) would have SDL's thread fill buffers without
// end; the output keeps them to the pace of the clock itself.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "platform/audio/tone_stream.h"
#include "platform/audio_output.h"

namespace terno {

class SdlAudioOutput final : public AudioOutput {
 public:
  // Opens the default sound device; nothing when there is none. Whatever the sound system
  // prints on standard error while it looks for a device is kept off the terminal.
  // bufferFrames, when given, is asked for instead of the output's own short buffers (for the
  // tests: a device that fills up with long buffers shows what the output does about it).
  static std::unique_ptr<SdlAudioOutput> open(int bufferFrames = 0);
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
  // Times SDL's thread was held for want of sound.
  int restCount() const { return rests_; }
  // Whether SDL's thread got the real-time priority the output asks for (real_time.h).
  bool realTime() const { return realTime_; }

 private:
  using Clock = std::chrono::steady_clock;

  SdlAudioOutput() = default;
  static void callback(void* self, std::uint8_t* stream, int bytes);
  // On SDL's thread.
  void fillBuffer(std::span<std::int16_t> samples);
  // Holds SDL's thread until a tone comes or the device is closed.
  void rest();
  // Keeps the buffers to the pace of the clock whatever the device does: a device that takes
  // them faster than it could play them (one that never blocks) is waited for here. True when
  // the thread waited, as it waits in a device that is full.
  bool paceByClock();

  std::unique_ptr<ToneStream> stream_;
  std::uint32_t device_ = 0;
  int bufferFrames_ = 0;
  Clock::duration bufferTime_{};
  // SDL's thread alone touches these.
  Clock::time_point lastSound_{};
  std::optional<Clock::time_point> lastReturn_;
  bool settling_ = true;
  // When the device will have played what it was given, had it played it on the clock.
  std::optional<Clock::time_point> playedUntil_;
  bool priorityAsked_ = false;
  std::atomic<bool> realTime_{false};

  std::mutex restMutex_;
  std::condition_variable wake_;  // a tone came, or the device is being closed
  bool closing_ = false;
  std::atomic<int> rests_{0};
};

}  // namespace terno
