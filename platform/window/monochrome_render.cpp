/*
 * Paints a display into a 720-pixel-wide frame, either from scratch or by repainting only what
 * differs from the last call. Text goes cell by cell, attribute to shades to glyph pixels, with
 * the cursor painted over its finished cell; the page goes byte by byte, eight pixels each.
 * FrameRenderer keeps the frame together with the content and blink state it was painted from, and
 * the two must stay in step, because every later comparison takes the saved content to be what the
 * frame shows.
 */
#include "platform/window/monochrome_render.h"

#include <algorithm>
#include <optional>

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

// Any background but 0 counts as reverse video and is never underlined. Ink may come out equal to
// paper, as with 7 on 7 or 0 on 0, and the glyph then vanishes.
Shades shadesOf(const TextCell& cell) {
  const int foreground = cell.foreground();
  const int background = cell.background();
  Shades shades;
  if (background != 0) {
    // Reverse video: dark characters on a lit cell.
    shades.paper = kShadeNormal;
    // The mask drops the brightness bit, so 8 is dark here just like 0, while 15 is bright.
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

void renderCell(const TextScreen& screen, int row, int column, bool textBlinkPhaseOn,
                std::vector<std::uint32_t>& frame) {
  const TextCell& cell = screen.at(row, column);
  const Shades shades = shadesOf(cell);
  // In the off phase the whole cell is paper, the underline included.
  const bool showInk = !cell.blinking() || textBlinkPhaseOn;
  const Glyph& glyph = glyphFor(cell.character);
  // Rows and columns count from 1, pixels from 0: row 2, column 3 starts at left 18, top 14.
  const int left = (column - 1) * kGlyphWidth;
  const int top = (row - 1) * kGlyphHeight;
  for (int line = 0; line < kGlyphHeight; ++line) {
    std::uint32_t* out = &frame[(top + line) * kFrameWidth + left];
    const bool underlined = shades.underline && line == kUnderlineScanLine;
    for (int x = 0; x < kGlyphWidth; ++x) {
      // Bit 8 of a glyph line is its leftmost pixel and bit 0 its ninth.
      const bool inked = showInk && (underlined || (glyph[line] & (0x100 >> x)) != 0);
      out[x] = inked ? shades.ink : shades.paper;
    }
  }
}

bool cursorShownOnScreen(const TextCursor& cursor, bool cursorPhaseOn) {
  // The range check lets renderCursor read the cell and write its pixels without checks of its
  // own.
  return cursor.visible && cursorPhaseOn && cursor.row >= 1 && cursor.row <= kScreenRows &&
         cursor.column >= 1 && cursor.column <= kScreenColumns;
}

void renderCursor(const TextScreen& screen, std::vector<std::uint32_t>& frame) {
  const TextCursor& cursor = screen.cursor;
  const Shades shades = shadesOf(screen.at(cursor.row, cursor.column));
  // On a cell whose ink equals its paper, such as black on black, the cursor takes the normal
  // shade.
  const std::uint32_t ink = shades.ink == shades.paper ? kShadeNormal : shades.ink;
  // Lines past the cell's last are allowed but never drawn. First 12 and last 13 light the bottom
  // two lines; first 12 and last 1 light 12, 13, 0 and 1.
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

void renderText(const TextScreen& screen, bool cursorPhaseOn, bool textBlinkPhaseOn,
                std::vector<std::uint32_t>& frame) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      renderCell(screen, row, column, textBlinkPhaseOn, frame);
    }
  }
  if (cursorShownOnScreen(screen.cursor, cursorPhaseOn)) renderCursor(screen, frame);
}

// Grows rect to cover both; an empty one simply takes the new rectangle.
void include(std::optional<FrameRect>& rect, const FrameRect& more) {
  if (!rect) {
    rect = more;
    return;
  }
  rect->firstRow = std::min(rect->firstRow, more.firstRow);
  rect->lastRow = std::max(rect->lastRow, more.lastRow);
  rect->firstColumn = std::min(rect->firstColumn, more.firstColumn);
  rect->lastColumn = std::max(rect->lastColumn, more.lastColumn);
}

// Edges are inclusive, hence the -1: row 2, column 1 covers pixel rows 14 to 27 and columns 0 to
// 8.
FrameRect cellRect(int row, int column) {
  return FrameRect{(row - 1) * kGlyphHeight, row * kGlyphHeight - 1, (column - 1) * kGlyphWidth,
                   column * kGlyphWidth - 1};
}

// lastByte is inclusive. The high bit of each byte is its leftmost pixel.
void renderPageBytes(const GraphicsBits& page, int y, int firstByte, int lastByte,
                     std::vector<std::uint32_t>& frame) {
  std::uint32_t* out = &frame[y * kFrameWidth];
  const std::uint8_t* bits = &page.bytes[y * GraphicsBits::kBytesPerRow];
  for (int x = firstByte * 8; x < (lastByte + 1) * 8; ++x) {
    out[x] = (bits[x / 8] & (0x80 >> (x % 8))) != 0 ? kShadeBright : kShadeOff;
  }
}

void renderPage(const GraphicsBits& page, std::vector<std::uint32_t>& frame) {
  for (int y = 0; y < kPageHeight; ++y) renderPageBytes(page, y, 0, kPageWidth / 8 - 1, frame);
  // The rows below the page are blackened only here; renderChangedPage never touches them, so a
  // change from text must come through this full draw.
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

std::optional<FrameRect> FrameRenderer::render(const Display& display, bool cursorPhaseOn,
                                               bool textBlinkPhaseOn) {
  frame_.resize(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
  // After a change of mode the frame holds the other mode's picture, so comparing with the saved
  // content would leave parts of it standing.
  const bool whole = !drawn_ || display.mode != mode_;
  drawn_ = true;
  mode_ = display.mode;
  if (display.mode == DisplayMode::kGraphics) {
    if (whole) {
      renderPage(display.graphics, frame_);
      page_ = display.graphics;
      return FrameRect{0, kFrameHeight - 1, 0, kFrameWidth - 1};
    }
    return renderChangedPage(display.graphics);
  }
  const TextScreen& screen = display.text;
  const bool cursorShown = cursorShownOnScreen(screen.cursor, cursorPhaseOn);
  if (whole) {
    renderText(screen, cursorPhaseOn, textBlinkPhaseOn, frame_);
    text_ = screen;
    cursorShown_ = cursorShown;
    textBlinkPhaseOn_ = textBlinkPhaseOn;
    return FrameRect{0, kFrameHeight - 1, 0, kFrameWidth - 1};
  }
  const bool blinkTurned = textBlinkPhaseOn != textBlinkPhaseOn_;
  // True when the cursor blinks, moves or changes shape. A cursor hidden both times costs nothing,
  // wherever it went.
  const bool cursorMoved =
      cursorShown != cursorShown_ || (cursorShown && screen.cursor != text_.cursor);
  std::optional<FrameRect> changed;
  bool cursorCellDrawn = false;
  // Painting a cell wipes any cursor on it, so the flag records that the current cursor must be
  // put back.
  auto redraw = [&](int row, int column) {
    renderCell(screen, row, column, textBlinkPhaseOn, frame_);
    include(changed, cellRect(row, column));
    if (row == screen.cursor.row && column == screen.cursor.column) cursorCellDrawn = true;
  };
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const TextCell& cell = screen.at(row, column);
      if (cell != text_.at(row, column) || (blinkTurned && cell.blinking())) redraw(row, column);
    }
  }
  // The cursor's old cell loses it; its new one, or a cell under it drawn again, gets it.
  if (cursorMoved && cursorShown_) redraw(text_.cursor.row, text_.cursor.column);
  // By now the old cursor cell has been repainted. If the cursor only changed shape, that is also
  // the new cell, and the flag saves painting it twice. In the off phase this block is skipped and
  // the cursor stays erased.
  if (cursorShown && (cursorMoved || cursorCellDrawn)) {
    if (!cursorCellDrawn) redraw(screen.cursor.row, screen.cursor.column);
    renderCursor(screen, frame_);
  }
  // Saved last, since the comparisons above and the old cursor's position need the previous
  // screen.
  text_ = screen;
  cursorShown_ = cursorShown;
  textBlinkPhaseOn_ = textBlinkPhaseOn;
  return changed;
}

std::optional<FrameRect> FrameRenderer::renderChangedPage(const GraphicsBits& page) {
  std::optional<FrameRect> changed;
  constexpr int kBytes = GraphicsBits::kBytesPerRow;
  for (int y = 0; y < kPageHeight; ++y) {
    const std::uint8_t* now = &page.bytes[y * kBytes];
    const std::uint8_t* before = &page_.bytes[y * kBytes];
    if (std::equal(now, now + kBytes, before)) continue;
    // The row differs somewhere, so both scans end inside it.
    int first = 0;
    while (now[first] == before[first]) ++first;
    int last = kBytes - 1;
    while (now[last] == before[last]) --last;
    renderPageBytes(page, y, first, last, frame_);
    // Whole bytes are reported: bytes 2 to 4 give columns 16 to 39, even if a single pixel changed
    // in each.
    include(changed, FrameRect{y, y, first * 8, last * 8 + 7});
  }
  page_ = page;
  return changed;
}

}  // namespace terno
