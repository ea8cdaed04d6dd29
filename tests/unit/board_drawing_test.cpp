#include "graphics/board_drawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "console/console.h"
#include "graphics/intro_animation.h"
#include "page_pixels.h"
#include "platform/headless/headless_host.h"

namespace terno {
namespace {

using testing_support::describe;
using testing_support::differences;
using testing_support::litPixels;
using testing_support::readPbm;
using testing_support::SparePage;
using testing_support::writePbm;

const std::string kBoardFixture = std::string(TERNO_TEST_DATA) + "/graphics_board.pbm";

GraphicsBits boardAlone() {
  SparePage board;
  drawBoard(board.page);
  return board.bits();
}

TEST(CellTables, EveryCellSitsInItsPlaneRowAndColumn) {
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const CellPosition p = splitCell(cell);
    EXPECT_EQ(cellX[cell], 260 + 45 * (3 - p.row) + 90 * (p.column - 1)) << "cell " << cell;
    EXPECT_EQ(cellY[cell], planeFrontY(p.plane) - 34 * (3 - p.row)) << "cell " << cell;
  }
  EXPECT_EQ(cellX[14], 395);
  EXPECT_EQ(cellY[14], 190);
  EXPECT_EQ(cellX[25], 260);
  EXPECT_EQ(cellY[25], 337);
  // The upper-right corner of cell 3 is the back-right corner of plane 1.
  EXPECT_EQ(cellX[3] + 135, 665);
  EXPECT_EQ(cellY[3] - 34, planeBackY(1));
}

TEST(DrawBoard, MatchesTheBoardFixture) {
  const GraphicsBits board = boardAlone();
  GraphicsBits expected;
  ASSERT_TRUE(readPbm(kBoardFixture, expected)) << "cannot read " << kBoardFixture;
  const auto diff = differences(board, expected);
  if (!diff.empty()) writePbm(board, "graphics_board_actual.pbm");
  EXPECT_TRUE(diff.empty()) << describe(diff) << " (picture in graphics_board_actual.pbm)";
}

TEST(DrawBoard, EveryPlaneOutlineAndEveryCellCornerIsDrawn) {
  const GraphicsBits board = boardAlone();
  for (int plane = 1; plane <= 3; ++plane) {
    const int b = planeFrontY(plane);
    const int t = planeBackY(plane);
    SparePage outline;
    outline.polyline({{260, b}, {395, t}, {665, t}, {530, b}, {260, b}});
    for (const auto& [x, y] : litPixels(outline.bits())) {
      EXPECT_TRUE(board.pixel(x, y)) << "plane " << plane << " outline at " << x << "," << y;
    }
  }
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const int x = cellX[cell];
    const int y = cellY[cell];
    for (const auto& [cx, cy] :
         {std::pair{x, y}, {x + 90, y}, {x + 135, y - 34}, {x + 45, y - 34}}) {
      EXPECT_TRUE(board.pixel(cx, cy)) << "cell " << cell << " corner " << cx << "," << cy;
    }
    // The middle of the cell stays empty for the marks.
    EXPECT_FALSE(board.pixel(x + 67, y - 17)) << "cell " << cell;
  }
}

TEST(DrawBoard, DrawsInDrawModeWhateverModeItFindsAndStaysWithinTheBoard) {
  for (const int mode : {kModeErase, kModeInvert}) {
    SparePage page;
    drawBoard(page.page);  // a first board, so that invert would wipe what a second one draws
    page.page.setDrawMode(mode);
    drawBoard(page.page);
    EXPECT_EQ(page.page.drawMode(), kModeDraw);
    EXPECT_TRUE(differences(page.bits(), boardAlone()).empty()) << "mode " << mode;
  }
  for (const auto& [x, y] : litPixels(boardAlone())) {
    ASSERT_TRUE(x >= 258 && x <= 667 && y >= 8 && y <= 341) << x << "," << y;
  }
}

struct IntroRun {
  HeadlessHost host;
  Console console{host, {}};
  SparePage page;

  void run(const std::function<void(int)>& stepDone = [](int) {}) {
    drawIntro(page.page, console, stepDone);
  }
};

// The outlines and grid lines of one plane, as the board draws them.
GraphicsBits planeGrid(int plane) {
  const int b = planeFrontY(plane);
  const int t = planeBackY(plane);
  SparePage grid;
  grid.line(260, b, 530, b);
  grid.line(395, t, 665, t);
  grid.line(305, b - 34, 575, b - 34);
  grid.line(350, b - 68, 620, b - 68);
  for (const int x0 : {260, 350, 440, 530}) grid.line(x0, b, x0 + 135, t);
  return grid.bits();
}

TEST(DrawIntro, EndsOnTheMiddlePlaneWithItsCopiesOnTheTopAndBottomPlanes) {
  IntroRun intro;
  intro.run();
  EXPECT_EQ(intro.page.page.drawMode(), kModeDraw);
  for (int plane = 1; plane <= 3; ++plane) {
    const auto grid = litPixels(planeGrid(plane));
    std::size_t missing = 0;
    for (const auto& [x, y] : grid) missing += intro.page.bits().pixel(x, y) ? 0 : 1;
    if (plane == 2) {
      EXPECT_EQ(missing, 0u) << "the middle plane stands whole";
    } else {
      // The sliding copies cut each other where they cross; the board fills those gaps.
      EXPECT_LT(missing * 50, grid.size()) << "plane " << plane << ": " << missing << " missing";
    }
  }
  // Everything the animation leaves belongs to the board, but for two pixels of the tilting
  // back edge's trail beside plane 2's back-left corner, which the board's frame continues.
  drawBoard(intro.page.page);
  const auto extra = differences(intro.page.bits(), boardAlone());
  EXPECT_LE(extra.size(), 2u) << describe(extra);
  for (const auto& [x, y] : extra) {
    EXPECT_TRUE(y == 121 && x >= 390 && x < 395) << describe(extra);
  }
}

TEST(DrawIntro, EachSeparationStepMovesTheCopiesEightPixelsBeforeItsNote) {
  IntroRun intro;
  std::vector<int> steps;
  intro.run([&](int step) {
    steps.push_back(step);
    const int d = 8 * step - 7;
    const GraphicsBits& page = intro.page.bits();
    // The front edges of the two copies, away from every other line.
    EXPECT_TRUE(page.pixel(300, 224 - d)) << "step " << step;
    EXPECT_TRUE(page.pixel(300, 224 + d)) << "step " << step;
    if (step > 1) {
      EXPECT_FALSE(page.pixel(300, 224 - (d - 8))) << "step " << step;
      EXPECT_FALSE(page.pixel(300, 224 + (d - 8))) << "step " << step;
    }
    EXPECT_TRUE(page.pixel(300, 224)) << "the middle plane stays, step " << step;
  });
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
}

}  // namespace
}  // namespace terno
