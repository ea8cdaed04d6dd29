#include "platform/terminal/plain_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ending_signals.h"
#include "platform/signal_notes.h"

namespace terno {
namespace {

// The signals that end the wait: every quit signal and Ctrl+\ (SIGQUIT). Ctrl+Z (SIGTSTP) is
// noted apart, as an attention signal: it stops the program with the terminal given back.
std::vector<int> endingSignals() {
  std::vector<int> signals = quitSignals();
  signals.push_back(SIGQUIT);
  return signals;
}

// The bytes of one key arrive together; anything later than this is a key of its own.
constexpr int kKeySequenceGapMs = 30;

sigset_t caughtSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : endingSignals()) sigaddset(&set, signal);
  sigaddset(&set, SIGTSTP);
  return set;
}

bool readByteWithin(int fd, int timeoutMs, unsigned char& byte) {
  pollfd ready{fd, POLLIN, 0};
  if (::poll(&ready, 1, timeoutMs) != 1 || (ready.revents & POLLIN) == 0) return false;
  return ::read(fd, &byte, 1) == 1;
}

}  // namespace

PlainTerminal::PlainTerminal(int inFd, int outFd) : fd_(inFd), outFd_(outFd) {
  if (::isatty(fd_) == 0 || ::tcgetattr(fd_, &savedMode_) != 0) return;
  onTerminal_ = true;
  signal_notes::clearNotes();
  signal_notes::keepModeForFaults(fd_, savedMode_, false);
  for (const int signal : endingSignals()) catchSignal(signal, signal_notes::onQuitSignal);
  // A stop the caller chose to ignore (a shell without job control) stays ignored.
  struct sigaction stop {};
  ::sigaction(SIGTSTP, nullptr, &stop);
  if (stop.sa_handler != SIG_IGN) signal_notes::listenForAttention(SIGTSTP, false);
  for (const int signal : kFaultSignals) catchSignal(signal, signal_notes::onFaultSignal);
  enterKeyMode();
}

PlainTerminal::~PlainTerminal() {
  if (!onTerminal_) return;
  restoreMode();
  for (const SavedAction& saved : savedActions_) {
    ::sigaction(saved.signal, &saved.previous, nullptr);
  }
  signal_notes::restoreAttention();
  signal_notes::forgetModeForFaults();
}

void PlainTerminal::catchSignal(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal must interrupt a blocked write
  SavedAction saved{signal, {}};
  ::sigaction(signal, nullptr, &saved.previous);
  // A signal the caller chose to ignore (nohup, a background job) stays ignored.
  if (saved.previous.sa_handler == SIG_IGN) return;
  if (::sigaction(signal, &action, nullptr) == 0) savedActions_.push_back(saved);
}

int PlainTerminal::pendingSignal() const {
  return signal_notes::quitNote();
}

bool PlainTerminal::writeWhole(std::string_view text) {
  while (!text.empty() && pendingSignal() == 0) {
    const ssize_t written = ::write(outFd_, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void PlainTerminal::enterKeyMode() {
  termios keyMode = savedMode_;
  // Signals stay on, so that Ctrl+C still ends the program.
  keyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keyMode.c_cc[VMIN] = 1;
  keyMode.c_cc[VTIME] = 0;
  while (::tcsetattr(fd_, TCSANOW, &keyMode) != 0 && errno == EINTR) {
  }
}

void PlainTerminal::restoreMode() {
  while (::tcsetattr(fd_, TCSANOW, &savedMode_) != 0 && errno == EINTR) {
  }
}

void PlainTerminal::suspend() {
  // Give the terminal back while stopped, and take it again on the way back.
  restoreMode();
  struct sigaction stopDefault {};
  stopDefault.sa_handler = SIG_DFL;
  sigemptyset(&stopDefault.sa_mask);
  struct sigaction mine {};
  ::sigaction(SIGTSTP, &stopDefault, &mine);
  sigset_t stopOnly;
  sigemptyset(&stopOnly);
  sigaddset(&stopOnly, SIGTSTP);
  signal_notes::takeAttention();
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stopOnly, nullptr);  // the stop happens here
  ::sigprocmask(SIG_BLOCK, &stopOnly, nullptr);
  ::sigaction(SIGTSTP, &mine, nullptr);
  enterKeyMode();
}

int PlainTerminal::waitForFreshKey() {
  if (!onTerminal_) return 0;
  while (::tcdrain(fd_) != 0 && errno == EINTR && pendingSignal() == 0) {
  }
  const sigset_t caught = caughtSet();
  sigset_t waitMask;
  ::sigprocmask(SIG_BLOCK, &caught, &waitMask);
  ::tcflush(fd_, TCIFLUSH);
  for (;;) {
    if (pendingSignal() != 0) break;
    if (signal_notes::takeAttention()) {
      suspend();
      continue;
    }
    // The signals are let through only while waiting, so none slips in between the checks
    // above and the wait.
    pollfd ready{fd_, POLLIN, 0};
    const int count = ::ppoll(&ready, 1, nullptr, &waitMask);
    if (count < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if ((ready.revents & POLLIN) != 0) {
      unsigned char first = 0;
      const ssize_t n = ::read(fd_, &first, 1);
      if (n == 1) {
        takeRestOfKey(first);
        break;
      }
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      break;  // the end of the input: no key will ever come
    }
    if ((ready.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) break;  // the terminal is gone
  }
  const int signal = pendingSignal();
  ::sigprocmask(SIG_SETMASK, &waitMask, nullptr);
  return signal;
}

void PlainTerminal::takeRestOfKey(unsigned char first) {
  // Without this, the tail of an arrow or function key would land at the shell's prompt.
  unsigned char next = 0;
  if (first == 0x1B) {
    if (!readByteWithin(fd_, kKeySequenceGapMs, next)) return;  // Esc on its own
    if (next == '[') {
      // A control sequence: parameters up to a final byte from '@' to '~'.
      for (int i = 0; i < 16; ++i) {
        if (!readByteWithin(fd_, kKeySequenceGapMs, next)) return;
        if (next >= 0x40 && next <= 0x7E) return;
      }
    } else if (next == 'O') {
      readByteWithin(fd_, kKeySequenceGapMs, next);
    }
    return;
  }
  // The continuation bytes of a character typed in UTF-8.
  int more = 0;
  if (first >= 0xC0 && first < 0xE0) more = 1;
  if (first >= 0xE0 && first < 0xF0) more = 2;
  if (first >= 0xF0 && first < 0xF8) more = 3;
  for (int i = 0; i < more; ++i) {
    if (!readByteWithin(fd_, kKeySequenceGapMs, next)) return;
  }
}

void endBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace terno
