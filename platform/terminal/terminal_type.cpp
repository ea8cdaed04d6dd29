/*
 * Looks the type up in terminfo, tests its one needed capability, cursor addressing, and turns
 * each failure into a line for the player.
 */
#include "platform/terminal/terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace terno {

std::optional<std::string> refuseTerminalType(const char* term) {
  const std::string whatWorks = "run terno in a terminal emulator such as xterm";
  if (term == nullptr || *term == '\0') return "TERM is not set; " + whatWorks;
  const std::string named = std::string("TERM=") + term;
  int error = 0;
  // Reads the type's description only: nothing is written to the terminal, and its mode is
  // left as it is.
  if (setupterm(term, STDOUT_FILENO, &error) != OK) {
    if (error == 1) return named + " is a hardcopy terminal; " + whatWorks;
    if (error == 0) {
      return named + " is a terminal type unknown to terminfo; " + whatWorks +
             ", or set TERM to the type of this terminal";
    }
    return named + ": no terminfo database was found; " + whatWorks;
  }
  const char* cursorAddress = tigetstr("cup");
  // tigetstr gives null for a capability the entry lacks and -1 for a name that is no string
  // capability; neither can be used.
  const bool addressable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  // Frees the entry setupterm loaded, only after the test because cursorAddress may point into it.
  del_curterm(cur_term);
  if (!addressable) return named + " cannot address the cursor; " + whatWorks;
  return std::nullopt;
}

}  // namespace terno
