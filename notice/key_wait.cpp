#include "notice/key_wait.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ending_signals.h"

namespace terno::notice {
namespace {

// Set by the signal handlers, read by the wait; and the terminal's mode as the fault handler
// puts it back. A handler is given no KeyWait, so these are process-wide; only the handlers
// and the one KeyWait touch them.
volatile std::sig_atomic_t caughtSignal = 0;
volatile std::sig_atomic_t stopRequested = 0;
termios modeForFaults{};
volatile std::sig_atomic_t faultRestoreFd = -1;

void noteSignal(int signal) {
  caughtSignal = signal;
}
void noteStop(int) {
  stopRequested = 1;
}

// Async-signal-safe calls only; then the signal does what it would have done (a core dump).
void onFaultSignal(int signal) {
  const int fd = faultRestoreFd;
  if (fd >= 0) ::tcsetattr(fd, TCSANOW, &modeForFaults);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// The signals that end the wait: every quit signal, Ctrl+\ (SIGQUIT), and Ctrl+Z (SIGTSTP),
// which stops the program with the terminal given back.
std::vector<int> caughtSignals() {
  std::vector<int> signals = quitSignals();
  signals.push_back(SIGQUIT);
  signals.push_back(SIGTSTP);
  return signals;
}

// The bytes of one key arrive together; anything later than this is a key of its own.
constexpr int kKeySequenceGapMs = 30;

sigset_t caughtSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : caughtSignals()) sigaddset(&set, signal);
  return set;
}

bool readByteWithin(int fd, int timeoutMs, unsigned char& byte) {
  pollfd ready{fd, POLLIN, 0};
  if (::poll(&ready, 1, timeoutMs) != 1 || (ready.revents & POLLIN) == 0) return false;
  return ::read(fd, &byte, 1) == 1;
}

}  // namespace

KeyWait::KeyWait(int fd) : fd_(fd) {
  if (::isatty(fd_) == 0 || ::tcgetattr(fd_, &savedMode_) != 0) return;
  onTerminal_ = true;
  caughtSignal = 0;
  stopRequested = 0;
  modeForFaults = savedMode_;
  faultRestoreFd = fd_;
  for (const int signal : caughtSignals()) {
    catchSignal(signal, signal == SIGTSTP ? noteStop : noteSignal);
  }
  for (const int signal : kFaultSignals) catchSignal(signal, onFaultSignal);
  enterKeyMode();
}

KeyWait::~KeyWait() {
  if (!onTerminal_) return;
  restoreMode();
  for (const SavedAction& saved : savedActions_) {
    ::sigaction(saved.signal, &saved.previous, nullptr);
  }
  faultRestoreFd = -1;
}

void KeyWait::catchSignal(int signal, void (*handler)(int)) {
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

int KeyWait::pendingSignal() const {
  return caughtSignal;
}

void KeyWait::enterKeyMode() {
  termios keyMode = savedMode_;
  // Signals stay on, so that Ctrl+C still ends the program.
  keyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keyMode.c_cc[VMIN] = 1;
  keyMode.c_cc[VTIME] = 0;
  while (::tcsetattr(fd_, TCSANOW, &keyMode) != 0 && errno == EINTR) {
  }
}

void KeyWait::restoreMode() {
  while (::tcsetattr(fd_, TCSANOW, &savedMode_) != 0 && errno == EINTR) {
  }
}

void KeyWait::suspend() {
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
  stopRequested = 0;
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stopOnly, nullptr);  // the stop happens here
  ::sigprocmask(SIG_BLOCK, &stopOnly, nullptr);
  ::sigaction(SIGTSTP, &mine, nullptr);
  enterKeyMode();
}

int KeyWait::waitForFreshKey() {
  if (!onTerminal_) return 0;
  while (::tcdrain(fd_) != 0 && errno == EINTR && caughtSignal == 0) {
  }
  const sigset_t caught = caughtSet();
  sigset_t waitMask;
  ::sigprocmask(SIG_BLOCK, &caught, &waitMask);
  ::tcflush(fd_, TCIFLUSH);
  for (;;) {
    if (caughtSignal != 0) break;
    if (stopRequested != 0) {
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
  const int signal = caughtSignal;
  ::sigprocmask(SIG_SETMASK, &waitMask, nullptr);
  return signal;
}

void KeyWait::takeRestOfKey(unsigned char first) {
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

}  // namespace terno::notice
