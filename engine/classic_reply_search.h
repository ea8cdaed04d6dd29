#pragma once
// ClassicReplySearch: the strong computer's second look at the plays its GameSearch found
// equally good. It weighs each by the game's result if the other side answers every play by
// the classic rule (engine/classic_model.h), its random cells weighed by their chances: the
// plays stay the best against any reply, and among them it takes the one that does best
// against a player who answers as the classic computer does, one play ahead.
//
// What counts is whether the whole game, with the lines already made, is won, drawn or lost:
// the margin is left to the order of the plays, GameSearch's best first. Where the search
// stops short of the end, the lines so far and the estimate of evaluation.h stand in for the
// rest. Like GameSearch it is bounded by a count of positions, never by a clock, so
// the same position always gets the same answer.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/evaluation.h"
#include "engine/search_position.h"
#include "engine/search_table.h"

namespace terno {

struct ReplySearchResult {
  int cell = 0;                 // the play chosen, 0 when no play is left
  int value = 0;                // its result against the classic replies (see resultValue)
  int depth = 0;                // of the last pass that finished, in the chooser's plays
  bool exact = false;           // the pass reached the end of every line of play
  std::uint64_t effort = 0;     // spent, in the units of SearchLimits
  std::uint64_t positions = 0;  // searched or estimated
};

// A won game; a lost one is -kReplyWin and a drawn one 0, and a chance of each counts in
// proportion.
inline constexpr int kReplyWin = 1024;

// The worth of ending `leadValue` ahead (kValuePerLine to a line; an estimate where the end
// is not reached).
int resultValue(int leadValue);

class ClassicReplySearch {
 public:
  // The table holds 2^tableBits entries of 16 bytes.
  explicit ClassicReplySearch(int tableBits);

  // The play among `plays` (the side to move's, at least one, in order of preference) with
  // the best result if the other side answers by the classic rule; among equal results the
  // first. Deepening passes until the end of the game or the budget (0 for none); a pass cut
  // short by the budget is thrown away, and the first always finishes.
  ReplySearchResult bestPlay(const SearchPosition& position, const std::vector<int>& plays,
                             std::uint64_t budget);

  std::size_t tableBytes() const { return table_.bytes(); }
  void clearTable() { table_.clear(); }

 private:
  void play(int cell);
  void undo(int cell);
  // The lines a play of the empty cell completes for the side to move.
  int completedBy(int cell) const;
  std::uint64_t key() const;
  // The result for the chooser, whichever side is to move; depth counts the chooser's plays
  // and the random draws.
  int search(int depth, int alpha, int beta);
  int chooserMove(int depth, int alpha, int beta);
  int classicMove(int depth, int alpha, int beta);

  SearchTable table_;
  std::array<CellBits, 2> marks_{};
  // The lines of the board as it stands, and as they stood before each play,
  // by the plays that were left.
  LineCounts lines_;
  std::array<LineCounts, kCellCount + 1> saved_{};
  Side side_ = Side::X;
  Side chooser_ = Side::X;
  int plies_ = 0;
  int lead_ = 0;  // the chooser's lines less the other side's
  std::uint64_t effort_ = 0;
  std::uint64_t positions_ = 0;
  std::uint64_t budget_ = 0;
  std::uint64_t estimates_ = 0;  // values that rest on an estimate, in this pass
  bool aborted_ = false;
};

}  // namespace terno
