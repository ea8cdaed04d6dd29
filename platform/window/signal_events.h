#pragma once
// SignalEvents: the signal handlers' wake pipe turned into SDL events.
//
// The terminal host sleeps in ppoll() on the pipe the handlers write to; SDL's wait can only be
// woken by an event. A thread of the window host's sleeps on the pipe instead and pushes an
// event of its own for every wake, so that the window host can wait for as long as it has
// nothing to do and still notice a signal at once. The thread costs nothing until a signal
// comes.

#include <array>
#include <cstdint>
#include <thread>

namespace terno {

class SignalEvents {
 public:
  // wakeFd: the read end of the handlers' pipe (non-blocking); SDL's events must be up.
  explicit SignalEvents(int wakeFd);
  ~SignalEvents();
  SignalEvents(const SignalEvents&) = delete;  // owns its thread
  SignalEvents& operator=(const SignalEvents&) = delete;

 private:
  void watch();

  int wakeFd_;
  std::uint32_t eventType_;
  std::array<int, 2> stop_;  // written to when the thread is to end
  std::thread watcher_;      // last: it starts once everything it touches exists
};

}  // namespace terno
