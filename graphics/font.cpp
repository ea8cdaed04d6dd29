#include "graphics/font.h"

namespace terno {
namespace {

// Placeholder until the font is drawn: every character shows as a blank cell.
constexpr Glyph kBlank{};

}  // namespace

const Glyph& glyphFor(std::uint8_t) {
  return kBlank;
}

bool hasGlyph(std::uint8_t code) {
  return code == ' ';
}

}  // namespace terno
