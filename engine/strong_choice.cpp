#include "console/fence.h"

#include "engine/strong_choice.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace terno {
namespace {

int linesOf(int value) {
  return value / kValuePerLine;
}

// The lines the side to move completes by playing the cell.
int gainOf(const SearchPosition& position, int cell) {
  return linesCompletedBy(position.marksOf(position.sideToMove), cell);
}

}  // namespace

StrongComputer::StrongComputer() : StrongComputer(nullptr) {}

StrongComputer::StrongComputer(std::shared_ptr<const OpeningBook> book)
    : search_(kStrongTableBits), replies_(kReplyTableBits), book_(std::move(book)) {}

StrongChoice StrongComputer::choose(const Board& cells, Side turn, int pliesLeft) {
  const SearchPosition position = positionOfBoard(cells, turn, pliesLeft);
  StrongChoice choice;
  const std::optional<int> known = knownAtLeast(position);
  if (fromBook(position, choice)) return choice;
  search_.clearTable();
  choice.search =
      search_.bestPlay(position, SearchLimits{kStrongSearchBudget, kCellCount, kStrongNearMargin});
  choice.cell = choice.search.cell;
  if (choice.search.equalPlays.size() > 1) {
    weigh(position, choice, replyBudgetAfter(choice.search.effort));
  }
  if (choice.search.exact) {
    // Every one of the equal plays keeps the exact value.
    left_ = Left{afterPlay(position, choice.cell),
                 gainOf(position, choice.cell) - linesOf(choice.search.value), true};
  } else if (position.pliesLeft > kStrongProofReach) {
    left_.reset();
  } else if (known) {
    prove(position, *known, choice);
  } else {
    settle(position, choice);
  }
  return choice;
}

void StrongComputer::settle(const SearchPosition& position, StrongChoice& choice) {
  // The search goes on to the end of the game within the proof's budget, on what its table
  // already holds; only an exact answer is taken.
  const SearchResult solved =
      search_.bestPlay(position, SearchLimits{kStrongProofBudget, kCellCount, 0});
  choice.proofEffort = solved.effort;
  if (!solved.exact) {
    left_.reset();
    return;
  }
  const std::vector<int>& equal = solved.equalPlays;
  if (std::find(equal.begin(), equal.end(), choice.cell) == equal.end()) {
    choice.cell = solved.cell;
    choice.source = StrongSource::kProven;
  }
  left_ = Left{afterPlay(position, choice.cell),
               gainOf(position, choice.cell) - linesOf(solved.value), true};
}

std::optional<int> StrongComputer::knownAtLeast(const SearchPosition& position) const {
  if (!left_) return std::nullopt;
  const SearchPosition& before = left_->position;
  if (position == before) return left_->exact ? std::optional<int>(left_->atMost) : std::nullopt;
  // Whatever the other side played from there, the side to move here is sure of the lines it
  // made less the most it could make from there on.
  const Side mover = before.sideToMove;
  const CellBits played = position.marksOf(mover) & ~before.marksOf(mover);
  if (position.sideToMove != opponentOf(mover) || position.pliesLeft != before.pliesLeft - 1 ||
      position.marksOf(position.sideToMove) != before.marksOf(position.sideToMove) ||
      (position.marksOf(mover) & before.marksOf(mover)) != before.marksOf(mover) ||
      std::popcount(played) != 1) {
    return std::nullopt;
  }
  const int cell = std::countr_zero(played) + 1;
  return gainOf(before, cell) - left_->atMost;
}

void StrongComputer::weigh(const SearchPosition& position, StrongChoice& choice,
                           std::uint64_t budget) {
  replies_.clearTable();
  choice.replies = replies_.bestPlay(position, choice.search.equalPlays, budget);
  choice.cell = choice.replies.cell;
}

bool StrongComputer::fromBook(const SearchPosition& position, StrongChoice& choice) {
  if (!book_) return false;
  const std::optional<BookMove> move = book_->find(position);
  if (!move || move->best.empty() || move->bound == BookBound::kAtMost) return false;
  choice.source = StrongSource::kBook;
  choice.search.cell = move->best.front();
  choice.search.value = move->value * kValuePerLine;
  choice.search.exact = move->bound == BookBound::kExact;
  choice.search.equalPlays = move->best;
  choice.cell = choice.search.cell;
  if (move->best.size() > 1) weigh(position, choice, kStrongMoveBudget);
  // A bound on this position's value bounds the next one's from the other side.
  left_ = Left{afterPlay(position, choice.cell), gainOf(position, choice.cell) - move->value,
               move->bound == BookBound::kExact};
  return true;
}

void StrongComputer::prove(const SearchPosition& position, int atLeast, StrongChoice& choice) {
  // The search's play first, then its equals, then the rest.
  std::vector<int> plays{choice.cell};
  for (const int cell : choice.search.equalPlays) {
    if (cell != choice.cell) plays.push_back(cell);
  }
  for (CellBits empty = emptyCells(position); empty != 0; empty &= empty - 1) {
    const int cell = std::countr_zero(empty) + 1;
    if (std::find(plays.begin(), plays.end(), cell) == plays.end()) plays.push_back(cell);
  }
  struct Solved {
    int cell = 0;
    int value = 0;   // for the side to move here, in lines
    int atMost = 0;  // for the other side after the play
  };
  std::optional<Solved> best;
  std::optional<Solved> searched;  // the search's own play, when it was solved
  std::uint64_t spent = 0;
  for (const int cell : plays) {
    if (spent >= kStrongProofBudget) break;
    const SearchPosition next = afterPlay(position, cell);
    int after = 0;
    if (next.pliesLeft > 0) {
      const SearchResult result =
          search_.bestPlay(next, SearchLimits{kStrongProofBudget - spent, kCellCount, 0});
      spent += result.effort;
      if (!result.exact) continue;
      after = linesOf(result.value);
    }
    const Solved solved{cell, gainOf(position, cell) - after, after};
    if (cell == choice.cell) searched = solved;
    if (!best || solved.value > best->value) best = solved;
    if (solved.value >= atLeast) break;
  }
  choice.proofEffort = spent;
  // A play that keeps the value; else the best one solved, where the search's own play was
  // shown to be worse; else the search's play, with nothing known of what it leaves.
  if (best && (best->value >= atLeast || (searched && best->value > searched->value))) {
    choice.cell = best->cell;
    choice.source = StrongSource::kProven;
    left_ = Left{afterPlay(position, best->cell), best->atMost, true};
  } else if (searched) {
    left_ = Left{afterPlay(position, searched->cell), searched->atMost, true};
  } else {
    left_.reset();
  }
}

StrongChoice strongChoice(const Board& cells, Side turn, int pliesLeft) {
  return StrongComputer().choose(cells, turn, pliesLeft);
}

int chooseStrongCell(const Board& cells, Side turn, int pliesLeft) {
  return strongChoice(cells, turn, pliesLeft < 1 ? 1 : pliesLeft).cell;
}

}  // namespace terno
