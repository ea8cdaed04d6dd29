#pragma once
// The strong computer in the run's game: the engine's choice (engine/strong_choice.h) for the
// board, the side to move and the plays the variation leaves.

#include "core/run_context.h"

namespace terno {

// The plays left in the game from the board as it stands, with the ending of the variation:
// every empty cell in fill the cube and in the timed variation (the computer has no clock),
// the rest of the 2 x playsPerPlayer plays in limited plays.
int pliesLeftInGame(const GameSettings& settings, const GameState& state);

// The cell the strong computer plays for the side to move in the run's game.
int chooseStrongCell(const RunContext& run);

}  // namespace terno
