#include "console/fence.h"

#include "engine/search_table.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace terno {

namespace {

// A word of a slot, read or written whole; nothing else is ordered by it. These are the
// compiler's atomic built-ins that std::atomic_ref is made of: the browser edition's standard
// library has no atomic_ref yet.
std::uint64_t load(const std::uint64_t& word) {
  return __atomic_load_n(&word, __ATOMIC_RELAXED);
}
void save(std::uint64_t& word, std::uint64_t value) {
  __atomic_store_n(&word, value, __ATOMIC_RELAXED);
}

}  // namespace

void SearchTable::Release::operator()(Slot* slots) const {
  std::free(slots);
}

SearchTable::SearchTable(int bits) {
  const int least = bits < kLeastBits ? bits : kLeastBits;
  for (bits_ = bits; bits_ >= least; --bits_) {
    // Zeroed memory of this size comes fresh from the system, untouched until it is used.
    void* memory = std::calloc(std::size_t{1} << bits_, sizeof(Slot));
    if (memory != nullptr) {
      slots_.reset(static_cast<Slot*>(memory));
      mask_ = (std::uint64_t{1} << bits_) - 1;
      return;
    }
  }
  throw std::bad_alloc();
}

std::uint64_t SearchTable::dataOf(const Entry& entry) {
  std::uint64_t data = 0;
  std::memcpy(&data, reinterpret_cast<const char*>(&entry) + offsetof(Entry, value), sizeof data);
  return data;
}

SearchTable::Entry SearchTable::entryOf(std::uint64_t key, std::uint64_t data) {
  Entry entry{};
  entry.key = key;
  std::memcpy(reinterpret_cast<char*>(&entry) + offsetof(Entry, value), &data, sizeof data);
  return entry;
}

std::optional<SearchTable::Entry> SearchTable::probe(std::uint64_t key) const {
  const Slot* bucket = &slots_[key & mask_ & ~std::uint64_t{1}];
  const std::uint8_t generation = generation_.load(std::memory_order_relaxed);
  for (int k = 0; k < 2; ++k) {
    const std::uint64_t data = load(bucket[k].data);
    if ((load(bucket[k].check) ^ data) != key) continue;
    const Entry entry = entryOf(key, data);
    if (entry.generation == generation) return entry;
  }
  return std::nullopt;
}

void SearchTable::store(std::uint64_t key, int depth, int value, SearchBound bound, int move) {
  Slot* bucket = &slots_[key & mask_ & ~std::uint64_t{1}];
  const std::uint8_t generation = generation_.load(std::memory_order_relaxed);
  const std::uint64_t firstData = load(bucket[0].data);
  const Entry first = entryOf(load(bucket[0].check) ^ firstData, firstData);
  Slot* place = &bucket[1];
  // An entry of an earlier generation is as good as empty (and so is a torn one).
  if (first.generation != generation || first.key == key || depth >= first.depth) {
    place = &bucket[0];
  }
  Entry entry{};
  entry.value = static_cast<std::int16_t>(value);
  entry.depth = static_cast<std::uint8_t>(depth);
  entry.bound = bound;
  entry.move = static_cast<std::uint8_t>(move);
  entry.generation = generation;
  const std::uint64_t data = dataOf(entry);
  save(place->check, key ^ data);
  save(place->data, data);
}

void SearchTable::clear() {
  const std::uint8_t next = static_cast<std::uint8_t>(generation_.load() + 1);
  if (next != 0) {
    generation_.store(next);
    return;
  }
  // Once in 255 clears the generations come round again: the memory is zeroed for real.
  std::memset(static_cast<void*>(slots_.get()), 0, bytes());
  generation_.store(1);
}

}  // namespace terno
