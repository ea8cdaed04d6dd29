#include "console/fence.h"

#include "engine/evaluation.h"

#include <bit>

#include "engine/search_basics.h"
#include "engine/search_position.h"

namespace terno {
namespace {

// An open line with one mark, an eighth of a line. (A bonus for cells where such lines cross,
// the makings of a fork, cost the computer games against the classic one in its trials: forks
// are left to the search and to the threats played out below.)
constexpr int kSingleLineValue = 8;

// What a line gives each of its free cells in playPromises, by the side's marks on it and the
// other side's: keeping it open, making a threat on it, completing it; hindering it, spoiling
// it. A line that holds marks of both sides gives nothing.
constexpr int promiseOfLine(int mine, int theirs) {
  if (theirs == 0) return mine == 0 ? 8 : (mine == 1 ? 64 + 8 : (mine == 2 ? 4096 + 8 : 0));
  if (mine == 0) return theirs == 1 ? 16 : (theirs == 2 ? 2048 : 0);
  return 0;
}

// Adds (sign 1) or takes away (sign -1) what one line gives the summary.
void countLine(LineSummary& summary, CellBits line, CellBits side0, CellBits side1, int sign) {
  const CellBits marks0 = line & side0;
  const CellBits marks1 = line & side1;
  if (marks0 != 0 && marks1 != 0) return;
  const CellBits free = line & ~(side0 | side1);
  // (No population count: on the plainest processors it is a library call.)
  if (free == 0 || free == line) return;
  countOpenLine(summary, marks0 != 0 ? 0 : 1, free, sign);
}

}  // namespace

LineSummary summarizeLines(CellBits marksX, CellBits marksO) {
  LineSummary summary;
  for (const CellBits line : lineMasks().lines) countLine(summary, line, marksX, marksO, 1);
  return summary;
}

LineCounts countLines(CellBits marksX, CellBits marksO) {
  LineCounts counts;
  for (CellBits bits = marksX; bits != 0; bits &= bits - 1) {
    counts.addMark(0, std::countr_zero(bits) + 1);
  }
  for (CellBits bits = marksO; bits != 0; bits &= bits - 1) {
    counts.addMark(1, std::countr_zero(bits) + 1);
  }
  return counts;
}

LineSummary threatsOfCounts(const LineCounts& counts, CellBits empty) {
  const LineMasks& masks = lineMasks();
  LineSummary summary;
  for (int side = 0; side < 2; ++side) {
    for (std::uint64_t lines = counts.threats(side); lines != 0; lines &= lines - 1) {
      const CellBits free = masks.lines[std::countr_zero(lines)] & empty;
      ++summary.threats[side][std::countr_zero(free) + 1];
      summary.threatCells[side] |= free;
    }
  }
  return summary;
}

LineSummary summaryOfCounts(const LineCounts& counts, CellBits empty) {
  LineSummary summary = threatsOfCounts(counts, empty);
  for (int side = 0; side < 2; ++side) summary.singles[side] = bitCount(counts.singles(side));
  return summary;
}

std::array<std::uint16_t, kCellCount + 1> playPromises(const LineCounts& lines, int side) {
  // The lines by the marks the side and the other hold on them, and what each gives.
  const int other = 1 - side;
  const std::uint64_t freeOfMine = ~lines.marked(side);
  const std::uint64_t freeOfTheirs = ~lines.marked(other);
  const struct {
    std::uint64_t lines;
    int worth;
  } kinds[] = {
      {freeOfMine & freeOfTheirs & LineCounts::kAllLineBits, promiseOfLine(0, 0)},
      {freeOfMine & lines.low[other] & ~lines.high[other], promiseOfLine(0, 1)},
      {freeOfMine & lines.high[other] & ~lines.low[other], promiseOfLine(0, 2)},
      {lines.singles(side), promiseOfLine(1, 0)},
      {lines.threats(side), promiseOfLine(2, 0)},
  };
  // Each line's worth goes to all three of its cells: those taken are never asked for.
  // (At most 13 lines of 4104 meet in a cell: the sum fits 16 bits.)
  const LineMasks& masks = lineMasks();
  std::array<std::uint16_t, kCellCount + 1> promises{};
  for (const auto& kind : kinds) {
    for (std::uint64_t bits = kind.lines; bits != 0; bits &= bits - 1) {
      for (const int cell : masks.cellsOf[std::countr_zero(bits)]) {
        promises[cell] = static_cast<std::uint16_t>(promises[cell] + kind.worth);
      }
    }
  }
  return promises;
}

namespace {

// The change of the cells' words of PromisesOfBoth on a line where the side (by sideIndex)
// adds a mark to `mine` of its own and `theirs` of the other side's.
struct PromiseChanges {
  std::array<std::array<std::array<std::uint32_t, 3>, 3>, 2> bySide{};
};

constexpr PromiseChanges makePromiseChanges() {
  PromiseChanges changes;
  for (int side = 0; side < 2; ++side) {
    for (int mine = 0; mine < 3; ++mine) {
      for (int theirs = 0; mine + theirs < 3; ++theirs) {
        const int own = promiseOfLine(mine + 1, theirs) - promiseOfLine(mine, theirs);
        const int other = promiseOfLine(theirs, mine + 1) - promiseOfLine(theirs, mine);
        const int x = side == 0 ? own : other;
        const int o = side == 0 ? other : own;
        changes.bySide[side][mine][theirs] = static_cast<std::uint32_t>(x + 65536 * o);
      }
    }
  }
  return changes;
}

constexpr PromiseChanges kPromiseChanges = makePromiseChanges();

}  // namespace

PromisesOfBoth PromisesOfBoth::of(const LineCounts& lines) {
  const std::array<std::uint16_t, kCellCount + 1> x = playPromises(lines, 0);
  const std::array<std::uint16_t, kCellCount + 1> o = playPromises(lines, 1);
  PromisesOfBoth promises;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    promises.cells[cell] = x[cell] + (std::uint32_t{o[cell]} << 16);
  }
  return promises;
}

void PromisesOfBoth::addMark(const LineCounts& before, int side, int cell) {
  // The lines through the cell by the marks they hold, one word of lines for each count that
  // the mark changes a promise for (a line that holds marks of both sides gives nothing before
  // and after).
  const LineMasks& masks = lineMasks();
  const auto& changes = kPromiseChanges.bySide[side];
  const int other = 1 - side;
  const std::uint64_t through = masks.through[cell];
  const std::uint64_t freeOfMine = through & ~before.marked(side);
  const std::uint64_t freeOfTheirs = through & ~before.marked(other);
  const struct {
    std::uint64_t lines;
    std::uint32_t change;
  } kinds[] = {
      {freeOfMine & freeOfTheirs, changes[0][0]},
      {freeOfTheirs & before.low[side] & ~before.high[side], changes[1][0]},
      {freeOfTheirs & before.high[side] & ~before.low[side], changes[2][0]},
      {freeOfMine & before.low[other] & ~before.high[other], changes[0][1]},
      {freeOfMine & before.high[other] & ~before.low[other], changes[0][2]},
  };
  for (const auto& kind : kinds) {
    for (std::uint64_t bits = kind.lines; bits != 0; bits &= bits - 1) {
      for (const int lineCell : masks.cellsOf[std::countr_zero(bits)]) {
        cells[lineCell] += kind.change;
      }
    }
  }
}

int mostLinesOfOnePlay(const LineCounts& lines, int side, CellBits empty) {
  const LineMasks& masks = lineMasks();
  // (By the bit of the threat's free cell, which it always has.)
  std::array<std::uint8_t, 32> completed{};
  int most = 0;
  for (std::uint64_t threats = lines.threats(side); threats != 0; threats &= threats - 1) {
    const int bit = std::countr_zero(masks.lines[std::countr_zero(threats)] & empty);
    most = std::max<int>(most, ++completed[bit & 31]);
  }
  return most;
}

void addMark(LineSummary& summary, CellBits marksX, CellBits marksO, Side side, int cell) {
  const LineMasks& masks = lineMasks();
  const CellBits bit = cellBit(cell);
  const CellBits afterX = side == Side::X ? marksX | bit : marksX;
  const CellBits afterO = side == Side::O ? marksO | bit : marksO;
  for (int k = 0; k < masks.pairCount[cell]; ++k) {
    const CellBits line = masks.pairs[cell][k] | bit;
    countLine(summary, line, marksX, marksO, -1);
    countLine(summary, line, afterX, afterO, 1);
  }
}

namespace {

// The threats played out, each side in turn from the mover taking the cell that completes or
// spoils the most lines (completing first among equals, then the lowest cell), with the plays
// left: what the mover scores so, less what the other side does. `threats` by sideIndex and
// cell, `cells` the free cells of each side's threats.
int threatsPlayedOut(const std::array<std::array<std::uint8_t, kCellCount + 1>, 2>& threats,
                     const std::array<CellBits, 2>& cells, int mover, int pliesLeft) {
  // The cells by the lines they complete or spoil (at most the 13 through the centre).
  std::array<CellBits, 14> byLines{};
  CellBits left = cells[0] | cells[1];
  int most = 0;
  for (CellBits c = left; c != 0; c &= c - 1) {
    const int cell = std::countr_zero(c) + 1;
    const int lines = threats[0][cell] + threats[1][cell];
    byLines[lines] |= cellBit(cell);
    most = std::max(most, lines);
  }
  int lead = 0;
  int side = mover;
  for (int plays = pliesLeft; plays > 0 && left != 0; --plays, side = 1 - side) {
    while ((byLines[most] & left) == 0) --most;
    const CellBits best = byLines[most] & left;
    const CellBits completing = best & cells[side];
    const CellBits among = completing != 0 ? completing : best;
    const CellBits taken = among & (~among + 1);
    const int lines = threats[side][std::countr_zero(taken) + 1];
    lead += side == mover ? lines : -lines;
    left &= ~taken;
  }
  return kValuePerLine * lead;
}

// The same where each cell completes one threat of a side at most (no two of a side's threats
// meet), from the counts of the cells alone: the cells of both sides' threats go first, each
// completing a line for the side that takes it; then each side completes its own while it has
// one, and spoils one of the other's when it has none.
int threatsPlayedOutApart(const std::array<CellBits, 2>& cells, int mover, int pliesLeft) {
  const CellBits both = cells[0] & cells[1];
  const int shared = bitCount(both);
  if (shared >= pliesLeft) return kValuePerLine * (pliesLeft % 2);
  // Of the plays on shared cells, the mover makes one more than the other when they are odd;
  // then `own` is the side to move's, `others` the other's, and `sign` says whose `own` is.
  int own = bitCount(cells[mover] & ~both);
  int others = bitCount(cells[1 - mover] & ~both);
  const int sign = shared % 2 == 0 ? 1 : -1;
  if (sign < 0) std::swap(own, others);
  const int plays = pliesLeft - shared;
  // While both have their own both score, one line each in turn; then the one with lines left
  // completes one in every two plays, the other spoiling the rest.
  const int evenly = 2 * std::min(own, others);
  int lead = 0;
  if (plays <= evenly) {
    lead = plays % 2;
  } else if (own > others) {
    lead = (std::min(plays - evenly, own - others) + 1) / 2;
  } else {
    lead = -(std::min(plays - evenly, others - own) / 2);
  }
  return kValuePerLine * (shared % 2 + sign * lead);
}

}  // namespace

int evaluateSummary(const LineSummary& summary, Side toMove, int pliesLeft) {
  const int mover = sideIndex(toMove);
  const int singles = kSingleLineValue * (summary.singles[mover] - summary.singles[1 - mover]);
  const CellBits threatCells = summary.threatCells[0] | summary.threatCells[1];
  if (threatCells == 0) return singles;
  return singles + threatsPlayedOut(summary.threats, summary.threatCells, mover, pliesLeft);
}

int evaluateCounts(const LineCounts& counts, CellBits empty, Side toMove, int pliesLeft) {
  const int mover = sideIndex(toMove);
  const int singles =
      kSingleLineValue * (bitCount(counts.singles(mover)) - bitCount(counts.singles(1 - mover)));
  const std::array<std::uint64_t, 2> threatLines = {counts.threats(0), counts.threats(1)};
  if ((threatLines[0] | threatLines[1]) == 0) return singles;
  // Each side's threats' free cells, and those where two or more of its threats meet.
  const LineMasks& masks = lineMasks();
  std::array<CellBits, 2> cells{};
  CellBits meet = 0;
  for (int side = 0; side < 2; ++side) {
    for (std::uint64_t lines = threatLines[side]; lines != 0; lines &= lines - 1) {
      const CellBits free = masks.lines[std::countr_zero(lines)] & empty;
      meet |= cells[side] & free;
      cells[side] |= free;
    }
  }
  if (meet == 0) return singles + threatsPlayedOutApart(cells, mover, pliesLeft);
  std::array<std::array<std::uint8_t, kCellCount + 1>, 2> threats{};
  for (int side = 0; side < 2; ++side) {
    for (std::uint64_t lines = threatLines[side]; lines != 0; lines &= lines - 1) {
      ++threats[side][std::countr_zero(masks.lines[std::countr_zero(lines)] & empty) + 1];
    }
  }
  return singles + threatsPlayedOut(threats, cells, mover, pliesLeft);
}

EstimatesAfterPlay::EstimatesAfterPlay(const LineCounts& counts, CellBits empty, int mover)
    : empty_(empty),
      mover_(mover),
      moverSingles_(counts.singles(mover)),
      unmarked_(LineCounts::kAllLineBits & ~counts.marked(0) & ~counts.marked(1)),
      moverSingleCount_(bitCount(moverSingles_)),
      otherSingleCount_(bitCount(counts.singles(1 - mover))),
      otherSingles_(counts.singles(1 - mover)) {
  const LineSummary summary = threatsOfCounts(counts, empty);
  cells_ = summary.threatCells;
  threats_ = summary.threats;
  for (int side = 0; side < 2; ++side) {
    for (CellBits c = cells_[side]; c != 0; c &= c - 1) {
      if (threats_[side][std::countr_zero(c) + 1] > 1) meet_ |= c & (~c + 1);
    }
  }
}

int EstimatesAfterPlay::after(int cell, int pliesLeft) const {
  const LineMasks& masks = lineMasks();
  const std::uint64_t through = masks.through[cell];
  const CellBits played = cellBit(cell);
  const CellBits empty = empty_ & ~played;
  // The other side, now to move, loses its open lines through the cell; the mover's lines with
  // no mark there now have one, and those with one have two: new threats.
  const int mover = mover_;
  const int other = 1 - mover;
  const int moverSingles =
      moverSingleCount_ - bitCount(moverSingles_ & through) + bitCount(unmarked_ & through);
  const int otherSingles = otherSingleCount_ - bitCount(otherSingles_ & through);
  const int singles = kSingleLineValue * (otherSingles - moverSingles);
  // Every threat through the cell had it as its free cell: the mover's are complete, the
  // other side's spoilt.
  std::array<CellBits, 2> cells = cells_;
  cells[0] &= ~played;
  cells[1] &= ~played;
  CellBits meet = meet_ & ~played;
  CellBits added = 0;
  for (std::uint64_t lines = moverSingles_ & through; lines != 0; lines &= lines - 1) {
    const CellBits free = masks.lines[std::countr_zero(lines)] & empty;
    meet |= (cells[mover] | added) & free;
    added |= free;
  }
  cells[mover] |= added;
  if ((cells[0] | cells[1]) == 0) return singles;
  if (meet == 0) return singles + threatsPlayedOutApart(cells, other, pliesLeft);
  std::array<std::array<std::uint8_t, kCellCount + 1>, 2> threats = threats_;
  threats[0][cell] = 0;
  threats[1][cell] = 0;
  for (std::uint64_t lines = moverSingles_ & through; lines != 0; lines &= lines - 1) {
    ++threats[mover][std::countr_zero(masks.lines[std::countr_zero(lines)] & empty) + 1];
  }
  return singles + threatsPlayedOut(threats, cells, other, pliesLeft);
}

int evaluatePosition(const std::array<CellBits, 2>& marks, Side toMove, int pliesLeft) {
  return evaluateSummary(summarizeLines(marks[0], marks[1]), toMove, pliesLeft);
}

}  // namespace terno
