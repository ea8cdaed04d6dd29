// How a program ends on a failure: one line on standard error, named by the program, with
// whatever came from outside escaped, and status 1.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "programs/game_session.h"

namespace terno {
namespace {

TEST(RunProgram, AFailureIsOneLineNamingWhatFailed) {
  struct Case {
    const char* what;
    std::function<void()> body;
    std::string message;
  };
  const std::vector<Case> cases = {
      // Memory that cannot be had before the game starts (the tables, the screens, the host).
      {"no memory", [] { throw std::bad_alloc(); }, "terno: not enough memory (std::bad_alloc)\n"},
      {"a library's message with control bytes",
       [] { throw std::runtime_error("error: \x1b]2;title\x07\nsecond line"); },
       "terno: error: \\e]2;title\\x07\\x0asecond line\n"},
      {"a file", [] { throw FileError("TERNO1.TXT cannot be opened"); },
       "terno: TERNO1.TXT cannot be opened\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStderr();
    const int status = runProgram("terno", c.body);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(status, 1);
  }
}

}  // namespace
}  // namespace terno
