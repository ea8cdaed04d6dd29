#pragma once
// The strong computer's choice of cell: a search of fixed size from the game's board, the side
// to move and the plays left in the variation. Each call starts with an empty table, so the
// choice depends on the position alone: the hint for a side is what the strong computer would
// play there.

#include <array>
#include <cstdint>

#include "core/game_search.h"
#include "core/run_context.h"

namespace terno {

// The table of one choice (2^19 entries of 16 bytes, 8 MiB), and the effort it may spend (in
// the units of SearchLimits): well under 100 ms a move on the machines the game is developed
// on, in an optimised build.
inline constexpr int kStrongTableBits = 19;
inline constexpr std::uint64_t kStrongSearchBudget = 280'000;

// The plays left in the game from the board as it stands, with the ending of the variation:
// every empty cell in fill the cube and in the timed variation (the computer has no clock),
// the rest of the 2 x playsPerPlayer plays in limited plays.
int pliesLeftInGame(const GameSettings& settings, const GameState& state);

// The search side of the game's turn (kTurnX or kTurnO).
int searchSideOfTurn(short turn);

// The full answer, for the benchmarks: the cell, its value and the effort.
SearchResult strongSearch(const std::array<short, kCellCount + 1>& cells, short turn,
                          int pliesLeft);

// The cell the strong computer plays for the side to move; at least one play must be left.
int chooseStrongCell(const std::array<short, kCellCount + 1>& cells, short turn, int pliesLeft);

// The same for the side to move in the run's game.
int chooseStrongCell(const RunContext& run);

}  // namespace terno
