#pragma once
// The estimate of an unfinished position, in the search's value units (kValuePerLine to a
// line). It is read only where the search must stop before the end.
//
// Lines with two marks of one side and an empty cell (threats) are played out first, each side
// in turn taking the cell that completes or spoils the most lines; the plays left bound that
// exchange. A fork, two threats of which the other side can spoil only one, is scored there:
// the side takes the one left. Then every open line with one mark counts a little for its side.
//
// What the estimate needs of the lines is kept in a LineSummary, which a play changes only on
// the lines through its cell. The searches keep the lines as LineCounts, a few words that a
// play changes with a few operations, and read the summary and the estimate from them.

#include <array>
#include <bit>
#include <cstdint>

#include "engine/cube_symmetry.h"
#include "engine/search_position.h"
#include "model/side.h"

namespace terno {

// Values are whole lines times this, so that an estimate can say "half a line".
inline constexpr int kValuePerLine = 64;

// The open lines of both sides, each array by sideIndex: X's, then O's.
struct LineSummary {
  std::array<std::array<std::uint8_t, kCellCount + 1>, 2> threats{};  // lines a cell completes
  std::array<CellBits, 2> threatCells{};
  std::array<int, 2> singles{};  // open lines with one mark
  friend bool operator==(const LineSummary&, const LineSummary&) = default;
};

// Adds (sign 1) or takes away (-1) what one line gives the summary: an open line of the side
// (by sideIndex), with `free` its free cells, two of them (an open line with one mark) or one
// (a threat: the side's two marks and the cell that completes it).
inline void countOpenLine(LineSummary& summary, int side, CellBits free, int sign) {
  if ((free & (free - 1)) != 0) {
    summary.singles[side] += sign;
    return;
  }
  const int cell = std::countr_zero(free) + 1;
  auto& count = summary.threats[side][cell];
  count = static_cast<std::uint8_t>(count + sign);
  if (count == 0) {
    summary.threatCells[side] &= ~free;
  } else {
    summary.threatCells[side] |= free;
  }
}

LineSummary summarizeLines(CellBits marksX, CellBits marksO);

// The marks of each side on every line, as two bits a line spread over two words: bit
// (line - 1) of low[side] and of high[side] (by sideIndex) are the low and the high bit of the
// side's count. A mark changes the counts of the lines through its cell with a few operations
// on the words, and the sets of lines the estimate and the search ask for (open lines, lines
// with one mark, threats) are a few more.
struct LineCounts {
  std::array<std::uint64_t, 2> low{};
  std::array<std::uint64_t, 2> high{};

  // The side (by sideIndex) marks the empty cell.
  void addMark(int side, int cell) {
    const std::uint64_t through = lineMasks().through[cell];
    high[side] |= low[side] & through;
    low[side] ^= through;
  }
  // The lines with marks of the side.
  std::uint64_t marked(int side) const { return low[side] | high[side]; }
  // The lines the side can still complete: none of the other side's marks, a cell free.
  std::uint64_t openTo(int side) const {
    return kAllLineBits & ~marked(1 - side) & ~(low[side] & high[side]);
  }
  // Open lines with one mark of the side, and with two (threats).
  std::uint64_t singles(int side) const { return low[side] & ~high[side] & ~marked(1 - side); }
  std::uint64_t threats(int side) const { return high[side] & ~low[side] & ~marked(1 - side); }

  static constexpr std::uint64_t kAllLineBits = (std::uint64_t{1} << kLineCount) - 1;
};

LineCounts countLines(CellBits marksX, CellBits marksO);

// The estimate's summary of the lines so counted; `empty` the empty cells.
LineSummary summaryOfCounts(const LineCounts& counts, CellBits empty);
// The same but for the open lines with one mark, left at 0: what a search of the last plays,
// where no such line can be completed, needs.
LineSummary threatsOfCounts(const LineCounts& counts, CellBits empty);

// The promise of a play of each empty cell for the side (by sideIndex), as playPromises gives
// it from the marks (filled cells get what their lines would give them).
std::array<std::uint16_t, kCellCount + 1> playPromises(const LineCounts& lines, int side);

// The promises of playPromises for both sides at once, kept as the marks are added: a mark
// changes them only on the cells of the lines through its cell. A cell's word holds X's
// promise in its low 16 bits and O's in its high ones; being one number, X's promise plus
// 65536 times O's, it takes a change of both in one addition, and a change that lowers X's
// promise borrows from O's half and leaves both right. (The words of filled cells are never
// read.)
struct PromisesOfBoth {
  std::array<std::uint32_t, kCellCount + 1> cells{};

  static PromisesOfBoth of(const LineCounts& lines);
  // The side (by sideIndex) marks the empty cell; `before` the lines as they stood.
  void addMark(const LineCounts& before, int side, int cell);
  int of(int side, int cell) const {
    return static_cast<int>((cells[cell] >> (16 * side)) & 0xFFFF);
  }
};

// The most lines one play of the side (by sideIndex) completes; `empty` the empty cells.
int mostLinesOfOnePlay(const LineCounts& lines, int side, CellBits empty);

// The summary after the side marks the empty cell; marksX and marksO are the marks before.
void addMark(LineSummary& summary, CellBits marksX, CellBits marksO, Side side, int cell);

// The estimate for the side toMove, which is to move with pliesLeft > 0 plays left.
int evaluateSummary(const LineSummary& summary, Side toMove, int pliesLeft);

// The same from the lines so counted, `empty` the empty cells.
int evaluateCounts(const LineCounts& counts, CellBits empty, Side toMove, int pliesLeft);

// The estimates of the positions that one play of the side to move (by sideIndex) leads to,
// each as evaluateCounts gives it, read from the lines of the position before the play: a play
// changes only the lines through its cell, and every threat through an empty cell is one that
// the cell completes. Made once for a position whose plays are all estimated, it answers for
// each of them with a few operations on those lines.
class EstimatesAfterPlay {
 public:
  EstimatesAfterPlay(const LineCounts& counts, CellBits empty, int mover);
  // evaluateCounts of the position after the mover plays the empty cell, for the other side to
  // move with pliesLeft (> 0) plays left.
  int after(int cell, int pliesLeft) const;

 private:
  CellBits empty_;
  int mover_;
  std::uint64_t moverSingles_;
  std::uint64_t unmarked_;  // open lines with no mark yet
  int moverSingleCount_;
  int otherSingleCount_;
  std::uint64_t otherSingles_;
  std::array<CellBits, 2> cells_{};  // the free cells of each side's threats
  CellBits meet_ = 0;                // where two or more threats of one side meet
  std::array<std::array<std::uint8_t, kCellCount + 1>, 2> threats_{};
};

// The same from the marks, by sideIndex.
int evaluatePosition(const std::array<CellBits, 2>& marks, Side toMove, int pliesLeft);

}  // namespace terno
