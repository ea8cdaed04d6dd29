#include "platform/real_host.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

#include "platform/ending_signals.h"

namespace terno {
namespace {

// What the signal handlers leave for the host. A handler is given no host, so these must be
// process-wide; only the handlers and the one RealHost touch them.
std::atomic<int> quitSignalNote{0};
std::atomic<bool> attentionNote{false};
int wakePipe[2] = {-1, -1};
std::atomic<int> wakeWriteFd{-1};

// An attention signal and the action that was there before ours, which ours hands it on to.
struct HandedOnSignal {
  int signal = 0;
  struct sigaction previous {};
};
std::array<HandedOnSignal, 4> handedOnSignals{};
std::atomic<int> handedOnCount{0};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "signal handlers may only touch lock-free atomics");

void wakeTheWait() {
  const int fd = wakeWriteFd.load();
  if (fd < 0) return;
  const char note = 1;
  [[maybe_unused]] const ssize_t written = ::write(fd, &note, 1);
}

// A handler may come between a failed call of the host and its look at errno, so both leave
// errno as they found it.
void onQuitSignal(int signal) {
  const int savedErrno = errno;
  quitSignalNote = signal;
  wakeTheWait();
  errno = savedErrno;
}

void onAttentionSignal(int signal) {
  const int savedErrno = errno;
  const int count = handedOnCount.load();
  for (int i = 0; i < count; ++i) {
    const HandedOnSignal& handedOn = handedOnSignals[static_cast<std::size_t>(i)];
    if (handedOn.signal != signal) continue;
    const struct sigaction& previous = handedOn.previous;
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
      if (previous.sa_sigaction != nullptr) previous.sa_sigaction(signal, nullptr, nullptr);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
      previous.sa_handler(signal);
    }
  }
  attentionNote = true;
  wakeTheWait();
  errno = savedErrno;
}

HostTime elapsedSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<HostTime>(std::chrono::steady_clock::now() - start);
}

// The wall-clock time of day now, to the microsecond, as time since local midnight.
HostTime wallClockTimeOfDay() {
  const auto wallNow = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(wallNow);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto fraction = std::chrono::duration_cast<HostTime>(
      wallNow - std::chrono::system_clock::from_time_t(seconds));
  return std::chrono::seconds(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) + fraction;
}

}  // namespace

RealHost::RealHost(std::unique_ptr<AudioOutput> audio) {
  // The time of day at the host clock's zero, so that the game's clock text turns over exactly
  // when the wall clock's second does.
  timeOfDayAtStart_ = wallClockTimeOfDay() - now();
  takeAudio(std::move(audio));
}

void RealHost::takeAudio(std::unique_ptr<AudioOutput> audio) {
  releaseAudio();
  audio_ = std::move(audio);
  // The device reads the clock from its own thread; the clock holds nothing of the host's, so
  // it is safe to call from anywhere.
  if (audio_) audio_->setClock([start = start_] { return elapsedSince(start); });
}

bool RealHost::releaseAudio() {
  if (!audio_) return true;
  const bool stopped = audio_->stopWithin(kAudioLetGo);
  audio_.reset();
  return stopped;
}

RealHost::~RealHost() {
  releaseAudio();
  restoreAttentionSignals();
  restoreQuitSignals();
  wakeWriteFd = -1;
  for (int& fd : wakePipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

HostTime RealHost::realNow() {
  return elapsedSince(start_);
}

HostTime RealHost::now() {
  return std::max(realNow(), ahead_);
}

bool RealHost::mayRunOn(HostTime until) {
  const HostTime real = realNow();
  if (until - real > kRunAheadLimit) return false;
  if (!clockRead_) return true;
  // The next turn of the time of day's second, as the console reckons it.
  const auto second = std::chrono::duration_cast<HostTime>(std::chrono::seconds(1));
  const HostTime nextSecond =
      ((timeOfDayAtStart_ + real) / second + 1) * second - timeOfDayAtStart_;
  return until <= nextSecond;
}

void RealHost::sleepUntil(HostTime until, bool wakeOnKey) {
  if (display().changed) {
    // Changed at the game's time: shown when the clock gets there.
    if (!waitForReal(now(), wakeOnKey, true)) return;
    presentWhileWaiting();
  }
  if (wakeOnKey && mayRunOn(until)) {
    ahead_ = std::max(ahead_, until);
    return;
  }
  waitForReal(until, wakeOnKey, false);
}

bool RealHost::waitForReal(HostTime deadline, bool wakeOnKey, bool holding) {
  const HostTime heldBefore = timeHeld();
  for (;;) {
    if (inputEndsWait(wakeOnKey)) {
      ahead_ = HostTime::zero();  // the key is answered now, by the clock
      return false;
    }
    if (!holding) presentWhileWaiting();
    const HostTime due = deadline + (timeHeld() - heldBefore);
    if (realNow() >= due) {
      clockRead_ = false;
      return true;
    }
    waitForInput(due, holding);
  }
}

void RealHost::listenForSignals(std::span<const int> moreQuitSignals) {
  if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
  }
  wakeWriteFd = wakePipe[1];
  quitSignalNote = 0;
  attentionNote = false;
  std::vector<int> signals = quitSignals();
  signals.insert(signals.end(), moreQuitSignals.begin(), moreQuitSignals.end());
  struct sigaction note {};
  sigemptyset(&note.sa_mask);
  note.sa_flags = SA_RESTART;
  note.sa_handler = onQuitSignal;
  for (const int signal : signals) {
    const bool taken =
        std::any_of(quitSignals_.begin(), quitSignals_.end(),
                    [signal](const SavedAction& saved) { return saved.signal == signal; });
    if (taken) continue;
    SavedAction saved{signal, {}};
    if (::sigaction(signal, &note, &saved.previous) == 0) quitSignals_.push_back(saved);
  }
}

void RealHost::listenForAttentionSignal(int signal) {
  const int count = handedOnCount.load();
  if (count >= static_cast<int>(handedOnSignals.size())) {
    throw std::logic_error("too many attention signals");
  }
  HandedOnSignal& handedOn = handedOnSignals[static_cast<std::size_t>(count)];
  handedOn.signal = signal;
  struct sigaction note {};
  sigemptyset(&note.sa_mask);
  note.sa_flags = SA_RESTART;
  note.sa_handler = onAttentionSignal;
  // The signal waits while the slot is filled and counted, so that our handler never misses
  // the one it hands the signal on to.
  sigset_t held;
  sigset_t before;
  sigemptyset(&held);
  sigaddset(&held, signal);
  ::pthread_sigmask(SIG_BLOCK, &held, &before);
  if (::sigaction(signal, &note, &handedOn.previous) == 0) handedOnCount = count + 1;
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void RealHost::restoreAttentionSignals() {
  const int count = handedOnCount.load();
  for (int i = 0; i < count; ++i) {
    const HandedOnSignal& handedOn = handedOnSignals[static_cast<std::size_t>(i)];
    ::sigaction(handedOn.signal, &handedOn.previous, nullptr);
  }
  handedOnCount = 0;
}

void RealHost::restoreQuitSignals() {
  for (const SavedAction& saved : quitSignals_) ::sigaction(saved.signal, &saved.previous, nullptr);
  quitSignals_.clear();
}

void RealHost::checkSignals() {
  const int signal = quitSignalNote.exchange(0);
  if (signal == 0) return;
  throw HostShutdown(std::string("stopped by ") + ::strsignal(signal), 128 + signal);
}

bool RealHost::takeAttention() {
  return attentionNote.exchange(false);
}

int RealHost::signalWakeFd() const {
  return wakePipe[0];
}

void RealHost::clearSignalWakes() {
  char notes[16];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], notes, sizeof notes) > 0) {
  }
}

bool RealHost::inputEndsWait(bool wakeOnKey) {
  askForInput();
  checkSignals();
  return wakeOnKey && !keys_.empty();
}

void RealHost::askForInput() {
  lastInputCheck_ = realNow();
  readInput();
}

std::optional<PcKey> RealHost::readKey() {
  const HostTime real = realNow();
  if (ahead_ <= real && real - lastInputCheck_ >= std::chrono::milliseconds(1)) askForInput();
  checkSignals();
  if (keys_.empty()) return std::nullopt;
  const PcKey key = keys_.front();
  keys_.pop_front();
  if (key == kPointerKey) takePointerPress();
  ++keysRead_;
  return key;
}

void RealHost::queuePointerPress(const PointerPress& press) {
  pointerPresses_.push_back({keysRead_ + keys_.size(), press});
  keys_.push_back(kPointerKey);
}

void RealHost::takePointerPress() {
  lastPointerPress_.reset();
  if (pointerPresses_.empty() || pointerPresses_.front().place != keysRead_) return;
  lastPointerPress_ = pointerPresses_.front().press;
  pointerPresses_.pop_front();
}

void RealHost::playTone(const Tone& tone) {
  if (audio_) audio_->playTone(tone);
}

}  // namespace terno
