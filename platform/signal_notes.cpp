#include "platform/signal_notes.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>

namespace terno::signal_notes {
namespace {

std::atomic<int> quitSignalNote{0};
std::atomic<bool> writingNote{false};
std::atomic<bool> attentionNote{false};
int wakePipe[2] = {-1, -1};
std::atomic<int> wakeWriteFd{-1};

// An attention signal and the action that was there before ours, which ours hands it on to.
struct HandedOnSignal {
  int signal = 0;
  struct sigaction previous {};
};
std::array<HandedOnSignal, 4> handedOnSignals{};
std::atomic<int> handedOnCount{0};

// The terminal's mode as the fault handler puts it back.
termios modeForFaults{};
volatile std::sig_atomic_t faultRestoreFd = -1;
volatile std::sig_atomic_t faultResetsScreen = 0;

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "signal handlers may only touch lock-free atomics");

void wakeTheWait() {
  const int fd = wakeWriteFd.load();
  if (fd < 0) return;
  const char note = 1;
  [[maybe_unused]] const ssize_t written = ::write(fd, &note, 1);
}

// What a program that changed the terminal must put back on standard output: colours, the
// cursor, every mouse report mode, the keypad's and cursor keys' application modes, the main
// screen. Written without blocking: a terminal that reads nothing gets what it takes.
// Async-signal-safe calls only.
void putScreenBack() {
  static const char kReset[] =
      "\033[0m\033[?25h\033[?1000l\033[?1002l\033[?1006l\033[?1l\033>\033[?1049l\r\n";
  // A terminal whose output was just let go on takes a moment to make room: a few tenths of a
  // second are given to it, never more.
  constexpr int kTries = 8;
  constexpr int kTryMs = 50;
  const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0) ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  const char* left = kReset;
  std::size_t count = sizeof kReset - 1;
  for (int i = 0; i < kTries && count > 0; ++i) {
    pollfd room{STDOUT_FILENO, POLLOUT, 0};
    if (::poll(&room, 1, kTryMs) < 0 && errno != EINTR) break;
    const ssize_t written = ::write(STDOUT_FILENO, left, count);
    if (written > 0) {
      left += written;
      count -= static_cast<std::size_t>(written);
    }
  }
  if (flags >= 0) ::fcntl(STDOUT_FILENO, F_SETFL, flags);
}

}  // namespace

void putTerminalBack() {
  const int fd = faultRestoreFd;
  if (fd >= 0) ::tcsetattr(fd, TCSANOW, &modeForFaults);
  if (faultResetsScreen != 0) putScreenBack();
}

namespace {

void onAttentionSignal(int signal) {
  const int savedErrno = errno;
  const int count = handedOnCount.load();
  for (int i = 0; i < count; ++i) {
    const HandedOnSignal& handedOn = handedOnSignals[static_cast<std::size_t>(i)];
    if (handedOn.signal != signal) continue;
    const struct sigaction& previous = handedOn.previous;
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
      if (previous.sa_sigaction != nullptr) previous.sa_sigaction(signal, nullptr, nullptr);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
      previous.sa_handler(signal);
    }
  }
  attentionNote = true;
  wakeTheWait();
  errno = savedErrno;
}

}  // namespace

// A handler may come between a failed call and the look at errno, so both handlers leave
// errno as they found it.
void onQuitSignal(int signal) {
  const int savedErrno = errno;
  int none = 0;
  quitSignalNote.compare_exchange_strong(none, signal);  // the first one stands
  if (writingNote.load()) {
    // Output that cannot go on (Ctrl+S, a terminal that reads nothing) would hold the program
    // for ever: the terminal is let go on, given back as far as it takes it, and the program
    // ends here with the status it would have ended with.
    if (faultRestoreFd >= 0) restartOutput(faultRestoreFd);
    putTerminalBack();
    ::_exit(128 + quitSignalNote.load());
  }
  wakeTheWait();
  errno = savedErrno;
}

void restartOutput(int fd) {
  // TCOON alone undoes only a TCOOFF of the program's own; after one it starts the output
  // whatever stopped it.
  ::tcflow(fd, TCOOFF);
  ::tcflow(fd, TCOON);
}

void noteWriting(bool writing) {
  writingNote = writing;
}

int quitNote() {
  return quitSignalNote.load();
}

int takeQuitNote() {
  return quitSignalNote.exchange(0);
}

void listenForAttention(int signal, bool restartCalls) {
  const int count = handedOnCount.load();
  if (count >= static_cast<int>(handedOnSignals.size())) {
    throw std::logic_error("too many attention signals");
  }
  HandedOnSignal& handedOn = handedOnSignals[static_cast<std::size_t>(count)];
  handedOn.signal = signal;
  struct sigaction note {};
  sigemptyset(&note.sa_mask);
  note.sa_flags = restartCalls ? SA_RESTART : 0;
  note.sa_handler = onAttentionSignal;
  // The signal waits while the slot is filled and counted, so that our handler never misses
  // the one it hands the signal on to.
  sigset_t held;
  sigset_t before;
  sigemptyset(&held);
  sigaddset(&held, signal);
  ::pthread_sigmask(SIG_BLOCK, &held, &before);
  if (::sigaction(signal, &note, &handedOn.previous) == 0) handedOnCount = count + 1;
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void restoreAttention() {
  const int count = handedOnCount.load();
  for (int i = 0; i < count; ++i) {
    const HandedOnSignal& handedOn = handedOnSignals[static_cast<std::size_t>(i)];
    ::sigaction(handedOn.signal, &handedOn.previous, nullptr);
  }
  handedOnCount = 0;
}

bool takeAttention() {
  return attentionNote.exchange(false);
}

void clearNotes() {
  quitSignalNote = 0;
  attentionNote = false;
}

void openWakePipe() {
  if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
  }
  wakeWriteFd = wakePipe[1];
}

int wakeReadFd() {
  return wakePipe[0];
}

void clearWakes() {
  char notes[16];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], notes, sizeof notes) > 0) {
  }
}

void closeWakePipe() {
  wakeWriteFd = -1;
  for (int& fd : wakePipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void keepModeForFaults(int fd, const termios& mode, bool resetScreen) {
  faultRestoreFd = -1;
  modeForFaults = mode;
  faultResetsScreen = resetScreen ? 1 : 0;
  faultRestoreFd = fd;
}

void forgetModeForFaults() {
  faultRestoreFd = -1;
}

// Async-signal-safe calls only; then the signal does what it would have done (a core dump).
void onFaultSignal(int signal) {
  putTerminalBack();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace terno::signal_notes
