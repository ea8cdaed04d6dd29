#pragma once
// HeadlessHost: the machine of the tests. Its clock is virtual (every wait jumps it, so a whole
// timed game runs in milliseconds and the same way every time), its keys come from a script,
// and what the program shows and sounds is kept for the test to read.
//
// A script is a queue of steps. Checks run at the program's next key poll, before the next key
// is delivered, so that a check sees the screen exactly as the program left it when it asked
// for input. A pause step lets virtual time pass before the next key. When the script is used
// up the host throws ScriptFinished, which the test catches like the program's own exit.

#include <deque>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/host.h"

namespace terno {

struct ScriptFinished {};

// Thrown when the program runs on in virtual time far beyond anything the script asked for
// (a game that never polls for a key, or a loop that never ends).
struct VirtualTimeLimit {};

class HeadlessHost final : public Host {
 public:
  using Check = std::function<void()>;

  // startTimeOfDay: the wall-clock time at virtual time 0, as time since midnight.
  explicit HeadlessHost(HostTime startTimeOfDay = std::chrono::hours(12));

  // Script building. Keys are delivered one per poll, in order.
  HeadlessHost& key(PcKey key);
  HeadlessHost& keys(const std::string& characters);  // ordinary character keys
  // A press of the pointer, delivered in its place among the keys as kPointerKey.
  HeadlessHost& press(const PointerPress& press);
  HeadlessHost& check(Check check);
  HeadlessHost& pause(HostTime duration);  // no key until this much virtual time has passed
  bool scriptDone() const { return script_.empty(); }

  // When the script is used up, keys come from this source instead of the run ending; it ends
  // the run itself by throwing. Used by the soak test's random player.
  using KeySource = std::function<std::optional<PcKey>()>;
  void setKeySource(KeySource source) { keySource_ = std::move(source); }
  // For a key source: the press that the kPointerKey it returns next stands for.
  void notePointerPress(const PointerPress& press) { lastPointerPress_ = press; }

  // Called at every key poll, before the poll is answered.
  void setPollObserver(Check observer) { pollObserver_ = std::move(observer); }

  // Called at every tone, after it is recorded: a test sees the screen as each note starts.
  using ToneObserver = std::function<void(const Tone&)>;
  void setToneObserver(ToneObserver observer) { toneObserver_ = std::move(observer); }

  // Ends the run with VirtualTimeLimit when the virtual clock passes this limit.
  void setVirtualTimeLimit(HostTime limit) { timeLimit_ = limit; }

  // Host.
  HostTime now() override { return now_; }
  HostTime timeOfDayAtStart() override { return startTimeOfDay_; }
  void sleepUntil(HostTime until, bool wakeOnKey) override;
  std::optional<PcKey> readKey() override;
  std::optional<PointerPress> lastPointerPress() override { return lastPointerPress_; }
  Display& display() override { return display_; }
  void playTone(const Tone& tone) override;

  // What the program left behind: the tones since the last clearTones, or the last
  // kToneWindow of them at least when there were more, so that a run of any length keeps its
  // memory.
  static constexpr std::size_t kToneWindow = 4096;
  const std::vector<Tone>& tones() const { return tones_; }
  void clearTones() { tones_.clear(); }
  int keyPolls() const { return keyPolls_; }

  // The text screen as 25 lines of UTF-8 (code page 437 mapped to Unicode).
  std::vector<std::string> screenLines() const;
  // One row, or part of it, as UTF-8: columns first..last (1-based, inclusive).
  std::string textAt(int row, int firstColumn, int lastColumn) const;
  const TextCell& cellAt(int row, int column) const { return display_.text.at(row, column); }

 private:
  struct KeyStep {
    PcKey key;
    std::optional<PointerPress> press = std::nullopt;  // for kPointerKey
  };
  struct CheckStep {
    Check check;
  };
  struct PauseStep {
    HostTime duration;
  };
  using Step = std::variant<KeyStep, CheckStep, PauseStep>;

  // Runs the checks at the front of the script and starts a pause that reaches the front.
  void runReadySteps();
  bool keyReady();

  Display display_;
  HostTime now_{0};
  HostTime startTimeOfDay_;
  HostTime timeLimit_ = std::chrono::hours(24 * 7);
  std::deque<Step> script_;
  std::optional<HostTime> pauseEnd_;
  std::optional<PointerPress> lastPointerPress_;
  std::vector<Tone> tones_;
  KeySource keySource_;
  Check pollObserver_;
  ToneObserver toneObserver_;
  int keyPolls_ = 0;
};

}  // namespace terno
