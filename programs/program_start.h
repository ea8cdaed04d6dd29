#pragma once
// What every program does first: answer its command line, then make sure that standard input,
// output and error are open (programs/standard_descriptors.h).
//
// The command line is answered with the descriptors as they were given: it opens no file, so
// nothing can take a closed one's number yet, and the text of --help or --version written to a
// closed standard output fails as it should (terno --help >&- ends with status 1), where on the
// stand-in /dev/null it would pass for written.

#include <optional>

#include "programs/command_line.h"
#include "programs/standard_descriptors.h"

namespace terno {

// The exit status when the program ends here, or nothing when it should run; options then
// holds what the arguments chose.
inline std::optional<int> startProgram(Program program, int argc, char** argv,
                                       GameOptions& options) {
  if (const std::optional<int> status = handleCommandLine(program, argc, argv, options)) {
    return status;
  }
  openClosedStandardDescriptors();
  return std::nullopt;
}

inline std::optional<int> startProgram(Program program, int argc, char** argv) {
  GameOptions ignored;
  return startProgram(program, argc, argv, ignored);
}

}  // namespace terno
