#include "platform/audio/alsa_audio_output.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <span>
#include <system_error>
#include <vector>

#include "platform/audio/alsa_library.h"
#include "platform/audio/real_time.h"
#include "platform/audio/trial_open.h"

namespace terno {
namespace {

constexpr unsigned kWantedSampleRateHz = 48000;
// A period of 3 ms and room for three: a tone is heard three periods and the stream's margin
// after the game plays it, about 12 ms, and the writer may be held up for two periods before
// the device runs dry. It wakes 333 times a second, but only while there is something to hear.
constexpr unsigned kWantedPeriodsPerSecond = 333;
constexpr snd_pcm_uframes_t kPeriodsPerBuffer = 3;
// Where the writer cannot have real-time priority a busy machine holds it longer now and then:
// room for four, a period more to spare, and a tone is heard about 15 ms after it is played.
constexpr snd_pcm_uframes_t kPeriodsPerBufferUnhurried = 4;
// After this long with nothing sounding or waiting to sound the device is stopped.
constexpr std::chrono::milliseconds kPauseAfterSilence{500};
// The writer asks for its periods on the device's steady clock: a margin just over the
// speaker's 2 ms of tolerance for a late wake is enough.
constexpr HostTime kAlsaRenderMargin{3000};
// The longest the writer waits in one go for the device, so that stopping never hangs on a
// device that has stopped taking samples.
constexpr int kLongestWaitMs = 100;
// A device that takes samples faster than it plays them (ALSA's null device, a file) would have
// the writer spin, and the samples run far ahead of the clock. Once it has taken this much more
// sound than its buffer holds and real time has passed, the writer rests a period after each
// write, which a device that really plays never notices: it holds no more than its buffer.
constexpr std::chrono::milliseconds kMostAheadOfItsBuffer{5};

// The sound library reports, for instance, every step of its failed search for a card; on a
// terminal that would land in the middle of the game screen.
void ignoreLibraryMessage(const char*, int, const char*, int, const char*, ...) {}

// The library's parameter blocks, freed with its own call.
template <typename Block>
class ParameterBlock {
 public:
  ParameterBlock(int (*allocate)(Block**), void (*release)(Block*)) : release_(release) {
    if (allocate(&block_) < 0) block_ = nullptr;
  }
  ~ParameterBlock() {
    if (block_ != nullptr) release_(block_);
  }
  ParameterBlock(const ParameterBlock&) = delete;  // owns the block
  ParameterBlock& operator=(const ParameterBlock&) = delete;
  Block* get() const { return block_; }

 private:
  Block* block_ = nullptr;
  void (*release_)(Block*);
};

struct Parameters {
  unsigned rateHz = kWantedSampleRateHz;
  snd_pcm_uframes_t periodFrames = 0;
  snd_pcm_uframes_t bufferFrames = 0;
};

// 16-bit mono, interleaved writes, resampled by the library where the device wants another
// rate; the device starts once its buffer is full and wakes the writer for each period.
bool configure(const AlsaLibrary& alsa, snd_pcm_t* pcm, Parameters& parameters) {
  const ParameterBlock hwBlock(alsa.hwParamsMalloc, alsa.hwParamsFree);
  snd_pcm_hw_params_t* hw = hwBlock.get();
  if (hw == nullptr || alsa.hwParamsAny(pcm, hw) < 0 ||
      alsa.setAccess(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
      alsa.setFormat(pcm, hw, SND_PCM_FORMAT_S16) < 0 || alsa.setChannels(pcm, hw, 1) < 0 ||
      alsa.setRateResample(pcm, hw, 1) < 0 ||
      alsa.setRateNear(pcm, hw, &parameters.rateHz, nullptr) < 0) {
    return false;
  }
  snd_pcm_uframes_t period = parameters.rateHz / kWantedPeriodsPerSecond;
  snd_pcm_uframes_t buffer =
      period * (realTimeAllowed() ? kPeriodsPerBuffer : kPeriodsPerBufferUnhurried);
  if (alsa.setPeriodSizeNear(pcm, hw, &period, nullptr) < 0 ||
      alsa.setBufferSizeNear(pcm, hw, &buffer) < 0 || alsa.hwParams(pcm, hw) < 0 ||
      alsa.getParams(pcm, &buffer, &period) < 0 || period == 0 || buffer < period) {
    return false;
  }
  parameters.periodFrames = period;
  parameters.bufferFrames = buffer;

  const ParameterBlock swBlock(alsa.swParamsMalloc, alsa.swParamsFree);
  snd_pcm_sw_params_t* sw = swBlock.get();
  return sw != nullptr && alsa.swParamsCurrent(pcm, sw) >= 0 &&
         alsa.setStartThreshold(pcm, sw, buffer) >= 0 && alsa.setAvailMin(pcm, sw, period) >= 0 &&
         alsa.swParams(pcm, sw) >= 0;
}

}  // namespace

std::unique_ptr<AlsaAudioOutput> AlsaAudioOutput::open(const std::string& device) {
  const AlsaLibrary* alsa = alsaLibrary();
  if (alsa == nullptr) return nullptr;
  quietLibrary();
  snd_pcm_t* pcm = nullptr;
  // Opened without blocking, so that a device another program holds fails at once instead of
  // holding the game up; the writer waits for room itself.
  if (alsa->open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    alsa->freeConfiguration();  // the configuration read in the search is not needed
    return nullptr;
  }
  Parameters parameters;
  if (!configure(*alsa, pcm, parameters)) {
    alsa->close(pcm);
    alsa->freeConfiguration();
    return nullptr;
  }
  try {
    return std::unique_ptr<AlsaAudioOutput>(new AlsaAudioOutput(
        *alsa, pcm, static_cast<int>(parameters.rateHz), static_cast<int>(parameters.periodFrames),
        static_cast<int>(parameters.bufferFrames)));
  } catch (const std::system_error&) {
    // No writer thread to be had: no sound, and the device goes back.
    alsa->close(pcm);
    alsa->freeConfiguration();
    return nullptr;
  }
}

void AlsaAudioOutput::quietLibrary() {
  if (const AlsaLibrary* alsa = alsaLibrary()) alsa->setErrorHandler(&ignoreLibraryMessage);
}

bool AlsaAudioOutput::defaultDeviceAnswers(int cancelFd) {
  return opensInTrial([] { return open() != nullptr; }, kTrialOpenLimit, cancelFd);
}

std::unique_ptr<AudioOutput> AlsaAudioOutput::openAfterTrial(int cancelFd) {
  if (!defaultDeviceAnswers(cancelFd)) return nullptr;
  return open();
}

AlsaAudioOutput::AlsaAudioOutput(const AlsaLibrary& alsa, snd_pcm_t* pcm, int sampleRateHz,
                                 int periodFrames, int bufferFrames)
    : alsa_(alsa),
      pcm_(pcm),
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
  alsa_.drop(pcm_);
  alsa_.close(pcm_);
  alsa_.freeConfiguration();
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
  return alsa_.recover(pcm_, error, 1) >= 0;
}

bool AlsaAudioOutput::waitForRoom() {
  while (!stopping_) {
    const snd_pcm_sframes_t room = alsa_.availUpdate(pcm_);
    if (room < 0) {
      if (!recover(static_cast<int>(room))) return false;
      continue;
    }
    if (room >= periodFrames_) return true;
    const int waited = alsa_.wait(pcm_, kLongestWaitMs);
    if (waited < 0 && !recover(waited)) return false;
  }
  return true;
}

bool AlsaAudioOutput::pauseUntilATone() {
  alsa_.drop(pcm_);
  ++pauses_;
  {
    std::unique_lock lock(wakeMutex_);
    wake_.wait(lock, [this] { return stopping_ || !stream_.idle(); });
  }
  if (stopping_) return false;
  stream_.restart();
  return alsa_.prepare(pcm_) >= 0;
}

AlsaAudioOutput::Segment AlsaAudioOutput::playSegment(std::span<const std::int16_t> silence,
                                                      std::span<std::int16_t> period) {
  const int underrunsBefore = underruns_;
  const auto periodTime = std::chrono::microseconds(static_cast<std::int64_t>(periodFrames_) *
                                                    1'000'000 / stream_.sampleRateHz());
  const auto bufferTime = std::chrono::microseconds(static_cast<std::int64_t>(bufferFrames_) *
                                                    1'000'000 / stream_.sampleRateHz());
  std::span<const std::int16_t> pending = silence;
  const auto begun = std::chrono::steady_clock::now();
  std::int64_t framesWritten = 0;
  auto lastSound = begun;
  while (!stopping_) {
    if (underruns_ != underrunsBefore) return Segment::kRanDry;
    if (pending.empty()) {
      if (!waitForRoom()) return Segment::kFailed;
      if (stopping_) break;
      if (underruns_ != underrunsBefore) return Segment::kRanDry;
      const auto now = std::chrono::steady_clock::now();
      if (!stream_.idle()) {
        lastSound = now;
      } else if (now - lastSound > kPauseAfterSilence) {
        return Segment::kSilent;
      }
      stream_.fill(period);
      pending = period;
    }
    const snd_pcm_sframes_t written = alsa_.writei(pcm_, pending.data(), pending.size());
    if (written >= 0) {
      pending = pending.subspan(static_cast<std::size_t>(written));
      framesWritten += written;
      const auto soundWritten =
          std::chrono::microseconds(framesWritten * 1'000'000 / stream_.sampleRateHz());
      if (soundWritten - (std::chrono::steady_clock::now() - begun) >
          bufferTime + kMostAheadOfItsBuffer) {
        std::this_thread::sleep_for(periodTime);
      }
    } else if (written == -EAGAIN) {
      if (!waitForRoom()) return Segment::kFailed;
    } else if (!recover(static_cast<int>(written))) {
      return Segment::kFailed;
    }
  }
  return Segment::kStopping;
}

void AlsaAudioOutput::write() {
  realTime_ = preferRealTime();
  // The buffer but one period starts out silent, so that each period is filled when the device
  // has just made room for it and then waits behind the same amount of sound every time.
  const std::vector<std::int16_t> silence(static_cast<std::size_t>(bufferFrames_ - periodFrames_));
  std::vector<std::int16_t> period(static_cast<std::size_t>(periodFrames_));
  // Nothing is heard at the start: the device starts with the first tone.
  bool going = pauseUntilATone();
  while (going) {
    switch (playSegment(silence, period)) {
      case Segment::kSilent:
        going = pauseUntilATone();
        break;
      case Segment::kRanDry:
        // The device starts again from empty, behind the same silence as after a pause, and
        // the samples are tied to the clock afresh: what it missed is not made up by sounding
        // everything after it later.
        stream_.restart();
        break;
      case Segment::kStopping:
      case Segment::kFailed:
        going = false;
        break;
    }
  }
  writing_ = false;
}

}  // namespace terno
