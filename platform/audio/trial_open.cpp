#include "platform/audio/trial_open.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace terno {
namespace {

// The child may take this much more address space than the program had when it was made: far
// more than any sound library needs for its configuration, far less than a parser that grows
// without end would take.
constexpr rlim_t kChildHeadroomBytes = rlim_t{256} << 20;

// Everything below runs in the child of a program that has other threads, so it keeps to
// calls that need no lock another thread could have held at the fork.
void prepareChild(pid_t parent) {
  // No terminal signal reaches it, and it goes when the program goes, however that happens.
  ::setpgid(0, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(1);
  // The library's complaints go nowhere.
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null >= 0) ::dup2(null, STDERR_FILENO);
  // Address space in use now: the first field of statm, in pages.
  const int statm = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  char text[64] = {};
  const ssize_t got = statm >= 0 ? ::read(statm, text, sizeof text - 1) : -1;
  if (statm >= 0) ::close(statm);
  rlim_t pages = 0;
  for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i) {
    pages = pages * 10 + static_cast<rlim_t>(text[i] - '0');
  }
  if (pages > 0) {
    const rlim_t bytes = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + kChildHeadroomBytes;
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_AS, &limit);
  }
}

// Waits until one of the two descriptors is readable or the deadline passes; the index of the
// readable one, or -1.
int waitForEither(int first, int second, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return -1;
    pollfd fds[2] = {{first, POLLIN, 0}, {second, POLLIN, 0}};
    const int ready = ::poll(fds, second >= 0 ? 2 : 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return -1;
    if (fds[0].revents != 0) return 0;
    return 1;
  }
}

}  // namespace

bool opensInTrial(const std::function<bool()>& open, std::chrono::milliseconds limit,
                  int cancelFd) {
  int report[2] = {-1, -1};
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    prepareChild(parent);
    // The child is a copy of the whole program: whatever the open throws (bad_alloc from a
    // configuration that grows without end above all) ends it here, never in the program's
    // own code above.
    char opened = 0;
    try {
      opened = open() ? 1 : 0;
    } catch (...) {
      ::_exit(1);
    }
    [[maybe_unused]] const ssize_t written = ::write(report[1], &opened, 1);
    ::_exit(0);
  }
  ::close(report[1]);
  bool opened = false;
  if (child > 0) {
    if (waitForEither(report[0], cancelFd, deadline) == 0) {
      char answer = 0;
      opened = ::read(report[0], &answer, 1) == 1 && answer == 1;
    }
    // Done, stuck or asked to stop: the child goes either way, and is waited for.
    ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(report[0]);
  return opened;
}

}  // namespace terno
