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

LineSummary summaryOfCounts(const LineCounts& counts, CellBits empty) {
  const LineMasks& masks = lineMasks();
  LineSummary summary;
  for (int side = 0; side < 2; ++side) {
    summary.singles[side] = bitCount(counts.singles(side));
    for (std::uint64_t lines = counts.threats(side); lines != 0; lines &= lines - 1) {
      const CellBits free = masks.lines[std::countr_zero(lines)] & empty;
      ++summary.threats[side][std::countr_zero(free) + 1];
      summary.threatCells[side] |= free;
    }
  }
  return summary;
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
// spoils the most lines, with the plays left: what the mover scores so, less what the other
// side does. `threats` by sideIndex and cell, `cells` the threats' free cells.
int threatsPlayedOut(const std::array<std::array<std::uint8_t, kCellCount + 1>, 2>& threats,
                     CellBits cells, int mover, int pliesLeft) {
  // The cells in their order, with the lines each completes for either side and what taking
  // it is worth to either side: completing and spoiling count alike, completing goes first
  // among equals.
  std::array<std::array<std::uint8_t, kCellCount>, 2> lines;
  std::array<std::array<std::uint8_t, kCellCount>, 2> worth;
  int count = 0;
  for (; cells != 0; cells &= cells - 1, ++count) {
    const int cell = std::countr_zero(cells) + 1;
    const int both = 2 * (threats[0][cell] + threats[1][cell]);
    for (int side = 0; side < 2; ++side) {
      lines[side][count] = threats[side][cell];
      worth[side][count] = static_cast<std::uint8_t>(both + (threats[side][cell] != 0));
    }
  }
  std::array<int, 2> scored{};
  std::uint32_t left = (std::uint32_t{1} << count) - 1;
  int side = mover;
  for (int plays = pliesLeft; plays > 0 && left != 0; --plays, side = 1 - side) {
    const auto& worthToSide = worth[side];
    int best = std::countr_zero(left);
    for (std::uint32_t l = left & (left - 1); l != 0; l &= l - 1) {
      const int k = std::countr_zero(l);
      if (worthToSide[k] > worthToSide[best]) best = k;
    }
    scored[side] += lines[side][best];
    left &= ~(std::uint32_t{1} << best);
  }
  return kValuePerLine * (scored[mover] - scored[1 - mover]);
}

}  // namespace

int evaluateSummary(const LineSummary& summary, Side toMove, int pliesLeft) {
  const int mover = sideIndex(toMove);
  const int singles = kSingleLineValue * (summary.singles[mover] - summary.singles[1 - mover]);
  const CellBits threatCells = summary.threatCells[0] | summary.threatCells[1];
  if (threatCells == 0) return singles;
  return singles + threatsPlayedOut(summary.threats, threatCells, mover, pliesLeft);
}

int evaluateCounts(const LineCounts& counts, CellBits empty, Side toMove, int pliesLeft) {
  const int mover = sideIndex(toMove);
  const int singles =
      kSingleLineValue * (bitCount(counts.singles(mover)) - bitCount(counts.singles(1 - mover)));
  const std::array<std::uint64_t, 2> threatLines = {counts.threats(0), counts.threats(1)};
  if ((threatLines[0] | threatLines[1]) == 0) return singles;
  const LineMasks& masks = lineMasks();
  std::array<std::array<std::uint8_t, kCellCount + 1>, 2> threats{};
  CellBits cells = 0;
  for (int side = 0; side < 2; ++side) {
    for (std::uint64_t lines = threatLines[side]; lines != 0; lines &= lines - 1) {
      const CellBits free = masks.lines[std::countr_zero(lines)] & empty;
      ++threats[side][std::countr_zero(free) + 1];
      cells |= free;
    }
  }
  return singles + threatsPlayedOut(threats, cells, mover, pliesLeft);
}

int evaluatePosition(const std::array<CellBits, 2>& marks, Side toMove, int pliesLeft) {
  return evaluateSummary(summarizeLines(marks[0], marks[1]), toMove, pliesLeft);
}

}  // namespace terno
