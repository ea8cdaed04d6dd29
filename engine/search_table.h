#pragma once
// The transposition table of the strong computer's searches: what a search found for a
// position, filed under the position's key, so that a position reached again by another order
// of the same plays, or in a later pass, costs a look-up. Two entries to a bucket: the first
// keeps the deeper result, the second takes whatever comes.

#include <cstddef>
#include <cstdint>
#include <vector>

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
    std::uint64_t key = 0;
    std::int16_t value = 0;
    std::uint8_t depth = 0;
    std::uint8_t bound = kNoBound;
    std::uint8_t move = 0;
    std::uint8_t used = 0;
    std::uint16_t spare = 0;
  };

  // 2^bits entries of 16 bytes.
  explicit SearchTable(int bits);

  const Entry* probe(std::uint64_t key) const;
  void store(std::uint64_t key, int depth, int value, SearchBound bound, int move);
  void clear();
  std::size_t bytes() const { return entries_.size() * sizeof(Entry); }

 private:
  std::vector<Entry> entries_;
  std::uint64_t mask_ = 0;
};

}  // namespace terno
