#pragma once
// Reading the graphics page as a person reads it: which character fills each 9 x 14 cell of a
// text, found by its glyph, so that a test states what stands where ("Box Occupied" at
// (36, 322)) rather than how it was drawn. Texts are written and read in UTF-8.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "page_pixels.h"
#include "platform/cp437.h"
#include "platform/font/font.h"

namespace terno::testing_support {

// What a cell that holds no glyph of the font reads as.
inline const std::string kUnreadable = "\uFFFD";

// The code whose glyph fills the cell with its lower-left pixel at (x, y), if any. Where two
// codes share a glyph (the blanks 0, 32 and 255), the printable ASCII one is read.
inline std::optional<std::uint8_t> readCell(const GraphicsBits& bits, int x, int y) {
  static const std::map<Glyph, std::uint8_t> kCodeOfGlyph = [] {
    std::map<Glyph, std::uint8_t> codes;
    const auto add = [&codes](int first, int last) {
      for (int code = first; code <= last; ++code) {
        codes.emplace(glyphFor(static_cast<std::uint8_t>(code)), static_cast<std::uint8_t>(code));
      }
    };
    add(32, 126);
    add(128, 255);
    add(0, 31);
    add(127, 127);
    return codes;
  }();
  Glyph cell{};
  for (int row = 0; row < kGlyphHeight; ++row) {
    for (int column = 0; column < kGlyphWidth; ++column) {
      if (bits.pixel(x + column, y - (kGlyphHeight - 1) + row)) {
        cell[static_cast<std::size_t>(row)] |= static_cast<std::uint16_t>(0x100 >> column);
      }
    }
  }
  const auto found = kCodeOfGlyph.find(cell);
  if (found == kCodeOfGlyph.end()) return std::nullopt;
  return found->second;
}

// `length` cells from the one at (x, y) rightwards, as UTF-8.
inline std::string readText(const GraphicsBits& bits, int x, int y, int length) {
  std::string text;
  for (int k = 0; k < length; ++k) {
    const std::optional<std::uint8_t> code = readCell(bits, x + kGlyphWidth * k, y);
    text += code ? cp437ToUtf8(*code) : kUnreadable;
  }
  return text;
}

// A text as it should stand on the page: its first cell's lower-left pixel, and the text in
// UTF-8.
struct PageText {
  int x = 0;
  int y = 0;
  std::string text;
};

inline int characterCount(const std::string& utf8) {
  int count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

inline Region cellsOf(const PageText& t) {
  return {t.x, t.y - (kGlyphHeight - 1), t.x + kGlyphWidth * characterCount(t.text) - 1, t.y};
}

// Whether the page shows exactly these texts and, inside the region and outside their cells,
// exactly what `rest` shows (by default nothing).
inline ::testing::AssertionResult showsTexts(const GraphicsBits& page,
                                             const std::vector<PageText>& texts,
                                             const GraphicsBits& rest = GraphicsBits{},
                                             Region region = kWholePage) {
  std::ostringstream faults;
  for (const PageText& t : texts) {
    const std::string read = readText(page, t.x, t.y, characterCount(t.text));
    if (read != t.text) {
      faults << "at (" << t.x << "," << t.y << ") \"" << read << "\" instead of \"" << t.text
             << "\"; ";
    }
  }
  std::vector<std::pair<int, int>> stray;
  for (const auto& [x, y] : differences(page, rest, region)) {
    bool inText = false;
    for (const PageText& t : texts) {
      const Region r = cellsOf(t);
      inText = inText || (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom);
    }
    if (!inText) stray.emplace_back(x, y);
  }
  if (!stray.empty()) faults << "outside the texts " << describe(stray);
  if (faults.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << faults.str();
}

}  // namespace terno::testing_support
