// terno on a pseudo-terminal of a size no screen has: beyond the largest it draws in, a notice
// stands instead of the game, before curses is asked for a screen of that size. No crash (a
// side past 32,767 overflows curses' coordinates), memory small, and a signal still ends it.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

struct Size {
  const char* name;
  unsigned short rows;
  unsigned short columns;
  const char* shows;  // what the terminal must show
};

void PrintTo(const Size& size, std::ostream* out) {
  *out << size.name;
}

// The peak of the resident memory, in kilobytes.
long peakMemoryKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

class HugeTerminal : public testing::TestWithParam<Size> {};

TEST_P(HugeTerminal, ShowsTheNoticeInLittleMemoryAndEndsOnASignal) {
  const Size& size = GetParam();
  winsize window{size.rows, size.columns, 0, 0};
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &window);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::chdir(TERNO_DATA) != 0) ::_exit(127);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    ::execl(TERNO_PROGRAM, TERNO_PROGRAM, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Everything it writes is read, so that it never waits on its output.
  std::string seen;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen.find(size.shows) == std::string::npos && std::chrono::steady_clock::now() < giveUp) {
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    char buffer[65536];
    const ssize_t count = ::read(master, buffer, sizeof buffer);
    if (count <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(count));
  }
  EXPECT_NE(seen.find(size.shows), std::string::npos) << "terno did not show: " << size.shows;
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "terno ended, status " << status;
  const long peakKb = peakMemoryKb(pid);
  std::printf("%s: peak memory %ld kB\n", size.name, peakKb);
  EXPECT_LT(peakKb, 64 * 1024) << "terno took " << peakKb << " kB";
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) {
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 10) > 0) {
      char buffer[65536];
      if (::read(master, buffer, sizeof buffer) <= 0) ::usleep(10'000);
    }
  }
  if (::waitpid(pid, &status, WNOHANG) == 0 && !WIFEXITED(status) && !WIFSIGNALED(status)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ADD_FAILURE() << "SIGTERM did not end terno";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << "status " << status;
  ::close(master);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, HugeTerminal,
    testing::Values(Size{"FortyThousandRows", 40000, 100,
                         "terminal larger than 1000 x 500, this terminal is 100 x 40000"},
                    Size{"FortyThousandColumns", 30, 40000, "terminal larger than 1000 x 500"},
                    Size{"EightThousandSquare", 8000, 8000,
                         "terminal larger than 1000 x 500, this terminal is 8000 x 8000"},
                    Size{"TheLargestDrawn", 500, 1000, "GAME VARIATIONS"}),
    [](const testing::TestParamInfo<Size>& info) { return std::string(info.param.name); });

}  // namespace
