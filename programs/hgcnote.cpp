// hgcnote: how to start the graphics edition, then a key to go on.

#include <unistd.h>

#include "notice/notice_program.h"
#include "programs/command_line.h"
#include "programs/standard_descriptors.h"

int main(int argc, char** argv) {
  terno::openClosedStandardDescriptors();
  if (const auto status = terno::handleCommandLine(terno::Program::kHgcnote, argc, argv)) {
    return *status;
  }
  return terno::notice::runNotice(STDIN_FILENO, STDOUT_FILENO);
}
