#pragma once
// What every program does first: make sure that standard input, output and error are open.
//
// A program started with one of them closed (2>&-) would otherwise give that number to the
// first file it opens (the signals' wake pipe, the X connection, a sound device), and its
// messages would go there or nowhere. A closed one is opened on /dev/null, where anything
// written is dropped as the user asked.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace terno {

inline void openClosedStandardDescriptors() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the one that is closed, since the ones below it are open.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace terno
