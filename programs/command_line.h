#pragma once
// The three programs' command line: --help (-h) and --version (-V) print their text and end the
// program.
// The two editions also take --computer=easy|classic|good|strong (or --computer LEVEL) and
// --hints, and terno --mouse; a --computer without one of its levels, or an argument that
// begins with - and is none of the program's options, ends the program with status 2. Other
// words are ignored, as the game has always done. A piece of its own that links nothing
// of the game (the options are a plain record), so that hgcnote can use it too.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/game_options.h"

namespace terno {

enum class Program { kTerno, kGterno, kHgcnote };

// What the arguments ask for: run the program with the options, or print a text and end, or
// refuse them with a message.
struct CommandLineAnswer {
  std::optional<std::string> text;   // for standard output; the program then ends with 0
  std::optional<std::string> error;  // for standard error; the program then ends with 2
  GameOptions options;
};

inline constexpr int kBadArgumentsStatus = 2;

// arguments excludes the program name. They are read in order, and the first of the help and
// version options and a refused argument decides.
CommandLineAnswer answerCommandLine(Program program, std::span<const std::string_view> arguments);

// For main(): prints the answer and returns the exit status (0, 2 for refused arguments, or 1
// when the text could not be written), or nothing when the program should run; options then
// holds what the arguments chose.
std::optional<int> handleCommandLine(Program program, int argc, char** argv, GameOptions& options);
std::optional<int> handleCommandLine(Program program, int argc, char** argv);

}  // namespace terno
