#pragma once
// QuietStandardError: standard error points at /dev/null while it lives, and is given back
// afterwards.
//
// The libraries under the window and the sound (SDL's video drivers looking for a display,
// Wayland's client library, ALSA and its plugins) print on standard error when what they look
// for is not there; on a terminal that would land before the program's own message or in the
// middle of the game screen. The program's messages are its own, one line each, so the calls
// that look for a device are made inside one of these.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace terno {

class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;  // owns the saved descriptor
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace terno
