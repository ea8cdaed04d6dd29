// Prints gterno's start-up time, its CPU share while it waits for a key, and its peak memory.
//
//   bench_gterno_idle [--seconds N] [--cwd DIR] [--software] GTERNO
//
// gterno runs on the X display in DISPLAY, or on an Xvfb of its own when there is none. The
// start-up time runs from the start of the program to its window being shown. The CPU share is
// read from /proc four times: while the title waits (its marquee moving); after Enter, when the
// variations menu waits for a choice; after two more Enters (fill the cube, five games) and the
// opening animation, when the game waits for the player's first move with its cursor blinking;
// and once the game has been played to its end, when the end-of-game prompt waits for S with
// its frame running round the result. The game is played as the end-to-end test plays it: X
// tries every cell in a fixed order by the keypad's digits and Enter, an occupied one only
// saying so, while the computer answers. --software makes SDL draw without OpenGL. Needs
// xdotool.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// Runs a command quietly and returns its exit status.
int run(const std::vector<std::string>& command) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(127);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

pid_t startXvfb(std::string& display) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(127);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buffer[32] = {};
  const ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
  close(fds[0]);
  if (got <= 0) return -1;
  display = ":" + std::string(buffer, std::strcspn(buffer, "\n"));
  return pid;
}

struct Share {
  double cpuPercent = -1;
  double wakeUpsPerSecond = -1;
};

// CPU share of the process over the given time, in percent of one core, and its wake-ups.
Share cpuShare(pid_t pid, int seconds) {
  const long long before = bench::cpuNanoseconds(pid);
  const long wakesBefore = bench::wakeUps(pid);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const long long after = bench::cpuNanoseconds(pid);
  const long wakesAfter = bench::wakeUps(pid);
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  if (before < 0 || after < 0) return {};
  return {100.0 * static_cast<double>(after - before) / 1e9 / wall,
          static_cast<double>(wakesAfter - wakesBefore) / wall};
}

// The keypad keys that take the cursor from the centre to a cell and mark it there.
std::vector<std::string> cellKeys(int plane, int row, int column) {
  std::vector<std::string> keys = {"xdotool", "key", "--delay", "40", "7"};
  if (plane != 2) keys.emplace_back(plane == 1 ? "9" : "3");
  if (row != 2) keys.emplace_back(row == 1 ? "8" : "2");
  if (column != 2) keys.emplace_back(column == 1 ? "4" : "6");
  keys.emplace_back("Return");
  return keys;
}

// X tries every cell, in an order that makes lines likely; the cube is full at the end.
void playTheGameOut() {
  constexpr int kOrder[] = {111, 222, 333, 113, 331, 311, 133, 112, 121, 123, 132, 211, 213, 231,
                            233, 313, 321, 323, 332, 212, 221, 223, 232, 122, 322, 312, 131};
  for (const int cell : kOrder) {
    run(cellKeys(cell / 100, cell / 10 % 10, cell % 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the computer answers
  }
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 5;
  std::string directory;
  bool software = false;
  int first = 1;
  for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
    if (std::strcmp(argv[first], "--software") == 0) {
      software = true;
    } else if (std::strcmp(argv[first], "--seconds") == 0 && first + 1 < argc) {
      seconds = std::atoi(argv[++first]);
    } else if (std::strcmp(argv[first], "--cwd") == 0 && first + 1 < argc) {
      directory = argv[++first];
    }
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: %s [--seconds N] [--cwd DIR] [--software] GTERNO\n", argv[0]);
    return 2;
  }
  char program[4096];
  if (realpath(argv[first], program) == nullptr) {
    std::fprintf(stderr, "no program %s\n", argv[first]);
    return 2;
  }

  pid_t xvfb = 0;
  if (std::getenv("DISPLAY") == nullptr) {
    std::string display;
    xvfb = startXvfb(display);
    if (xvfb < 0) {
      std::fprintf(stderr, "cannot start Xvfb\n");
      return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
  }
  if (software) setenv("SDL_RENDER_DRIVER", "software", 1);

  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(127);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  bool shown = false;
  while (Clock::now() - start < std::chrono::seconds(20)) {
    if (run({"xdotool", "search", "--onlyvisible", "--name", "^TERNO$"}) == 0) {
      shown = true;
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double startUp = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!shown) {
    std::fprintf(stderr, "gterno showed no window\n");
    kill(pid, SIGTERM);
    if (xvfb > 0) kill(xvfb, SIGTERM);
    return 1;
  }

  std::this_thread::sleep_for(std::chrono::seconds(1));
  const Share title = cpuShare(pid, std::min(seconds, 3));
  run({"xdotool", "search", "--name", "^TERNO$", "windowfocus"});
  run({"xdotool", "key", "Return"});
  std::this_thread::sleep_for(std::chrono::seconds(4));  // the title runs out, the menu waits
  const Share menu = cpuShare(pid, seconds);
  run({"xdotool", "key", "Return"});  // the variations menu: fill the cube
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  run({"xdotool", "key", "Return"});                     // games per match: five
  std::this_thread::sleep_for(std::chrono::seconds(8));  // the opening animation runs
  const Share move = cpuShare(pid, seconds);
  playTheGameOut();
  std::this_thread::sleep_for(std::chrono::seconds(8));  // the result, its tune, the prompt
  const Share prompt = cpuShare(pid, seconds);
  const bool running = waitpid(pid, nullptr, WNOHANG) == 0;

  std::printf("program:              %s%s\n", program, software ? " (software renderer)" : "");
  std::printf("start-up to window:   %.0f ms\n", startUp);
  std::printf("cpu on the title:     %.2f %% of one core, %.1f wake-ups a second\n",
              title.cpuPercent, title.wakeUpsPerSecond);
  if (running) {
    std::printf("cpu at the menu:      %.2f %% of one core, %.1f wake-ups a second (over %d s)\n",
                menu.cpuPercent, menu.wakeUpsPerSecond, seconds);
    std::printf("cpu waiting a move:   %.2f %% of one core, %.1f wake-ups a second (over %d s)\n",
                move.cpuPercent, move.wakeUpsPerSecond, seconds);
    std::printf("cpu at the prompt:    %.2f %% of one core, %.1f wake-ups a second (over %d s)\n",
                prompt.cpuPercent, prompt.wakeUpsPerSecond, seconds);
  } else {
    std::printf("cpu at menu, move and prompt: not measured, the program ended\n");
  }
  std::printf("peak memory:          %s\n", statusField(pid, "VmHWM").c_str());
  std::printf("threads:              %s\n", statusField(pid, "Threads").c_str());

  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
  return running ? 0 : 1;
}
