#pragma once
// The top of a game's proof as a text file, one position a line; lines that start with '#' are
// comments:
//
//   CELLS SIDE PLIES VALUE BEST
//
// CELLS: 27 characters, '.', 'X' or 'O', the cells 1 to 27 in the game's order, the board in
// its canonical form under the cube's symmetries; SIDE: X or O, the side to move; PLIES: the
// plays left to the end of the game; VALUE: for the side to move, in lines, "=v" exact, ">=v"
// or "<=v" a bound; BEST: the cells of that board (comma-separated) shown to keep the value,
// or "-" where none is shown.

#include <algorithm>
#include <bit>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/game_value_checkpoint.h"

namespace terno::game_value {

struct ProofLine {
  MarkBits marks{};
  Side side = Side::X;
  int plies = 0;
  ValueKind kind = ValueKind::exact;
  int value = 0;
  std::vector<int> best;
};

inline std::string proofLineText(const ProofLine& line) {
  std::string text;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    text += (line.marks.x & cellBit(cell)) ? 'X' : (line.marks.o & cellBit(cell)) ? 'O' : '.';
  }
  text += line.side == Side::X ? " X " : " O ";
  text += std::to_string(line.plies) + ' ';
  text += line.kind == ValueKind::exact ? "=" : line.kind == ValueKind::atLeast ? ">=" : "<=";
  text += std::to_string(line.value) + ' ';
  if (line.best.empty()) text += '-';
  for (std::size_t i = 0; i < line.best.size(); ++i) {
    text += (i == 0 ? "" : ",") + std::to_string(line.best[i]);
  }
  return text + '\n';
}

// One line of a proof file, checked: a board of the game in its canonical form, the side to
// move that follows from it, plays left that fit, best cells free and each named once.
inline std::optional<ProofLine> readProofLine(std::string_view text) {
  std::string_view fields[6];
  const int count = splitFields(text, ' ', fields, 6);
  if (count != 5 || fields[0].size() != kCellCount) return std::nullopt;
  ProofLine line;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const char c = fields[0][cell - 1];
    if (c == 'X') {
      line.marks.x |= cellBit(cell);
    } else if (c == 'O') {
      line.marks.o |= cellBit(cell);
    } else if (c != '.') {
      return std::nullopt;
    }
  }
  const int xs = std::popcount(line.marks.x);
  const int os = std::popcount(line.marks.o);
  if (xs != os && xs != os + 1) return std::nullopt;
  if (canonicalForm(line.marks) !=
      (static_cast<std::uint64_t>(line.marks.o) << kCellCount | line.marks.x)) {
    return std::nullopt;
  }
  if (fields[1] != (xs == os ? "X" : "O")) return std::nullopt;
  line.side = xs == os ? Side::X : Side::O;
  const auto plies = wholeNumber<int>(fields[2], 0, kCellCount - xs - os);
  if (!plies) return std::nullopt;
  line.plies = *plies;
  std::string_view value = fields[3];
  if (value.substr(0, 2) == ">=") {
    line.kind = ValueKind::atLeast;
    value.remove_prefix(2);
  } else if (value.substr(0, 2) == "<=") {
    line.kind = ValueKind::atMost;
    value.remove_prefix(2);
  } else if (value.substr(0, 1) == "=") {
    value.remove_prefix(1);
  } else {
    return std::nullopt;
  }
  const bool negative = !value.empty() && value.front() == '-';
  const auto magnitude = wholeNumber<int>(value.substr(negative ? 1 : 0), 0, kLineCount);
  if (!magnitude) return std::nullopt;
  line.value = negative ? -*magnitude : *magnitude;
  if (fields[4] == "-") return line;
  std::string_view cells[kCellCount + 1];
  const int listed = splitFields(fields[4], ',', cells, kCellCount + 1);
  CellBits named = 0;
  for (int i = 0; i < listed; ++i) {
    const auto cell = wholeNumber<int>(cells[i], 1, kCellCount);
    if (!cell || (named & cellBit(*cell)) || ((line.marks.x | line.marks.o) & cellBit(*cell))) {
      return std::nullopt;
    }
    named |= cellBit(*cell);
    line.best.push_back(*cell);
  }
  return line;
}

// The file's positions; the number of the first line that is not one, otherwise.
inline std::optional<int> readProofText(std::string_view text, std::vector<ProofLine>& lines) {
  int number = 0;
  for (std::size_t start = 0; start < text.size();) {
    ++number;
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view one = text.substr(start, end - start);
    start = end + 1;
    if (!one.empty() && one.front() == '#') continue;
    const std::optional<ProofLine> line = readProofLine(one);
    if (!line) return number;
    lines.push_back(*line);
  }
  return std::nullopt;
}

}  // namespace terno::game_value
