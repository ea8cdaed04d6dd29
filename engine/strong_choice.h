#pragma once
// The strong computer's choice of cell: a search of fixed size from a board, the side to move
// and the plays left in the game. Each call starts with an empty table, so the choice depends
// on the position alone: the hint for a side is what the strong computer would play there.

#include <array>
#include <cstdint>

#include "engine/classic_reply_search.h"
#include "engine/game_search.h"

namespace terno {

// The tables of one choice (2^19 entries of 16 bytes, 8 MiB, for the search of every reply;
// 2^17, 2 MiB, for the weighing of its equal plays against the classic replies), and the
// effort they may spend (in the units of SearchLimits): the search at most its budget, the
// weighing what the search left of the move's, and never less than its own floor. Together
// well under 100 ms a move on the machines the game is developed on, in an optimised build.
// Where the search stops short of the end, estimates within half a line of the best one count
// as its equals: the estimate is not surer than that, and the weighing chooses among them.
inline constexpr int kStrongTableBits = 19;
inline constexpr std::uint64_t kStrongMoveBudget = 330'000;
inline constexpr std::uint64_t kStrongSearchBudget = 280'000;
inline constexpr std::uint64_t kReplySearchBudget = 50'000;
inline constexpr int kStrongNearMargin = kValuePerLine / 2;
inline constexpr int kReplyTableBits = 17;

// What the weighing may spend after a search that spent `searchEffort`.
constexpr std::uint64_t replyBudgetAfter(std::uint64_t searchEffort) {
  const std::uint64_t left =
      searchEffort < kStrongMoveBudget ? kStrongMoveBudget - searchEffort : 0;
  return left > kReplySearchBudget ? left : kReplySearchBudget;
}

struct StrongChoice {
  int cell = 0;
  SearchResult search;        // the plays that are best against any reply
  ReplySearchResult replies;  // the one of them best against the classic replies
};

// The strong computer with its two tables kept from choice to choice: each choice begins a new
// generation of both, so it is the same as with fresh tables, without their memory being made
// or zeroed again. For whoever chooses many times (a benchmark, a game that holds one).
class StrongComputer {
 public:
  StrongComputer();
  StrongChoice choose(const Board& cells, Side turn, int pliesLeft);

 private:
  GameSearch search_;
  ClassicReplySearch replies_;
};

// The full answer, for the benchmarks: the cell, both searches' values and their effort.
StrongChoice strongChoice(const Board& cells, Side turn, int pliesLeft);

// The cell the strong computer plays for the side to move; at least one play must be left.
int chooseStrongCell(const Board& cells, Side turn, int pliesLeft);

}  // namespace terno
