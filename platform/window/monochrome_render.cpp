#include "platform/window/monochrome_render.h"

#include <algorithm>

#include "platform/font/font.h"

namespace terno {
namespace {

// The underline of emphasised text, on the second scan line from the bottom.
constexpr int kUnderlineScanLine = 12;

// How a text attribute looks on a monochrome monitor.
struct Shades {
  std::uint32_t ink = kShadeNormal;
  std::uint32_t paper = kShadeOff;
  bool underline = false;
};

Shades shadesOf(const TextCell& cell) {
  const int foreground = cell.foreground();
  const int background = cell.background();
  Shades shades;
  if (background != 0) {
    // Reverse video: dark characters on a lit cell.
    shades.paper = kShadeNormal;
    shades.ink =
        (foreground & 0x07) == 0 ? kShadeOff : (foreground >= 8 ? kShadeBright : kShadeNormal);
    return shades;
  }
  if ((foreground & 0x07) == 0) {
    shades.ink = kShadeOff;  // black on black: nothing shows
    return shades;
  }
  shades.ink = foreground >= 8 ? kShadeBright : kShadeNormal;
  // The monochrome card underlines the colour blue (1 and 9).
  shades.underline = (foreground & 0x07) == 1;
  return shades;
}

void renderText(const TextScreen& screen, bool cursorPhaseOn, bool textBlinkPhaseOn,
                std::vector<std::uint32_t>& frame) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const TextCell& cell = screen.at(row, column);
      const Shades shades = shadesOf(cell);
      const bool showInk = !cell.blinking() || textBlinkPhaseOn;
      const Glyph& glyph = glyphFor(cell.character);
      const int left = (column - 1) * kGlyphWidth;
      const int top = (row - 1) * kGlyphHeight;
      for (int line = 0; line < kGlyphHeight; ++line) {
        std::uint32_t* out = &frame[(top + line) * kFrameWidth + left];
        const bool underlined = shades.underline && line == kUnderlineScanLine;
        for (int x = 0; x < kGlyphWidth; ++x) {
          const bool inked = showInk && (underlined || (glyph[line] & (0x100 >> x)) != 0);
          out[x] = inked ? shades.ink : shades.paper;
        }
      }
    }
  }
  const TextCursor& cursor = screen.cursor;
  if (!cursor.visible || !cursorPhaseOn) return;
  if (cursor.row < 1 || cursor.row > kScreenRows || cursor.column < 1 ||
      cursor.column > kScreenColumns) {
    return;
  }
  const Shades shades = shadesOf(screen.at(cursor.row, cursor.column));
  const std::uint32_t ink = shades.ink == shades.paper ? kShadeNormal : shades.ink;
  const int first = std::clamp(cursor.firstScanLine, 0, 31);
  const int last = std::clamp(cursor.lastScanLine, 0, 31);
  const int left = (cursor.column - 1) * kGlyphWidth;
  const int top = (cursor.row - 1) * kGlyphHeight;
  for (int line = 0; line < kGlyphHeight; ++line) {
    // A start below the end wraps round through the bottom of the cell, as on the PC.
    const bool lit =
        first <= last ? (line >= first && line <= last) : (line >= first || line <= last);
    if (!lit) continue;
    std::fill_n(&frame[(top + line) * kFrameWidth + left], kGlyphWidth, ink);
  }
}

void renderPage(const GraphicsBits& page, std::vector<std::uint32_t>& frame) {
  for (int y = 0; y < kPageHeight; ++y) {
    std::uint32_t* out = &frame[y * kFrameWidth];
    const std::uint8_t* bits = &page.bytes[y * GraphicsBits::kBytesPerRow];
    for (int x = 0; x < kPageWidth; ++x) {
      out[x] = (bits[x / 8] & (0x80 >> (x % 8))) != 0 ? kShadeBright : kShadeOff;
    }
  }
  std::fill(frame.begin() + kPageHeight * kFrameWidth, frame.end(), kShadeOff);
}

}  // namespace

void renderDisplay(const Display& display, bool cursorPhaseOn, bool textBlinkPhaseOn,
                   std::vector<std::uint32_t>& frame) {
  frame.resize(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
  if (display.mode == DisplayMode::kGraphics) {
    renderPage(display.graphics, frame);
  } else {
    renderText(display.text, cursorPhaseOn, textBlinkPhaseOn, frame);
  }
}

}  // namespace terno
