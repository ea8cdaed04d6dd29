// hgcnote: how to start the graphics edition, then a key to go on.

#include <unistd.h>

#include "notice/notice_program.h"
#include "programs/program_start.h"

int main(int argc, char** argv) {
  if (const auto status = terno::startProgram(terno::Program::kHgcnote, argc, argv)) {
    return *status;
  }
  return terno::notice::runNotice(STDIN_FILENO, STDOUT_FILENO);
}
