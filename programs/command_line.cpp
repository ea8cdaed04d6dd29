#include "programs/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "programs/version.h"

namespace terno {
namespace {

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
  return "\n" + std::string(heading) +
         "\n"
         "  a click on a cell      moves the cursor there; on the cursor's cell it places\n"
         "                         your mark\n"
         "  a click in a menu      chooses the item, or puts the marker on the choice (on\n"
         "                         the marked one it confirms it)\n"
         "  a click after a game   starts the next one\n";
}

std::string helpFiles() {
  return std::string(
             "The help files TERNO1.TXT to TERNO6.TXT are read from the current directory,\n"
             "or else from ") +
         kInstalledDataDirectory + ".\n";
}

constexpr std::string_view kOptions =
    "\n"
    "Options:\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

std::string helpText(Program program) {
  std::string text = std::string("Usage: ") + programName(program) + " [--help | --version]\n";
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
      text += "  Alt+Enter or F11       full screen on or off\n";
      text += pointerHelp("The mouse:");
      text += "\n" + helpFiles();
      break;
    case Program::kHgcnote:
      text += "Tells how to start the graphics edition of TERNO, then waits for one key.\n";
      break;
  }
  text += kOptions;
  if (program == Program::kTerno) text += "  --mouse    play with the mouse as well as the keys\n";
  return text;
}

}  // namespace

CommandLineAnswer answerCommandLine(Program program, std::span<const std::string_view> arguments) {
  for (const std::string_view argument : arguments) {
    if (argument == "--help") return {helpText(program)};
    if (argument == "--version") {
      return {std::string(programName(program)) + " (TERNO) " + kTernoVersion + "\n"};
    }
  }
  return {};
}

std::optional<int> handleCommandLine(Program program, int argc, char** argv) {
  std::vector<std::string_view> arguments;
  for (int index = 1; index < argc; ++index) arguments.emplace_back(argv[index]);
  const CommandLineAnswer answer = answerCommandLine(program, arguments);
  if (!answer.text) return std::nullopt;
  // A full disk or a closed pipe must not pass for success.
  const bool written =
      std::fwrite(answer.text->data(), 1, answer.text->size(), stdout) == answer.text->size() &&
      std::fflush(stdout) == 0;
  if (!written) {
    std::fprintf(stderr, "%s: cannot write the text: %s\n", programName(program),
                 std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace terno
