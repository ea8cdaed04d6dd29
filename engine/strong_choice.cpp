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
    weigh(position, choice.search.equalPlays, choice, replyBudgetAfter(choice.search.effort));
  }
  if (choice.search.exact) {
    // Every one of the equal plays keeps the exact value.
    left_ = Left{afterPlay(position, choice.cell),
                 gainOf(position, choice.cell) - linesOf(choice.search.value), true};
  } else if (position.pliesLeft > kStrongProofReach) {
    left_.reset();
  } else {
    settle(position, known, choice);
  }
  return choice;
}

void StrongComputer::settle(const SearchPosition& position, std::optional<int> known,
                            StrongChoice& choice) {
  // The value is closed in by questions of one line each ("is it above g?"), the first guess
  // the search's estimate, each answer a bound that moves the next guess, until the bounds
  // meet; then a play that keeps it is proven. This is done also where the last choice left a
  // bound, which the other side's play may have left below the value: so the choice is the
  // same as one made afresh, and never gives back what the other side gave away. Only when the
  // value cannot be found within the budget is the bound proven instead.
  int lower = -kLineCount - 1;
  int upper = kLineCount + 1;
  int guess = (choice.search.value + (choice.search.value < 0 ? -1 : 1) * kValuePerLine / 2) /
              kValuePerLine;
  std::uint64_t spent = 0;
  while (lower < upper) {
    const int beta = guess == lower ? guess + 1 : guess;
    const std::optional<int> answer =
        search_.solveLinesWithin(position, beta - 1, beta, kStrongProofBudget - spent);
    spent += search_.effortSpent();
    if (!answer) {
      if (known) {
        prove(position, *known, choice, spent);
        return;
      }
      choice.proofEffort = spent;
      left_.reset();
      return;
    }
    (*answer < beta ? upper : lower) = *answer;
    guess = *answer;
  }
  // Where the search's play keeps the value, the choice is still the search's.
  const int searched = choice.cell;
  prove(position, lower, choice, spent);
  if (choice.cell == searched) choice.source = StrongSource::kSearch;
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

void StrongComputer::weigh(const SearchPosition& position, const std::vector<int>& plays,
                           StrongChoice& choice, std::uint64_t budget) {
  replies_.clearTable();
  choice.replies = replies_.bestPlay(position, plays, budget);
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
  if (move->best.size() > 1) weigh(position, move->best, choice, kStrongMoveBudget);
  // A bound on this position's value bounds the next one's from the other side.
  left_ = Left{afterPlay(position, choice.cell), gainOf(position, choice.cell) - move->value,
               move->bound == BookBound::kExact};
  return true;
}

void StrongComputer::prove(const SearchPosition& position, int atLeast, StrongChoice& choice,
                           std::uint64_t spent) {
  // The search's play first, then its equals, then the rest.
  std::vector<int> plays{choice.cell};
  for (const int cell : choice.search.equalPlays) {
    if (cell != choice.cell) plays.push_back(cell);
  }
  for (CellBits empty = emptyCells(position); empty != 0; empty &= empty - 1) {
    const int cell = std::countr_zero(empty) + 1;
    if (std::find(plays.begin(), plays.end(), cell) == plays.end()) plays.push_back(cell);
  }
  // Each play is asked only whether it keeps the value: whether the other side can make no
  // more than `gain - atLeast` lines after it. The search's play may spend the whole budget
  // (so that the choice is the same whether the value was known or had to be found); the
  // others are asked in rounds of growing effort, so that a play cheap to prove is found
  // before one dear to prove is paid for. A play shown to give a line away is asked no more.
  // Once a play is proven the round is finished, and every play proven in it keeps the value:
  // among them the one best against the classic replies is played, as among the search's
  // equals.
  enum class Answer : std::uint8_t { kOpen, kKept, kLost };
  std::vector<Answer> answers(plays.size(), Answer::kOpen);
  std::vector<int> leftAfter(plays.size(), 0);  // the most the other side makes, where kept
  bool proven = false;
  constexpr std::uint64_t kFirstRound = kStrongProofBudget / 512;
  for (std::uint64_t round = kFirstRound; spent < kStrongProofBudget && !proven; round *= 4) {
    bool open = false;
    for (std::size_t k = 0; k < plays.size() && spent < kStrongProofBudget; ++k) {
      if (answers[k] != Answer::kOpen) continue;
      const int cell = plays[k];
      const SearchPosition next = afterPlay(position, cell);
      const int most = gainOf(position, cell) - atLeast;  // what the other side may make after
      std::optional<int> after = 0;
      if (next.pliesLeft > 0) {
        const std::uint64_t left = kStrongProofBudget - spent;
        after = search_.solveLinesWithin(next, most, most + 1,
                                         k == 0 && !proven ? left : std::min(round, left));
        spent += search_.effortSpent();
      }
      if (!after) {
        open = true;
        continue;
      }
      answers[k] = *after <= most ? Answer::kKept : Answer::kLost;
      leftAfter[k] = *after;
      proven = proven || answers[k] == Answer::kKept;
    }
    if (!open) break;
  }
  choice.proofEffort = spent;
  std::vector<int> kept;
  for (std::size_t k = 0; k < plays.size(); ++k) {
    if (answers[k] == Answer::kKept) kept.push_back(plays[k]);
  }
  if (!kept.empty()) {
    choice.source = StrongSource::kProven;
    choice.cell = kept.front();
    if (kept.size() > 1) weigh(position, kept, choice, kStrongMoveBudget);
    const auto k = static_cast<std::size_t>(std::find(plays.begin(), plays.end(), choice.cell) -
                                            plays.begin());
    left_ = Left{afterPlay(position, choice.cell), leftAfter[k], true};
    return;
  }
  // Nothing proven within the budget: the first play not shown to give a line away, with
  // nothing known of what it leaves.
  const auto open = std::find(answers.begin(), answers.end(), Answer::kOpen);
  if (open != answers.end() && answers.front() == Answer::kLost) {
    choice.cell = plays[static_cast<std::size_t>(open - answers.begin())];
  }
  left_.reset();
}

StrongChoice strongChoice(const Board& cells, Side turn, int pliesLeft) {
  return StrongComputer().choose(cells, turn, pliesLeft);
}

int chooseStrongCell(const Board& cells, Side turn, int pliesLeft) {
  return strongChoice(cells, turn, pliesLeft < 1 ? 1 : pliesLeft).cell;
}

}  // namespace terno
