#pragma once
// The transposition table of the strong computer's searches: what a search found for a
// position, filed under the position's key, so that a position reached again by another order
// of the same plays, or in a later pass, costs a look-up. Two entries to a bucket: the first
// keeps the deeper result, the second takes whatever comes.
//
// Every entry carries the generation it was filed in: a new generation forgets the whole table
// at once, without touching its memory, so one table serves search after search. The
// generation is the table's own, so searches that share a table share its generation too. The
// table takes its memory zeroed from the system (pages are only touched as entries are filed)
// and, where the system cannot give that much, a smaller one: a search never runs out of
// memory half-way.
//
// Several threads may probe and store at once without a lock: an entry is kept as two words,
// the key mixed with the data and the data, each read and written whole. An entry read while
// another thread writes it may come half old and half new; its key then fails to match and it
// reads as a miss, never as another position's result. Only clear wants the table to itself.

#include <atomic>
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
  // An entry as a probe hands it out.
  struct Entry {
    std::uint64_t key;
    std::int16_t value;
    std::uint8_t depth;
    std::uint8_t bound;
    std::uint8_t move;
    std::uint8_t generation;  // 0: never filed
    std::uint16_t spare;
  };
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
  // Asks the processor to bring the key's bucket near, for a probe or a store soon after.
  void prefetch(std::uint64_t key) const {
    __builtin_prefetch(&slots_[key & mask_ & ~std::uint64_t{1}]);
  }
  // Forgets every entry. No other thread may use the table meanwhile.
  void clear();
  std::size_t bytes() const { return (mask_ + 1) * sizeof(Slot); }
  int bits() const { return bits_; }

 private:
  // An entry as it is kept: `check` is the key exclusive-or the data, `data` the entry's other
  // eight bytes, so that the two words of one store alone give back the key.
  struct Slot {
    std::uint64_t check;
    std::uint64_t data;
  };
  static_assert(sizeof(Slot) == 16, "a table entry is 16 bytes");
  struct Release {
    void operator()(Slot* slots) const;
  };
  static std::uint64_t dataOf(const Entry& entry);
  static Entry entryOf(std::uint64_t key, std::uint64_t data);
  std::unique_ptr<Slot[], Release> slots_;
  std::uint64_t mask_ = 0;
  int bits_ = 0;
  std::atomic<std::uint8_t> generation_{1};
};

}  // namespace terno
