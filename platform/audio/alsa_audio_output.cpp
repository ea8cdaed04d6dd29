#include "platform/audio/alsa_audio_output.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <span>
#include <vector>

#include "platform/audio/trial_open.h"

namespace terno {
namespace {

constexpr unsigned kWantedSampleRateHz = 48000;
// A period of 3 ms and room for three: a tone is heard three periods and the stream's margin
// after the game plays it, about 12 ms, and the writer may be held up for two periods before
// the device runs dry. It wakes 333 times a second, but only while there is something to hear.
constexpr unsigned kWantedPeriodsPerSecond = 333;
constexpr snd_pcm_uframes_t kPeriodsPerBuffer = 3;
// After this long with nothing sounding or waiting to sound the device is stopped.
constexpr std::chrono::milliseconds kPauseAfterSilence{500};
// The writer asks for its periods on the device's steady clock: a margin just over the
// speaker's 2 ms of tolerance for a late wake is enough.
constexpr HostTime kAlsaRenderMargin{3000};
// The longest the writer waits in one go for the device, so that stopping never hangs on a
// device that has stopped taking samples.
constexpr int kLongestWaitMs = 100;
// A device that takes samples faster than it plays them (ALSA's null device, a file) would have
// the writer spin. Once it has taken this much more sound than real time has passed, the writer
// rests a period after each write, which a device that really plays never notices: it still
// holds the rest of its buffer.
constexpr std::chrono::milliseconds kMostAheadOfRealTime{500};

// The sound library reports, for instance, every step of its failed search for a card; on a
// terminal that would land in the middle of the game screen.
void ignoreLibraryMessage(const char*, int, const char*, int, const char*, ...) {}

struct Parameters {
  unsigned rateHz = kWantedSampleRateHz;
  snd_pcm_uframes_t periodFrames = 0;
  snd_pcm_uframes_t bufferFrames = 0;
};

// 16-bit mono, interleaved writes, resampled by the library where the device wants another
// rate; the device starts once its buffer is full and wakes the writer for each period.
bool configure(snd_pcm_t* pcm, Parameters& parameters) {
  snd_pcm_hw_params_t* hw = nullptr;
  snd_pcm_hw_params_alloca(&hw);
  if (snd_pcm_hw_params_any(pcm, hw) < 0 ||
      snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
      snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16) < 0 ||
      snd_pcm_hw_params_set_channels(pcm, hw, 1) < 0 ||
      snd_pcm_hw_params_set_rate_resample(pcm, hw, 1) < 0 ||
      snd_pcm_hw_params_set_rate_near(pcm, hw, &parameters.rateHz, nullptr) < 0) {
    return false;
  }
  snd_pcm_uframes_t period = parameters.rateHz / kWantedPeriodsPerSecond;
  snd_pcm_uframes_t buffer = period * kPeriodsPerBuffer;
  if (snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr) < 0 ||
      snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer) < 0 ||
      snd_pcm_hw_params(pcm, hw) < 0 || snd_pcm_get_params(pcm, &buffer, &period) < 0 ||
      period == 0 || buffer < period) {
    return false;
  }
  parameters.periodFrames = period;
  parameters.bufferFrames = buffer;

  snd_pcm_sw_params_t* sw = nullptr;
  snd_pcm_sw_params_alloca(&sw);
  return snd_pcm_sw_params_current(pcm, sw) >= 0 &&
         snd_pcm_sw_params_set_start_threshold(pcm, sw, buffer) >= 0 &&
         snd_pcm_sw_params_set_avail_min(pcm, sw, period) >= 0 && snd_pcm_sw_params(pcm, sw) >= 0;
}

}  // namespace

std::unique_ptr<AlsaAudioOutput> AlsaAudioOutput::open(const std::string& device) {
  snd_lib_error_set_handler(&ignoreLibraryMessage);
  snd_pcm_t* pcm = nullptr;
  // Opened without blocking, so that a device another program holds fails at once instead of
  // holding the game up; the writer waits for room itself.
  if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    snd_config_update_free_global();  // the configuration read in the search is not needed
    return nullptr;
  }
  Parameters parameters;
  if (!configure(pcm, parameters)) {
    snd_pcm_close(pcm);
    snd_config_update_free_global();
    return nullptr;
  }
  return std::unique_ptr<AlsaAudioOutput>(new AlsaAudioOutput(
      pcm, static_cast<int>(parameters.rateHz), static_cast<int>(parameters.periodFrames),
      static_cast<int>(parameters.bufferFrames)));
}

bool AlsaAudioOutput::defaultDeviceAnswers(int cancelFd) {
  return opensInTrial([] { return open() != nullptr; }, kTrialOpenLimit, cancelFd);
}

std::unique_ptr<AudioOutput> AlsaAudioOutput::openAfterTrial(int cancelFd) {
  if (!defaultDeviceAnswers(cancelFd)) return nullptr;
  return open();
}

AlsaAudioOutput::AlsaAudioOutput(snd_pcm_t* pcm, int sampleRateHz, int periodFrames,
                                 int bufferFrames)
    : pcm_(pcm),
      stream_(sampleRateHz, kAlsaRenderMargin),
      periodFrames_(periodFrames),
      bufferFrames_(bufferFrames),
      writer_([this] { write(); }) {}

AlsaAudioOutput::~AlsaAudioOutput() {
  {
    const std::lock_guard lock(wakeMutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  writer_.join();
  snd_pcm_drop(pcm_);
  snd_pcm_close(pcm_);
  snd_config_update_free_global();
}

void AlsaAudioOutput::playTone(const Tone& tone) {
  if (!writing_) return;
  stream_.add(tone);
  // Taken so that a writer about to sleep for want of sound cannot miss the tone.
  { const std::lock_guard lock(wakeMutex_); }
  wake_.notify_all();
}

void AlsaAudioOutput::setClock(HostClock clock) {
  stream_.setClock(std::move(clock));
}

bool AlsaAudioOutput::recover(int error) {
  if (error == -EPIPE) ++underruns_;
  return snd_pcm_recover(pcm_, error, 1) >= 0;
}

bool AlsaAudioOutput::waitForRoom() {
  while (!stopping_) {
    const snd_pcm_sframes_t room = snd_pcm_avail_update(pcm_);
    if (room < 0) {
      if (!recover(static_cast<int>(room))) return false;
      continue;
    }
    if (room >= periodFrames_) return true;
    const int waited = snd_pcm_wait(pcm_, kLongestWaitMs);
    if (waited < 0 && !recover(waited)) return false;
  }
  return true;
}

bool AlsaAudioOutput::pauseUntilATone() {
  snd_pcm_drop(pcm_);
  ++pauses_;
  {
    std::unique_lock lock(wakeMutex_);
    wake_.wait(lock, [this] { return stopping_ || !stream_.idle(); });
  }
  if (stopping_) return false;
  stream_.restart();
  return snd_pcm_prepare(pcm_) >= 0;
}

void AlsaAudioOutput::write() {
  // The buffer but one period starts out silent, so that each period is filled when the device
  // has just made room for it and then waits behind the same amount of sound every time.
  const std::vector<std::int16_t> silence(static_cast<std::size_t>(bufferFrames_ - periodFrames_));
  std::vector<std::int16_t> period(static_cast<std::size_t>(periodFrames_));
  const auto periodTime = std::chrono::microseconds(static_cast<std::int64_t>(periodFrames_) *
                                                    1'000'000 / stream_.sampleRateHz());
  // Nothing is heard at the start: the device starts with the first tone.
  if (!pauseUntilATone()) {
    writing_ = false;
    return;
  }
  while (!stopping_) {
    std::span<const std::int16_t> pending(silence);
    auto begun = std::chrono::steady_clock::now();
    std::int64_t framesWritten = 0;
    auto lastSound = begun;
    bool failed = false;
    while (!stopping_) {
      if (pending.empty()) {
        if (!waitForRoom()) {
          failed = true;
          break;
        }
        if (stopping_) break;
        const auto now = std::chrono::steady_clock::now();
        if (!stream_.idle()) {
          lastSound = now;
        } else if (now - lastSound > kPauseAfterSilence) {
          break;
        }
        stream_.fill(period);
        pending = period;
      }
      const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, pending.data(), pending.size());
      if (written >= 0) {
        pending = pending.subspan(static_cast<std::size_t>(written));
        framesWritten += written;
        const auto soundWritten =
            std::chrono::microseconds(framesWritten * 1'000'000 / stream_.sampleRateHz());
        if (soundWritten - (std::chrono::steady_clock::now() - begun) > kMostAheadOfRealTime) {
          std::this_thread::sleep_for(periodTime);
        }
      } else if (written == -EAGAIN) {
        if (!waitForRoom()) {
          failed = true;
          break;
        }
      } else if (!recover(static_cast<int>(written))) {
        failed = true;
        break;
      }
    }
    if (failed || stopping_ || !pauseUntilATone()) break;
  }
  writing_ = false;
}

}  // namespace terno
