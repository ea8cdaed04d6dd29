#pragma once
// The strong computer's bench signature: its choice on a fixed set of positions, folded into one
// checksum, with the count of positions its two searches looked at. The positions are made by a
// fixed generator (no library distribution), so the figures are the same on every machine and
// change only when the strong computer's play or its effort does: a scenario test pins them,
// and bench_strong_computer --signature prints them.
//
// The set covers both variations that end differently for the search (fill the cube, and
// limited plays of 6 and 10 plays a side), both sides to move, and boards from the empty cube to
// a few cells left.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/strong_choice.h"

namespace terno::strong_signature {

struct SignaturePosition {
  std::array<short, kCellCount + 1> cells{};
  Side turn = Side::X;
  int pliesLeft = 0;
};

struct Signature {
  int positions = 0;
  std::uint64_t nodes = 0;                          // positions searched by both searches
  std::uint64_t checksum = 1469598103934665603ULL;  // FNV-1a over the cells and the efforts

  friend bool operator==(const Signature&, const Signature&) = default;
};

// A splitmix64 step: the generator of the positions, fixed here so that they never change.
inline std::uint64_t nextNumber(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Boards with `marks` cells taken in a shuffled order, X and O in turn, the side to move the
// one whose turn it is; pliesLeft by the variation (playsPerPlayer 0 for fill the cube).
inline SignaturePosition makePosition(std::uint64_t& state, int marks, int playsPerPlayer) {
  std::array<int, kCellCount> order{};
  for (int c = 0; c < kCellCount; ++c) order[c] = c + 1;
  for (int c = kCellCount - 1; c > 0; --c) {
    const int other = static_cast<int>(nextNumber(state) % static_cast<std::uint64_t>(c + 1));
    const int kept = order[c];
    order[c] = order[other];
    order[other] = kept;
  }
  SignaturePosition position;
  for (int k = 0; k < marks; ++k) position.cells[order[k]] = k % 2 == 0 ? kMarkX : kMarkO;
  position.turn = marks % 2 == 0 ? Side::X : Side::O;
  const int empty = kCellCount - marks;
  const int left = playsPerPlayer == 0 ? empty : 2 * playsPerPlayer - marks;
  position.pliesLeft = left < empty ? left : empty;
  return position;
}

inline std::vector<SignaturePosition> signaturePositions() {
  struct Group {
    int playsPerPlayer;  // 0: fill the cube
    std::array<int, 12> marks;
    int count;
  };
  constexpr Group kGroups[] = {
      {0, {0, 1, 2, 3, 5, 8, 11, 13, 16, 19, 22, 24}, 12},
      {6, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 12},
      {10, {1, 2, 4, 6, 9, 11, 13, 15, 17, 19, 0, 0}, 10},
  };
  std::uint64_t state = 0x5EED7E2A0C0FFEE1ULL;
  std::vector<SignaturePosition> positions;
  for (const Group& group : kGroups) {
    for (int k = 0; k < group.count; ++k) {
      positions.push_back(makePosition(state, group.marks[k], group.playsPerPlayer));
    }
  }
  return positions;
}

inline void fold(std::uint64_t& checksum, std::uint64_t value) {
  for (int byte = 0; byte < 8; ++byte) {
    checksum = (checksum ^ ((value >> (8 * byte)) & 0xFF)) * 1099511628211ULL;
  }
}

// The signature of the strong computer as built: every position's chosen cell and the effort
// and positions of both searches.
inline Signature takeSignature() {
  Signature signature;
  for (const SignaturePosition& position : signaturePositions()) {
    const StrongChoice choice = strongChoice(position.cells, position.turn, position.pliesLeft);
    ++signature.positions;
    signature.nodes += choice.search.positions + choice.replies.positions;
    for (const std::uint64_t value :
         {std::uint64_t(choice.cell), choice.search.effort, choice.search.positions,
          choice.replies.effort, choice.replies.positions}) {
      fold(signature.checksum, value);
    }
  }
  return signature;
}

}  // namespace terno::strong_signature
