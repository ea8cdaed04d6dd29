// --help and --version on the three programs; every other argument leaves the program to run.

#include "programs/command_line.h"

#include "programs/version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terno {
namespace {

struct Case {
  Program program;
  std::vector<std::string_view> arguments;
  std::optional<std::string> firstLine;  // of the text printed; nothing when the program runs
};

std::string firstLineOf(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

TEST(CommandLine, HelpAndVersionAnswerAndEverythingElseRunsTheProgram) {
  const std::string version = kTernoVersion;
  const std::vector<Case> cases = {
      {Program::kTerno, {}, std::nullopt},
      {Program::kTerno, {"-H", "-v", "help", "--helpme", "-version", "--", "x"}, std::nullopt},
      {Program::kTerno, {"--help"}, "Usage: terno [--help | --version]"},
      {Program::kGterno, {"--help"}, "Usage: gterno [--help | --version]"},
      {Program::kHgcnote, {"--help"}, "Usage: hgcnote [--help | --version]"},
      {Program::kTerno, {"--version"}, "terno (TERNO) " + version},
      {Program::kGterno, {"--version"}, "gterno (TERNO) " + version},
      {Program::kHgcnote, {"--version"}, "hgcnote (TERNO) " + version},
      // The short forms.
      {Program::kTerno, {"-h"}, "Usage: terno [--help | --version]"},
      {Program::kHgcnote, {"-V"}, "hgcnote (TERNO) " + version},
      {Program::kGterno, {"-V", "--help"}, "gterno (TERNO) " + version},
      // Ignored arguments around them change nothing; the first of the two decides.
      {Program::kTerno, {"junk", "--version", "--help"}, "terno (TERNO) " + version},
      {Program::kTerno, {"--help", "--version"}, "Usage: terno [--help | --version]"},
  };
  for (const Case& c : cases) {
    const CommandLineAnswer answer = answerCommandLine(c.program, c.arguments);
    ASSERT_EQ(answer.text.has_value(), c.firstLine.has_value())
        << testing::PrintToString(c.arguments);
    if (answer.text) {
      EXPECT_EQ(firstLineOf(*answer.text), *c.firstLine);
      EXPECT_TRUE(answer.text->ends_with("\n"));
    }
  }
}

TEST(CommandLine, HelpNamesBothOptionsAndTheGamesTheirHelpFiles) {
  for (const Program program : {Program::kTerno, Program::kGterno, Program::kHgcnote}) {
    const std::string help =
        *answerCommandLine(program, std::vector<std::string_view>{"--help"}).text;
    EXPECT_NE(help.find("--help"), std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
    EXPECT_EQ(help.find("TERNO1.TXT") != std::string::npos, program != Program::kHgcnote) << help;
  }
}

std::string lastLineOf(const std::string& text) {
  const std::string body = text.substr(0, text.size() - 1);
  return body.substr(body.rfind('\n') + 1);
}

TEST(CommandLine, HelpEndsWithWhereToReportBugsAndVersionNamesCopyrightAndLicence) {
  for (const Program program : {Program::kTerno, Program::kGterno, Program::kHgcnote}) {
    const std::string help =
        *answerCommandLine(program, std::vector<std::string_view>{"--help"}).text;
    EXPECT_EQ(lastLineOf(help), std::string("Report bugs to: ") + kContact);
    EXPECT_NE(std::string_view(kContact).find('@'), std::string_view::npos) << kContact;

    const std::string version =
        *answerCommandLine(program, std::vector<std::string_view>{"--version"}).text;
    const std::string licence = lastLineOf(version);
    EXPECT_NE(licence, firstLineOf(version));
    EXPECT_TRUE(licence.starts_with("Copyright (c) ")) << licence;
    EXPECT_NE(licence.find("MIT licence"), std::string::npos) << licence;
  }
}

}  // namespace
}  // namespace terno
