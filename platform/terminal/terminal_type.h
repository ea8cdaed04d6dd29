#pragma once
// Whether the terminal named by TERM can carry the game: curses must know the type and the
// terminal must be able to move its cursor anywhere on the screen. Asked before anything is
// drawn, so that a terminal that cannot carry the game is left exactly as it was.

#include <optional>
#include <string>

namespace terno {

// term: the value of TERM, or null when it is not set. Gives the one line that says what is
// wrong and what would work, or nothing when the type will do.
std::optional<std::string> refuseTerminalType(const char* term);

}  // namespace terno
