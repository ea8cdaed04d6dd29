#pragma once
// The strong computer's choice of cell: a search of fixed size from a board, the side to move
// and the plays left in the game. Each call starts with an empty table, so the choice depends
// on the position alone: the hint for a side is what the strong computer would play there.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/classic_reply_search.h"
#include "engine/game_search.h"
#include "engine/opening_book.h"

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
// What a choice may spend, past its search, on proving that its play keeps the value it knows
// the position has, or on solving the position where it knows none (at most about a second
// in an optimised build): each play tried is asked, by a search to the end of the game within
// what is left of it, only whether it keeps that value. Half of it was not enough for one
// position in a thousand games of limited plays of 10, where a line was given away.
inline constexpr std::uint64_t kStrongProofBudget = 20'000'000;
// The plays left at most where a proof is tried: further from the end a search to the end costs
// far more than its budget, and would only spend it in vain.
inline constexpr int kStrongProofReach = 16;

// What the weighing may spend after a search that spent `searchEffort`.
constexpr std::uint64_t replyBudgetAfter(std::uint64_t searchEffort) {
  const std::uint64_t left =
      searchEffort < kStrongMoveBudget ? kStrongMoveBudget - searchEffort : 0;
  return left > kReplySearchBudget ? left : kReplySearchBudget;
}

// Where the choice came from.
enum class StrongSource : std::uint8_t {
  kSearch,  // the search, as far as its budget went (exact when search.exact)
  kBook,    // the book's plays proven to keep the position's value
  kProven,  // past the search: a play searched to the end and shown to keep the value known
};

struct StrongChoice {
  int cell = 0;
  SearchResult search;        // the plays that are best against any reply
  ReplySearchResult replies;  // the one of them best against the classic replies
  StrongSource source = StrongSource::kSearch;
  std::uint64_t proofEffort = 0;  // spent on proving, in the units of SearchLimits
};

// The strong computer with its two tables kept from choice to choice: each choice begins a new
// generation of both, so it is the same as with fresh tables, without their memory being made
// or zeroed again. For whoever chooses many times (a benchmark, a game that holds one).
//
// Made with a book, it plays the book's positions from it. It also remembers the value of the
// position its last choice left (exact where the book, its search or a proof gave it), and in
// the next position that follows from it, where its search stops short of the end, it searches
// its play to the end to prove that it keeps that value, tries the other plays when it does not,
// and falls back to the search's play only when nothing could be proven within the budget.
// Where it knows nothing it first finds the value within that budget, one line at a time. It
// tries neither further than kStrongProofReach plays from the end.
// Where nothing is known, or the search reaches the end, it chooses as one without a book.
class StrongComputer {
 public:
  StrongComputer();
  explicit StrongComputer(std::shared_ptr<const OpeningBook> book);
  StrongChoice choose(const Board& cells, Side turn, int pliesLeft);

 private:
  // The least the side to move can be sure of in the position, in lines, from what the last
  // choice left; nothing when the position does not follow from it.
  std::optional<int> knownAtLeast(const SearchPosition& position) const;
  // Plays the one of `plays` (all equally good against any reply, in order of preference) best
  // against the classic replies, within the budget.
  void weigh(const SearchPosition& position, const std::vector<int>& plays, StrongChoice& choice,
             std::uint64_t budget);
  bool fromBook(const SearchPosition& position, StrongChoice& choice);
  // Finds the plays, in the search's order, that keep at least `atLeast` lines, within what is
  // left of the proof's budget after `spent`, and plays the one of them best against the
  // classic replies.
  void prove(const SearchPosition& position, int atLeast, StrongChoice& choice,
             std::uint64_t spent = 0);
  // The position's value found within the proof's budget, and a play proven to keep it, the
  // search's first; the bound known from the last choice proven where the value is not found.
  void settle(const SearchPosition& position, std::optional<int> known, StrongChoice& choice);

  GameSearch search_;
  ClassicReplySearch replies_;
  std::shared_ptr<const OpeningBook> book_;
  // The position the last choice left and the most its side to move can score there, in lines.
  struct Left {
    SearchPosition position;
    int atMost = 0;
    bool exact = false;
  };
  std::optional<Left> left_;
};

// The full answer, for the benchmarks: the cell, both searches' values and their effort.
StrongChoice strongChoice(const Board& cells, Side turn, int pliesLeft);

// The cell the strong computer plays for the side to move; at least one play must be left.
int chooseStrongCell(const Board& cells, Side turn, int pliesLeft);

}  // namespace terno
