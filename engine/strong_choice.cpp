#include "console/fence.h"

#include "engine/strong_choice.h"

namespace terno {

StrongChoice strongChoice(const Board& cells, Side turn, int pliesLeft) {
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

int chooseStrongCell(const Board& cells, Side turn, int pliesLeft) {
  return strongChoice(cells, turn, pliesLeft < 1 ? 1 : pliesLeft).cell;
}

}  // namespace terno
