#pragma once
// The program's spine: start-up, the main loop (one pass per game) and the choice of the side
// that starts.

#include "core/run_context.h"

namespace terno {

// Start values, function keys, random seed, the opening screens and the setup menus, up to an
// entered game screen. Then runMainLoop.
void startUp(RunContext& run);

// Plays game after game. Never returns: the program ends through the escape menu's exit,
// which unwinds to main().
[[noreturn]] void runMainLoop(RunContext& run);

void chooseStarter(RunContext& run);

// Plays one game by the variation in force; returns when it is over or abandoned, with what
// the menus asked for (kKeepPlaying when it was played out and the next game asked for).
[[nodiscard]] MenuResult playGame(RunContext& run);

}  // namespace terno
