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
#include "platform/signal_notes.h"

namespace terno {
namespace {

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
  signal_notes::closeWakePipe();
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
  signal_notes::openWakePipe();
  signal_notes::clearNotes();
  std::vector<int> signals = quitSignals();
  signals.insert(signals.end(), moreQuitSignals.begin(), moreQuitSignals.end());
  struct sigaction note {};
  sigemptyset(&note.sa_mask);
  // No SA_RESTART: a quit signal ends every wait and every write it interrupts.
  note.sa_flags = 0;
  note.sa_handler = signal_notes::onQuitSignal;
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
  signal_notes::listenForAttention(signal, true);
}

void RealHost::restoreAttentionSignals() {
  signal_notes::restoreAttention();
}

void RealHost::restoreQuitSignals() {
  for (const SavedAction& saved : quitSignals_) ::sigaction(saved.signal, &saved.previous, nullptr);
  quitSignals_.clear();
}

void RealHost::checkSignals() {
  const int signal = signal_notes::takeQuitNote();
  if (signal == 0) return;
  throw HostShutdown(std::string("stopped by ") + ::strsignal(signal), 128 + signal);
}

bool RealHost::takeAttention() {
  return signal_notes::takeAttention();
}

int RealHost::signalWakeFd() const {
  return signal_notes::wakeReadFd();
}

void RealHost::clearSignalWakes() {
  signal_notes::clearWakes();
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
  if (keys_.size() >= kTypeAhead) return;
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
