#pragma once
// A program on a pseudo-terminal of 80 x 25, for the benchmarks: started with forkpty, its
// output read and timed, keys written to it, and its peak memory taken when it ends.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace bench {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

class PtyProgram {
 public:
  // Starts program (a path, or a name looked up in PATH) in directory (empty: this one).
  PtyProgram(const std::string& program, const std::string& directory) {
    std::string resolved = program;
    char path[PATH_MAX];
    if (program.find('/') != std::string::npos && ::realpath(program.c_str(), path) != nullptr) {
      resolved = path;
    }
    winsize size{25, 80, 0, 0};
    started_ = Clock::now();
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(127);
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LANG", "C.UTF-8", 1);
      ::unsetenv("LC_ALL");
      ::execlp(resolved.c_str(), resolved.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  PtyProgram(const PtyProgram&) = delete;  // owns the child and the terminal
  PtyProgram& operator=(const PtyProgram&) = delete;
  ~PtyProgram() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  bool started() const { return pid_ > 0 && master_ >= 0; }
  Clock::time_point startTime() const { return started_; }

  // Waits for the program's output, then reads it until the program has been quiet for
  // `quiet` (or `limit` has passed, or the program has gone). lastByte() is when the last came.
  std::string readUntilQuiet(Milliseconds quiet, Milliseconds limit) {
    std::string out;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
    for (;;) {
      const auto now = Clock::now();
      if (now >= end) break;
      const double wait = std::min(quiet.count(), Milliseconds(end - now).count());
      const std::optional<std::string> chunk = readSome(Milliseconds(wait));
      if (!chunk) break;
      if (chunk->empty()) {
        if (!out.empty()) break;
        continue;  // nothing yet: wait on for the first output
      }
      out += *chunk;
    }
    return out;
  }

  // Waits up to `limit` for output: the bytes, empty when none came, nothing when the
  // program is gone.
  std::optional<std::string> readSome(Milliseconds limit) {
    pollfd ready{master_, POLLIN, 0};
    const int result = ::poll(&ready, 1, static_cast<int>(limit.count()));
    if (result == 0) return std::string();
    if (result < 0) return std::nullopt;
    char buffer[8192];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return std::nullopt;
    lastByte_ = Clock::now();
    return std::string(buffer, static_cast<std::size_t>(n));
  }

  // Drops output for the given time; the number of bytes.
  std::size_t drain(Milliseconds duration) {
    std::size_t bytes = 0;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(duration);
    while (Clock::now() < end) {
      const std::optional<std::string> chunk = readSome(Milliseconds(end - Clock::now()));
      if (!chunk) break;
      bytes += chunk->size();
    }
    return bytes;
  }

  bool type(std::string_view keys) {
    return ::write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }

  Clock::time_point lastByte() const { return lastByte_; }
  bool running() {
    if (ended_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) ended_ = true;
    return !ended_;
  }

  // Ends the program with SIGTERM and returns its own peak resident memory in KiB (that of a
  // child it may have started, which the kernel would count in too, apart).
  long stop() {
    if (ended_) return -1;
    long peakKiB = -1;
    {
      std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
      for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) peakKiB = std::atol(line.c_str() + 6);
      }
    }
    ::kill(pid_, SIGTERM);
    drain(Milliseconds(200));
    int status = 0;
    rusage usage{};
    ::wait4(pid_, &status, 0, &usage);
    ended_ = true;
    return peakKiB >= 0 ? peakKiB : usage.ru_maxrss;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
  Clock::time_point started_{};
  Clock::time_point lastByte_{};
};

}  // namespace bench
