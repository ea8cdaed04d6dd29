#pragma once
// RealHost: what the terminal and the window host share as hosts of a real machine.
//
// Both keep time by the steady clock from the moment the host was made and take the time of
// day from the wall clock once, at the start. Both end the run on a quit signal with the
// signal's exit status, queue the keys they translate for readKey, and hand every tone to the
// sound device, if there is one. What differs is how they read their input, present and wait;
// that is theirs. The headless host of the tests is no RealHost: its clock is virtual.
//
// Signal handlers are given no host to write to, so what they note lives in process-wide
// variables in real_host.cpp, the only ones the hosts keep besides the copy of the terminal's
// settings that terminal_host.cpp's crash handler puts back. A handler only sets an atomic
// note and writes a byte to a pipe (signalWakeFd), so that a wait watching the pipe ends at
// once; the host does the rest on its own thread. Only one RealHost exists at a time.

#include <chrono>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio_output.h"
#include "platform/host.h"

namespace terno {

class RealHost : public Host {
 public:
  ~RealHost() override;

  HostTime now() final;
  HostTime timeOfDayAtStart() final { return timeOfDayAtStart_; }
  // The next key, after asking the input at most once a millisecond: a batch of polling passes
  // comes within microseconds, and one look at the input serves it.
  std::optional<PcKey> readKey() final;
  std::optional<PointerPress> lastPointerPress() final { return lastPointerPress_; }
  void playTone(const Tone& tone) final;

 protected:
  // The output is given this host's clock at once.
  explicit RealHost(std::unique_ptr<AudioOutput> audio);

  // Makes the wake pipe and notes the quit signals from now on. Throws std::runtime_error
  // when there is no pipe to be had.
  void listenForSignals(std::span<const int> quitSignals);
  // Also notes this signal as one the host must look at (takeAttention) and hands it on to the
  // handler that was there before, which goes on doing its own work.
  void listenForAttentionSignal(int signal);
  // Put back what the signals did before the host; harmless the second time. Two steps, so
  // that a host can give its screen back between them while a quit signal is still only noted.
  void restoreAttentionSignals();
  void restoreQuitSignals();

  // The start of every pass of a wait: reads what input has come, ends the run with
  // HostShutdown when a quit signal came, and tells whether a key waiting ends the wait.
  bool inputEndsWait(bool wakeOnKey);
  void queueKey(PcKey key) { keys_.push_back(key); }
  void queueKeys(const std::vector<PcKey>& keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
  }
  // A press of the pointer, queued behind the keys that came before it.
  void queuePointerPress(const PointerPress& press);
  // Whether an attention signal came since the last call.
  bool takeAttention();
  // The read end of the pipe the handlers write to, and the emptying of it after a wake.
  int signalWakeFd() const;
  void clearSignalWakes();

  // Closes the sound device. A host calls it first in its destructor, so that the device goes
  // while all it may still need is there (SDL, for the window host's).
  void releaseAudio() { audio_.reset(); }

 private:
  // Translates the input that has come into keys for queueKey; never waits.
  virtual void readInput() = 0;
  // Reads the input and notes when, for readKey.
  void askForInput();
  void checkSignals();
  // For readKey, as it hands out a kPointerKey: the press it stands for becomes the last one.
  void takePointerPress();

  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  HostTime timeOfDayAtStart_{0};
  HostTime lastInputCheck_{0};
  std::unique_ptr<AudioOutput> audio_;
  std::deque<PcKey> keys_;
  std::deque<PointerPress> pointerPresses_;  // one for each kPointerKey in keys_
  std::optional<PointerPress> lastPointerPress_;
  std::vector<int> quitSignals_;
};

}  // namespace terno
