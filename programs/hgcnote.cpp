// hgcnote: how to start the graphics edition, then a key to go on.

#include <unistd.h>

#include "notice/notice_program.h"

int main() {
  return terno::notice::runNotice(STDIN_FILENO, STDOUT_FILENO);
}
