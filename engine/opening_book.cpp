/*
 * Reads, writes and looks up solved positions kept as text lines. Loading parses each line into an
 * entry and files it under a text key made of cells, side and plays left, in one of two maps:
 * boards kept as they stand, or canonical boards. A lookup builds the same kind of key from a live
 * position, tries the first map, then turns the board to its canonical form for the second and
 * turns the stored plays back. The maps are filled only while loading; lookups change nothing.
 */
#include "console/fence.h"

#include "engine/opening_book.h"

#include <algorithm>
#include <bit>

namespace terno {
namespace {

constexpr std::string_view kCellChars = ".XO";

// The symmetry that carries the position's board to its canonical form (the first of them
// when the board has several).
int canonicalSymmetry(const MarkBits& marks) {
  const std::uint64_t least = canonicalForm(marks);
  for (int s = 0; s < kSymmetryCount; ++s) {
    const MarkBits image = symmetricMarks(s, marks);
    // O's bits go above X's, kCellCount places up, and this packing has to agree with
    // canonicalForm's: otherwise no image would match and the board would be taken as already
    // canonical.
    if ((std::uint64_t{image.o} << kCellCount | image.x) == least) return s;
  }
  return kIdentitySymmetry;
}

MarkBits marksOf(const SearchPosition& position) {
  return {position.marksOf(Side::X), position.marksOf(Side::O)};
}

// Cell n is written at index n - 1: X on cell 1 and O on cell 3 give "X.O" and then 24 dots.
std::string cellsText(const MarkBits& marks) {
  std::string text(kCellCount, '.');
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if ((marks.x & cellBit(cell)) != 0) text[cell - 1] = 'X';
    if ((marks.o & cellBit(cell)) != 0) text[cell - 1] = 'O';
  }
  return text;
}

// Filing and lookup both build their keys here, so the format can change only for both at once.
// The count is rewritten from its number, so a line with "05" and one with "5" share a key and
// count as duplicates.
std::string keyOf(std::string_view cells, Side side, int pliesLeft) {
  return std::string(cells) + (side == Side::X ? " X " : " O ") + std::to_string(pliesLeft);
}

// The words of a line, split at blanks.
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    // Blanks at the end of the line leave `end` equal to `at`, and no empty word is added. The
    // words are views into the line, which must outlive them.
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// A whole number of at most three digits with an optional minus sign, as the book writes it.
std::optional<int> numberOf(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // The sign is already off, so "-123" passes. Three digits keep the value within 999, so the sum
  // below can't overflow.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

std::string_view boundText(BookBound bound) {
  switch (bound) {
    case BookBound::kAtLeast:
      return ">=";
    case BookBound::kAtMost:
      return "<=";
    case BookBound::kExact:
      break;
  }
  return "=";
}

}  // namespace

std::string canonicalCells(const SearchPosition& position) {
  const MarkBits marks = marksOf(position);
  return cellsText(symmetricMarks(canonicalSymmetry(marks), marks));
}

std::string boardCells(const SearchPosition& position) {
  return cellsText(marksOf(position));
}

std::string bookLine(const BookEntry& entry) {
  std::string line =
      (entry.asItStands ? "@" : "") + keyOf(entry.cells, entry.side, entry.pliesLeft) + " ";
  line += boundText(entry.bound);
  line += std::to_string(entry.value) + " ";
  // The dash keeps the field count at five, which parseBookLine insists on.
  if (entry.best.empty()) return line + "-";
  for (std::size_t k = 0; k < entry.best.size(); ++k) {
    line += (k == 0 ? "" : ",") + std::to_string(entry.best[k]);
  }
  return line;
}

std::optional<BookEntry> parseBookLine(std::string_view line, std::string* fault) {
  const auto bad = [fault](const std::string& why) -> std::optional<BookEntry> {
    if (fault != nullptr) *fault = why;
    return std::nullopt;
  };
  const std::vector<std::string_view> words = wordsOf(line);
  if (words.size() != 5) return bad("an entry has five fields");
  BookEntry entry;
  entry.asItStands = words[0].starts_with('@');
  // The '@' is dropped before the length check, so it isn't counted among the 27 cells.
  entry.cells = std::string(words[0].substr(entry.asItStands ? 1 : 0));
  if (entry.cells.size() != kCellCount ||
      entry.cells.find_first_not_of(kCellChars) != std::string::npos) {
    return bad("the cells are 27 of '.', 'X' and 'O'");
  }
  MarkBits marks;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (entry.cells[cell - 1] == 'X') marks.x |= cellBit(cell);
    if (entry.cells[cell - 1] == 'O') marks.o |= cellBit(cell);
  }
  // A lookup in the canonical map only ever asks for canonical text, so an entry written any other
  // way could never be found.
  if (!entry.asItStands &&
      cellsText(symmetricMarks(canonicalSymmetry(marks), marks)) != entry.cells) {
    return bad("the cells are not the board's canonical form");
  }
  if (words[1] != "X" && words[1] != "O") return bad("the side is X or O");
  entry.side = words[1] == "X" ? Side::X : Side::O;
  // With 20 marks on the board 7 cells are empty, so 1 to 7 plays may be left; a full board admits
  // no count at all.
  const int empty = kCellCount - std::popcount(marks.x | marks.o);
  const std::optional<int> plies = numberOf(words[2]);
  if (!plies || *plies < 1 || *plies > empty) return bad("the plays left are 1 to the empty cells");
  entry.pliesLeft = *plies;
  std::string_view value = words[3];
  if (value.starts_with(">=")) {
    entry.bound = BookBound::kAtLeast;
    value.remove_prefix(2);
  } else if (value.starts_with("<=")) {
    entry.bound = BookBound::kAtMost;
    value.remove_prefix(2);
  } else if (value.starts_with("=")) {
    // The bound keeps its default, kExact.
    value.remove_prefix(1);
  } else {
    return bad("the value is =v, >=v or <=v");
  }
  const std::optional<int> lines = numberOf(value);
  if (!lines || *lines < -kLineCount || *lines > kLineCount) return bad("the value is in lines");
  entry.value = *lines;
  if (words[4] != "-") {
    std::string_view rest = words[4];
    for (;;) {
      const std::size_t comma = rest.find(',');
      // Without a comma the piece is all that remains. An empty piece, as in "4,,13" or after a
      // trailing comma, is no number and fails the line.
      const std::optional<int> cell = numberOf(rest.substr(0, comma));
      if (!cell || *cell < 1 || *cell > kCellCount) return bad("a best cell is 1 to 27");
      if (entry.cells[*cell - 1] != '.') return bad("a best cell is an empty one");
      entry.best.push_back(*cell);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    // Sorting brings repeated cells side by side for the check below, and gives the ascending
    // order that entries promise.
    std::sort(entry.best.begin(), entry.best.end());
    if (std::adjacent_find(entry.best.begin(), entry.best.end()) != entry.best.end()) {
      return bad("a best cell is named twice");
    }
  }
  return entry;
}

std::optional<OpeningBook> OpeningBook::fromLines(const std::vector<std::string>& lines,
                                                  std::string* fault) {
  OpeningBook book;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::vector<std::string_view> words = wordsOf(lines[k]);
    // The test for no words comes first, since front() needs one. A '#' after leading blanks still
    // marks a comment.
    if (words.empty() || words.front().starts_with('#')) continue;
    std::string why;
    std::optional<BookEntry> entry = parseBookLine(lines[k], &why);
    const std::string where = "line " + std::to_string(k + 1) + ": ";
    if (!entry) {
      if (fault != nullptr) *fault = where + why;
      return std::nullopt;
    }
    // The key is made before the entry is moved into the map.
    std::string key = keyOf(entry->cells, entry->side, entry->pliesLeft);
    auto& entries = entry->asItStands ? book.asItStands_ : book.entries_;
    // emplace leaves an existing entry alone and reports false. Each map is checked by itself, so
    // a board may appear both with '@' and without.
    if (!entries.emplace(std::move(key), std::move(*entry)).second) {
      if (fault != nullptr) *fault = where + "the position is in the book twice";
      return std::nullopt;
    }
  }
  return book;
}

std::optional<BookMove> OpeningBook::find(const SearchPosition& position) const {
  const MarkBits marks = marksOf(position);
  if (const auto stands =
          asItStands_.find(keyOf(cellsText(marks), position.sideToMove, position.pliesLeft));
      stands != asItStands_.end()) {
    return BookMove{stands->second.value, stands->second.bound, stands->second.best};
  }
  const int symmetry = canonicalSymmetry(marks);
  const auto found = entries_.find(
      keyOf(cellsText(symmetricMarks(symmetry, marks)), position.sideToMove, position.pliesLeft));
  if (found == entries_.end()) return std::nullopt;
  BookMove move{found->second.value, found->second.bound, {}};
  // The stored cells belong to the canonical board; the inverse symmetry carries each to the cell
  // it came from on the position's own board. The value needs no such turning.
  const int back = inverseSymmetry(symmetry);
  for (const int cell : found->second.best) move.best.push_back(symmetricCell(back, cell));
  // Turning can upset the ascending order, and StrongComputer takes the front cell as its first
  // choice.
  std::sort(move.best.begin(), move.best.end());
  return move;
}

}  // namespace terno
