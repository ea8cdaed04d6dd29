#pragma once
// The 9 x 14 character font of the graphics page and of the window's text screen.

#include <array>
#include <cstdint>

namespace terno {

inline constexpr int kGlyphWidth = 9;
inline constexpr int kGlyphHeight = 14;

// One glyph: 14 rows from the top, each 9 bits wide with the leftmost pixel in bit 8.
using Glyph = std::array<std::uint16_t, kGlyphHeight>;

// The glyph of a code-page-437 character.
const Glyph& glyphFor(std::uint8_t code);

// Whether the font has a real glyph for the character (a blank counts as one).
bool hasGlyph(std::uint8_t code);

}  // namespace terno
