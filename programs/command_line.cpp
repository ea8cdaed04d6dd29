/*
 * Turns a program's arguments into run options, a text to print or a refusal. answerCommandLine()
 * does the deciding and prints nothing: it walks the arguments once and fills a CommandLineAnswer.
 * handleCommandLine() wraps it for main(), choosing the stream and the exit status from whichever
 * part of the answer is set. The help text is put together from fixed blocks according to the
 * program, and the same isEdition() test decides which options the help lists and which the parser
 * accepts.
 */
#include "programs/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/shown_text.h"
#include "programs/mouse_option.h"
#include "programs/version.h"

namespace terno {
namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a program is added. kTerno leaves through the return at the end, which also gives any other
// value a name.
const char* programName(Program program) {
  switch (program) {
    case Program::kGterno:
      return "gterno";
    case Program::kHgcnote:
      return "hgcnote";
    case Program::kTerno:
      break;
  }
  return "terno";
}

constexpr std::string_view kGameKeys =
    "Keys during a move:\n"
    "  arrows, or 4 6 8 2     move the cursor along a row or a column\n"
    "  PgUp PgDn, or 9 3      move it to the plane above or below\n"
    "  Home, or 7             back to the centre of the cube\n"
    "  Enter                  place your mark\n"
    "  Esc (also F2 to F9)    the escape menu: help, variations, variables, exit\n"
    "  F1                     the help menu\n"
    "  F10                    help pages 1 and 2\n"
    "  S                      start the next game once a game has ended\n";

// What a click does, under a heading that says when the mouse plays.
std::string pointerHelp(std::string_view heading) {
  // The leading newline makes the blank line before the heading, since the text that comes before
  // it ends with a single newline.
  return "\n" + std::string(heading) +
         "\n"
         "  a click on a cell      moves the cursor there; on the cursor's cell it places\n"
         "                         your mark\n"
         "  a click in a menu      chooses the item, or puts the marker on the choice (on\n"
         "                         the marked one it confirms it)\n"
         "  a click after a game   starts the next one\n";
}

// The order told here has to follow the search order of helpFileDirectories() in
// programs/game_session.cpp; change them together.
std::string helpFiles() {
  return std::string(
             "The help files TERNO1.TXT to TERNO6.TXT are read from $TERNO_DATA_DIR when it\n"
             "is set, else from the program's folder or ../share/terno or ../share/games/terno\n"
             "from there, else from ") +
         kInstalledDataDirectory + ", else from the current directory.\n";
}

constexpr std::string_view kOptions =
    "\n"
    "Options:\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the version and exit\n";

std::string bugReports() {
  return std::string("\nReport bugs to: ") + kContact + "\n";
}

constexpr std::string_view kCopyright =
    "Copyright (c) 2026 The TERNO developers; free software under the MIT licence,\n"
    "with no warranty.\n";

constexpr std::string_view kGameOptions =
    "\n"
    "Options:\n"
    "  --computer=easy     weaker than the classic computer, for children and first\n"
    "                      games\n"
    "  --computer=classic  the computer of the rules plays O (the default)\n"
    "  --computer=good     between the classic and the strong computer\n"
    "  --computer=strong   a computer that searches ahead, to the end of the game\n"
    "                      where it can; every level moves the cursor and places its\n"
    "                      O as the classic one does\n"
    "  --hints             during your move, ? walks the cursor to the cell the\n"
    "                      strong computer would play for you; Enter still places\n"
    "                      the mark\n"
    "  -h, --help          show this text and exit\n"
    "  -V, --version       show the version and exit\n";

// Anything but hgcnote counts as an edition, so a program added to the enum gets --computer and
// --hints unless it is excluded here.
bool isEdition(Program program) {
  return program != Program::kHgcnote;
}

std::string helpText(Program program) {
  std::string text = std::string("Usage: ") + programName(program) + " [--help | --version]\n";
  if (isEdition(program)) {
    // The parentheses round the choice are needed: + binds tighter than ?:, so without them the
    // whole sum would become the condition.
    text += std::string("       ") + programName(program) +
            " [--computer=easy|classic|good|strong] [--hints]" +
            (program == Program::kTerno ? " [--mouse]" : "") + "\n";
  }
  switch (program) {
    case Program::kTerno:
      text += "Three-dimensional noughts and crosses in a terminal of at least 80 x 25.\n\n";
      text += kGameKeys;
      text += pointerHelp(
          "The mouse, with --mouse (the terminal then keeps its clicks for terno; most\n"
          "terminals still select text with Shift held):");
      text += "\n" + helpFiles();
      break;
    case Program::kGterno:
      text += "Three-dimensional noughts and crosses in a window, the graphics edition.\n\n";
      text += kGameKeys;
      // Added straight after kGameKeys, with no blank line, so that it reads as one more row of
      // the key list.
      text += "  Alt+Enter or F11       full screen on or off\n";
      text += pointerHelp("The mouse:");
      text += "\n" + helpFiles();
      break;
    case Program::kHgcnote:
      text += "Tells how to start the graphics edition of TERNO, then waits for one key.\n";
      break;
  }
  text += isEdition(program) ? kGameOptions : kOptions;
  // Works as a further row of the options list only because kGameOptions ends with its last option
  // and a newline; a closing paragraph there would separate the two.
  if (program == Program::kTerno) {
    text += "  --mouse             play with the mouse as well as the keys\n";
  }
  text += bugReports();
  return text;
}

// The fault is inserted as it stands, so callers pass the user's own words through shownText()
// first.
std::string refusal(Program program, const std::string& fault) {
  return std::string(programName(program)) + ": " + fault + "\nTry '" + programName(program) +
         " --help' for more information.\n";
}

struct LevelName {
  std::string_view name;
  ComputerLevel level;
};

// Weakest first, as the messages name them.
constexpr LevelName kLevels[] = {{"easy", ComputerLevel::kEasy},
                                 {"classic", ComputerLevel::kClassic},
                                 {"good", ComputerLevel::kGood},
                                 {"strong", ComputerLevel::kStrong}};

// Written out by hand, not built from kLevels: a new level must be added here, in the usage line
// and in kGameOptions as well.
constexpr std::string_view kLevelChoice = "easy, classic, good or strong";

// The match is exact and case-sensitive: "easy" is found, "Easy" gives nothing.
std::optional<ComputerLevel> levelNamed(std::string_view name) {
  for (const LevelName& level : kLevels) {
    if (level.name == name) return level.level;
  }
  return std::nullopt;
}

// The value of --computer, given as --computer=VALUE or as the next argument.
std::optional<std::string> computerValue(std::span<const std::string_view> arguments,
                                         std::size_t& index) {
  constexpr std::string_view kJoined = "--computer=";
  const std::string_view argument = arguments[index];
  // "--computer=" with nothing after it gives an empty value, not a missing one, so it is refused
  // as an unknown level.
  if (argument.starts_with(kJoined)) return std::string(argument.substr(kJoined.size()));
  // Advancing the caller's index uses up the value, whatever it looks like: in "--computer --help"
  // the second word is taken as the level and refused, and no help is shown.
  if (index + 1 < arguments.size()) return std::string(arguments[++index]);
  return std::nullopt;
}

}  // namespace

CommandLineAnswer answerCommandLine(Program program, std::span<const std::string_view> arguments) {
  CommandLineAnswer answer;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    // Returns a fresh answer, so options read before it are dropped: "--hints --help" carries
    // default options.
    if (argument == "--help" || argument == "-h") return {helpText(program), std::nullopt, {}};
    if (argument == "--version" || argument == "-V") {
      return {std::string(programName(program)) + " (TERNO) " + kTernoVersion + "\n" +
                  std::string(kCopyright),
              std::nullopt,
              {}};
    }
    // Words that are not options are left alone, as the game has always done; an option it
    // does not know is refused, so that a typo cannot quietly start the plain game.
    if (!argument.starts_with("-")) continue;
    if (isEdition(program) && argument == "--hints") {
      answer.options.hints = true;
    } else if (program == Program::kTerno && argument == kMouseOption) {
      // The terminal host's, read by main() itself.
    } else if (isEdition(program) &&
               (argument == "--computer" || argument.starts_with("--computer="))) {
      const std::optional<std::string> value = computerValue(arguments, index);
      if (!value) {
        return {std::nullopt,
                refusal(program, "--computer needs a value: " + std::string(kLevelChoice)),
                {}};
      }
      const std::optional<ComputerLevel> level = levelNamed(*value);
      if (!level) {
        return {std::nullopt,
                refusal(program, "unknown computer '" + shownText(*value) +
                                     "' for --computer: choose " + std::string(kLevelChoice)),
                {}};
      }
      // A later choice replaces an earlier one: "--computer=easy --computer=good" plays good.
      answer.options.computer = *level;
    } else {
      // Also reached by a lone "-", by "--computers", and by another program's option, such as
      // --mouse given to gterno.
      return {std::nullopt, refusal(program, "unknown option '" + shownText(argument) + "'"), {}};
    }
  }
  return answer;
}

std::optional<int> handleCommandLine(Program program, int argc, char** argv) {
  GameOptions ignored;
  return handleCommandLine(program, argc, argv, ignored);
}

std::optional<int> handleCommandLine(Program program, int argc, char** argv, GameOptions& options) {
  std::vector<std::string_view> arguments;
  // Starts at 1 to leave out the program name. The views point into argv, so no text is copied.
  for (int index = 1; index < argc; ++index) arguments.emplace_back(argv[index]);
  const CommandLineAnswer answer = answerCommandLine(program, arguments);
  // Returns before the assignment below, so refused arguments leave the caller's options
  // untouched.
  if (answer.error) {
    std::fputs(answer.error->c_str(), stderr);
    return kBadArgumentsStatus;
  }
  options = answer.options;
  if (!answer.text) return std::nullopt;
  // A full disk or a closed pipe must not pass for success.
  const bool written =
      std::fwrite(answer.text->data(), 1, answer.text->size(), stdout) == answer.text->size() &&
      std::fflush(stdout) == 0;
  // A failed fwrite skips the flush, so errno still comes from the call that failed. Keep other
  // library calls out from between, or the message may give the wrong reason.
  if (!written) {
    std::fprintf(stderr, "%s: cannot write the text: %s\n", programName(program),
                 std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace terno
