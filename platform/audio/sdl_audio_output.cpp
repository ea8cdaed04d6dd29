#include "platform/audio/sdl_audio_output.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/audio/alsa_audio_output.h"

namespace terno {
namespace {

constexpr int kWantedSampleRateHz = 48000;
// About 21 ms a buffer at 48 kHz: short enough to keep the sound with the screen, long enough
// that the audio thread wakes rarely.
constexpr int kWantedBufferFrames = 1024;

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

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open() {
  std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());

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
  output->bufferFrames_ = obtained.samples;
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
  // Closing waits for the audio thread, which then never touches this object again.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::playTone(const Tone& tone) {
  stream_->add(tone);
}

void SdlAudioOutput::setClock(HostClock clock) {
  stream_->setClock(std::move(clock));
}

void SdlAudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
  static_cast<SdlAudioOutput*>(self)->stream_->fill(
      std::span(reinterpret_cast<std::int16_t*>(stream),
                static_cast<std::size_t>(bytes) / sizeof(std::int16_t)));
}

}  // namespace terno
