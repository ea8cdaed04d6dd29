#pragma once
// The three programs' command line: --help (-h) and --version (-V) print their text and end the
// program; every other argument is ignored, as the game has always done. A piece of its own that
// links nothing of the game, so that hgcnote can use it too.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace terno {

enum class Program { kTerno, kGterno, kHgcnote };

// What the arguments ask for: nothing (run the program), or a text to print and end.
struct CommandLineAnswer {
  std::optional<std::string> text;
};

// arguments excludes the program name. The first of the help and version options decides.
CommandLineAnswer answerCommandLine(Program program, std::span<const std::string_view> arguments);

// For main(): prints the answer and returns the exit status (0, or 1 when the text could not
// be written), or nothing when the program should run.
std::optional<int> handleCommandLine(Program program, int argc, char** argv);

}  // namespace terno
