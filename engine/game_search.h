#pragma once
// GameSearch: the strong computer's look ahead. Alpha-beta (principal variation search) with
// iterative deepening over the plays left, a transposition table that keeps one entry for a
// board and all its 47 other images under the cube's symmetries (for boards of up to 14 marks,
// where images meet), and moves tried in the order "complete lines, spoil the other side's,
// then the cells that open most lines", the best move of the table and of the previous pass
// first. Where the search reaches the end of the game its value is exact; elsewhere the
// estimate of evaluation.h stands in for the rest.
//
// The search is deterministic: it is bounded by a count of positions searched and estimated,
// never by a clock, so the same position always gets the same answer.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/evaluation.h"
#include "engine/search_position.h"
#include "engine/search_table.h"

namespace terno {

// The effort is counted in estimates of positions; a position searched further counts as six.
struct SearchLimits {
  std::uint64_t nodeBudget = 0;  // effort at most; 0 for no limit
  int maxDepth = kCellCount;     // plies
  // Where the search stops short of the end, plays whose estimate comes within this of the
  // best one's count as its equals (the estimate is not sure to a few open lines).
  int nearMargin = 0;
};

struct SearchResult {
  int cell = 0;                 // the play found, 0 when no play is left
  int value = 0;                // for the side to move, kValuePerLine to a line
  int depth = 0;                // of the last pass that finished
  bool exact = false;           // the pass reached the end of the game: value is the game's outcome
  std::uint64_t effort = 0;     // spent, in the units of the budget
  std::uint64_t positions = 0;  // searched or estimated
  // The plays as good as `cell` as far as the last pass can tell, `cell` first: the same
  // exact value, or an estimate within the near margin. Any of them may be played.
  std::vector<int> equalPlays;
};

class GameSearch {
 public:
  // The table holds 2^tableBits entries of 16 bytes.
  explicit GameSearch(int tableBits);
  // A search that files what it finds in a table it shares with other searches (which must
  // outlive it): clearTable forgets that table for all of them.
  explicit GameSearch(SearchTable& sharedTable);

  // The best play for the side to move, by deepening passes until the end of the game, the
  // depth limit or the budget; a pass cut short by the budget is thrown away. At least the
  // first pass always finishes. The plays its last pass finds as good come with it.
  SearchResult bestPlay(const SearchPosition& position, const SearchLimits& limits);

  // The exact value for the side to move, in lines, of a position with plays left; with a
  // window (alpha, beta) in lines the answer is exact only inside it, and otherwise a bound on
  // the side it fell.
  int solveLines(const SearchPosition& position, int alphaLines, int betaLines);
  int solveLines(const SearchPosition& position);
  // solveLines within a budget of effort (in the units of SearchLimits, counted the same way):
  // nothing when the budget is spent before the answer. With a null window (beta = alpha + 1)
  // it answers only whether the value is above alpha: a lower bound above it, an upper bound at
  // or below it. The table is kept, so a second call goes on where the first left off.
  std::optional<int> solveLinesWithin(const SearchPosition& position, int alphaLines, int betaLines,
                                      std::uint64_t budget);
  // Spent by the last call, in the units of the budget.
  std::uint64_t effortSpent() const { return effort_; }

  // The key the table files the position under: the same for all 48 images of a board of up
  // to 14 marks (fuller boards are filed under their own hash).
  std::uint64_t tableKeyOf(const SearchPosition& position);

  // Searched or estimated by the last call.
  std::uint64_t positionsSearched() const { return positions_; }
  std::size_t tableBytes() const;
  // Forgets what earlier searches learnt, the table and the history of the plays that cut the
  // search short, so the next search goes as in a new GameSearch.
  void clearTable();

 private:
  void setUp(const SearchPosition& position);
  void play(int cell);
  void undo(int cell);
  // The hashes of the board with the side's new mark on the cell, from those before it: as
  // many as the marks on the board (counted with that mark) file images under, and their least.
  void markHashes(int side, int cell);
  static std::uint64_t leastOf(const std::array<std::uint64_t, 48>& hashes);
  CellBits empty() const { return kAllCells & ~(marks_[0] | marks_[1]); }
  // The value of the last two plays for the side (by sideIndex) to make them.
  static int lastTwoPlays(const LineCounts& lines, int side, CellBits empty);
  std::uint64_t key(int* symmetry) const;
  int search(int depth, int alpha, int beta);
  // A pass over the root's plays; every play that comes within `margin` of the best is kept
  // in `equal`, the best first.
  int searchRoot(int depth, int margin, std::vector<int>& moves, std::vector<int>& equal);
  // The empty cells but `skipped` in the order they are tried; returns their count.
  int orderMoves(int* moves, int skipped);
  // The same as keys (the score above, the cell in the low five bits), the best first, the
  // others unsorted; the cell of a key; and the cell of the best key from `first` on, brought
  // to `first`: asked for `first` 1, 2, 3, ... in turn.
  int scoreMoves(std::int64_t* keys, int skipped);
  // The promises of the board as it stands.
  const PromisesOfBoth& promisesNow();
  static int cellOfKey(std::int64_t key);
  static int takeBest(std::int64_t* keys, int first, int count);
  void keepAsUrgent(std::vector<int>& plays) const;

  // The random numbers of the hashes, and the cells under each symmetry.
  struct Zobrist;
  static const Zobrist& numbers();

  std::unique_ptr<SearchTable> ownTable_;  // none when the table is shared
  SearchTable& table_;
  const Zobrist& z_;
  std::array<CellBits, 2> marks_{};
  Side side_ = Side::X;
  int plies_ = 0;
  int markCount_ = 0;
  LineCounts lines_;
  std::array<LineCounts, kCellCount + 1> saved_{};  // as they stood, by the marks on the board
  // The promise of every play, for the order they are tried in, by the marks on the board:
  // worked out from those of the board before when a position first orders its plays (bit
  // `marks` of promisesReady_ set), for many positions are left before that.
  std::array<PromisesOfBoth, kCellCount + 1> promises_{};
  std::array<std::uint8_t, kCellCount + 1> played_{};  // the cell of each play, by marks after it
  std::uint32_t promisesReady_ = 0;
  // The hashes of the board under every symmetry (only the first past kMarksWithImages marks)
  // and their least, by the marks on the board: an undo finds them as they were.
  std::array<std::array<std::uint64_t, 48>, kCellCount + 1> hashes_{};
  std::array<std::uint64_t, kCellCount + 1> least_{};
  std::array<std::array<std::int32_t, kCellCount + 1>, 2> history_{};
  std::uint64_t effort_ = 0;
  std::uint64_t positions_ = 0;
  std::uint64_t budget_ = 0;
  bool aborted_ = false;
};

}  // namespace terno
