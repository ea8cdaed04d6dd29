#pragma once
// What the strong computer's two searches share: the bound of their values, the cost of a
// position searched further, the hash mixer and the ordering of the plays to try.

#include <bit>
#include <cstdint>

namespace terno {

// Above any value a search gives.
inline constexpr int kInfinity = 30000;

// The effort is counted in estimates of positions: a position searched here costs about six
// estimates of its children, so that a budget bounds the time whichever kind of work fills it.
inline constexpr std::uint64_t kSearchedPositionCost = 6;

// The finaliser of splitmix64: spreads the bits of a key over the whole word.
constexpr std::uint64_t mixedBits(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The number of bits set. Where the processor is not known to count them in one instruction,
// the library's count is a call: this adds the bits up in the word itself.
constexpr int bitCount(std::uint64_t bits) {
#if defined(__POPCNT__) || defined(__ARM_NEON) || defined(__wasm__)
  return std::popcount(bits);
#else
  bits -= (bits >> 1) & 0x5555555555555555ULL;
  bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
#endif
}

// Puts the cell with its score into the first `count` plays, kept sorted highest first (an
// equal score goes after the ones already there); returns the new count.
template <typename Score>
int insertByScore(int* cells, Score* scores, int count, int cell, Score score) {
  int place = count;
  while (place > 0 && scores[place - 1] < score) {
    scores[place] = scores[place - 1];
    cells[place] = cells[place - 1];
    --place;
  }
  scores[place] = score;
  cells[place] = cell;
  return count + 1;
}

}  // namespace terno
