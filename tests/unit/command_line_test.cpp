// --help and --version on the three programs; the editions' --computer and --hints; an
// argument that looks like an option and is none is refused, any other leaves the program to run.

#include "programs/command_line.h"

#include "programs/version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terno {
namespace {

// One command line and the first line it should print. The arguments are views of string literals,
// which live as long as the program, so the table can hold them without copies; the expected line
// is an owned string because some are joined with the version at run time.
struct Case {
  Program program;
  std::vector<std::string_view> arguments;
  std::optional<std::string> firstLine;  // of the text printed; nothing when the program runs
};

// With no newline in the text, find gives npos and substr returns the whole text, so a one-line or
// empty text needs no case of its own.
std::string firstLineOf(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

TEST(CommandLine, HelpAndVersionAnswerAndEverythingElseRunsTheProgram) {
  // Held as a std::string so that a literal plus the version joins the two; two plain character
  // pointers could not be added.
  const std::string version = kTernoVersion;
  const std::vector<Case> cases = {
      {Program::kTerno, {}, std::nullopt},
      {Program::kTerno, {"help", "version", "x"}, std::nullopt},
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
    // Compares presence with presence, so a program that should run and prints, or should print
    // and runs, both fail. It has to be an ASSERT: the lines below dereference both optionals once
    // text is there.
    ASSERT_EQ(answer.text.has_value(), c.firstLine.has_value())
        << testing::PrintToString(c.arguments);
    if (answer.text) {
      EXPECT_EQ(firstLineOf(*answer.text), *c.firstLine);
      // The closing newline is also what lastLineOf and the column count further down rely on.
      EXPECT_TRUE(answer.text->ends_with("\n"));
    }
  }
}

TEST(CommandLine, HelpNamesBothOptionsAndTheGamesTheirHelpFiles) {
  for (const Program program : {Program::kTerno, Program::kGterno, Program::kHgcnote}) {
    // The answer is a temporary that ends with this statement, so its text goes into a string that
    // outlives it.
    const std::string help =
        *answerCommandLine(program, std::vector<std::string_view>{"--help"}).text;
    EXPECT_NE(help.find("--help"), std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
    for (const char* level :
         {"--computer=easy", "--computer=classic", "--computer=good", "--computer=strong"}) {
      // Comparing two truth values checks both directions at once: the level must be in the help
      // of terno and gterno and must be absent from hgcnote's.
      EXPECT_EQ(help.find(level) != std::string::npos, program != Program::kHgcnote) << level;
    }
    EXPECT_EQ(help.find("--hints") != std::string::npos, program != Program::kHgcnote);
    EXPECT_EQ(help.find("--mouse") != std::string::npos, program == Program::kTerno);
    if (program != Program::kHgcnote) {
      // The second line starts one past the first newline and runs to the next. For terno the
      // first line is 33 characters, so its newline is at index 33 and the second line begins at
      // 34. The seven spaces expected there are as wide as "Usage: ", which puts the two forms
      // under each other.
      const std::size_t secondLine = help.find('\n') + 1;
      EXPECT_EQ(help.substr(secondLine, help.find('\n', secondLine) - secondLine),
                std::string("       ") + (program == Program::kTerno ? "terno" : "gterno") +
                    " [--computer=easy|classic|good|strong] [--hints]" +
                    (program == Program::kTerno ? " [--mouse]" : ""));
    }
    EXPECT_EQ(help.find("TERNO1.TXT") != std::string::npos, program != Program::kHgcnote) << help;
  }
}

// The text must end in a newline, since its last character is dropped unseen; if it stayed, the
// last line would come out empty. "a\nb\n" becomes "a\nb", the newline found is at 1, and "b" is
// returned. For a single line rfind gives npos, and npos + 1 is 0, so the whole body is returned.
std::string lastLineOf(const std::string& text) {
  const std::string body = text.substr(0, text.size() - 1);
  return body.substr(body.rfind('\n') + 1);
}

TEST(CommandLine, HelpEndsWithWhereToReportBugsAndVersionNamesCopyrightAndLicence) {
  for (const Program program : {Program::kTerno, Program::kGterno, Program::kHgcnote}) {
    const std::string help =
        *answerCommandLine(program, std::vector<std::string_view>{"--help"}).text;
    EXPECT_EQ(lastLineOf(help), std::string("Report bugs to: ") + kContact);
    // The line above builds its expected text from kContact itself and so passes whatever the
    // constant holds; this is the check on its contents.
    EXPECT_NE(std::string_view(kContact).find('@'), std::string_view::npos) << kContact;

    const std::string version =
        *answerCommandLine(program, std::vector<std::string_view>{"--version"}).text;
    // The line after the program's name and version.
    const std::size_t second = version.find('\n') + 1;
    const std::string licence = version.substr(second, version.find('\n', second) - second);
    // Only the fixed start and the licence's name are compared, so the rest of the line may change
    // without breaking the test, but both must stay on the second line.
    EXPECT_TRUE(licence.starts_with("Copyright (c) ")) << licence;
    EXPECT_NE(licence.find("MIT licence"), std::string::npos) << licence;
  }
}

// The options are compared as a whole, so a case about the level also checks that hints did not
// change, and the other way round.
struct OptionCase {
  std::vector<std::string_view> arguments;
  GameOptions options;
};

TEST(CommandLine, ComputerAndHintsChooseTheOptionsAndTheClassicGameIsTheDefault) {
  // Left at its defaults on purpose: the case without arguments and the one with
  // --computer=classic both expect it, which ties the default level to classic.
  const GameOptions classic{};
  const GameOptions strong{ComputerLevel::kStrong, false};
  const GameOptions strongHints{ComputerLevel::kStrong, true};
  const GameOptions classicHints{ComputerLevel::kClassic, true};
  const std::vector<OptionCase> cases = {
      {{}, classic},
      {{"--computer=classic"}, classic},
      {{"--computer=strong"}, strong},
      {{"--computer", "strong"}, strong},
      {{"--computer=easy"}, {ComputerLevel::kEasy, false}},
      {{"--computer", "good"}, {ComputerLevel::kGood, false}},
      {{"--hints", "--computer=strong"}, strongHints},
      {{"--hints"}, classicHints},
      // The last choice stands; words that are not options are still ignored.
      {{"--computer=strong", "--computer=classic"}, classic},
      {{"junk", "--computer", "strong", "x"}, strong},
      {{"--computer=good", "--computer=easy", "--hints"}, {ComputerLevel::kEasy, true}},
  };
  // hgcnote is left out because it refuses these options, as a later test shows.
  for (const Program program : {Program::kTerno, Program::kGterno}) {
    for (const OptionCase& c : cases) {
      const CommandLineAnswer answer = answerCommandLine(program, c.arguments);
      // Neither a text nor an error is the answer that lets the program run.
      EXPECT_FALSE(answer.text || answer.error) << testing::PrintToString(c.arguments);
      EXPECT_EQ(answer.options, c.options) << testing::PrintToString(c.arguments);
    }
  }
}

TEST(CommandLine, AComputerOtherThanTheFourLevelsIsRefusedWithStatusTwo) {
  struct Refusal {
    std::vector<std::string_view> arguments;
    std::string message;  // the first line on standard error
  };
  // A separate --computer takes the next word as its value even when that word is an option, so
  // "--computer --hints" complains of the value '--hints'. Only as the last argument does it lack
  // a value. Levels are matched with their case, so 'Strong' is unknown.
  const std::vector<Refusal> refusals = {
      {{"--computer=bogus"},
       "terno: unknown computer 'bogus' for --computer: choose easy, classic, good or strong"},
      {{"--computer="},
       "terno: unknown computer '' for --computer: choose easy, classic, good or strong"},
      {{"--computer=Strong"},
       "terno: unknown computer 'Strong' for --computer: choose easy, classic, good or strong"},
      {{"--computer", "--hints"},
       "terno: unknown computer '--hints' for --computer: choose easy, classic, good or strong"},
      {{"--hints", "--computer"}, "terno: --computer needs a value: easy, classic, good or strong"},
      // In order: a refusal before --help wins, --help before a refusal wins.
      {{"--computer=hard"},
       "terno: unknown computer 'hard' for --computer: choose easy, classic, good or strong"},
      {{"--computer=x", "--help"},
       "terno: unknown computer 'x' for --computer: choose easy, classic, good or strong"},
  };
  for (const Refusal& r : refusals) {
    const CommandLineAnswer answer = answerCommandLine(Program::kTerno, r.arguments);
    ASSERT_TRUE(answer.error.has_value()) << testing::PrintToString(r.arguments);
    EXPECT_FALSE(answer.text.has_value());
    EXPECT_EQ(firstLineOf(*answer.error), r.message);
    EXPECT_NE(answer.error->find("Try 'terno --help'"), std::string::npos);
  }
  // The other half of the order rule: --help comes first, so the bad level after it is not
  // reported.
  EXPECT_TRUE(
      answerCommandLine(Program::kTerno, std::vector<std::string_view>{"--help", "--computer=x"})
          .text.has_value());

  // What main() does with it: the message on standard error and status 2, nothing on standard
  // output.
  std::string program = "gterno";
  // The strings are named variables because argv points into their characters, and main's argv is
  // not const. The count of 2 passed below includes the program's name but not the closing null.
  std::string option = "--computer=weak";
  char* argv[] = {program.data(), option.data(), nullptr};
  GameOptions options;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const std::optional<int> status = handleCommandLine(Program::kGterno, 2, argv, options);
  // Both captures are ended before the first EXPECT, so that a failure message reaches the
  // terminal and not the captured text.
  const std::string output = testing::internal::GetCapturedStdout();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, std::optional<int>(2));
  EXPECT_EQ(output, "");
  EXPECT_EQ(firstLineOf(errors),
            "gterno: unknown computer 'weak' for --computer: choose easy, classic, good or strong");
}

TEST(CommandLine, AnArgumentThatLooksLikeAnOptionAndIsNoneIsRefused) {
  // Only the first offending argument is named: in "x --hints --bogus --mouse" the plain word and
  // the known option before it pass, and the message is about --bogus.
  struct Refused {
    Program program;
    std::vector<std::string_view> arguments;
    std::string_view option;  // the one the message names
  };
  // Near misses count as unknown: a shortened name, other capitals, a value on an option that
  // takes none, one dash for two, or short options run together as in -hV. Another program's
  // option is refused too, such as --mouse for gterno.
  const std::vector<Refused> cases = {
      {Program::kTerno, {"--hint"}, "--hint"},
      {Program::kTerno, {"--hints=yes"}, "--hints=yes"},
      {Program::kTerno, {"--HELP"}, "--HELP"},
      {Program::kTerno, {"-H"}, "-H"},
      {Program::kTerno, {"-v"}, "-v"},
      {Program::kTerno, {"-hV"}, "-hV"},
      {Program::kTerno, {"--helpme"}, "--helpme"},
      {Program::kTerno, {"-version"}, "-version"},
      {Program::kTerno, {"-computer=strong"}, "-computer=strong"},
      {Program::kTerno, {"--computers=strong"}, "--computers=strong"},
      {Program::kTerno, {"--mouse=yes"}, "--mouse=yes"},
      {Program::kTerno, {"-"}, "-"},
      {Program::kTerno, {"--"}, "--"},
      {Program::kTerno, {"x", "--hints", "--bogus", "--mouse"}, "--bogus"},
      {Program::kGterno, {"--bogus"}, "--bogus"},
      {Program::kGterno, {"-x"}, "-x"},
      {Program::kGterno, {"--mouse"}, "--mouse"},
      {Program::kHgcnote, {"--computer=strong"}, "--computer=strong"},
      {Program::kHgcnote, {"--hints"}, "--hints"},
      {Program::kHgcnote, {"--mouse"}, "--mouse"},
      {Program::kHgcnote, {"-x"}, "-x"},
      // The first argument that decides, decides.
      {Program::kTerno, {"--bogus", "--help"}, "--bogus"},
      {Program::kHgcnote, {"--bogus", "--version"}, "--bogus"},
  };
  for (const Refused& c : cases) {
    const CommandLineAnswer answer = answerCommandLine(c.program, c.arguments);
    ASSERT_TRUE(answer.error.has_value()) << testing::PrintToString(c.arguments);
    EXPECT_FALSE(answer.text.has_value());
    const std::string name = c.program == Program::kTerno    ? "terno"
                             : c.program == Program::kGterno ? "gterno"
                                                             : "hgcnote";
    // The whole message is compared, both lines and the final newline, so any change of wording
    // has to be made here as well.
    EXPECT_EQ(*answer.error, name + ": unknown option '" + std::string(c.option) + "'\nTry '" +
                                 name + " --help' for more information.\n");
  }
  EXPECT_TRUE(
      answerCommandLine(Program::kTerno, std::vector<std::string_view>{"--help", "--bogus"}).text);
}

// A plain word is one that does not begin with a dash, so "+x" and "a-b" pass. The options that
// result are not looked at here, only that nothing is printed or refused.
TEST(CommandLine, EachProgramAcceptsItsOwnOptionsAndPlainWords) {
  struct Accepted {
    Program program;
    std::vector<std::string_view> arguments;
  };
  const std::vector<Accepted> cases = {
      {Program::kTerno, {"--hints", "--mouse", "--computer=good", "--computer", "easy"}},
      {Program::kTerno, {"help", "x", "+x", "a-b"}},
      {Program::kGterno, {"--hints", "--computer=strong", "words"}},
      {Program::kHgcnote, {}},
      {Program::kHgcnote, {"help", "computer"}},
  };
  for (const Accepted& c : cases) {
    const CommandLineAnswer answer = answerCommandLine(c.program, c.arguments);
    EXPECT_FALSE(answer.text || answer.error) << testing::PrintToString(c.arguments);
  }
}

TEST(CommandLine, ValuesInMessagesAreShownEscapedAndCut) {
  // An escape sequence that sets a terminal's window title, ending in the bell character. Printed
  // raw in a message it would act on the terminal.
  const std::string title = "\x1b]2;owned\x07";
  const std::string computer = "--computer=" + title;
  const std::string unknown = "--" + title;
  // An argument of 100,011 characters, against the limit of 400 for the whole message below.
  const std::string huge = "--computer=" + std::string(100'000, 'x');
  for (const std::string& argument : {computer, unknown, huge}) {
    const CommandLineAnswer answer =
        answerCommandLine(Program::kTerno, std::vector<std::string_view>{argument});
    ASSERT_TRUE(answer.error.has_value());
    EXPECT_EQ(answer.error->find('\x1b'), std::string::npos) << *answer.error;
    EXPECT_EQ(answer.error->find('\x07'), std::string::npos) << *answer.error;
    EXPECT_LT(answer.error->size(), 400u);
  }
  // Shows the exact form: the escape character becomes \e and the bell \x07, written out as
  // visible characters, while printable ones stay as they are.
  EXPECT_EQ(
      firstLineOf(
          *answerCommandLine(Program::kGterno, std::vector<std::string_view>{computer}).error),
      "gterno: unknown computer '\\e]2;owned\\x07' for --computer: choose easy, classic, "
      "good or strong");
}

// Columns as a terminal counts them: one a character, whatever its bytes.
std::size_t columnsOf(std::string_view line) {
  std::size_t columns = 0;
  // In UTF-8 the bytes after a character's first have 10 as their top two bits, and those are
  // skipped. An é is C3 A9: C3 masked gives C0 and counts, A9 masked gives 80 and does not, so it
  // takes one column.
  for (const char byte : line) columns += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return columns;
}

TEST(CommandLine, HelpAndVersionFitEightyColumns) {
  for (const Program program : {Program::kTerno, Program::kGterno, Program::kHgcnote}) {
    for (const std::string_view option : {"--help", "--version"}) {
      const std::string text =
          *answerCommandLine(program, std::vector<std::string_view>{option}).text;
      std::size_t start = 0;
      while (start < text.size()) {
        // Needs a newline after the last line too, which the first test checks: without it end
        // would be npos, end + 1 would wrap to 0 and the loop would start over.
        const std::size_t end = text.find('\n', start);
        const std::string_view line(text.data() + start, end - start);
        EXPECT_LE(columnsOf(line), 80u) << option << ": " << line;
        // A tab counts as one column above but moves a terminal to its next stop, so the width
        // holds only for lines without tabs.
        EXPECT_EQ(line.find('\t'), std::string_view::npos) << line;
        start = end + 1;
      }
    }
  }
}

TEST(CommandLine, MainGetsTheOptionsWhenTheProgramRuns) {
  std::string program = "terno";
  std::string computer = "--computer=strong";
  std::string hints = "--hints";
  char* argv[] = {program.data(), computer.data(), hints.data(), nullptr};
  GameOptions options;
  // No status means main goes on and runs the program; the choices come back through the options
  // argument.
  EXPECT_EQ(handleCommandLine(Program::kTerno, 3, argv, options), std::nullopt);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(options, (GameOptions{ComputerLevel::kStrong, true}));
}

}  // namespace
}  // namespace terno
