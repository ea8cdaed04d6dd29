// Which cell of the text edition's boards a press lands on: on the screen's character cells,
// and through the page's canvas (or a window) showing the text screen, at several sizes.

#include "textscreen/text_board_hit.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/window/window_pointer.h"
#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

const auto kPositions = makeTextCellPositions();

TEST(TextBoardHit, TheFourColumnsOfEveryCellAreItsOwnAndTheLinesNoCells) {
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const TextPosition at = kPositions[cell];
    for (int column = at.column; column < at.column + 4; ++column) {
      EXPECT_EQ(textBoardCellAt(at.row, column), cell) << "cell " << cell << " column " << column;
    }
    // The vertical lines beside the cell and the row lines above and below it.
    EXPECT_EQ(textBoardCellAt(at.row, at.column - 1), std::nullopt) << "left of " << cell;
    EXPECT_EQ(textBoardCellAt(at.row, at.column + 4), std::nullopt) << "right of " << cell;
    EXPECT_EQ(textBoardCellAt(at.row - 1, at.column + 1), std::nullopt) << "above " << cell;
    EXPECT_EQ(textBoardCellAt(at.row + 1, at.column + 1), std::nullopt) << "below " << cell;
  }
}

TEST(TextBoardHit, BesideTheBoardsIsNoCell) {
  struct Case {
    int row, column;
  };
  const Case cases[] = {{1, 1}, {12, 20}, {3, 29}, {10, 45}, {17, 76}, {22, 66}, {25, 80}, {2, 31}};
  for (const Case& c : cases) {
    EXPECT_EQ(textBoardCellAt(c.row, c.column), std::nullopt) << c.row << "," << c.column;
  }
}

// Canvas and window sizes with the picture filling them, with bars beside it and with bars
// above and below it.
const WindowSize kWindows[] = {
    {1500, 1125}, {960, 720}, {360, 270}, {1000, 600}, {800, 900}, {1366, 768}, {375, 667},
};

// The cell of the board under the window pixel showing point (x, y) of the text screen's
// picture (720 x 350, 9 x 14 per character).
std::optional<int> cellUnder(double x, double y, WindowSize window) {
  const PictureRect picture = letterbox(window);
  const int windowX = picture.left + static_cast<int>(x * picture.width / 720);
  const int windowY = picture.top + static_cast<int>(y * picture.height / 350);
  const std::optional<PointerPress> press =
      pointerPressAt(windowX, windowY, window, DisplayMode::kText);
  if (!press) return std::nullopt;
  EXPECT_EQ(press->surface, DisplayMode::kText);
  return textBoardCellAt(press->row, press->column);
}

TEST(TextBoardHitInAWindow, EveryCellsCentreAndCornersAreItsOwnAtEverySize) {
  for (const WindowSize window : kWindows) {
    for (int cell = 1; cell <= kCellCount; ++cell) {
      // The cell's four characters: 36 x 14 pixels of the picture, looked at a pixel and a
      // half inside each corner and at the middle.
      const double left = (kPositions[cell].column - 1) * 9.0;
      const double top = (kPositions[cell].row - 1) * 14.0;
      const double inset = 1.5;
      const double points[][2] = {{left + 18, top + 7},
                                  {left + inset, top + inset},
                                  {left + 36 - inset, top + inset},
                                  {left + inset, top + 14 - inset},
                                  {left + 36 - inset, top + 14 - inset}};
      for (const auto& p : points) {
        EXPECT_EQ(cellUnder(p[0], p[1], window), cell)
            << window.width << "x" << window.height << ", cell " << cell << " at " << p[0] << ","
            << p[1];
      }
    }
  }
}

TEST(TextBoardHitInAWindow, TheLinesBetweenCellsAndTheBarsAreNoCell) {
  for (const WindowSize window : kWindows) {
    for (int cell = 1; cell <= kCellCount; ++cell) {
      const double left = (kPositions[cell].column - 1) * 9.0;
      const double top = (kPositions[cell].row - 1) * 14.0;
      // The middle of the vertical line to the cell's left and of the row line below it.
      EXPECT_EQ(cellUnder(left - 4.5, top + 7, window), std::nullopt) << "left of " << cell;
      EXPECT_EQ(cellUnder(left + 18, top + 21, window), std::nullopt) << "below " << cell;
    }
    const PictureRect picture = letterbox(window);
    if (picture.left > 0) {
      EXPECT_EQ(pointerPressAt(picture.left - 1, window.height / 2, window, DisplayMode::kText),
                std::nullopt);
    }
    if (picture.top > 0) {
      EXPECT_EQ(pointerPressAt(window.width / 2, picture.top + picture.height, window,
                               DisplayMode::kText),
                std::nullopt);
    }
  }
}

}  // namespace
}  // namespace terno
