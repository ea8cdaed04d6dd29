#include "platform/audio/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string_view>
#include <thread>

#include "platform/audio/alsa_audio_output.h"
#include "platform/audio/real_time.h"
#include "platform/quiet_standard_error.h"

namespace terno {
namespace {

constexpr int kWantedSampleRateHz = 48000;
// 2.7 ms a buffer at 48 kHz. SDL's ALSA driver keeps two of them in the device and fills the
// next while it waits for room, so a tone is heard three buffers and the stream's margin after
// the game plays it, about 13 ms; SDL's thread has one buffer to spare. It wakes 375 times a
// second, but only while there is something to hear.
constexpr int kWantedBufferFrames = 128;
// Where the thread cannot have real-time priority, a busy machine holds it longer than that
// now and then: twice as long a buffer, and a tone is heard about 21 ms after it is played.
constexpr int kWantedBufferFramesUnhurried = 256;
// A buffer is asked for when the device has room for one; more than this many buffers' time
// after the last, the device has played all it held.
constexpr int kBuffersHeld = 3;
// After this long with nothing sounding or waiting to sound SDL's thread is held.
constexpr std::chrono::milliseconds kRestAfterSilence{500};

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(int bufferFrames) {
  std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());

  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedSampleRateHz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = static_cast<Uint16>(bufferFrames > 0    ? bufferFrames
                                       : realTimeAllowed() ? kWantedBufferFrames
                                                           : kWantedBufferFramesUnhurried);
  wanted.callback = &SdlAudioOutput::callback;
  wanted.userdata = output.get();
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  output->device_ = device;
  output->bufferFrames_ = obtained.samples;
  output->bufferTime_ = std::chrono::duration_cast<Clock::duration>(
      std::chrono::microseconds(std::int64_t{obtained.samples} * 1'000'000 / obtained.freq));
  output->lastSound_ = Clock::now();
  // SDL's ALSA driver tells of the underrun it gets over after a rest.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver != nullptr && std::string_view(driver) == "alsa") AlsaAudioOutput::quietLibrary();
  // The device starts paused: its thread calls back only once the stream exists.
  output->stream_ = std::make_unique<ToneStream>(obtained.freq);
  SDL_PauseAudioDevice(device, 0);
  return output;
}

std::unique_ptr<AudioOutput> SdlAudioOutput::openAfterTrial(int cancelFd) {
  // SDL asks ALSA when it is named, or when no driver is named and no sound server answers.
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const bool throughAlsa =
      driver == nullptr || std::string_view(driver).find("alsa") != std::string_view::npos;
  if (throughAlsa && !AlsaAudioOutput::defaultDeviceAnswers(cancelFd)) return nullptr;
  return open();
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ == 0) return;
  {
    const std::lock_guard lock(restMutex_);
    closing_ = true;
  }
  wake_.notify_all();
  // Closing waits for the audio thread, which then never touches this object again; a held
  // callback would keep it from even starting.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::playTone(const Tone& tone) {
  stream_->add(tone);
  // Taken so that a callback about to rest cannot miss the tone.
  { const std::lock_guard lock(restMutex_); }
  wake_.notify_all();
}

void SdlAudioOutput::setClock(HostClock clock) {
  stream_->setClock(std::move(clock));
}

void SdlAudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
  static_cast<SdlAudioOutput*>(self)->fillBuffer(
      std::span(reinterpret_cast<std::int16_t*>(stream),
                static_cast<std::size_t>(bytes) / sizeof(std::int16_t)));
}

void SdlAudioOutput::fillBuffer(std::span<std::int16_t> samples) {
  if (!priorityAsked_) {
    // SDL raises its thread's priority only as far as a lower nice value, which does not keep
    // a busy machine from holding it past the one buffer it has to spare.
    realTime_ = preferRealTime();
    priorityAsked_ = true;
  }
  const bool paced = paceByClock();
  Clock::time_point calledAt = Clock::now();
  if (!stream_->idle()) {
    lastSound_ = calledAt;
  } else if (calledAt - lastSound_ > kRestAfterSilence) {
    rest();
    playedUntil_.reset();  // the device ran dry meanwhile
    calledAt = Clock::now();
    lastSound_ = calledAt;
    lastReturn_.reset();
    settling_ = true;
  } else if (!settling_ && lastReturn_ && calledAt - *lastReturn_ > bufferTime_ * kBuffersHeld) {
    // Called back so long after the last buffer that the device has run dry: it fills up again
    // at once, as after a rest, and the samples are tied to the clock afresh, so that what it
    // missed does not put everything after it later.
    lastReturn_.reset();
    settling_ = true;
  }
  if (settling_) {
    // Called back at once after the last buffer: the device is still filling up.
    const bool waited = paced || (lastReturn_ && calledAt - *lastReturn_ >= bufferTime_ / 2);
    if (!waited) {
      std::fill(samples.begin(), samples.end(), std::int16_t{0});
      lastReturn_ = Clock::now();
      return;
    }
    settling_ = false;
    stream_->restart();
  }
  stream_->fill(samples);
  lastReturn_ = Clock::now();
}

bool SdlAudioOutput::paceByClock() {
  const Clock::time_point calledAt = Clock::now();
  if (!playedUntil_ || *playedUntil_ < calledAt) playedUntil_ = calledAt;
  // A device holds a few buffers; one that has taken more than it can have played by now
  // never blocks, and the thread waits here for the time it would have played them in.
  const Clock::duration ahead = *playedUntil_ - calledAt;
  const Clock::duration held = bufferTime_ * (kBuffersHeld + 1);
  *playedUntil_ += bufferTime_;
  if (ahead <= held) return false;
  std::this_thread::sleep_for(ahead - held);
  return true;
}

void SdlAudioOutput::rest() {
  std::unique_lock lock(restMutex_);
  if (closing_) return;
  ++rests_;
  wake_.wait(lock, [this] { return closing_ || !stream_->idle(); });
}

}  // namespace terno
