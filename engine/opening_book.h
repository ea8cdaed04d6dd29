#pragma once
// The book: the values of the positions at the top of the game that were solved beforehand,
// with the plays proven to keep them, so that the strong computer plays those positions without
// a search. One entry a line, a '#' line a comment:
//
//   <cells> <side> <plies-left> <value> <best>
//
//   cells       27 characters '.', 'X' or 'O', cells 1..27 of the board's canonical form (the
//               least of its images under the cube's symmetries: engine/cube_symmetry.h)
//   side        X or O, the side to move
//   plies-left  the plays left to the end of the game (so the variation is part of the key)
//   value       for the side to move, in lines from here on: "=v" exact, ">=v" or "<=v" a bound
//   best        the cells of the canonical board proven to keep the value, comma-separated,
//               or "-" for none
//
// An entry whose cells begin with '@' is kept on the board as it stands, not its canonical
// form: it is found only on that very board, before any canonical entry, and its plays are
// that board's own cells. These are the plays chosen against the classic computer, whose rule
// reads the cells' numbers (the lowest among equals, the draw's upward scan), so that two
// images of one board may want different plays. Their value is exact, and every play they
// name keeps it, as in any other entry.
//
// A book that has one bad line is no book at all: the computer then searches as it always did.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/search_position.h"

namespace terno {

enum class BookBound : std::uint8_t { kExact, kAtLeast, kAtMost };

struct BookEntry {
  std::string cells;  // the canonical board, as the line writes it
  Side side = Side::X;
  int pliesLeft = 0;
  int value = 0;  // in lines
  BookBound bound = BookBound::kExact;
  std::vector<int> best;    // cells of the canonical board, ascending
  bool asItStands = false;  // the board as it stands, not its canonical form ('@')
  friend bool operator==(const BookEntry&, const BookEntry&) = default;
};

// The 27 characters of a position's canonical board.
std::string canonicalCells(const SearchPosition& position);
// The same of its board as it stands.
std::string boardCells(const SearchPosition& position);

// One line as the book writes it (no line end).
std::string bookLine(const BookEntry& entry);

// The entry of one line; nothing, with the fault in `fault`, when the line is not a sound one
// (a comment or a blank line is not an entry either: the caller skips those).
std::optional<BookEntry> parseBookLine(std::string_view line, std::string* fault);

// What the book knows of a position of the game, turned onto its own board.
struct BookMove {
  int value = 0;  // in lines, for the side to move
  BookBound bound = BookBound::kExact;
  std::vector<int> best;  // cells of the position's own board
};

class OpeningBook {
 public:
  // The book of the lines, or nothing when one of them is bad (the fault and its line then in
  // `fault`). Comment lines and blank lines are skipped.
  static std::optional<OpeningBook> fromLines(const std::vector<std::string>& lines,
                                              std::string* fault);

  std::optional<BookMove> find(const SearchPosition& position) const;
  std::size_t size() const { return entries_.size() + asItStands_.size(); }

 private:
  // By the cells, the side and the plays left, as the line begins; the boards as they stand
  // apart.
  std::map<std::string, BookEntry, std::less<>> entries_;
  std::map<std::string, BookEntry, std::less<>> asItStands_;
};

}  // namespace terno
