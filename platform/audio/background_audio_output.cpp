#include "platform/audio/background_audio_output.h"

#include <mutex>
#include <thread>

namespace terno {
namespace {

class BackgroundAudioOutput final : public AudioOutput {
 public:
  explicit BackgroundAudioOutput(AudioOpener open)
      : open_(std::move(open)), opener_([this] { openDevice(); }) {}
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
  void openDevice() {
    std::unique_ptr<AudioOutput> device = open_();
    const std::lock_guard lock(mutex_);
    device_ = std::move(device);
    if (device_ && clock_) device_->setClock(clock_);
  }

  AudioOpener open_;
  std::mutex mutex_;
  HostClock clock_;
  std::unique_ptr<AudioOutput> device_;
  std::thread opener_;  // last: it starts once everything it touches exists
};

}  // namespace

std::unique_ptr<AudioOutput> openAudioOutputInBackground(AudioOpener open) {
  return std::make_unique<BackgroundAudioOutput>(std::move(open));
}

}  // namespace terno
