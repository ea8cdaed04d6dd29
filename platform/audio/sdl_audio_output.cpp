#include "platform/audio/sdl_audio_output.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace terno {
namespace {

constexpr int kWantedSampleRateHz = 48000;
// About 21 ms a buffer at 48 kHz: short enough to keep the sound with the screen, long enough
// that the audio thread wakes rarely.
constexpr int kWantedBufferFrames = 1024;
// Samples stand for host time this much before their callback, so that a tone placed slightly
// in the past (a wait that woke a little late) is still heard whole.
constexpr HostTime kRenderMargin{5000};
// Beyond this much apart the device's clock and the host's are tied together again.
constexpr HostTime kDriftLimit{20000};

// ALSA and its plugins print on standard error when there is no sound card; on a terminal that
// would land in the middle of the game screen. Standard error points at /dev/null while this
// lives, and is given back afterwards.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

HostClock ownClock() {
  const auto start = std::chrono::steady_clock::now();
  return [start] {
    return std::chrono::duration_cast<HostTime>(std::chrono::steady_clock::now() - start);
  };
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open() {
  std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
  output->clock_ = ownClock();

  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedSampleRateHz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kWantedBufferFrames;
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
  output->sampleRateHz_ = obtained.freq;
  output->bufferFrames_ = obtained.samples;
  output->renderer_ = std::make_unique<ToneRenderer>(obtained.freq);
  output->scratchSize_ = obtained.samples;
  output->scratch_ = std::make_unique<float[]>(static_cast<std::size_t>(obtained.samples));
  SDL_PauseAudioDevice(device, 0);
  return output;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ == 0) return;
  // Closing waits for the audio thread, which then never touches this object again.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::playTone(const Tone& tone) {
  const std::lock_guard lock(mutex_);
  renderer_->add(tone);
}

void SdlAudioOutput::setClock(HostClock clock) {
  const std::lock_guard lock(mutex_);
  clock_ = std::move(clock);
  anchored_ = false;
}

HostTime SdlAudioOutput::renderLead() const {
  return HostTime{static_cast<std::int64_t>(bufferFrames_) * 1'000'000 / sampleRateHz_} +
         kRenderMargin;
}

SdlAudioOutput::CallbackMark SdlAudioOutput::lastCallback() const {
  const std::lock_guard lock(mutex_);
  return lastCallback_;
}

int SdlAudioOutput::reanchorCount() const {
  const std::lock_guard lock(mutex_);
  return reanchors_;
}

void SdlAudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
  static_cast<SdlAudioOutput*>(self)->fill(reinterpret_cast<std::int16_t*>(stream),
                                           bytes / static_cast<int>(sizeof(std::int16_t)));
}

void SdlAudioOutput::fill(std::int16_t* samples, int count) {
  const std::lock_guard lock(mutex_);
  const HostTime now = clock_();
  const HostTime span{static_cast<std::int64_t>(count) * 1'000'000 / sampleRateHz_};
  const HostTime wanted = now - span - kRenderMargin;
  if (!anchored_) {
    renderer_->anchor(wanted);
    anchored_ = true;
  } else {
    const HostTime apart = renderer_->nextSampleTime() - wanted;
    if ((apart > kDriftLimit || apart < -kDriftLimit - span) && renderer_->idle()) {
      renderer_->anchor(wanted);
      ++reanchors_;
    }
  }
  lastCallback_ = CallbackMark{now, renderer_->position(), renderer_->nextSampleTime()};

  if (count > scratchSize_) {
    scratch_ = std::make_unique<float[]>(static_cast<std::size_t>(count));
    scratchSize_ = count;
  }
  const std::span<float> block(scratch_.get(), static_cast<std::size_t>(count));
  const bool silent = renderer_->idle();
  renderer_->render(block);
  if (silent) {
    std::fill(samples, samples + count, std::int16_t{0});
    return;
  }
  for (int i = 0; i < count; ++i) {
    samples[i] =
        static_cast<std::int16_t>(std::lround(std::clamp(block[i], -1.0f, 1.0f) * 32767.0f));
  }
}

std::unique_ptr<AudioOutput> openAudioOutput() {
  return SdlAudioOutput::open();
}

namespace {

class BackgroundAudioOutput final : public AudioOutput {
 public:
  BackgroundAudioOutput() : opener_([this] { open(); }) {}
  ~BackgroundAudioOutput() override { opener_.join(); }
  BackgroundAudioOutput(const BackgroundAudioOutput&) = delete;  // its thread refers to it
  BackgroundAudioOutput& operator=(const BackgroundAudioOutput&) = delete;

  void playTone(const Tone& tone) override {
    const std::lock_guard lock(mutex_);
    if (device_) device_->playTone(tone);
  }

  void setClock(HostClock clock) override {
    const std::lock_guard lock(mutex_);
    clock_ = clock;
    if (device_) device_->setClock(std::move(clock));
  }

 private:
  void open() {
    std::unique_ptr<SdlAudioOutput> device = SdlAudioOutput::open();
    const std::lock_guard lock(mutex_);
    device_ = std::move(device);
    if (device_ && clock_) device_->setClock(clock_);
  }

  std::mutex mutex_;
  HostClock clock_;
  std::unique_ptr<SdlAudioOutput> device_;
  std::thread opener_;  // last: it starts once everything it touches exists
};

}  // namespace

std::unique_ptr<AudioOutput> openAudioOutputInBackground() {
  return std::make_unique<BackgroundAudioOutput>();
}

}  // namespace terno
