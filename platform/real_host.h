#pragma once
// RealHost: what the terminal and the window host share as hosts of a real machine.
//
// Both keep time by the steady clock from the moment the host was made and take the time of
// day from the wall clock once, at the start. Both end the run on a quit signal with the
// signal's exit status, queue the keys they translate for readKey, and hand every tone to the
// sound device, if there is one. What differs is how they read their input, present and wait;
// that is theirs. The headless host of the tests is no RealHost: its clock is virtual.
//
// Signal handlers are given no host to write to, so what they note lives in the process-wide
// notes of signal_notes.h, the one place of such state in the programs. A handler only sets an
// atomic note and writes a byte to a pipe (signalWakeFd), so that a wait watching the pipe ends
// at once; the host does the rest on its own thread. Only one RealHost exists at a time.

#include <csignal>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio_output.h"
#include "platform/host.h"

namespace terno {

// How far ahead of the clock the game may run in a wait that only a key or its own next change
// of the screen ends. A waiting menu then wakes the machine once in this time.
inline constexpr HostTime kRunAheadLimit = std::chrono::seconds(10);

// The keys that wait to be read, at most: the PC's keyboard buffer held as many, and dropped
// every key typed beyond them. A paste of a megabyte is then read and dropped at the speed of
// the input, and the key typed after it is answered at once.
inline constexpr std::size_t kTypeAhead = 16;

class RealHost : public Host {
 public:
  ~RealHost() override;

  // The game's time: the clock's, or further on while the game runs ahead of it (sleepUntil).
  HostTime now() final;
  // Asking for it is how the game reads the time of day, which it must see turn over at the
  // clock's own second: until the next wait that is not run ahead, none is run past it.
  HostTime timeOfDayAtStart() final {
    clockRead_ = true;
    return timeOfDayAtStart_;
  }
  // The next key, after asking the input at most once a millisecond: a batch of polling passes
  // comes within microseconds, and one look at the input serves it. While the game runs ahead
  // of the clock the input is not asked: the next real wait asks it first.
  std::optional<PcKey> readKey() final;
  std::optional<PointerPress> lastPointerPress() final { return lastPointerPress_; }

  // Every wait of the game, for both real hosts. A wait that a key would end, the game's
  // polling passes above all, returns at once and lets the game run on ahead of the clock, up
  // to kRunAheadLimit (and not past the time of day's next second when the game reads it):
  // counting passes costs microseconds, waking the machine for each batch of them does not.
  // What the game changes on the screen meanwhile is held until the clock reaches the game
  // time at which it was changed, so that the cursor's blink and every other change is shown
  // exactly when it would have been; a key typed meanwhile ends the hold at once and brings
  // the game back to the clock. Every other wait is real: the host presents what changed and
  // waits, reading its input, until the time or, for a wait that a key ends, a key.
  void sleepUntil(HostTime until, bool wakeOnKey) override;
  void playTone(const Tone& tone) final;
  // For a sound device that is opened once the host is up (the window host's, through SDL,
  // which must not be started from two threads at once): the output is given this host's
  // clock at once.
  void takeAudio(std::unique_ptr<AudioOutput> audio);

 protected:
  // The output is given this host's clock at once.
  explicit RealHost(std::unique_ptr<AudioOutput> audio);

  // Makes the wake pipe and notes from now on every quit signal (ending_signals.h) and the
  // host's own further ones. Throws std::runtime_error when there is no pipe to be had.
  void listenForSignals(std::span<const int> moreQuitSignals);
  // Also notes this signal as one the host must look at (takeAttention) and hands it on to the
  // handler that was there before, which goes on doing its own work.
  void listenForAttentionSignal(int signal);
  // Put back what the signals did before the host; harmless the second time. Two steps, so
  // that a host can give its screen back between them while a quit signal is still only noted.
  void restoreAttentionSignals();
  void restoreQuitSignals();
  // Ends the run with HostShutdown when a quit signal has come.
  void checkSignals();

  // The start of every pass of a wait: reads what input has come, ends the run with
  // HostShutdown when a quit signal came, and tells whether a key waiting ends the wait.
  bool inputEndsWait(bool wakeOnKey);
  // A key beyond kTypeAhead is dropped.
  void queueKey(PcKey key) {
    if (keys_.size() < kTypeAhead) keys_.push_back(key);
  }
  void queueKeys(const std::vector<PcKey>& keys) {
    for (const PcKey key : keys) queueKey(key);
  }
  // A press of the pointer, queued behind the keys that came before it (dropped like a key).
  void queuePointerPress(const PointerPress& press);
  // The game's time is the clock's again, whatever it ran ahead to: for a host that starts a
  // new run of the game on the same clock.
  void backToClock() { ahead_ = HostTime::zero(); }
  // Whether an attention signal came since the last call.
  bool takeAttention();
  // The read end of the pipe the handlers write to, and the emptying of it after a wake.
  int signalWakeFd() const;
  void clearSignalWakes();

  // The clock itself, whatever the game's time.
  virtual HostTime realNow();
  // For sleepUntil: shows what changed on the display (as far as the host's own pace allows);
  // blocks until input or a signal comes or the clock reaches `deadline` (a host may wake
  // earlier for its own reasons).
  virtual void presentWhileWaiting() = 0;
  // While `holding` a change made ahead of the clock, the host must not wake to show it.
  virtual void waitForInput(HostTime deadline, bool holding) = 0;
  // How long the host has held the game in all while the game could not be shown (the
  // terminal's size notice): a pause that was held goes on for what was left of it.
  virtual HostTime timeHeld() const { return HostTime::zero(); }

  // Closes the sound device, waiting for its threads at most kAudioLetGo; false when one had
  // to be left behind (audio_output.h). A host calls it in its destructor after giving the
  // terminal back, and before shutting down what the device may still need (SDL, for the
  // window host's).
  bool releaseAudio();

 private:
  // Translates the input that has come into keys for queueKey; never waits.
  virtual void readInput() = 0;
  // Reads the input and notes when, for readKey.
  void askForInput();
  // For readKey, as it hands out a kPointerKey: the press it stands for becomes the last one.
  void takePointerPress();
  // Waits for real until the clock reaches `deadline`: true then, false when a key ended the
  // wait first (only for a wait that a key ends). Presents as it waits, unless it holds back a
  // change made ahead of the clock.
  bool waitForReal(HostTime deadline, bool wakeOnKey, bool holding);
  bool mayRunOn(HostTime until);

  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  HostTime timeOfDayAtStart_{0};
  HostTime lastInputCheck_{-std::chrono::hours(1)};
  HostTime ahead_{0};  // the game's time while it runs ahead of the clock
  bool clockRead_ = false;
  std::unique_ptr<AudioOutput> audio_;
  std::deque<PcKey> keys_;
  // Each press with the place of its kPointerKey in the stream of keys, counted by keysRead_.
  struct QueuedPress {
    std::uint64_t place = 0;
    PointerPress press;
  };
  std::deque<QueuedPress> pointerPresses_;
  std::uint64_t keysRead_ = 0;
  std::optional<PointerPress> lastPointerPress_;
  // The quit signals noted, each with the action that was there before.
  struct SavedAction {
    int signal = 0;
    struct sigaction previous {};
  };
  std::vector<SavedAction> quitSignals_;
};

}  // namespace terno
