#include "console/fence.h"

#include "engine/search_table.h"

#include <cstdlib>
#include <cstring>

namespace terno {

void SearchTable::Release::operator()(Entry* entries) const {
  std::free(entries);
}

SearchTable::SearchTable(int bits) {
  const int least = bits < kLeastBits ? bits : kLeastBits;
  for (bits_ = bits; bits_ >= least; --bits_) {
    // Zeroed memory of this size comes fresh from the system, untouched until it is used.
    void* memory = std::calloc(std::size_t{1} << bits_, sizeof(Entry));
    if (memory != nullptr) {
      entries_.reset(static_cast<Entry*>(memory));
      mask_ = (std::uint64_t{1} << bits_) - 1;
      return;
    }
  }
  throw std::bad_alloc();
}

std::optional<SearchTable::Entry> SearchTable::probe(std::uint64_t key) const {
  const Entry* bucket = &entries_[key & mask_ & ~std::uint64_t{1}];
  if (bucket[0].generation == generation_ && bucket[0].key == key) return bucket[0];
  if (bucket[1].generation == generation_ && bucket[1].key == key) return bucket[1];
  return std::nullopt;
}

void SearchTable::store(std::uint64_t key, int depth, int value, SearchBound bound, int move) {
  Entry* bucket = &entries_[key & mask_ & ~std::uint64_t{1}];
  Entry* place = &bucket[1];
  // An entry of an earlier generation is as good as empty.
  if (bucket[0].generation != generation_ || bucket[0].key == key || depth >= bucket[0].depth) {
    place = &bucket[0];
  }
  place->key = key;
  place->value = static_cast<std::int16_t>(value);
  place->depth = static_cast<std::uint8_t>(depth);
  place->bound = bound;
  place->move = static_cast<std::uint8_t>(move);
  place->generation = generation_;
}

void SearchTable::clear() {
  if (++generation_ != 0) return;
  // Once in 255 clears the generations come round again: the memory is zeroed for real.
  std::memset(static_cast<void*>(entries_.get()), 0, bytes());
  generation_ = 1;
}

}  // namespace terno
