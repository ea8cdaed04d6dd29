// A program started with standard output closed (terno --help >&-) cannot write its text, and
// --help and --version end with status 1 as they do on a full disk; a program that runs has
// its closed descriptors taken again, on /dev/null, so that nothing else gets their numbers.

#include "programs/program_start.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terno {
namespace {

// The status of --help or --version run in a child whose standard output is prepared by
// preparing; its standard error goes nowhere.
int statusInChild(const char* option, void (*prepare)()) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    prepare();
    std::string program = "terno";
    std::string argument = option;
    char* argv[] = {program.data(), argument.data(), nullptr};
    // Whatever happens, the child leaves without running anything of the test runner's.
    std::optional<int> status;
    try {
      status = startProgram(Program::kTerno, 2, argv);
    } catch (...) {
      ::_exit(98);
    }
    ::_exit(status.value_or(99));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StandardDescriptors, HelpAndVersionThatCannotBeWrittenEndWithStatusOne) {
  struct Case {
    const char* what;
    void (*prepare)();
    int status;
  };
  const std::vector<Case> cases = {
      {"closed", [] { ::close(STDOUT_FILENO); }, 1},
      {"a full disk",
       [] {
         const int full = ::open("/dev/full", O_WRONLY);
         ::dup2(full, STDOUT_FILENO);
       },
       1},
      {"dropped",
       [] {
         const int null = ::open("/dev/null", O_WRONLY);
         ::dup2(null, STDOUT_FILENO);
       },
       0},
  };
  for (const Case& c : cases) {
    for (const char* option : {"--help", "--version"}) {
      EXPECT_EQ(statusInChild(option, c.prepare), c.status) << c.what << " " << option;
    }
  }
}

TEST(StandardDescriptors, AClosedOneIsTakenSoThatNothingElseGetsItsNumber) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(STDIN_FILENO);
    ::close(STDOUT_FILENO);
    ::close(STDERR_FILENO);
    std::string program = "hgcnote";
    char* argv[] = {program.data(), nullptr};
    const bool runs = !startProgram(Program::kHgcnote, 1, argv).has_value();
    const int next = ::open("/dev/null", O_RDONLY);
    char byte = 0;
    // Standard input reads as empty; standard output and error drop what is written (the
    // notice, a message); a new file gets 3 or up.
    const bool ok = runs && next > STDERR_FILENO && ::read(STDIN_FILENO, &byte, 1) == 0 &&
                    ::write(STDOUT_FILENO, "x", 1) == 1 && ::write(STDERR_FILENO, "x", 1) == 1;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace terno
