#pragma once
// Host: the real machine under the console.
//
// The game is single-threaded blocking code: a cue holds the program until its notes have
// sounded, a pause waits, the input loop polls. A host makes that work on a modern machine by
// offering one monotonic clock, one place to wait, a key reader that never waits, the display
// and a tone output. Three hosts implement it: the terminal (ncursesw), the window (SDL2) and
// the headless host of the tests, whose clock is virtual.

#include <chrono>
#include <optional>
#include <stdexcept>

#include "platform/display.h"
#include "platform/pc_key.h"
#include "platform/pointer.h"

namespace terno {

// Time on the host clock, counted from the moment the host was created.
using HostTime = std::chrono::microseconds;

// One tone of the speaker: a square wave of frequencyHz from start for length.
struct Tone {
  double frequencyHz = 0;
  HostTime start{0};
  HostTime length{0};
  friend bool operator==(const Tone&, const Tone&) = default;
};

class Host {
 public:
  virtual ~Host() = default;

  virtual HostTime now() = 0;

  // Wall-clock time of day at the host clock's zero, as time since local midnight. The console
  // adds now() to it, so that its time-of-day text changes exactly once a second.
  virtual HostTime timeOfDayAtStart() = 0;

  // Every wait of the game comes here. The host presents a changed display and keeps reading
  // input while it waits. With wakeOnKey the wait ends early as soon as a key is waiting.
  virtual void sleepUntil(HostTime until, bool wakeOnKey) = 0;

  // Never waits: the next key typed, already in the PC form, or nothing.
  virtual std::optional<PcKey> readKey() = 0;

  // Where the press of the pointer landed that the kPointerKey last returned by readKey stands
  // for (pointer.h). A host without a pointer has none.
  virtual std::optional<PointerPress> lastPointerPress() { return std::nullopt; }

  // The surfaces the host shows; writers set display().changed.
  virtual Display& display() = 0;

  // Schedules a tone on the host clock. A host without audio drops it; the caller keeps the
  // time in any case.
  virtual void playTone(const Tone& tone) = 0;

 protected:
  Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
};

// Thrown by a host when the program must end from outside the game: a signal, a window closed,
// a terminal that went away. main() catches it after the host has restored the terminal.
class HostShutdown : public std::runtime_error {
 public:
  HostShutdown(const std::string& reason, int exitStatus)
      : std::runtime_error(reason), exitStatus_(exitStatus) {}
  int exitStatus() const { return exitStatus_; }

 private:
  int exitStatus_;
};

}  // namespace terno
