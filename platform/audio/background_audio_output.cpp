#include "platform/audio/background_audio_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace terno {
namespace {

// What the output and its opener thread share. The thread holds it too, so that it outlives
// an output that had to leave the thread behind.
struct OpenerState {
  OpenerState() {
    // Without a pipe both ends are -1: the opener is handed -1 and stopWithin() skips its note.
    if (::pipe2(cancel, O_CLOEXEC | O_NONBLOCK) != 0) cancel[0] = cancel[1] = -1;
  }
  ~OpenerState() {
    for (const int fd : cancel) {
      if (fd >= 0) ::close(fd);
    }
  }
  OpenerState(const OpenerState&) = delete;  // owns the pipe
  OpenerState& operator=(const OpenerState&) = delete;

  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool abandoned = false;
  HostClock clock;
  std::unique_ptr<AudioOutput> device;
  int cancel[2] = {-1, -1};
};

void openDevice(const std::shared_ptr<OpenerState>& state, const AudioOpener& open) {
  // A device that cannot be had for want of resources (its own thread, above all) is no
  // device: the game plays silently.
  std::unique_ptr<AudioOutput> device;
  try {
    device = open(state->cancel[0]);
  } catch (const std::exception&) {
    device.reset();
  }
  std::unique_lock lock(state->mutex);
  if (state->abandoned) {
    // Nobody wants it any more: it is closed here, on this thread.
    lock.unlock();
    device.reset();
    return;
  }
  state->device = std::move(device);
  if (state->device && state->clock) state->device->setClock(state->clock);
  state->done = true;
  state->finished.notify_all();
}

class BackgroundAudioOutput final : public AudioOutput {
 public:
  explicit BackgroundAudioOutput(AudioOpener open)
      : state_(std::make_shared<OpenerState>()),
        opener_([state = state_, open = std::move(open)] { openDevice(state, open); }) {}
  ~BackgroundAudioOutput() override { stopWithin(kAudioLetGo); }
  BackgroundAudioOutput(const BackgroundAudioOutput&) = delete;  // owns its thread
  BackgroundAudioOutput& operator=(const BackgroundAudioOutput&) = delete;

  void playTone(const Tone& tone) override {
    const std::lock_guard lock(state_->mutex);
    if (state_->device) state_->device->playTone(tone);
  }

  void setClock(HostClock clock) override {
    const std::lock_guard lock(state_->mutex);
    state_->clock = clock;
    if (state_->device) state_->device->setClock(std::move(clock));
  }

  bool stopWithin(std::chrono::milliseconds limit) override {
    // Not joinable means that an earlier call has already joined or detached the thread.
    if (!opener_.joinable()) return !leftBehind_;
    const char note = 1;
    if (state_->cancel[1] >= 0) {
      [[maybe_unused]] const ssize_t written = ::write(state_->cancel[1], &note, 1);
    }
    std::unique_lock lock(state_->mutex);
    // An opener that finds no device sets done as well, so that case ends the wait early too.
    if (!state_->finished.wait_for(lock, limit, [this] { return state_->done; })) {
      state_->abandoned = true;
      lock.unlock();
      opener_.detach();
      leftBehind_ = true;
      return false;
    }
    // Taken out under the lock, so that later tones find no device. With done set the thread has
    // only to finish, so the join is short.
    std::unique_ptr<AudioOutput> device = std::move(state_->device);
    lock.unlock();
    opener_.join();
    return device ? device->stopWithin(limit) : true;
  }

 private:
  std::shared_ptr<OpenerState> state_;
  bool leftBehind_ = false;
  std::thread opener_;  // last: it starts once everything it touches exists
};

}  // namespace

std::unique_ptr<AudioOutput> openAudioOutputInBackground(AudioOpener open) {
  // No thread to open it on, no sound.
  try {
    return std::make_unique<BackgroundAudioOutput>(std::move(open));
  } catch (const std::system_error&) {
    return nullptr;
  }
}

}  // namespace terno
