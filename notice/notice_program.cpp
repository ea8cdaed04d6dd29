#include "notice/notice_program.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

#include "notice/key_wait.h"
#include "notice/notice_text.h"

namespace terno::notice {
namespace {

// Writes the whole text, unless a signal asks the program to stop first; false when the
// output fails.
bool writeWhole(int fd, std::string_view text, const KeyWait& wait) {
  while (!text.empty() && wait.pendingSignal() == 0) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

int runNotice(int inFd, int outFd) {
  bool written = true;
  int endingSignal = 0;
  {
    // The terminal stops echoing before the text goes out, so that keys typed meanwhile
    // neither show nor count.
    KeyWait wait(inFd);
    for (const std::string_view text : kNoticeTexts) {
      if (!writeWhole(outFd, text, wait)) {
        written = false;
        break;
      }
    }
    endingSignal = wait.pendingSignal();
    if (written && endingSignal == 0) endingSignal = wait.waitForFreshKey();
  }
  if (endingSignal != 0) {
    std::signal(endingSignal, SIG_DFL);
    std::raise(endingSignal);
  }
  return written ? 0 : 1;
}

}  // namespace terno::notice
