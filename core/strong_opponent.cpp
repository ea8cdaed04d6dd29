#include "console/fence.h"

#include "core/strong_opponent.h"

#include "engine/strong_choice.h"

namespace terno {

int pliesLeftInGame(const GameSettings& settings, const GameState& state) {
  int empty = 0;
  for (int cell = 1; cell <= kCellCount; ++cell) empty += state.cells[cell] == kEmpty;
  if (settings.gameVariation != kVariationLimitedPlays) return empty;
  const int left = 2 * settings.playsPerPlayer - (state.moveNumber - 1);
  return left < empty ? left : empty;
}

int chooseStrongCell(const RunContext& run) {
  return chooseStrongCell(run.state.cells, run.state.turn,
                          pliesLeftInGame(run.settings, run.state));
}

}  // namespace terno
