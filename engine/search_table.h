#pragma once
// The transposition table of the strong computer's searches: what a search found for a
// position, filed under the position's key, so that a position reached again by another order
// of the same plays, or in a later pass, costs a look-up. Two entries to a bucket: the first
// keeps the deeper result, the second takes whatever comes.
//
// Every entry carries the generation it was filed in: a new generation forgets the whole table
// at once, without touching its memory, so one table serves search after search. The table
// takes its memory zeroed from the system (pages are only touched as entries are filed) and,
// where the system cannot give that much, a smaller one: a search never runs out of memory
// half-way.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace terno {

enum SearchBound : std::uint8_t {
  kNoBound = 0,
  kLowerBound = 1,  // the value is at least this
  kUpperBound = 2,  // at most this
  kExactBound = 3,
};

class SearchTable {
 public:
  struct Entry {
    std::uint64_t key;
    std::int16_t value;
    std::uint8_t depth;
    std::uint8_t bound;
    std::uint8_t move;
    std::uint8_t generation;  // 0: never filed
    std::uint16_t spare;
  };
  // Two entries fill a cache line's quarter; the zeroed memory is an empty table.
  static_assert(sizeof(Entry) == 16, "a table entry is 16 bytes");
  static_assert(alignof(Entry) == 8);

  // The smallest table a search is given when memory is short: 2^kLeastBits entries.
  static constexpr int kLeastBits = 10;

  // 2^bits entries of 16 bytes, or fewer (down to 2^kLeastBits, or 2^bits if that is less)
  // where the memory is not there; without even those it throws std::bad_alloc.
  explicit SearchTable(int bits);

  // A copy of the entry filed under the key, if there is one: nothing of the table is held.
  std::optional<Entry> probe(std::uint64_t key) const;
  void store(std::uint64_t key, int depth, int value, SearchBound bound, int move);
  // Forgets every entry.
  void clear();
  std::size_t bytes() const { return (mask_ + 1) * sizeof(Entry); }
  int bits() const { return bits_; }

 private:
  struct Release {
    void operator()(Entry* entries) const;
  };
  std::unique_ptr<Entry[], Release> entries_;
  std::uint64_t mask_ = 0;
  int bits_ = 0;
  std::uint8_t generation_ = 1;
};

}  // namespace terno
