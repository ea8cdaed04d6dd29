#pragma once
// The strong computer in the run's game: the engine's choice (engine/strong_choice.h) for the
// board, the side to move and the plays the variation leaves, by the one strong computer the run
// keeps, which plays from the book where it has the position.

#include <memory>

#include "core/computer_levels.h"
#include "core/run_context.h"
#include "engine/opening_book.h"

namespace terno {

// The plays left in the game from the board as it stands, with the ending of the variation:
// every empty cell in fill the cube and in the timed variation (the computer has no clock),
// the rest of the 2 x playsPerPlayer plays in limited plays.
int pliesLeftInGame(const GameSettings& settings, const GameState& state);

// The book's file, found where the help files are (through the console).
inline constexpr char kBookFileName[] = "terno-book.txt";

// The book read from its file, by lines; nothing when there is no file, it is not a sound book
// or it has no entries, and then the strong computer searches every position.
std::shared_ptr<const OpeningBook> readOpeningBook(Console& console);

// The run's strong computer, made with the book at the first call.
StrongComputer& runStrongComputer(RunContext& run);

// The cell the strong computer plays for the side to move in the run's game.
int chooseStrongCell(RunContext& run);

// What the levels draw on in the run: the console's random numbers and the run's strong computer.
LevelSources levelSources(RunContext& run);

}  // namespace terno
