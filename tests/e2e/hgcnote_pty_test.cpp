// hgcnote as a user at a terminal meets it: the built program on a pseudo-terminal, and once
// more with its input from /dev/null.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Generous bounds for a loaded machine; a program that works answers in milliseconds.
constexpr milliseconds kEnds{5000};
// How long a waiting program is watched to see that it really waits.
constexpr milliseconds kStillWaiting{300};

const std::string kNotice =
    "To run TERNO TIC TAC TOE with a Hercules Graphics Card:\n"
    "\n"
    "\n"
    "Floppy based system:\n"
    "Place your DOS disk in drive A and the TERNO TIC TAC TOE\n"
    "disk in drive B.\n"
    "\n"
    "type B: <return>\n"
    "type GTERNO <return>\n"
    "\n"
    "\n"
    "Fixed Disk system:\n"
    "type GTERNO <return>\n"
    "\n"
    "\n"
    "Press any key when ready.\n"
    "\n";

// The notice as the terminal shows it: each line end becomes a carriage return and line feed.
std::string onTerminal(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Reads what fd delivers until it ends with `ending`, the time is up or the writer is gone.
std::string readUntil(int fd, std::string_view ending, milliseconds timeout) {
  std::string out;
  const auto deadline = Clock::now() + timeout;
  while (!out.ends_with(ending)) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

std::string readFor(int fd, milliseconds duration) {
  return readUntil(fd, "\x01\x02", duration);
}

// Waits for the child to end; nothing if it is still running after `within`.
std::optional<int> waitForExit(pid_t pid, milliseconds within) {
  const auto deadline = Clock::now() + within;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    if (done < 0 || Clock::now() >= deadline) return std::nullopt;
    ::usleep(5000);
  }
}

// hgcnote started on a fresh pseudo-terminal. The test holds the terminal's other side, and
// the program does not start until start() is called, so that keys can be typed before it.
class NoticeOnTerminal {
 public:
  // closedOutputs: the standard descriptors, of 1 and 2, that the program starts without.
  explicit NoticeOnTerminal(std::vector<int> closedOutputs = {}) {
    if (::openpty(&master_, &terminal_, nullptr, nullptr, nullptr) != 0) return;
    int gate[2];
    if (::pipe(gate) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(master_);
      ::close(gate[1]);
      const int terminal = ::dup(terminal_);
      if (terminal < 0 || ::login_tty(terminal) != 0) ::_exit(126);
      // No core files from the signals that end a program with one.
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      char go = 0;
      if (::read(gate[0], &go, 1) != 1) ::_exit(125);
      for (const int fd : closedOutputs) ::close(fd);
      ::execl(HGCNOTE_PROGRAM, "hgcnote", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(gate[0]);
    gate_ = gate[1];
    ::tcgetattr(terminal_, &modeBefore_);
  }
  NoticeOnTerminal(const NoticeOnTerminal&) = delete;
  NoticeOnTerminal& operator=(const NoticeOnTerminal&) = delete;
  ~NoticeOnTerminal() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (const int fd : {master_, terminal_, gate_}) {
      if (fd >= 0) ::close(fd);
    }
  }

  bool ready() const { return pid_ > 0 && gate_ >= 0; }
  pid_t pid() const { return pid_; }

  void start() {
    ASSERT_EQ(::write(gate_, "g", 1), 1);
    ::close(gate_);
    gate_ = -1;
  }
  void type(std::string_view keys) {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  std::string readUntil(std::string_view ending) { return ::readUntil(master_, ending, kEnds); }
  std::string readFor(milliseconds duration) { return ::readFor(master_, duration); }

  std::optional<int> waitForExit(milliseconds within) {
    const std::optional<int> status = ::waitForExit(pid_, within);
    if (status) ended_ = true;
    return status;
  }

  termios modeBefore() const { return modeBefore_; }
  termios modeNow() const {
    termios mode{};
    ::tcgetattr(terminal_, &mode);
    return mode;
  }

  // Whatever input is left unread on the terminal, read without waiting for a line.
  std::string leftOverInput() {
    termios raw = modeNow();
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 1;
    ::tcsetattr(terminal_, TCSANOW, &raw);
    std::string out;
    char buffer[64];
    for (ssize_t n; (n = ::read(terminal_, buffer, sizeof buffer)) > 0;) {
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

 private:
  int master_ = -1;
  int terminal_ = -1;
  int gate_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  termios modeBefore_{};
};

void expectModeRestored(const NoticeOnTerminal& notice) {
  const termios before = notice.modeBefore();
  const termios after = notice.modeNow();
  EXPECT_NE(after.c_lflag & ECHO, 0u) << "echo is off";
  EXPECT_NE(after.c_lflag & ICANON, 0u) << "line mode is off";
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
  EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
}

TEST(Hgcnote, WritesTheNoticeThenOneKeyWithoutEchoEndsIt) {
  NoticeOnTerminal notice;
  ASSERT_TRUE(notice.ready());
  // A terminal as a shell leaves it: lines, echo, and line ends turned into CR LF.
  ASSERT_NE(notice.modeBefore().c_lflag & ICANON, 0u);
  ASSERT_NE(notice.modeBefore().c_lflag & ECHO, 0u);
  ASSERT_NE(notice.modeBefore().c_oflag & ONLCR, 0u);
  notice.start();

  EXPECT_EQ(notice.readUntil(onTerminal(kNotice)), onTerminal(kNotice));
  EXPECT_FALSE(notice.waitForExit(kStillWaiting)) << "ended without a key";

  notice.type("k");
  const std::optional<int> status = notice.waitForExit(kEnds);
  ASSERT_TRUE(status) << "one key did not end it";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  EXPECT_EQ(notice.readFor(milliseconds(100)), "") << "the key was echoed";
  expectModeRestored(notice);
}

TEST(Hgcnote, KeyTypedBeforeTheWaitIsDiscarded) {
  NoticeOnTerminal notice;
  ASSERT_TRUE(notice.ready());
  notice.type("x");
  // The terminal echoes it while it is still in line mode: the key is in its input before the
  // program starts.
  ASSERT_EQ(notice.readUntil("x"), "x");
  notice.start();
  EXPECT_EQ(notice.readUntil(onTerminal(kNotice)), onTerminal(kNotice));
  EXPECT_FALSE(notice.waitForExit(kStillWaiting)) << "the early key ended it";

  notice.type("k");
  ASSERT_TRUE(notice.waitForExit(kEnds));
  expectModeRestored(notice);
}

TEST(Hgcnote, KeysOfSeveralBytesEndItWithNothingLeftOver) {
  for (const std::string_view key : {"\x1b[A", "\x1b[15~", "\x1bOP", "\xc3\xa9", "\x1b"}) {
    NoticeOnTerminal notice;
    ASSERT_TRUE(notice.ready());
    notice.start();
    notice.readUntil(onTerminal(kNotice));
    // The notice drops what was typed before its wait, which starts just after the text shows.
    EXPECT_FALSE(notice.waitForExit(kStillWaiting)) << "ended without a key";
    notice.type(key);
    ASSERT_TRUE(notice.waitForExit(kEnds));
    expectModeRestored(notice);
    // The tail of the key must not turn up at the shell's prompt.
    EXPECT_EQ(notice.leftOverInput(), "");
  }
}

TEST(Hgcnote, SignalsGiveTheTerminalBackFirst) {
  struct Case {
    int signal;
    bool typed;  // sent by the terminal (Ctrl+C) rather than by kill
  };
  // Every signal whose default action ends a process: those that ask it to end, and those
  // that report a fault and end it with a core dump.
  std::vector<Case> cases = {{SIGINT, true}};
  for (const int signal :
       {SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,   SIGVTALRM, SIGPROF,
        SIGXCPU, SIGXFSZ, SIGPIPE, SIGIO,   SIGPWR,  SIGSTKFLT, SIGRTMIN,  SIGRTMAX,
        SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT, SIGSYS,    SIGTRAP}) {
    cases.push_back({signal, false});
  }
  for (const Case c : cases) {
    SCOPED_TRACE(::strsignal(c.signal));
    NoticeOnTerminal notice;
    ASSERT_TRUE(notice.ready());
    notice.start();
    notice.readUntil(onTerminal(kNotice));
    if (c.typed) {
      notice.type("\x03");
    } else {
      ::kill(notice.pid(), c.signal);
    }
    const std::optional<int> status = notice.waitForExit(kEnds);
    ASSERT_TRUE(status) << "signal " << c.signal;
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal)
        << "signal " << c.signal << ", status " << *status;
    expectModeRestored(notice);
  }
}

TEST(Hgcnote, StartedWithoutStandardOutputsItHasThemOnDevNull) {
  // With nowhere to write, the notice would fail at once; on /dev/null it is written, and the
  // program waits for its key as ever.
  for (const std::vector<int>& closed :
       {std::vector<int>{STDERR_FILENO}, std::vector<int>{STDOUT_FILENO, STDERR_FILENO}}) {
    SCOPED_TRACE(testing::PrintToString(closed));
    NoticeOnTerminal notice(closed);
    ASSERT_TRUE(notice.ready());
    notice.start();
    if (closed.front() == STDERR_FILENO) notice.readUntil(onTerminal(kNotice));
    EXPECT_FALSE(notice.waitForExit(kStillWaiting)) << "it did not wait for a key";
    for (const int fd : closed) {
      char target[64] = {};
      const std::string link =
          "/proc/" + std::to_string(notice.pid()) + "/fd/" + std::to_string(fd);
      const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
      EXPECT_EQ(std::string(target, length > 0 ? static_cast<std::size_t>(length) : 0), "/dev/null")
          << "descriptor " << fd;
    }
    notice.type("k");
    const std::optional<int> status = notice.waitForExit(kEnds);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    expectModeRestored(notice);
  }
}

TEST(Hgcnote, WithInputFromDevNullItEndsByItself) {
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0) ::_exit(126);
    if (::dup2(output[1], STDOUT_FILENO) < 0) ::_exit(126);
    ::close(output[0]);
    ::execl(HGCNOTE_PROGRAM, "hgcnote", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(output[1]);
  // The host's own line ends, byte for byte.
  EXPECT_EQ(readUntil(output[0], "\x01\x02", kEnds), kNotice);
  ::close(output[0]);
  const std::optional<int> status = waitForExit(pid, kEnds);
  if (!status) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  ASSERT_TRUE(status) << "it waited for a key that cannot come";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
}

}  // namespace
