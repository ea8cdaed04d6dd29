/*
 * Plays a scripted user against the program on a virtual clock. The builder calls append steps to
 * a queue; readKey first works through the checks and pauses at its front, then hands over at most
 * one key. Time moves only in sleepUntil, so a pause runs out only as the program sleeps.
 */
#include "platform/headless/headless_host.h"

#include <algorithm>

#include "platform/cp437.h"

namespace terno {

HeadlessHost::HeadlessHost(HostTime startTimeOfDay) : startTimeOfDay_(startTimeOfDay) {}

HeadlessHost& HeadlessHost::key(PcKey key) {
  script_.push_back(KeyStep{key});
  return *this;
}

HeadlessHost& HeadlessHost::keys(const std::string& characters) {
  for (const char c : characters) key(charKey(static_cast<std::uint8_t>(c)));
  return *this;
}

HeadlessHost& HeadlessHost::press(const PointerPress& press) {
  script_.push_back(KeyStep{kPointerKey, press});
  return *this;
}

HeadlessHost& HeadlessHost::check(Check check) {
  script_.push_back(CheckStep{std::move(check)});
  return *this;
}

HeadlessHost& HeadlessHost::pause(HostTime duration) {
  script_.push_back(PauseStep{duration});
  return *this;
}

void HeadlessHost::runReadySteps() {
  for (;;) {
    if (script_.empty()) return;
    if (auto* check = std::get_if<CheckStep>(&script_.front())) {
      Check run = std::move(check->check);
      // Taken off the queue before it runs, so that a check that throws is not run again.
      script_.pop_front();
      run();
      continue;
    }
    if (auto* pause = std::get_if<PauseStep>(&script_.front())) {
      // The pause counts from the first poll that reaches it: one of 500 reached at 2000 ends at
      // 2500.
      if (!pauseEnd_) pauseEnd_ = now_ + pause->duration;
      if (now_ < *pauseEnd_) return;
      pauseEnd_.reset();
      script_.pop_front();
      continue;
    }
    return;  // a key
  }
}

bool HeadlessHost::keyReady() {
  return !script_.empty() && std::holds_alternative<KeyStep>(script_.front());
}

void HeadlessHost::sleepUntil(HostTime until, bool wakeOnKey) {
  if (wakeOnKey) {
    if (keyReady() || (script_.empty() && !keySource_)) {
      // A key is waiting (or none will ever come: let the next poll end the run).
      return;
    }
    // A running pause cuts the sleep short, so that the next poll can deliver the key behind it:
    // at 2000, with a pause ending at 2500, a sleep until 9000 stops at 2500.
    if (pauseEnd_ && *pauseEnd_ < until) until = std::max(now_, *pauseEnd_);
  }
  now_ = std::max(now_, until);
  if (now_ > timeLimit_) throw VirtualTimeLimit{};
}

std::optional<PcKey> HeadlessHost::readKey() {
  ++keyPolls_;
  if (pollObserver_) pollObserver_();
  // Comes before the test for an empty script, so that checks after the last key still run before
  // ScriptFinished is thrown.
  runReadySteps();
  if (script_.empty()) {
    if (keySource_) return keySource_();
    throw ScriptFinished{};
  }
  if (!keyReady()) return std::nullopt;
  const KeyStep step = std::get<KeyStep>(script_.front());
  script_.pop_front();
  if (step.key == kPointerKey) lastPointerPress_ = step.press;
  return step.key;
}

void HeadlessHost::playTone(const Tone& tone) {
  // At 8192 tones the older 4096 go in one move, so most calls only append.
  if (tones_.size() >= 2 * kToneWindow) {
    tones_.erase(tones_.begin(), tones_.begin() + static_cast<std::ptrdiff_t>(kToneWindow));
  }
  tones_.push_back(tone);
  if (toneObserver_) toneObserver_(tone);
}

std::vector<std::string> HeadlessHost::screenLines() const {
  std::vector<std::string> lines;
  for (int row = 1; row <= kScreenRows; ++row) lines.push_back(textAt(row, 1, kScreenColumns));
  return lines;
}

std::string HeadlessHost::textAt(int row, int firstColumn, int lastColumn) const {
  std::string text;
  for (int column = firstColumn; column <= lastColumn; ++column) {
    text += cp437ToUtf8(display_.text.at(row, column).character);
  }
  return text;
}

}  // namespace terno
