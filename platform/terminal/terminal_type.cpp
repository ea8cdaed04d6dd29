#include "platform/terminal/terminal_type.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/shown_text.h"

namespace terno {
namespace {

// Why a description could not be read when the type may well be known: curses tells only
// that it found none, so a descriptor is asked for as it would have been.
std::optional<std::string> noDescriptorLeft() {
  const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (probe >= 0) {
    ::close(probe);
    return std::nullopt;
  }
  return std::string("open: ") + std::strerror(errno);
}

}  // namespace

std::optional<std::string> refuseTerminalType(const char* term) {
  const std::string whatWorks = "run terno in a terminal emulator such as xterm";
  if (term == nullptr || *term == '\0') return "TERM is not set; " + whatWorks;
  const std::string named = "TERM=" + shownText(term);
  int error = 0;
  // Reads the type's description only: nothing is written to the terminal, and its mode is
  // left as it is.
  if (setupterm(term, STDOUT_FILENO, &error) != OK) {
    if (const std::optional<std::string> cause = noDescriptorLeft()) {
      return named + " cannot be looked up in terminfo: " + *cause;
    }
    if (error == 1) return named + " is a hardcopy terminal; " + whatWorks;
    if (error == 0) {
      return named + " is a terminal type unknown to terminfo; " + whatWorks +
             ", or set TERM to the type of this terminal";
    }
    return named + ": no terminfo database was found; " + whatWorks;
  }
  const char* cursorAddress = tigetstr("cup");
  const bool addressable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable) return named + " cannot address the cursor; " + whatWorks;
  return std::nullopt;
}

}  // namespace terno
