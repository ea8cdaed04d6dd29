#pragma once
// What the machine shows: the 80 x 25 text screen and the 720 x 348 monochrome graphics page.
//
// Both surfaces are plain data owned by the host. The console writes the text screen, the
// graphics page is drawn by the graphics edition; the host shows whichever is switched on and
// presents only when something changed since the last frame.

#include <array>
#include <cstdint>

namespace terno {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// One character cell: a code-page-437 byte and a PC attribute byte
// (bits 0-3 foreground 0-15, bits 4-6 background 0-7, bit 7 blink).
struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;

  int foreground() const { return attribute & 0x0F; }
  int background() const { return (attribute >> 4) & 0x07; }
  bool blinking() const { return (attribute & 0x80) != 0; }
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

constexpr std::uint8_t makeAttribute(int foreground, int background, bool blink) {
  return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4) |
                                   (blink ? 0x80 : 0));
}

// The blinking text cursor: scan lines counted in a cell 14 lines high (0 top, 13 bottom).
struct TextCursor {
  bool visible = false;
  int row = 1;
  int column = 1;
  int firstScanLine = 0;
  int lastScanLine = 0;
  friend bool operator==(const TextCursor&, const TextCursor&) = default;
};

struct TextScreen {
  std::array<TextCell, kScreenRows * kScreenColumns> cells{};
  TextCursor cursor;

  // Rows and columns count from 1, as the game addresses them.
  TextCell& at(int row, int column) { return cells[(row - 1) * kScreenColumns + (column - 1)]; }
  const TextCell& at(int row, int column) const {
    return cells[(row - 1) * kScreenColumns + (column - 1)];
  }
};

inline constexpr int kPageWidth = 720;
inline constexpr int kPageHeight = 348;

// The graphics page, one bit per pixel, rows top to bottom, the leftmost pixel in the high bit.
struct GraphicsBits {
  static constexpr int kBytesPerRow = kPageWidth / 8;
  std::array<std::uint8_t, kBytesPerRow * kPageHeight> bytes{};

  bool pixel(int x, int y) const {
    return (bytes[y * kBytesPerRow + x / 8] & (0x80 >> (x % 8))) != 0;
  }
};

enum class DisplayMode { kText, kGraphics };

struct Display {
  TextScreen text;
  GraphicsBits graphics;
  DisplayMode mode = DisplayMode::kText;
  // Raised by every writer, lowered by the host when it has presented the change.
  bool changed = true;
};

}  // namespace terno
