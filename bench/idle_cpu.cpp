// Prints how often a program wakes up and how much CPU it uses while it waits for a key, and
// its peak memory.
//
//   bench_idle_cpu [--seconds N] [--enter N] [--settle S] [--cwd DIR] [--env NAME=VALUE]...
//                  PROGRAM [ARGS...]
//
// The program runs on a pseudo-terminal of 80 x 25 (its output is read and thrown away). After
// a second to settle, Enter is pressed --enter times (to get through the opening menus into a
// move), S more seconds pass (0.5 by default), then the program's CPU time and the voluntary
// context switches of all its threads are read from /proc over --seconds of waiting.

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "process_stats.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench::statusField;
using bench::wakeUps;

// Reads and drops whatever the program wrote, for the given time.
void drain(int master, std::chrono::milliseconds duration) {
  const auto end = Clock::now() + duration;
  char buffer[4096];
  while (Clock::now() < end) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(master, &set);
    timeval timeout{0, 20000};
    if (select(master + 1, &set, nullptr, nullptr, &timeout) > 0) {
      if (read(master, buffer, sizeof buffer) <= 0) return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 10;
  int enters = 0;
  double settleSeconds = 0.5;
  std::string directory;
  std::vector<std::string> environment;
  int first = 1;
  for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; first += 2) {
    if (first + 1 >= argc) break;
    if (std::strcmp(argv[first], "--seconds") == 0) seconds = std::atoi(argv[first + 1]);
    if (std::strcmp(argv[first], "--enter") == 0) enters = std::atoi(argv[first + 1]);
    if (std::strcmp(argv[first], "--settle") == 0) settleSeconds = std::atof(argv[first + 1]);
    if (std::strcmp(argv[first], "--cwd") == 0) directory = argv[first + 1];
    if (std::strcmp(argv[first], "--env") == 0) environment.emplace_back(argv[first + 1]);
  }
  if (first >= argc) {
    std::fprintf(stderr,
                 "usage: %s [--seconds N] [--enter N] [--settle S] [--cwd DIR] "
                 "[--env NAME=VALUE]... PROGRAM [ARGS...]\n",
                 argv[0]);
    return 2;
  }
  winsize size{25, 80, 0, 0};
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    std::perror("forkpty");
    return 1;
  }
  if (pid == 0) {
    // Resolve the program before moving into the directory it is to run in.
    char resolved[4096];
    if (std::strchr(argv[first], '/') != nullptr && realpath(argv[first], resolved) != nullptr) {
      argv[first] = resolved;
    }
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    for (const std::string& setting : environment) {
      const std::size_t equals = setting.find('=');
      if (equals != std::string::npos) {
        setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
      }
    }
    execvp(argv[first], argv + first);
    _exit(127);
  }
  drain(master, std::chrono::milliseconds(1000));
  for (int i = 0; i < enters; ++i) {
    [[maybe_unused]] const ssize_t written = write(master, "\r", 1);
    drain(master, std::chrono::milliseconds(300));
  }
  drain(master, std::chrono::milliseconds(static_cast<long>(settleSeconds * 1000)));

  const long long before = bench::cpuNanoseconds(pid);
  const long wakesBefore = wakeUps(pid);
  const auto start = Clock::now();
  drain(master, std::chrono::seconds(seconds));
  const long long after = bench::cpuNanoseconds(pid);
  const long wakesAfter = wakeUps(pid);
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  if (waitpid(pid, nullptr, WNOHANG) == pid || wall < seconds * 0.9) {
    std::fprintf(stderr, "the program ended before it could be measured\n");
    return 1;
  }
  const std::string peak = statusField(pid, "VmHWM");
  if (before < 0 || after < 0) {
    std::fprintf(stderr, "the program ended before it could be measured\n");
    return 1;
  }
  const double cpuSeconds = static_cast<double>(after - before) / 1e9;
  std::printf("program:            %s\n", argv[first]);
  std::printf("waited:             %.1f s\n", wall);
  std::printf("cpu while waiting:  %.3f s (%.2f %% of one core)\n", cpuSeconds,
              100.0 * cpuSeconds / wall);
  std::printf("wake-ups a second:  %.1f (voluntary context switches of all threads)\n",
              static_cast<double>(wakesAfter - wakesBefore) / wall);
  std::printf("peak memory:        %s\n", peak.c_str());
  std::printf("threads:            %s\n", statusField(pid, "Threads").c_str());

  kill(pid, SIGTERM);
  drain(master, std::chrono::milliseconds(300));
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  return 0;
}
