/*
 * Turns points, lines and characters into bits of the display's page and switches the display
 * between that page and text. Points and lines go through changePixel, which applies the current
 * mode; characters call setPixel directly and ignore it. Drawing operations raise the display's
 * changed flag once their pixels are written.
 */
#include "console/fence.h"

#include "graphics/graphics_page.h"

#include <cstdlib>

#include "platform/font/font.h"

namespace terno {

GraphicsPage::GraphicsPage(Display& display) : display_(display) {}

void GraphicsPage::graphicsOn() {
  display_.mode = DisplayMode::kGraphics;
  display_.changed = true;
}

void GraphicsPage::graphicsOff() {
  display_.mode = DisplayMode::kText;
  display_.changed = true;
}

void GraphicsPage::clearGraphics() {
  display_.graphics.bytes.fill(0);
  display_.changed = true;
}

void GraphicsPage::setDrawMode(int mode) {
  if (mode >= kModeErase && mode <= kModeInvert) mode_ = mode;
}

void GraphicsPage::setPixel(int x, int y, bool on) {
  // Pixels off the page are dropped; the game never draws there.
  if (x < 0 || x >= kPageWidth || y < 0 || y >= kPageHeight) return;
  std::uint8_t& byte = display_.graphics.bytes[y * GraphicsBits::kBytesPerRow + x / 8];
  // The leftmost pixel of a byte is its highest bit: x = 10 falls in byte 1 of its row, under 0x80
  // >> 2 = 0x20.
  const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
  byte = on ? (byte | bit) : (byte & ~bit);
}

void GraphicsPage::changePixel(int x, int y) {
  // Checked here as well as in setPixel, because invert mode reads the old pixel before setPixel
  // is entered.
  if (x < 0 || x >= kPageWidth || y < 0 || y >= kPageHeight) return;
  switch (mode_) {
    case kModeErase:
      setPixel(x, y, false);
      break;
    case kModeDraw:
      setPixel(x, y, true);
      break;
    default:
      setPixel(x, y, !display_.graphics.pixel(x, y));
      break;
  }
}

void GraphicsPage::plotPoint(int x, int y) {
  changePixel(x, y);
  display_.changed = true;
}

void GraphicsPage::moveTo(int x, int y) {
  currentX_ = x;
  currentY_ = y;
}

void GraphicsPage::lineTo(int x, int y) {
  // Bresenham from the current point, both ends included. Every pixel is visited once, so a
  // line drawn twice in invert mode cancels out.
  int x0 = currentX_;
  int y0 = currentY_;
  const int dx = std::abs(x - x0);
  const int dy = -std::abs(y - y0);
  const int stepX = x0 < x ? 1 : -1;
  const int stepY = y0 < y ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    changePixel(x0, y0);
    if (x0 == x && y0 == y) break;
    // Both tests use this one value, so a single pass can step diagonally. From (0, 0) to (4, 2)
    // error starts at 4 - 2 = 2, and the pixels are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
  currentX_ = x;
  currentY_ = y;
  display_.changed = true;
}

void GraphicsPage::drawChar(int x, int y, std::uint8_t code) {
  const Glyph& glyph = glyphFor(code);
  const int top = y - (kGlyphHeight - 1);
  for (int row = 0; row < kGlyphHeight; ++row) {
    for (int column = 0; column < kGlyphWidth; ++column) {
      setPixel(x + column, top + row, (glyph[row] & (0x100 >> column)) != 0);
    }
  }
  display_.changed = true;
}

void GraphicsPage::drawText(int x, int y, std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    drawChar(x + 9 * static_cast<int>(k), y, static_cast<std::uint8_t>(text[k]));
  }
}

}  // namespace terno
