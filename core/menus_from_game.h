#pragma once
// The way from a game into the menus and back. The menus never call back into a game: they
// change the settings and answer what the player decided, and this side rebuilds the game
// screen from the state when the player comes back to the game in progress.

#include <string_view>

#include "core/run_context.h"

namespace terno {

// Leaves the game screen for the screen the key names (help menu, help pages 1 and 2, or the
// escape menu) and rebuilds the game in progress on return, unless the menus asked for a new
// game or match or the end-of-game prompt is waiting. Returns what the menus asked for: the
// caller ends its game on anything but kKeepPlaying. "Exit to DOS" ends the program here, so
// kQuit never comes back.
MenuResult openMenusFromGame(RunContext& run, std::string_view key);

// The function-key texts kept for the whole run: F1 the help menu, F2 to F9 Esc, F10 the help
// pages. The escape and help menus put these back after using F1 to F5 as digits.
void setGameFunctionKeys(Console& console);

}  // namespace terno
