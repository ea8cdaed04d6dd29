#include "console/fence.h"

#include "engine/strong_choice.h"

namespace terno {

StrongComputer::StrongComputer() : search_(kStrongTableBits), replies_(kReplyTableBits) {}

StrongChoice StrongComputer::choose(const Board& cells, Side turn, int pliesLeft) {
  const SearchPosition position = positionOfBoard(cells, turn, pliesLeft);
  StrongChoice choice;
  search_.clearTable();
  choice.search =
      search_.bestPlay(position, SearchLimits{kStrongSearchBudget, kCellCount, kStrongNearMargin});
  choice.cell = choice.search.cell;
  if (choice.search.equalPlays.size() > 1) {
    replies_.clearTable();
    choice.replies = replies_.bestPlay(position, choice.search.equalPlays,
                                       replyBudgetAfter(choice.search.effort));
    choice.cell = choice.replies.cell;
  }
  return choice;
}

StrongChoice strongChoice(const Board& cells, Side turn, int pliesLeft) {
  return StrongComputer().choose(cells, turn, pliesLeft);
}

int chooseStrongCell(const Board& cells, Side turn, int pliesLeft) {
  return strongChoice(cells, turn, pliesLeft < 1 ? 1 : pliesLeft).cell;
}

}  // namespace terno
