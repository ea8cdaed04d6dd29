#include "console/fence.h"

#include "core/strong_opponent.h"

namespace terno {

int pliesLeftInGame(const GameSettings& settings, const GameState& state) {
  int empty = 0;
  for (int cell = 1; cell <= kCellCount; ++cell) empty += state.cells[cell] == kEmpty;
  if (settings.gameVariation != kVariationLimitedPlays) return empty;
  const int left = 2 * settings.playsPerPlayer - (state.moveNumber - 1);
  return left < empty ? left : empty;
}

StrongChoice strongChoice(const std::array<short, kCellCount + 1>& cells, Side turn,
                          int pliesLeft) {
  const SearchPosition position = positionOfBoard(cells, turn, pliesLeft);
  StrongChoice choice;
  {
    GameSearch search(kStrongTableBits);
    choice.search =
        search.bestPlay(position, SearchLimits{kStrongSearchBudget, kCellCount, kStrongNearMargin});
  }
  choice.cell = choice.search.cell;
  if (choice.search.equalPlays.size() > 1) {
    ClassicReplySearch replies(kReplyTableBits);
    choice.replies = replies.bestPlay(position, choice.search.equalPlays,
                                      replyBudgetAfter(choice.search.effort));
    choice.cell = choice.replies.cell;
  }
  return choice;
}

int chooseStrongCell(const std::array<short, kCellCount + 1>& cells, Side turn, int pliesLeft) {
  return strongChoice(cells, turn, pliesLeft < 1 ? 1 : pliesLeft).cell;
}

int chooseStrongCell(const RunContext& run) {
  return chooseStrongCell(run.state.cells, run.state.turn,
                          pliesLeftInGame(run.settings, run.state));
}

}  // namespace terno
