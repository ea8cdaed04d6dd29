#include "platform/font/font.h"

namespace terno {
namespace {

// kGlyphs and kHasGlyph, made at build time from the console fonts.
#include "font_table.inc"

}  // namespace

const Glyph& glyphFor(std::uint8_t code) {
  return kGlyphs[code];
}

bool hasGlyph(std::uint8_t code) {
  return kHasGlyph[code];
}

}  // namespace terno
