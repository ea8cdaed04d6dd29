/*
 * A thread sleeps in poll() on the wake pipe and a private stop pipe, pushing an SDL event for
 * each wake. The destructor writes to the stop pipe, joins the thread and only then closes the
 * descriptors it was polling.
 */
#include "platform/window/signal_events.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace terno {

namespace {

std::array<int, 2> makePipe() {
  std::array<int, 2> fds{-1, -1};
  if (::pipe2(fds.data(), O_CLOEXEC) != 0) fds = {-1, -1};
  return fds;
}

}  // namespace

SignalEvents::SignalEvents(int wakeFd)
    : wakeFd_(wakeFd),
      eventType_(SDL_RegisterEvents(1)),
      stop_(makePipe()),
      watcher_([this] { watch(); }) {}

SignalEvents::~SignalEvents() {
  const char note = 1;
  if (stop_[1] >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(stop_[1], &note, 1);
  }
  watcher_.join();
  for (const int fd : stop_) {
    if (fd >= 0) ::close(fd);
  }
}

void SignalEvents::watch() {
  if (wakeFd_ < 0 || stop_[0] < 0 || eventType_ == static_cast<std::uint32_t>(-1)) return;
  for (;;) {
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    char notes[16];
    // Emptied completely, or poll() would return again at once; bytes that arrive together share
    // one event. The read must not block, since the loop ends on its failure.
    while (::read(wakeFd_, notes, sizeof notes) > 0) {
    }
    SDL_Event event{};
    event.type = eventType_;
    SDL_PushEvent(&event);
  }
}

}  // namespace terno
