#include "graphics/graphics_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/font/font.h"

namespace terno {
namespace {

using Pixel = std::pair<int, int>;

class GraphicsPageTest : public ::testing::Test {
 protected:
  std::set<Pixel> litPixels() const {
    std::set<Pixel> lit;
    for (int y = 0; y < kPageHeight; ++y) {
      for (int x = 0; x < kPageWidth; ++x) {
        if (page.pixel(x, y)) lit.insert({x, y});
      }
    }
    return lit;
  }
  void line(int x0, int y0, int x1, int y1) {
    page.moveTo(x0, y0);
    page.lineTo(x1, y1);
  }

  Display display;
  GraphicsPage page{display};
};

TEST_F(GraphicsPageTest, ShortLinesTouchTheNearestPixels) {
  struct Case {
    Pixel from;
    Pixel to;
    std::set<Pixel> pixels;
  };
  const Case cases[] = {
      {{10, 5}, {13, 5}, {{10, 5}, {11, 5}, {12, 5}, {13, 5}}},
      {{13, 5}, {10, 5}, {{10, 5}, {11, 5}, {12, 5}, {13, 5}}},
      {{7, 20}, {7, 17}, {{7, 17}, {7, 18}, {7, 19}, {7, 20}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {{0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
      {{30, 30}, {28, 36}, {{30, 30}, {30, 31}, {29, 32}, {29, 33}, {29, 34}, {28, 35}, {28, 36}}},
      {{100, 100}, {100, 100}, {{100, 100}}},
  };
  for (const Case& c : cases) {
    page.clearGraphics();
    line(c.from.first, c.from.second, c.to.first, c.to.second);
    EXPECT_EQ(litPixels(), c.pixels) << "from " << c.from.first << "," << c.from.second << " to "
                                     << c.to.first << "," << c.to.second;
  }
}

// The board's own lines: both ends lit, one pixel for each step along the longer axis, every
// pixel within half a pixel of the true line, and no gaps.
TEST_F(GraphicsPageTest, BoardLinesRunFromEndToEndWithoutGaps) {
  struct Case {
    int x0, y0, x1, y1;
  };
  const Case cases[] = {
      {260, 111, 395, 9},   {530, 337, 665, 235}, {258, 112, 395, 8},   {350, 224, 485, 122},
      {664, 9, 664, 120},   {261, 123, 273, 114}, {261, 213, 393, 114}, {22, 343, 667, 8},
      {667, 122, 531, 225}, {305, 190, 575, 190},
  };
  for (const Case& c : cases) {
    page.clearGraphics();
    line(c.x0, c.y0, c.x1, c.y1);
    const std::set<Pixel> lit = litPixels();
    const int dx = c.x1 - c.x0;
    const int dy = c.y1 - c.y0;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const std::string where = std::to_string(c.x0) + "," + std::to_string(c.y0) + " to " +
                              std::to_string(c.x1) + "," + std::to_string(c.y1);
    EXPECT_EQ(static_cast<int>(lit.size()), steps + 1) << where;
    EXPECT_TRUE(lit.count({c.x0, c.y0})) << where;
    EXPECT_TRUE(lit.count({c.x1, c.y1})) << where;
    for (const auto& [x, y] : lit) {
      // Distance along the minor axis from the ideal line.
      const double off = std::abs(dx) >= std::abs(dy)
                             ? std::abs(c.y0 + dy * double(x - c.x0) / dx - y)
                             : std::abs(c.x0 + dx * double(y - c.y0) / dy - x);
      EXPECT_LE(off, 0.5 + 1e-9) << where << " at " << x << "," << y;
      bool neighbour = lit.size() == 1;
      for (int ny = y - 1; ny <= y + 1 && !neighbour; ++ny) {
        for (int nx = x - 1; nx <= x + 1 && !neighbour; ++nx) {
          neighbour = (nx != x || ny != y) && lit.count({nx, ny});
        }
      }
      EXPECT_TRUE(neighbour) << where << " gap at " << x << "," << y;
    }
  }
}

TEST_F(GraphicsPageTest, PolylineContinuesFromTheEndOfTheLastLine) {
  page.moveTo(260, 224);
  page.lineTo(395, 122);
  page.lineTo(665, 122);
  page.lineTo(530, 224);
  page.lineTo(260, 224);
  const std::set<Pixel> polyline = litPixels();

  page.clearGraphics();
  line(260, 224, 395, 122);
  line(395, 122, 665, 122);
  line(665, 122, 530, 224);
  line(530, 224, 260, 224);
  EXPECT_EQ(polyline, litPixels());
  EXPECT_TRUE(page.pixel(665, 122));
  EXPECT_TRUE(page.pixel(400, 122));
}

TEST_F(GraphicsPageTest, EraseAndInvertTakeBackExactlyWhatWasDrawn) {
  // Something already on the page that the bands and lines cross.
  page.drawText(300, 150, "Box Occupied");
  line(250, 100, 600, 200);
  const auto before = display.graphics.bytes;

  // A band of horizontal lines in invert mode, drawn twice.
  page.setDrawMode(kModeInvert);
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 140; y <= 155; ++y) line(290, y, 420, y);
  }
  EXPECT_EQ(display.graphics.bytes, before);

  // A slanted line drawn and then erased leaves nothing where the page was blank.
  page.setDrawMode(kModeDraw);
  line(350, 224, 485, 122);
  page.setDrawMode(kModeErase);
  line(350, 224, 485, 122);
  page.setDrawMode(kModeDraw);
  for (int y = 122; y <= 224; ++y) {
    for (int x = 350; x <= 485; ++x) {
      const std::size_t index = y * GraphicsBits::kBytesPerRow + x / 8;
      const bool wasOn = (before[index] & (0x80 >> (x % 8))) != 0;
      if (!wasOn) {
        EXPECT_FALSE(page.pixel(x, y)) << x << "," << y;
      }
    }
  }

  // A point plotted twice in invert mode.
  page.setDrawMode(kModeInvert);
  page.plotPoint(10, 10);
  EXPECT_TRUE(page.pixel(10, 10));
  page.plotPoint(10, 10);
  EXPECT_FALSE(page.pixel(10, 10));
}

TEST_F(GraphicsPageTest, ModesActOnPointsAsNamed) {
  page.plotPoint(5, 5);
  EXPECT_TRUE(page.pixel(5, 5));
  page.setDrawMode(kModeErase);
  page.plotPoint(5, 5);
  EXPECT_FALSE(page.pixel(5, 5));
  page.setDrawMode(7);  // not a mode: the page keeps the one it has
  EXPECT_EQ(page.drawMode(), kModeErase);
}

TEST_F(GraphicsPageTest, CharacterCellIsWrittenWholeFromItsLowerLeftPixel) {
  // Fill an area, then draw a blank and an 'A' into it: the whole cell is rewritten.
  for (int y = 0; y < 40; ++y) line(0, y, 40, y);
  page.drawChar(9, 20, ' ');
  for (int y = 7; y <= 20; ++y) {
    for (int x = 9; x <= 17; ++x) EXPECT_FALSE(page.pixel(x, y)) << x << "," << y;
  }
  EXPECT_TRUE(page.pixel(8, 20));
  EXPECT_TRUE(page.pixel(18, 20));
  EXPECT_TRUE(page.pixel(9, 6));
  EXPECT_TRUE(page.pixel(9, 21));

  page.drawChar(9, 20, 'A');
  const Glyph& glyph = glyphFor('A');
  for (int row = 0; row < kGlyphHeight; ++row) {
    for (int column = 0; column < kGlyphWidth; ++column) {
      EXPECT_EQ(page.pixel(9 + column, 7 + row), (glyph[row] & (0x100 >> column)) != 0);
    }
  }
}

TEST_F(GraphicsPageTest, ThirteenBlanksClearATwelveCharacterText) {
  page.drawText(36, 322, "Box Occupied");
  EXPECT_GT(litPixels().size(), 50u);
  page.drawText(36, 322, std::string(13, ' '));
  EXPECT_TRUE(litPixels().empty());
}

TEST_F(GraphicsPageTest, TextOnTheLowestRowLiesOnThePage) {
  page.drawText(36, 343, "Press S to Start");
  const std::set<Pixel> lit = litPixels();
  ASSERT_FALSE(lit.empty());
  for (const auto& [x, y] : lit) {
    EXPECT_GE(y, 343 - 13);
    EXPECT_LE(y, 343);
    EXPECT_LT(y, kPageHeight);
  }
  // The same text a row higher is the same shape 14 pixels up.
  page.clearGraphics();
  page.drawText(36, 329, "Press S to Start");
  std::set<Pixel> shifted;
  for (const auto& [x, y] : litPixels()) shifted.insert({x, y + 14});
  EXPECT_EQ(shifted, lit);
}

TEST_F(GraphicsPageTest, DrawTextSpacesCharactersNinePixelsApart) {
  page.drawText(100, 50, "XO");
  for (int row = 0; row < kGlyphHeight; ++row) {
    for (int column = 0; column < kGlyphWidth; ++column) {
      const int bit = 0x100 >> column;
      EXPECT_EQ(page.pixel(100 + column, 37 + row), (glyphFor('X')[row] & bit) != 0);
      EXPECT_EQ(page.pixel(109 + column, 37 + row), (glyphFor('O')[row] & bit) != 0);
    }
  }
  page.clearGraphics();
  page.drawText(100, 50, "");
  EXPECT_TRUE(litPixels().empty());
}

TEST_F(GraphicsPageTest, SwitchingScreensChangesWhatTheDisplayShows) {
  display.changed = false;
  page.graphicsOn();
  EXPECT_EQ(display.mode, DisplayMode::kGraphics);
  EXPECT_TRUE(display.changed);
  display.changed = false;
  page.lineTo(3, 3);
  EXPECT_TRUE(display.changed);
  page.graphicsOff();
  EXPECT_EQ(display.mode, DisplayMode::kText);
}

TEST(Font, EveryCharacterTheGameShowsHasAGlyph) {
  std::vector<int> codes;
  for (int code = 32; code <= 126; ++code) codes.push_back(code);
  // Shades, box lines and blocks of the menus, title and boards; the title's arrow; the check.
  for (int code = 174; code <= 223; ++code) codes.push_back(code);
  codes.push_back(251);
  for (const int code : codes) {
    EXPECT_TRUE(hasGlyph(static_cast<std::uint8_t>(code))) << code;
    const Glyph& glyph = glyphFor(static_cast<std::uint8_t>(code));
    bool inked = false;
    for (const auto row : glyph) inked = inked || row != 0;
    EXPECT_EQ(inked, code != ' ') << code;
  }
  // Every code of the page has a shape (help files may hold any of them).
  for (int code = 1; code < 256; ++code) EXPECT_TRUE(hasGlyph(static_cast<std::uint8_t>(code)));
}

TEST(Font, DistinctCharactersHaveDistinctGlyphs) {
  // Double and single box lines, the shades and the letters must not collapse into one shape.
  const int groups[][4] = {
      {186, 179, 124, 0},   {205, 196, 45, 0},  {201, 218, 43, 0},
      {176, 177, 178, 219}, {'O', '0', 'o', 0}, {251, 'v', 'V', 0},
  };
  for (const auto& group : groups) {
    for (int a = 0; a < 4 && group[a] != 0; ++a) {
      for (int b = a + 1; b < 4 && group[b] != 0; ++b) {
        EXPECT_NE(glyphFor(static_cast<std::uint8_t>(group[a])),
                  glyphFor(static_cast<std::uint8_t>(group[b])))
            << group[a] << " and " << group[b];
      }
    }
  }
}

TEST(Font, DoubleLineFrameJoinsAcrossCells) {
  // Rows 14 pixels apart and cells 9 pixels apart: a frame of double lines is continuous.
  Display display;
  GraphicsPage page{display};
  const int left = 18;
  const int bottom = 60;
  page.drawText(left, bottom - 28, "\xC9\xCD\xCD\xBB");
  page.drawText(left, bottom - 14, "\xBA  \xBA");
  page.drawText(left, bottom, "\xC8\xCD\xCD\xBC");
  // Each column of the vertical sides is lit from the top line to the bottom line, and each row
  // of the horizontal sides from the left line to the right line.
  auto litColumn = [&](int x) {
    int count = 0;
    for (int y = bottom - 41; y <= bottom; ++y) count += page.pixel(x, y);
    return count;
  };
  auto litRow = [&](int y) {
    int count = 0;
    for (int x = left; x < left + 36; ++x) count += page.pixel(x, y);
    return count;
  };
  int longestColumn = 0;
  for (int x = left; x < left + 9; ++x) longestColumn = std::max(longestColumn, litColumn(x));
  int longestRow = 0;
  for (int y = bottom - 41; y <= bottom - 28; ++y) longestRow = std::max(longestRow, litRow(y));
  EXPECT_GE(longestColumn, 30);  // runs through the middle row without a gap
  EXPECT_GE(longestRow, 20);     // runs through both 205 cells
  // The horizontal line of 205 runs on into the ninth column of its cell.
  const Glyph& horizontal = glyphFor(205);
  bool joins = false;
  for (const auto row : horizontal) joins = joins || ((row & 0x100) && (row & 0x001));
  EXPECT_TRUE(joins);
}

}  // namespace
}  // namespace terno
