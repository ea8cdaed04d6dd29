#include "console/fence.h"

#include "engine/game_search.h"

#include <algorithm>
#include <bit>

#include "engine/search_basics.h"

namespace terno {
namespace {

// Boards with more marks than this seldom meet an image of themselves in the search, and the
// 48 images cost more than they save: they are filed under their own hash alone.
constexpr int kMarksWithImages = 14;

// Random numbers for the marks of both sides on every cell, one set per symmetry: the set for
// symmetry s at a cell is the number of the cell that s carries it to, so that hash s of a
// board is the plain hash of its image s, and the least of the 48 is the same for all images.
struct Zobrist {
  std::array<std::array<std::array<std::uint64_t, kSymmetryCount>, kCellCount + 1>, 2> marks{};
  std::array<std::uint64_t, 2> side{};
  std::array<std::uint64_t, kCellCount + 1> plies{};
};

std::uint64_t nextRandom(std::uint64_t& state) {
  return mixedBits(state += 0x9E3779B97F4A7C15ULL);
}

Zobrist buildZobrist() {
  std::uint64_t state = 0x7E4A0C3B5D2F1968ULL;
  std::array<std::array<std::uint64_t, kCellCount + 1>, 2> plain{};
  for (auto& sideNumbers : plain) {
    for (int cell = 1; cell <= kCellCount; ++cell) sideNumbers[cell] = nextRandom(state);
  }
  Zobrist zobrist;
  for (int side = 0; side < 2; ++side) {
    for (int cell = 1; cell <= kCellCount; ++cell) {
      for (int s = 0; s < kSymmetryCount; ++s) {
        zobrist.marks[side][cell][s] = plain[side][symmetricCell(s, cell)];
      }
    }
  }
  for (auto& number : zobrist.side) number = nextRandom(state);
  for (auto& number : zobrist.plies) number = nextRandom(state);
  return zobrist;
}

const Zobrist& zobrist() {
  static const Zobrist kZobrist = buildZobrist();
  return kZobrist;
}

int bestLinesAt(CellBits own, CellBits empty) {
  int best = 0;
  for (; empty != 0; empty &= empty - 1) {
    best = std::max(best, linesCompletedBy(own, std::countr_zero(empty) + 1));
  }
  return best;
}

// The last two plays, exactly: the other side's best cell does not depend on where the side to
// move plays, except that it cannot be the same cell.
int lastTwoPlays(CellBits mine, CellBits theirs, CellBits empty) {
  int first = -1;
  int second = -1;
  for (CellBits e = empty; e != 0; e &= e - 1) {
    const int lines = linesCompletedBy(theirs, std::countr_zero(e) + 1);
    if (lines > first) {
      second = first;
      first = lines;
    } else if (lines > second) {
      second = lines;
    }
  }
  int best = -kInfinity;
  for (CellBits e = empty; e != 0; e &= e - 1) {
    const int cell = std::countr_zero(e) + 1;
    const int reply = linesCompletedBy(theirs, cell) == first ? second : first;
    best = std::max(best, linesCompletedBy(mine, cell) - std::max(reply, 0));
  }
  return best * kValuePerLine;
}

}  // namespace

GameSearch::GameSearch(int tableBits) : table_(tableBits) {}

std::size_t GameSearch::tableBytes() const {
  return table_.bytes();
}

void GameSearch::clearTable() {
  table_.clear();
}

void GameSearch::setUp(const SearchPosition& position) {
  marks_ = position.marks;
  side_ = position.sideToMove;
  plies_ = position.pliesLeft;
  markCount_ = std::popcount(marks_[0] | marks_[1]);
  hashes_.fill(0);
  const Zobrist& z = zobrist();
  for (int side = 0; side < 2; ++side) {
    for (CellBits bits = marks_[side]; bits != 0; bits &= bits - 1) {
      const int cell = std::countr_zero(bits) + 1;
      for (int s = 0; s < kSymmetryCount; ++s) hashes_[s] ^= z.marks[side][cell][s];
    }
  }
}

void GameSearch::play(int cell) {
  const auto& numbers = zobrist().marks[sideIndex(side_)][cell];
  ++markCount_;
  const int images = markCount_ <= kMarksWithImages ? kSymmetryCount : 1;
  for (int s = 0; s < images; ++s) hashes_[s] ^= numbers[s];
  marks_[sideIndex(side_)] |= cellBit(cell);
  side_ = opponentOf(side_);
  --plies_;
}

void GameSearch::undo(int cell) {
  ++plies_;
  side_ = opponentOf(side_);
  marks_[sideIndex(side_)] &= ~cellBit(cell);
  const auto& numbers = zobrist().marks[sideIndex(side_)][cell];
  const int images = markCount_ <= kMarksWithImages ? kSymmetryCount : 1;
  for (int s = 0; s < images; ++s) hashes_[s] ^= numbers[s];
  --markCount_;
}

std::uint64_t GameSearch::key(int* symmetry) const {
  std::uint64_t least = hashes_[0];
  int which = 0;
  const int images = markCount_ <= kMarksWithImages ? kSymmetryCount : 1;
  for (int s = 1; s < images; ++s) {
    if (hashes_[s] < least) {
      least = hashes_[s];
      which = s;
    }
  }
  *symmetry = which;
  const Zobrist& z = zobrist();
  return least ^ z.side[sideIndex(side_)] ^ z.plies[plies_];
}

std::uint64_t GameSearch::tableKeyOf(const SearchPosition& position) {
  setUp(position);
  int symmetry = 0;
  return key(&symmetry);
}

int GameSearch::orderMoves(int* moves, int ttMove) const {
  const CellBits mine = marks_[sideIndex(side_)];
  const CellBits theirs = marks_[sideIndex(opponentOf(side_))];
  const CellBits empty = kAllCells & ~(mine | theirs);
  const std::array<int, kCellCount + 1> promises = playPromises(mine, theirs);
  std::array<std::int64_t, kCellCount> scores{};
  int count = 0;
  for (CellBits e = empty; e != 0; e &= e - 1) {
    const int cell = std::countr_zero(e) + 1;
    std::int64_t score = promises[cell];
    score = (score << 20) + std::min(history_[sideIndex(side_)][cell], 0xFFFFF);
    if (cell == ttMove) score = std::int64_t{1} << 50;
    count = insertByScore(moves, scores.data(), count, cell, score);
  }
  return count;
}

int GameSearch::search(int depth, int alpha, int beta) {
  const CellBits mine = marks_[sideIndex(side_)];
  const CellBits theirs = marks_[sideIndex(opponentOf(side_))];
  const CellBits empty = kAllCells & ~(mine | theirs);
  if (plies_ == 0) return 0;
  // The last plays are worked out in full: a look at every cell, or two for the last two.
  if (plies_ == 1) {
    ++effort_;
    ++positions_;
    return kValuePerLine * bestLinesAt(mine, empty);
  }
  if (plies_ == 2) {
    effort_ += 2;
    ++positions_;
    return lastTwoPlays(mine, theirs, empty);
  }
  if (depth <= 0) {
    ++effort_;
    ++positions_;
    return evaluatePosition(marks_, side_, plies_);
  }

  effort_ += kSearchedPositionCost;
  ++positions_;
  if (budget_ != 0 && effort_ > budget_) {
    aborted_ = true;
    return 0;
  }

  // Neither side can score more than the lines still open to it.
  int openMine = 0;
  int openTheirs = 0;
  for (const CellBits line : lineMasks().lines) {
    if ((line & empty) == 0) continue;
    openMine += (line & theirs) == 0;
    openTheirs += (line & mine) == 0;
  }
  if (openMine * kValuePerLine <= alpha) return openMine * kValuePerLine;
  if (-openTheirs * kValuePerLine >= beta) return -openTheirs * kValuePerLine;

  int symmetry = 0;
  const std::uint64_t positionKey = key(&symmetry);
  const int need = std::min(depth, plies_);
  int ttMove = 0;
  if (const SearchTable::Entry* entry = table_.probe(positionKey)) {
    if (entry->move != 0) ttMove = symmetricCell(inverseSymmetry(symmetry), entry->move);
    if (entry->depth >= need) {
      const int value = entry->value;
      if (entry->bound == kExactBound) return value;
      if (entry->bound == kLowerBound && value >= beta) return value;
      if (entry->bound == kUpperBound && value <= alpha) return value;
    }
  }

  std::array<int, kCellCount> moves{};
  const int count = orderMoves(moves.data(), ttMove);
  const int alphaAtStart = alpha;
  int best = -kInfinity;
  int bestMove = moves[0];
  // The last ply before the estimates: they need no table, so the plays are not made, and
  // each child's lines are summed up from this position's.
  const bool leavesNext = depth == 1 && plies_ > 3;
  LineSummary summary;
  if (leavesNext) summary = summarizeLines(marks_[0], marks_[1]);
  for (int i = 0; i < count; ++i) {
    const int cell = moves[i];
    const int gain = kValuePerLine * linesCompletedBy(mine, cell);
    if (leavesNext) {
      ++effort_;
      ++positions_;
      LineSummary child = summary;
      addMark(child, marks_[0], marks_[1], side_, cell);
      const int value = gain - evaluateSummary(child, opponentOf(side_), plies_ - 1);
      if (value > best) {
        best = value;
        bestMove = cell;
        if (value >= beta) break;
      }
      continue;
    }
    play(cell);
    int value = 0;
    if (i == 0) {
      value = gain - search(depth - 1, gain - beta, gain - alpha);
    } else {
      value = gain - search(depth - 1, gain - alpha - 1, gain - alpha);
      if (!aborted_ && value > alpha && value < beta) {
        value = gain - search(depth - 1, gain - beta, gain - alpha);
      }
    }
    undo(cell);
    if (aborted_) return 0;
    if (value > best) {
      best = value;
      bestMove = cell;
      if (value > alpha) alpha = value;
      if (alpha >= beta) {
        history_[sideIndex(side_)][cell] += depth * depth;
        break;
      }
    }
  }
  const SearchBound bound =
      best >= beta ? kLowerBound : (best > alphaAtStart ? kExactBound : kUpperBound);
  table_.store(positionKey, need, best, bound, symmetricCell(symmetry, bestMove));
  return best;
}

int GameSearch::searchRoot(int depth, int margin, std::vector<int>& moves,
                           std::vector<int>& equal) {
  const CellBits mine = marks_[sideIndex(side_)];
  int best = -kInfinity;
  int bestCell = moves.front();
  // What each play is known to reach at least; a play that may fall short of the mark is
  // left at minus infinity.
  std::array<int, kCellCount + 1> atLeast{};
  atLeast.fill(-kInfinity);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const int cell = moves[i];
    const int gain = kValuePerLine * linesCompletedBy(mine, cell);
    play(cell);
    int value = 0;
    if (i == 0) {
      value = gain - search(depth - 1, -kInfinity, kInfinity);
      atLeast[cell] = value;
    } else {
      // A narrow window asks whether the play comes within the margin of the best, or beats
      // it; only a better play is searched again for its value.
      const int mark = best - margin;
      value = gain - search(depth - 1, gain - best - 1, gain - mark + 1);
      if (!aborted_ && value > best) value = gain - search(depth - 1, -kInfinity, gain - best);
      if (value >= mark) atLeast[cell] = value;
    }
    undo(cell);
    if (aborted_) return 0;
    if (value > best) {
      best = value;
      bestCell = cell;
    }
  }
  equal = {bestCell};
  for (const int cell : moves) {
    if (cell != bestCell && atLeast[cell] >= best - margin) equal.push_back(cell);
  }
  return best;
}

void GameSearch::keepAsUrgent(std::vector<int>& plays) const {
  // An estimate can weigh a line made now against lines it expects later, and be wrong: a
  // play that completes or spoils fewer lines than the best one is not taken for its equal.
  const CellBits mine = marks_[sideIndex(side_)];
  const CellBits theirs = marks_[sideIndex(opponentOf(side_))];
  const auto urgency = [&](int cell) {
    return 2 * linesCompletedBy(mine, cell) + linesCompletedBy(theirs, cell);
  };
  const int least = urgency(plays.front());
  std::erase_if(plays, [&](int cell) { return urgency(cell) < least; });
}

SearchResult GameSearch::bestPlay(const SearchPosition& position, const SearchLimits& limits) {
  setUp(position);
  effort_ = 0;
  positions_ = 0;
  aborted_ = false;
  for (auto& sideHistory : history_) {
    for (auto& h : sideHistory) h /= 4;
  }
  SearchResult result;
  if (plies_ == 0) return result;

  std::array<int, kCellCount> ordered{};
  const int count = orderMoves(ordered.data(), 0);
  std::vector<int> moves(ordered.begin(), ordered.begin() + count);
  std::vector<int> equal;
  const int deepest = std::min(limits.maxDepth, plies_);
  for (int depth = 1; depth <= deepest; ++depth) {
    budget_ = depth == 1 ? 0 : limits.nodeBudget;
    const bool exact = depth >= plies_;
    const int value = searchRoot(depth, exact ? 0 : limits.nearMargin, moves, equal);
    if (aborted_) break;
    if (!exact) keepAsUrgent(equal);
    result = SearchResult{equal.front(), value, depth, exact, 0, 0, equal};
    // The next pass tries this pass's best play first.
    const auto first = std::find(moves.begin(), moves.end(), equal.front());
    std::rotate(moves.begin(), first, first + 1);
    if (exact) break;
  }
  aborted_ = false;
  result.effort = effort_;
  result.positions = positions_;
  budget_ = 0;
  return result;
}

int GameSearch::solveLines(const SearchPosition& position, int alphaLines, int betaLines) {
  setUp(position);
  effort_ = 0;
  positions_ = 0;
  aborted_ = false;
  budget_ = 0;
  if (plies_ == 0) return 0;
  // Shallow passes first fill the table with good first moves for the exact one.
  constexpr int kDeepestShallowPass = 8;
  for (int depth = 1; depth < plies_ && depth <= kDeepestShallowPass; ++depth) {
    search(depth, -kInfinity, kInfinity);
  }
  return search(plies_, alphaLines * kValuePerLine, betaLines * kValuePerLine) / kValuePerLine;
}

int GameSearch::solveLines(const SearchPosition& position) {
  return solveLines(position, -kLineCount - 1, kLineCount + 1);
}

}  // namespace terno
