#pragma once
// The way from a game into the menus and back. The menus never call back into a game: they
// change the settings and raise request flags, and this side rebuilds the game screen from the
// state when the player comes back to the game in progress.

#include "core/run_context.h"

namespace terno {

// Leaves the game screen for the screen lastKey names (help menu, help pages 1 and 2, or the
// escape menu) and rebuilds the game in progress on return unless a request flag is set or the
// end-of-game prompt is waiting.
void openMenusFromGame(RunContext& run);

// The function-key texts kept for the whole run: F1 the help menu, F2 to F9 Esc, F10 the help
// pages. The escape and help menus put these back after using F1 to F5 as digits.
void setGameFunctionKeys(Console& console);

}  // namespace terno
