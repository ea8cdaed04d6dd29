#pragma once
// The program's spine: start-up, the main loop (one pass per game), the choice of the side
// that starts, and the way from a game into the menus and back.

#include "core/game.h"

namespace terno {

// Start values, function keys, random seed, the opening screens and the setup menus, up to an
// entered game screen. Then runMainLoop.
void startUp(Game& game);

// Plays game after game. Never returns: the program ends through the escape menu's exit,
// which unwinds to main().
[[noreturn]] void runMainLoop(Game& game);

void chooseStarter(Game& game);

// Plays one game by the variation in force; returns when it is over or abandoned.
void playGame(Game& game);

// Leaves the game screen for the screen lastKey names (help menu, help pages 1 and 2, or the
// escape menu) and rebuilds the game in progress on return unless a request flag is set or the
// end-of-game prompt is waiting.
void openMenusFromGame(Game& game);

// The function-key texts kept for the whole run: F1 the help menu, F2 to F9 Esc, F10 the help
// pages. The escape and help menus put these back after using F1 to F5 as digits.
void setGameFunctionKeys(Console& console);

inline constexpr char kHelpMenuKey = '\xB1';   // what F1 delivers
inline constexpr char kHelpPagesKey = '\xB2';  // what F10 delivers
inline constexpr char kEscapeKey = '\x1B';

}  // namespace terno
