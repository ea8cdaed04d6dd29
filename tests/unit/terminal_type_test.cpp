/*
 * Checks what refuseTerminalType answers for a TERM value: nullopt when the type will do,
 * otherwise the message. The value is passed as an argument, so no test changes the environment,
 * but the xterm, vt100 and linux cases need those terminfo entries on the host. The last test
 * changes a limit of the whole process and puts it back.
 */
#include "platform/terminal/terminal_type.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace terno {
namespace {

TEST(TerminalType, OnlyAKnownTypeThatAddressesTheCursorWillDo) {
  struct Case {
    // Null stands for a variable that is not set, as getenv reports it.
    const char* term;
    std::optional<std::string> refusal;
  };
  const Case cases[] = {
      {nullptr, "TERM is not set; run terno in a terminal emulator such as xterm"},
      {"", "TERM is not set; run terno in a terminal emulator such as xterm"},
      {"dumb",
       "TERM=dumb cannot address the cursor; run terno in a terminal emulator such as xterm"},
      {"no-such-terminal",
       "TERM=no-such-terminal is a terminal type unknown to terminfo; run terno in a terminal "
       "emulator such as xterm, or set TERM to the type of this terminal"},
      {"xterm", std::nullopt},
      {"vt100", std::nullopt},
      {"linux", std::nullopt},
      // What TERM holds is shown with its control bytes escaped, and cut.
      {"xterm\x1b]2;owned\x07",
       "TERM=xterm\\e]2;owned\\x07 is a terminal type unknown to terminfo; run terno in a "
       "terminal emulator such as xterm, or set TERM to the type of this terminal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term == nullptr ? "(not set)" : c.term);
    EXPECT_EQ(refuseTerminalType(c.term), c.refusal);
  }
}

TEST(TerminalType, AHugeTermIsCut) {
  const std::string term(100'000, 'x');
  const std::optional<std::string> refusal = refuseTerminalType(term.c_str());
  ASSERT_TRUE(refusal.has_value());
  // The bound leaves room for the fixed wording; the 100,000 characters uncut would far exceed it.
  EXPECT_LT(refusal->size(), 400u);
}

// With every descriptor taken, the type's description cannot be read: the message says so and
// names the call, instead of calling a good type unknown.
TEST(TerminalType, NoDescriptorLeftIsReportedAsSuch) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  // Only the soft limit drops, so it can be raised again without privilege; 64 keeps the loop
  // below short.
  low.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> taken;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
  const std::optional<std::string> refusal = refuseTerminalType("xterm");
  // The answer is already held, so descriptors are freed before the check, which may need them to
  // report.
  for (const int fd : taken) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(refusal, "TERM=xterm cannot be looked up in terminfo: open: Too many open files");
}

}  // namespace
}  // namespace terno
