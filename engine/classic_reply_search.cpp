#include "console/fence.h"

#include "engine/classic_reply_search.h"

#include <algorithm>
#include <bit>

#include "engine/classic_model.h"
#include "engine/search_basics.h"
#include "engine/search_position.h"

namespace terno {
namespace {

// The depth filed with a value that no estimate went into: good for any depth.
constexpr int kEndDepth = 255;

long floorDiv(long a, long b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

long ceilDiv(long a, long b) {
  return -floorDiv(-a, b);
}

}  // namespace

int resultValue(int leadValue) {
  // A lead of a whole line or more is a won game; an estimate short of that, a chance of one.
  return std::clamp(leadValue * (kReplyWin / kValuePerLine), -kReplyWin, kReplyWin);
}

ClassicReplySearch::ClassicReplySearch(int tableBits) : table_(tableBits) {}

int ClassicReplySearch::completedBy(int cell) const {
  return bitCount(lines_.threats(sideIndex(side_)) & lineMasks().through[cell]);
}

void ClassicReplySearch::play(int cell) {
  const int lines = completedBy(cell);
  lead_ += side_ == chooser_ ? lines : -lines;
  saved_[plies_] = lines_;
  lines_.addMark(sideIndex(side_), cell);
  marks_[sideIndex(side_)] |= cellBit(cell);
  side_ = opponentOf(side_);
  --plies_;
}

void ClassicReplySearch::undo(int cell) {
  ++plies_;
  side_ = opponentOf(side_);
  marks_[sideIndex(side_)] &= ~cellBit(cell);
  lines_ = saved_[plies_];
  const int lines = completedBy(cell);
  lead_ -= side_ == chooser_ ? lines : -lines;
}

std::uint64_t ClassicReplySearch::key() const {
  // The classic rule tells cells apart by their numbers, so images of a board under the
  // cube's symmetries are different positions here.
  return mixedBits((std::uint64_t{marks_[0]} | std::uint64_t{marks_[1]} << kCellCount) ^
                   std::uint64_t(plies_) << 58);
}

int ClassicReplySearch::search(int depth, int alpha, int beta) {
  if (plies_ == 0) return resultValue(kValuePerLine * lead_);
  return side_ == chooser_ ? chooserMove(depth, alpha, beta) : classicMove(depth, alpha, beta);
}

int ClassicReplySearch::chooserMove(int depth, int alpha, int beta) {
  const CellBits mine = marks_[sideIndex(side_)];
  const CellBits theirs = marks_[sideIndex(opponentOf(side_))];
  const CellBits empty = kAllCells & ~(mine | theirs);
  if (plies_ == 1) {
    ++effort_;
    ++positions_;
    return resultValue(kValuePerLine *
                       (lead_ + mostLinesOfOnePlay(lines_, sideIndex(side_), empty)));
  }
  if (depth <= 0) {
    ++effort_;
    ++positions_;
    ++estimates_;
    return resultValue(kValuePerLine * lead_ + evaluateCounts(lines_, empty, side_, plies_));
  }
  effort_ += kSearchedPositionCost;
  ++positions_;
  if (budget_ != 0 && effort_ > budget_) {
    aborted_ = true;
    return 0;
  }

  const std::uint64_t positionKey = key();
  int ttMove = 0;
  if (const std::optional<SearchTable::Entry> entry = table_.probe(positionKey)) {
    ttMove = entry->move;
    if (entry->depth >= depth) {
      const int value = entry->value;
      const bool usable = entry->bound == kExactBound ||
                          (entry->bound == kLowerBound && value >= beta) ||
                          (entry->bound == kUpperBound && value <= alpha);
      if (usable) {
        if (entry->depth != kEndDepth) ++estimates_;
        return value;
      }
    }
  }

  // The likeliest plays first, the table's best before all.
  const std::array<std::uint16_t, kCellCount + 1> promises = playPromises(lines_, sideIndex(side_));
  std::array<int, kCellCount> moves{};
  std::array<int, kCellCount> scores{};
  int count = 0;
  for (CellBits e = empty; e != 0; e &= e - 1) {
    const int cell = std::countr_zero(e) + 1;
    const int score = cell == ttMove ? kInfinity * 10 : promises[cell];
    count = insertByScore(moves.data(), scores.data(), count, cell, score);
  }

  const std::uint64_t estimatesBefore = estimates_;
  const int alphaAtStart = alpha;
  int best = -kInfinity;
  int bestMove = moves[0];
  for (int i = 0; i < count; ++i) {
    play(moves[i]);
    const int value = search(depth - 1, alpha, beta);
    undo(moves[i]);
    if (aborted_) return 0;
    if (value > best) {
      best = value;
      bestMove = moves[i];
      alpha = std::max(alpha, value);
      if (best >= beta) break;
    }
  }
  const SearchBound bound =
      best >= beta ? kLowerBound : (best > alphaAtStart ? kExactBound : kUpperBound);
  table_.store(positionKey, estimates_ == estimatesBefore ? kEndDepth : depth, best, bound,
               bestMove);
  return best;
}

int ClassicReplySearch::classicMove(int depth, int alpha, int beta) {
  const CellBits mine = marks_[sideIndex(side_)];
  const CellBits theirs = marks_[sideIndex(opponentOf(side_))];
  // A reply the rule decides costs no depth: only the chooser's plays and the draws branch.
  const CellBits empty = kAllCells & ~(mine | theirs);
  if (const int cell = classicChosenCell(summaryOfCounts(lines_, empty), side_, empty); cell != 0) {
    play(cell);
    const int value = search(depth, alpha, beta);
    undo(cell);
    return value;
  }
  effort_ += kSearchedPositionCost;
  ++positions_;
  if (budget_ != 0 && effort_ > budget_) {
    aborted_ = true;
    return 0;
  }
  // The chances are weighed in parts of kClassicChanceParts. Each draw is searched with the
  // window that would still change the answer, given what the draws before it gave and that
  // the rest lie between a loss and a win; once the answer falls outside the window whatever
  // the rest give, it is a bound.
  const ClassicChances chances = classicRandomChances(empty);
  const long parts = kClassicChanceParts;
  long weighed = 0;
  long rest = parts;
  for (int k = 0; k < chances.count; ++k) {
    const long part = chances.parts[k];
    rest -= part;
    const long low = parts * alpha - weighed - kReplyWin * rest;
    const long high = parts * beta - weighed + kReplyWin * rest;
    const int childAlpha = static_cast<int>(std::max<long>(floorDiv(low, part), -kReplyWin - 1));
    const int childBeta = static_cast<int>(std::min<long>(ceilDiv(high, part), kReplyWin + 1));
    play(chances.cells[k]);
    weighed += part * search(depth - 1, childAlpha, childBeta);
    undo(chances.cells[k]);
    if (aborted_) return 0;
    if (weighed + kReplyWin * rest <= parts * alpha) {
      return static_cast<int>(ceilDiv(weighed + kReplyWin * rest, parts));
    }
    if (weighed - kReplyWin * rest >= parts * beta) {
      return static_cast<int>(floorDiv(weighed - kReplyWin * rest, parts));
    }
  }
  return static_cast<int>(floorDiv(2 * weighed + parts, 2 * parts));
}

ReplySearchResult ClassicReplySearch::bestPlay(const SearchPosition& position,
                                               const std::vector<int>& plays,
                                               std::uint64_t budget) {
  marks_ = position.marks;
  side_ = position.sideToMove;
  chooser_ = position.sideToMove;
  plies_ = position.pliesLeft;
  lead_ = completedLines(marks_[sideIndex(chooser_)]) -
          completedLines(marks_[sideIndex(opponentOf(chooser_))]);
  lines_ = countLines(marks_[0], marks_[1]);
  effort_ = 0;
  positions_ = 0;
  aborted_ = false;
  ReplySearchResult result;
  if (plies_ == 0 || plays.empty()) return result;

  // The chooser has at most (plies + 1) / 2 plays left, and each draw of a random cell is
  // counted in the depth too: a pass of plies_ reaches the end of every line.
  for (int depth = 1; depth <= plies_; ++depth) {
    budget_ = depth == 1 ? 0 : budget;
    estimates_ = 0;
    int best = -kInfinity;
    int bestCell = plays.front();
    for (std::size_t i = 0; i < plays.size() && !aborted_; ++i) {
      play(plays[i]);
      // Only a better result displaces an earlier play: the later ones are first only asked
      // whether they beat it.
      int value =
          i == 0 ? search(depth - 1, -kInfinity, kInfinity) : search(depth - 1, best, best + 1);
      if (i > 0 && !aborted_ && value > best) value = search(depth - 1, best, kInfinity);
      undo(plays[i]);
      if (!aborted_ && value > best) {
        best = value;
        bestCell = plays[i];
      }
    }
    if (aborted_) break;
    result = ReplySearchResult{bestCell, best, depth, estimates_ == 0, 0, 0};
    if (result.exact) break;
  }
  aborted_ = false;
  budget_ = 0;
  result.effort = effort_;
  result.positions = positions_;
  return result;
}

}  // namespace terno
