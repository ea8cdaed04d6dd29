#pragma once
// The two sides of the game. Every floor says a side this one way: the game's turn, the screens'
// highlight, the cues, the line counts and the engine's search. Cells hold the sides' marks, whose
// numbers (1 and 4) let a line's sum tell its mixture; markOf is the one place that maps a side
// to its mark.

#include <cstdint>

namespace terno {

enum class Side : std::uint8_t { X, O };

constexpr Side opponentOf(Side side) {
  return side == Side::X ? Side::O : Side::X;
}

// 0 for X, 1 for O: for arrays kept one entry a side.
constexpr int sideIndex(Side side) {
  return side == Side::X ? 0 : 1;
}

constexpr char sideLetter(Side side) {
  return side == Side::X ? 'X' : 'O';
}

}  // namespace terno
