/*
 * Draws a Display into a frame of 32-bit shades and checks the pixels one by one. The expected
 * shades come from the font's glyph rows, the cursor's scan lines and the page's own pixels, so no
 * stored picture is needed. The two flags given to renderDisplay are the lit phases of the cursor
 * and of blinking text, in that order. The last test takes renderDisplay's whole drawing as the
 * reference for FrameRenderer, which keeps its picture from one call to the next.
 */
#include "platform/window/monochrome_render.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "graphics/graphics_page.h"
#include "platform/font/font.h"
#include "platform/window/changed_rect.h"

namespace terno {
namespace {

// The frame is one run of rows, kFrameWidth pixels each; x and y count from 0 and are not checked
// against its size.
std::uint32_t framePixel(const std::vector<std::uint32_t>& frame, int x, int y) {
  return frame[y * kFrameWidth + x];
}

// The shades of one text cell's 9 x 14 pixels, by row and column within the cell.
std::uint32_t cellPixel(const std::vector<std::uint32_t>& frame, int row, int column, int line,
                        int x) {
  return framePixel(frame, (column - 1) * kGlyphWidth + x, (row - 1) * kGlyphHeight + line);
}

bool glyphBit(std::uint8_t code, int line, int x) {
  // Bit 0x100 is the leftmost of the nine pixels, so x 0 tests 0x100 and x 8 tests 0x001.
  return (glyphFor(code)[line] & (0x100 >> x)) != 0;
}

TEST(WindowRendering, MonochromeAttributesLookAsOnTheMonitor) {
  Display display;
  struct Case {
    const char* what;
    std::uint8_t attribute;
    std::uint32_t ink;
    std::uint32_t paper;
    bool underline;
  };
  // The number 30 in the last name is colour 14 plus 16 for blinking.
  const Case cases[] = {
      {"7 normal", makeAttribute(7, 0, false), kShadeNormal, kShadeOff, false},
      {"15 bright", makeAttribute(15, 0, false), kShadeBright, kShadeOff, false},
      {"11 bright", makeAttribute(11, 0, false), kShadeBright, kShadeOff, false},
      {"9 bright underlined", makeAttribute(9, 0, false), kShadeBright, kShadeOff, true},
      {"0 on 7 reverse", makeAttribute(0, 7, false), kShadeOff, kShadeNormal, false},
      {"30 bright blinking, lit phase", makeAttribute(14, 0, true), kShadeBright, kShadeOff, false},
  };
  // The cases stand side by side in row 3, so one drawing shows them all; the checking loop must
  // walk them in the same order.
  int column = 1;
  for (const Case& c : cases) display.text.at(3, column++) = TextCell{'H', c.attribute};
  std::vector<std::uint32_t> frame;
  renderDisplay(display, true, true, frame);
  column = 1;
  for (const Case& c : cases) {
    for (int line = 0; line < kGlyphHeight; ++line) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        const bool inked = glyphBit('H', line, x) || (c.underline && line == 12);
        ASSERT_EQ(cellPixel(frame, 3, column, line, x), inked ? c.ink : c.paper)
            << c.what << " line " << line << " x " << x;
      }
    }
    ++column;
  }
  // In the dark phase blinking text is gone and the rest stays.
  renderDisplay(display, true, false, frame);
  // Columns 6 and 2 are the blinking and the plain bright case by their place in the table, so
  // reordering it means changing these numbers.
  for (int line = 0; line < kGlyphHeight; ++line) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      EXPECT_EQ(cellPixel(frame, 3, 6, line, x), kShadeOff);
      EXPECT_EQ(cellPixel(frame, 3, 2, line, x), glyphBit('H', line, x) ? kShadeBright : kShadeOff);
    }
  }
}

TEST(WindowRendering, TextCursorShowsItsScanLinesWhileLit) {
  struct Case {
    const char* what;
    TextCursor cursor;
    int firstLit;
    int lastLit;
  };
  // With -1 for both ends no scan line counts as lit, since line <= -1 never holds.
  const Case cases[] = {
      {"full-cell block", {true, 10, 40, 0, 13}, 0, 13},
      {"underline", {true, 10, 40, 12, 13}, 12, 13},
      {"hidden", {false, 10, 40, 0, 13}, -1, -1},
  };
  for (const Case& c : cases) {
    // A fresh Display for each case leaves the cell without text, so lit pixels in it can come
    // only from the cursor.
    Display display;
    display.text.cursor = c.cursor;
    std::vector<std::uint32_t> frame;
    renderDisplay(display, true, true, frame);
    for (int line = 0; line < kGlyphHeight; ++line) {
      const bool lit = line >= c.firstLit && line <= c.lastLit;
      for (int x = 0; x < kGlyphWidth; ++x) {
        EXPECT_EQ(cellPixel(frame, 10, 40, line, x), lit ? kShadeNormal : kShadeOff)
            << c.what << " line " << line;
      }
    }
    // The cursor blinks: in its dark phase the cell is as the text has it.
    renderDisplay(display, false, true, frame);
    for (int line = 0; line < kGlyphHeight; ++line) {
      EXPECT_EQ(cellPixel(frame, 10, 40, line, 0), kShadeOff) << c.what;
    }
  }
}

TEST(WindowRendering, GraphicsPageShowsEveryPixel) {
  Display display;
  GraphicsPage page(display);
  page.graphicsOn();
  page.moveTo(0, 0);
  page.lineTo(719, 347);
  page.drawText(36, 343, "Box Occupied");
  std::vector<std::uint32_t> frame;
  renderDisplay(display, true, true, frame);
  for (int y = 0; y < kPageHeight; ++y) {
    for (int x = 0; x < kPageWidth; ++x) {
      ASSERT_EQ(framePixel(frame, x, y), page.pixel(x, y) ? kShadeBright : kShadeOff)
          << x << "," << y;
    }
  }
  // Two rows below the end of the diagonal at (719, 347), the frame must still be dark.
  EXPECT_EQ(framePixel(frame, 719, 349), kShadeOff);
}

// The renderer that draws only what changed must end with the very picture a whole drawing
// gives, and name every pixel that differs from its last picture, through a run of random
// changes of cells, blinking text, the cursor, the page and the mode.
TEST(WindowRendering, DrawingOnlyWhatChangedGivesTheWholePicture) {
  // The fixed seed gives the same run of changes each time, so a reported step number can be
  // reproduced.
  std::mt19937 random(7);
  Display display;
  FrameRenderer renderer;
  std::vector<std::uint32_t> before;
  std::vector<std::uint32_t> whole;
  for (int step = 0; step < 400; ++step) {
    // Values 0 to 2 change a text cell, 3 the cursor, 4 a page byte, and 5 switches the mode one
    // time in four. Otherwise the display stays as it was, so drawings with nothing new, or only a
    // new phase, are tried too.
    const int what = static_cast<int>(random() % 8);
    if (what <= 2) {
      TextCell& cell = display.text.at(1 + static_cast<int>(random() % kScreenRows),
                                       1 + static_cast<int>(random() % kScreenColumns));
      cell.character = static_cast<std::uint8_t>(random() % 256);
      cell.attribute = static_cast<std::uint8_t>(random() % 256);
    } else if (what == 3) {
      display.text.cursor.visible = random() % 3 != 0;
      display.text.cursor.row = 1 + static_cast<int>(random() % kScreenRows);
      display.text.cursor.column = 1 + static_cast<int>(random() % kScreenColumns);
      // The two scan lines are picked independently, so the first may lie below the last; both
      // ways of drawing must agree on that as well.
      display.text.cursor.firstScanLine = static_cast<int>(random() % 14);
      display.text.cursor.lastScanLine = static_cast<int>(random() % 14);
    } else if (what == 4) {
      // The byte may change while text mode is on, and must then be right in the frame once the
      // mode turns to graphics.
      display.graphics.bytes[random() % display.graphics.bytes.size()] =
          static_cast<std::uint8_t>(random() % 256);
    } else if (what == 5 && random() % 4 == 0) {
      display.mode =
          display.mode == DisplayMode::kText ? DisplayMode::kGraphics : DisplayMode::kText;
    }
    // The cursor's phase turns every 3 steps and the text's every 5, so they change apart (steps 3
    // and 5) and together (step 15).
    const bool cursorPhase = (step / 3) % 2 == 0;
    const bool textPhase = (step / 5) % 2 == 0;
    const std::optional<FrameRect> drawn = renderer.render(display, cursorPhase, textPhase);
    renderDisplay(display, cursorPhase, textPhase, whole);
    ASSERT_EQ(renderer.frame(), whole) << "step " << step;
    if (!before.empty()) {
      const std::optional<FrameRect> differs = changedRect(whole, before);
      // The drawn rectangle must enclose the one that differs but may be larger; when nothing
      // differs, whatever render returned is accepted.
      if (differs) {
        ASSERT_TRUE(drawn) << "step " << step;
        EXPECT_LE(drawn->firstRow, differs->firstRow) << "step " << step;
        EXPECT_GE(drawn->lastRow, differs->lastRow) << "step " << step;
        EXPECT_LE(drawn->firstColumn, differs->firstColumn) << "step " << step;
        EXPECT_GE(drawn->lastColumn, differs->lastColumn) << "step " << step;
      }
    }
    before = whole;
  }
}

}  // namespace
}  // namespace terno
