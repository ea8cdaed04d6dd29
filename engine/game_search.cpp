#include "console/fence.h"

#include "engine/game_search.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <utility>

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
  // The cells each symmetry carries the cells to, and those its inverse does, by symmetry:
  // the table's play is kept as the play on the image filed.
  std::array<std::array<std::uint8_t, kCellCount + 1>, kSymmetryCount> image{};
  std::array<std::array<std::uint8_t, kCellCount + 1>, kSymmetryCount> inverseImage{};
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
  for (int s = 0; s < kSymmetryCount; ++s) {
    for (int cell = 1; cell <= kCellCount; ++cell) {
      zobrist.image[s][cell] = static_cast<std::uint8_t>(symmetricCell(s, cell));
      zobrist.inverseImage[s][cell] =
          static_cast<std::uint8_t>(symmetricCell(inverseSymmetry(s), cell));
    }
  }
  for (auto& number : zobrist.side) number = nextRandom(state);
  for (auto& number : zobrist.plies) number = nextRandom(state);
  return zobrist;
}

}  // namespace

struct GameSearch::Zobrist : terno::Zobrist {};

// Built once, the first time a search is made; each search keeps a reference to it, so that
// its innermost loops do not ask whether it is built yet.
const GameSearch::Zobrist& GameSearch::numbers() {
  static const Zobrist kZobrist{buildZobrist()};
  return kZobrist;
}

GameSearch::GameSearch(int tableBits)
    : ownTable_(std::make_unique<SearchTable>(tableBits)), table_(*ownTable_), z_(numbers()) {}

GameSearch::GameSearch(SearchTable& sharedTable) : table_(sharedTable), z_(numbers()) {}

std::size_t GameSearch::tableBytes() const {
  return table_.bytes();
}

void GameSearch::clearTable() {
  table_.clear();
  history_ = {};
}

void GameSearch::setUp(const SearchPosition& position) {
  marks_ = position.marks;
  side_ = position.sideToMove;
  plies_ = position.pliesLeft;
  markCount_ = std::popcount(marks_[0] | marks_[1]);
  std::array<std::uint64_t, kSymmetryCount>& hashes = hashes_[markCount_];
  hashes.fill(0);
  const Zobrist& z = z_;
  for (int side = 0; side < 2; ++side) {
    for (CellBits bits = marks_[side]; bits != 0; bits &= bits - 1) {
      const int cell = std::countr_zero(bits) + 1;
      for (int s = 0; s < kSymmetryCount; ++s) hashes[s] ^= z.marks[side][cell][s];
    }
  }
  least_[markCount_] = markCount_ > kMarksWithImages ? hashes[0] : leastOf(hashes);
  lines_ = countLines(marks_[0], marks_[1]);
  promises_[markCount_] = PromisesOfBoth::of(lines_);
  promisesReady_ = std::uint32_t{1} << markCount_;
}

std::uint64_t GameSearch::leastOf(const std::array<std::uint64_t, kSymmetryCount>& hashes) {
  // In four runs side by side.
  std::uint64_t a = hashes[0];
  std::uint64_t b = hashes[1];
  std::uint64_t c = hashes[2];
  std::uint64_t d = hashes[3];
  for (int s = 4; s < kSymmetryCount; s += 4) {
    a = std::min(a, hashes[s]);
    b = std::min(b, hashes[s + 1]);
    c = std::min(c, hashes[s + 2]);
    d = std::min(d, hashes[s + 3]);
  }
  return std::min(std::min(a, b), std::min(c, d));
}

void GameSearch::markHashes(int side, int cell) {
  // The hashes of the board before the play stay as they were, for its undo.
  const auto& numbers = z_.marks[side][cell];
  const std::uint64_t* __restrict before = hashes_[markCount_ - 1].data();
  std::uint64_t* __restrict after = hashes_[markCount_].data();
  if (markCount_ > kMarksWithImages) {
    after[0] = before[0] ^ numbers[0];
    least_[markCount_] = after[0];
    return;
  }
  // (The loops go two or four at a time, this one without a count.)
#pragma GCC unroll 48
  for (int s = 0; s < kSymmetryCount; ++s) after[s] = before[s] ^ numbers[s];
  least_[markCount_] = leastOf(hashes_[markCount_]);
}

void GameSearch::play(int cell) {
  const int mover = sideIndex(side_);
  saved_[markCount_] = lines_;
  lines_.addMark(mover, cell);
  ++markCount_;
  played_[markCount_] = static_cast<std::uint8_t>(cell);
  promisesReady_ &= ~(std::uint32_t{1} << markCount_);
  markHashes(mover, cell);
  marks_[mover] |= cellBit(cell);
  side_ = opponentOf(side_);
  --plies_;
}

void GameSearch::undo(int cell) {
  ++plies_;
  side_ = opponentOf(side_);
  marks_[sideIndex(side_)] &= ~cellBit(cell);
  --markCount_;
  lines_ = saved_[markCount_];
}

// The last two plays, exactly: the other side's best cell does not depend on where the side to
// move plays, except that it cannot be the same cell.
int GameSearch::lastTwoPlays(const LineCounts& lines, int side, CellBits empty) {
  const LineSummary summary = threatsOfCounts(lines, empty);
  const auto& mine = summary.threats[side];
  const auto& theirs = summary.threats[1 - side];
  const CellBits threatened = summary.threatCells[0] | summary.threatCells[1];
  // The other side's two best cells; a cell of no threats stands for all the others.
  const CellBits others = empty & ~threatened;
  int first = -1;
  int second = -1;
  const auto rank = [&](int lines) {
    if (lines > first) {
      second = first;
      first = lines;
    } else if (lines > second) {
      second = lines;
    }
  };
  for (CellBits e = empty & threatened; e != 0; e &= e - 1) rank(theirs[std::countr_zero(e) + 1]);
  if (others != 0) rank(0);
  if ((others & (others - 1)) != 0) rank(0);
  int best = -kInfinity;
  const auto value = [&](int own, int theirsThere) {
    const int reply = theirsThere == first ? second : first;
    best = std::max(best, own - std::max(reply, 0));
  };
  for (CellBits e = empty & threatened; e != 0; e &= e - 1) {
    const int cell = std::countr_zero(e) + 1;
    value(mine[cell], theirs[cell]);
  }
  if (others != 0) value(0, 0);
  return best * kValuePerLine;
}

std::uint64_t GameSearch::key(int* symmetry) const {
  const std::uint64_t least = least_[markCount_];
  int which = 0;
  if (markCount_ <= kMarksWithImages) {
    // The first image that has the least hash.
    const std::array<std::uint64_t, kSymmetryCount>& hashes = hashes_[markCount_];
    while (hashes[which] != least) ++which;
  }
  *symmetry = which;
  const Zobrist& z = z_;
  return least ^ z.side[sideIndex(side_)] ^ z.plies[plies_];
}

std::uint64_t GameSearch::tableKeyOf(const SearchPosition& position) {
  setUp(position);
  int symmetry = 0;
  return key(&symmetry);
}

const PromisesOfBoth& GameSearch::promisesNow() {
  // From the last board on the line of play whose promises are known (the first board's
  // always are), the plays since in turn: the side to move alternates back from this one.
  int known = markCount_;
  while ((promisesReady_ & (std::uint32_t{1} << known)) == 0) --known;
  for (int marks = known + 1; marks <= markCount_; ++marks) {
    const int mover = sideIndex(side_) ^ ((markCount_ - marks + 1) & 1);
    promises_[marks] = promises_[marks - 1];
    promises_[marks].addMark(saved_[marks - 1], mover, played_[marks]);
    promisesReady_ |= std::uint32_t{1} << marks;
  }
  return promises_[markCount_];
}

int GameSearch::scoreMoves(std::int64_t* keys, int skipped) {
  const int mover = sideIndex(side_);
  const PromisesOfBoth& promises = promisesNow();
  int count = 0;
  int best = 0;
  std::int64_t top = -1;
  for (CellBits e = empty() & ~(skipped != 0 ? cellBit(skipped) : 0); e != 0; e &= e - 1) {
    const int cell = std::countr_zero(e) + 1;
    const std::int64_t score =
        (std::int64_t{promises.of(mover, cell)} << 20) + std::min(history_[mover][cell], 0xFFFFF);
    // The cell in the low bits, the lower cell above among equal scores: every key differs.
    const std::int64_t key = (score << 5) | (31 - cell);
    const bool greater = key > top;
    top = greater ? key : top;
    best = greater ? count : best;
    keys[count++] = key;
  }
  if (count > 0) std::swap(keys[0], keys[best]);
  return count;
}

int GameSearch::cellOfKey(std::int64_t key) {
  return 31 - static_cast<int>(key & 31);
}

int GameSearch::takeBest(std::int64_t* keys, int first, int count) {
  // A search is mostly cut short by one of its first plays: those are picked one at a time,
  // and the rest, when the search goes on to them, sorted at once. (The keys all differ, so
  // the order is the same either way. The count is more than two, the table's play and the
  // best scored one, which is read without this: so `first` comes to it on every path.)
  constexpr int kPickedOneByOne = 3;
  if (first >= kPickedOneByOne) {
    if (first == kPickedOneByOne) std::sort(keys + first, keys + count, std::greater<>());
    return cellOfKey(keys[first]);
  }
  // Without branches, which key is the greatest being a toss-up for the processor, and in two
  // runs side by side, the odd keys' and the even ones'.
  std::int64_t top = keys[first];
  int best = first;
  std::int64_t otherTop = top;
  int otherBest = first;
  int k = first + 1;
  for (; k + 1 < count; k += 2) {
    const bool greater = keys[k] > top;
    top = greater ? keys[k] : top;
    best = greater ? k : best;
    const bool otherGreater = keys[k + 1] > otherTop;
    otherTop = otherGreater ? keys[k + 1] : otherTop;
    otherBest = otherGreater ? k + 1 : otherBest;
  }
  if (k < count && keys[k] > top) {
    top = keys[k];
    best = k;
  }
  if (otherTop > top) {
    top = otherTop;
    best = otherBest;
  }
  keys[best] = keys[first];
  keys[first] = top;
  return cellOfKey(top);
}

int GameSearch::orderMoves(int* moves, int skipped) {
  std::array<std::int64_t, kCellCount> keys;
  const int count = scoreMoves(keys.data(), skipped);
  if (count > 0) moves[0] = cellOfKey(keys[0]);
  for (int i = 1; i < count; ++i) moves[i] = takeBest(keys.data(), i, count);
  return count;
}

int GameSearch::search(int depth, int alpha, int beta) {
  if (plies_ == 0) return 0;
  const int mover = sideIndex(side_);
  // The last plays are worked out in full: a look at every cell, or two for the last two.
  if (plies_ == 1) {
    ++effort_;
    ++positions_;
    return kValuePerLine * mostLinesOfOnePlay(lines_, mover, empty());
  }
  if (plies_ == 2) {
    effort_ += 2;
    ++positions_;
    return lastTwoPlays(lines_, mover, empty());
  }
  if (depth <= 0) {
    ++effort_;
    ++positions_;
    return evaluateCounts(lines_, empty(), side_, plies_);
  }

  effort_ += kSearchedPositionCost;
  ++positions_;
  if (budget_ != 0 && effort_ > budget_) {
    aborted_ = true;
    return 0;
  }

  // The table's entry is fetched while the open lines are counted.
  int symmetry = 0;
  const std::uint64_t positionKey = key(&symmetry);
  table_.prefetch(positionKey);
  // Neither side can score more than the lines still open to it.
  const int openMine = bitCount(lines_.openTo(mover));
  const int openTheirs = bitCount(lines_.openTo(1 - mover));
  if (openMine * kValuePerLine <= alpha) return openMine * kValuePerLine;
  if (-openTheirs * kValuePerLine >= beta) return -openTheirs * kValuePerLine;

  // The cells where the side to move completes lines (while the entry is on its way).
  const CellBits free = empty();
  const std::uint64_t ownThreats = lines_.threats(mover);
  CellBits completing = 0;
  for (std::uint64_t l = ownThreats; l != 0; l &= l - 1) {
    completing |= lineMasks().lines[std::countr_zero(l)] & free;
  }
  const int need = std::min(depth, plies_);
  int ttMove = 0;
  if (const std::optional<SearchTable::Entry> entry = table_.probe(positionKey)) {
    if (entry->move != 0) ttMove = z_.inverseImage[symmetry][entry->move];
    if (entry->depth >= need) {
      const int value = entry->value;
      if (entry->bound == kExactBound) return value;
      if (entry->bound == kLowerBound && value >= beta) return value;
      if (entry->bound == kUpperBound && value <= alpha) return value;
    }
  }
  if (ttMove != 0 && (free & cellBit(ttMove)) == 0) ttMove = 0;

  // The table's play is tried before the others are scored: it often ends the search here.
  // The others are then taken best first, one at a time, as far as the search goes.
  std::array<std::int64_t, kCellCount> keys;
  int count = 0;
  bool scored = ttMove == 0;
  const int firstScored = scored ? 0 : 1;
  if (scored) count = scoreMoves(keys.data(), 0);
  const int alphaAtStart = alpha;
  int best = -kInfinity;
  int bestMove = 0;
  // The last ply before the estimates, and the ply before the last two: their children need
  // no table, so the plays are not made, and each child's lines are counted from this
  // position's.
  const bool leavesNext = depth == 1 && plies_ > 3;
  const bool lastTwoNext = plies_ == 3;
  // The estimates of the children from this position's lines, made at the second child: the
  // first often ends the search alone.
  std::optional<EstimatesAfterPlay> estimates;
  for (int i = 0;; ++i) {
    int cell = 0;
    if (i == 0 && !scored) {
      cell = ttMove;
    } else {
      if (!scored) {
        count = 1 + scoreMoves(keys.data() + 1, ttMove);
        scored = true;
      }
      if (i >= count) break;
      // (The first key of the scored plays is already the best.)
      cell = i == firstScored ? cellOfKey(keys[i]) : takeBest(keys.data(), i, count);
    }
    if (i == 0) bestMove = cell;
    const int gain = (completing & cellBit(cell)) == 0
                         ? 0
                         : kValuePerLine * bitCount(ownThreats & lineMasks().through[cell]);
    int value = 0;
    if (leavesNext) {
      ++effort_;
      ++positions_;
      if (i == 0) {
        LineCounts after = lines_;
        after.addMark(mover, cell);
        value = gain - evaluateCounts(after, free & ~cellBit(cell), opponentOf(side_), plies_ - 1);
      } else {
        if (!estimates) estimates.emplace(lines_, free, mover);
        value = gain - estimates->after(cell, plies_ - 1);
      }
      if (value > best) {
        best = value;
        bestMove = cell;
        if (value >= beta) break;
      }
      continue;
    }
    if (lastTwoNext) {
      LineCounts after = lines_;
      after.addMark(mover, cell);
      const CellBits freeAfter = free & ~cellBit(cell);
      // The last two plays do not depend on the window: a search again for the value costs
      // the same and gives the same.
      value = gain - lastTwoPlays(after, 1 - mover, freeAfter);
      const int looks = i > 0 && value > alpha && value < beta ? 2 : 1;
      effort_ += 2 * looks;
      positions_ += looks;
    } else {
      play(cell);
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
    }
    if (value > best) {
      best = value;
      bestMove = cell;
      if (value > alpha) alpha = value;
      if (alpha >= beta) {
        history_[mover][cell] += depth * depth;
        break;
      }
    }
  }
  const SearchBound bound =
      best >= beta ? kLowerBound : (best > alphaAtStart ? kExactBound : kUpperBound);
  table_.store(positionKey, need, best, bound, z_.image[symmetry][bestMove]);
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
  return *solveLinesWithin(position, alphaLines, betaLines, 0);
}

std::optional<int> GameSearch::solveLinesWithin(const SearchPosition& position, int alphaLines,
                                                int betaLines, std::uint64_t budget) {
  setUp(position);
  effort_ = 0;
  positions_ = 0;
  aborted_ = false;
  budget_ = budget;
  if (plies_ == 0) return 0;
  // Shallow passes first fill the table with good first moves for the exact one.
  constexpr int kDeepestShallowPass = 8;
  for (int depth = 1; depth < plies_ && depth <= kDeepestShallowPass && !aborted_; ++depth) {
    search(depth, -kInfinity, kInfinity);
  }
  const int value =
      aborted_ ? 0 : search(plies_, alphaLines * kValuePerLine, betaLines * kValuePerLine);
  const bool spent = aborted_;
  aborted_ = false;
  budget_ = 0;
  if (spent) return std::nullopt;
  return value / kValuePerLine;
}

int GameSearch::solveLines(const SearchPosition& position) {
  return solveLines(position, -kLineCount - 1, kLineCount + 1);
}

}  // namespace terno
