#include "console/fence.h"

#include "engine/search_table.h"

#include <algorithm>

namespace terno {

SearchTable::SearchTable(int bits)
    : entries_(std::size_t{1} << bits), mask_((std::uint64_t{1} << bits) - 1) {}

const SearchTable::Entry* SearchTable::probe(std::uint64_t key) const {
  const Entry* bucket = &entries_[key & mask_ & ~std::uint64_t{1}];
  if (bucket[0].used != 0 && bucket[0].key == key) return &bucket[0];
  if (bucket[1].used != 0 && bucket[1].key == key) return &bucket[1];
  return nullptr;
}

void SearchTable::store(std::uint64_t key, int depth, int value, SearchBound bound, int move) {
  Entry* bucket = &entries_[key & mask_ & ~std::uint64_t{1}];
  Entry* place = &bucket[1];
  if (bucket[0].key == key || bucket[0].used == 0 || depth >= bucket[0].depth) {
    place = &bucket[0];
  }
  place->key = key;
  place->value = static_cast<std::int16_t>(value);
  place->depth = static_cast<std::uint8_t>(depth);
  place->bound = bound;
  place->move = static_cast<std::uint8_t>(move);
  place->used = 1;
}

void SearchTable::clear() {
  std::fill(entries_.begin(), entries_.end(), Entry{});
}

}  // namespace terno
