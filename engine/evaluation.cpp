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

int evaluateSummary(const LineSummary& summary, Side toMove, int pliesLeft) {
  // The sides by their indices in the summary.
  const int mover = sideIndex(toMove);
  // The threats are read, never changed: only the cells taken leave threatCells.
  const auto& threats = summary.threats;
  CellBits threatCells = summary.threatCells[0] | summary.threatCells[1];
  std::array<int, 2> scored{};
  if (threatCells == 0) {
    return kSingleLineValue * (summary.singles[mover] - summary.singles[1 - mover]);
  }
  int side = mover;
  int plays = pliesLeft;
  for (; plays > 0 && threatCells != 0; --plays, side = 1 - side) {
    int bestCell = 0;
    int bestWorth = 0;
    for (CellBits cells = threatCells; cells != 0; cells &= cells - 1) {
      const int cell = std::countr_zero(cells) + 1;
      // Completing and spoiling count alike; completing goes first among equals.
      const int worth =
          2 * (threats[side][cell] + threats[1 - side][cell]) + (threats[side][cell] != 0);
      if (worth > bestWorth) {
        bestWorth = worth;
        bestCell = cell;
      }
    }
    scored[side] += threats[side][bestCell];
    threatCells &= ~cellBit(bestCell);
  }

  const int other = 1 - mover;
  return kValuePerLine * (scored[mover] - scored[other]) +
         kSingleLineValue * (summary.singles[mover] - summary.singles[other]);
}

int evaluatePosition(const std::array<CellBits, 2>& marks, Side toMove, int pliesLeft) {
  return evaluateSummary(summarizeLines(marks[0], marks[1]), toMove, pliesLeft);
}

}  // namespace terno
