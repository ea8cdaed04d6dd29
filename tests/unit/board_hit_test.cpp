// Which cell of the cube in perspective a press lands on: on the page itself, and through
// gterno's window (or the page's canvas) at several sizes, with and without bars.

#include "graphics/board_hit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "graphics/board_drawing.h"
#include "platform/window/window_pointer.h"

namespace terno {
namespace {

struct Point {
  double x = 0;
  double y = 0;
};

// A cell's parallelogram: lower left, lower right, upper right, upper left.
std::array<Point, 4> cornersOf(int cell) {
  const double x = cellX[cell];
  const double y = cellY[cell];
  return {Point{x, y}, Point{x + 90, y}, Point{x + 135, y - 34}, Point{x + 45, y - 34}};
}

Point centreOf(int cell) {
  return Point{cellX[cell] + 67.5, cellY[cell] - 17.0};
}

// A corner taken a seventh of the way towards the cell's centre: a few pixels inside it, even
// at the sharp corners.
Point justInside(Point corner, Point centre) {
  return Point{corner.x + (centre.x - corner.x) / 7, corner.y + (centre.y - corner.y) / 7};
}

// The five points of a cell every press test looks at.
std::vector<Point> pointsOf(int cell) {
  std::vector<Point> points{centreOf(cell)};
  for (const Point corner : cornersOf(cell)) points.push_back(justInside(corner, centreOf(cell)));
  return points;
}

// Points of the page that are no cell's: the gaps between the planes, the side walls, the
// frames one pixel outside a plane, the posts, and the page beyond the board.
const Point kOffTheBoard[] = {
    {400, 116}, {500, 229},            // between planes 1 and 2, 2 and 3
    {600, 60},  {650, 300},            // the right side walls
    {270, 140}, {265, 250},            // the left side walls
    {300, 112}, {258, 111}, {667, 8},  // the frames
    {259, 200}, {666, 100},            // the posts
    {100, 100}, {700, 20},  {400, 2},  // beside and above the board
    {400, 345}, {719, 347}, {0, 0},
};

TEST(BoardHit, EveryCellsCentreAndCornersAreItsOwn) {
  for (int cell = 1; cell <= kCellCount; ++cell) {
    for (const Point p : pointsOf(cell)) {
      const int x = static_cast<int>(std::lround(p.x));
      const int y = static_cast<int>(std::lround(p.y));
      EXPECT_EQ(boardCellAtPixel(x, y), cell) << "cell " << cell << " at " << x << "," << y;
    }
  }
}

TEST(BoardHit, AnEdgeOrCornerThatCellsShareGoesToTheLowestNumbered) {
  struct Case {
    int x, y;
    int cell;
    const char* where;
  };
  const Case cases[] = {
      {395, 43, 1, "the row line between cells 1 and 4"},
      {440, 190, 14, "the row line between cells 14 and 17"},
      {440, 43, 1, "the corner of cells 1, 2, 4 and 5"},
      {485, 9, 1, "the back corner of cells 1 and 2"},
      {485, 190, 14, "the corner of cells 14, 15, 17 and 18"},
      {440, 224, 17, "the front corner of cells 17 and 18"},
      {350, 111, 7, "the front corner of cells 7 and 8"},
      // The outline of each plane belongs to its cells.
      {260, 111, 7, "plane 1's front left corner"},
      {665, 9, 3, "plane 1's back right corner"},
      {530, 337, 27, "the base's front right corner"},
      {395, 122, 10, "plane 2's back left corner"},
  };
  for (const Case& c : cases) EXPECT_EQ(boardCellAtPixel(c.x, c.y), c.cell) << c.where;
}

TEST(BoardHit, PixelsAlongAnEdgeGoToOneOfTheTwoCellsBesideIt) {
  // Every slanted line between two columns and every line between two rows, sampled pixel by
  // pixel as the board draws it: each pixel is one of the two cells, never neither. (Their
  // ends are corners of more cells, tried above.)
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const CellPosition p = splitCell(cell);
    const std::array<Point, 4> corner = cornersOf(cell);
    struct Edge {
      Point from, to;
      int other;
    };
    std::vector<Edge> edges;
    if (p.column < 3) edges.push_back({corner[1], corner[2], cell + 1});
    if (p.row < 3) edges.push_back({corner[0], corner[1], cell + 3});
    for (const Edge& edge : edges) {
      for (int step = 1; step < 40; ++step) {
        const int x =
            static_cast<int>(std::lround(edge.from.x + (edge.to.x - edge.from.x) * step / 40));
        const int y =
            static_cast<int>(std::lround(edge.from.y + (edge.to.y - edge.from.y) * step / 40));
        const std::optional<int> hit = boardCellAtPixel(x, y);
        EXPECT_TRUE(hit == cell || hit == edge.other)
            << x << "," << y << " between " << cell << " and " << edge.other << " is "
            << hit.value_or(0);
      }
    }
  }
}

TEST(BoardHit, OffTheBoardIsNoCell) {
  for (const Point p : kOffTheBoard) {
    EXPECT_EQ(boardCellAtPixel(static_cast<int>(p.x), static_cast<int>(p.y)), std::nullopt)
        << p.x << "," << p.y;
  }
}

// The window sizes a press is tried at: the first window, a full-screen one, the smallest the
// window may be made, and others with bars beside or above and below the picture.
const WindowSize kWindows[] = {
    {960, 720}, {1920, 1080}, {360, 270}, {1000, 600}, {800, 900}, {721, 541}, {3840, 2160},
};

// The window pixel showing page point p: the one under which the scaler puts it.
std::array<int, 2> windowPixelOf(Point p, WindowSize window) {
  const PictureRect picture = letterbox(window);
  return {picture.left + static_cast<int>(std::floor(p.x * picture.width / kPageWidth)),
          picture.top + static_cast<int>(std::floor(p.y * picture.height / kPageHeight))};
}

std::optional<int> cellUnderWindowPixel(std::array<int, 2> at, WindowSize window) {
  const std::optional<PointerPress> press =
      pointerPressAt(at[0], at[1], window, DisplayMode::kGraphics);
  if (!press) return std::nullopt;
  EXPECT_EQ(press->surface, DisplayMode::kGraphics);
  return boardCellAtPixel(press->x, press->y);
}

TEST(BoardHitInAWindow, EveryCellsCentreAndCornersAreItsOwnAtEverySize) {
  for (const WindowSize window : kWindows) {
    for (int cell = 1; cell <= kCellCount; ++cell) {
      for (const Point p : pointsOf(cell)) {
        // The middle of the page pixel the point lies in.
        const Point middle{std::floor(p.x) + 0.5, std::floor(p.y) + 0.5};
        EXPECT_EQ(cellUnderWindowPixel(windowPixelOf(middle, window), window), cell)
            << window.width << "x" << window.height << ", cell " << cell << " at " << p.x << ","
            << p.y;
      }
    }
  }
}

TEST(BoardHitInAWindow, APressOnASharedEdgeLandsOnOneOfItsCells) {
  struct Case {
    Point at;
    int first, second;
  };
  const Case cases[] = {
      {{395, 43}, 1, 4},      {{462.5, 26}, 1, 2},  {{440, 190}, 14, 17},
      {{507.5, 173}, 14, 15}, {{440, 303}, 23, 26}, {{552.5, 252}, 20, 21},
  };
  for (const WindowSize window : kWindows) {
    for (const Case& c : cases) {
      const std::optional<int> hit = cellUnderWindowPixel(windowPixelOf(c.at, window), window);
      EXPECT_TRUE(hit == c.first || hit == c.second)
          << window.width << "x" << window.height << " at " << c.at.x << "," << c.at.y << ": "
          << hit.value_or(0);
    }
  }
}

TEST(BoardHitInAWindow, OffTheBoardAndOnTheBarsIsNoCell) {
  for (const WindowSize window : kWindows) {
    for (const Point p : kOffTheBoard) {
      const Point middle{p.x + 0.5, p.y + 0.5};
      EXPECT_EQ(cellUnderWindowPixel(windowPixelOf(middle, window), window), std::nullopt)
          << window.width << "x" << window.height << " at " << p.x << "," << p.y;
    }
    // Beside the picture, level with the centre cell: no press at all.
    const PictureRect picture = letterbox(window);
    const int y = windowPixelOf(centreOf(kCentreCell), window)[1];
    if (picture.left > 0) {
      EXPECT_EQ(pointerPressAt(picture.left - 1, y, window, DisplayMode::kGraphics), std::nullopt);
      EXPECT_EQ(pointerPressAt(picture.left + picture.width, y, window, DisplayMode::kGraphics),
                std::nullopt);
    }
    if (picture.top > 0) {
      EXPECT_EQ(pointerPressAt(window.width / 2, picture.top - 1, window, DisplayMode::kGraphics),
                std::nullopt);
    }
  }
}

}  // namespace
}  // namespace terno
