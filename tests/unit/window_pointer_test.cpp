// Where a press in the window lands on the display: the picture's corners, its bars, and the
// text screen's cells and the page's pixels at sizes where they are not whole window pixels;
// and the text edition's board through canvases and windows of several sizes. (The cube's
// cells through a window: board_hit_test.)

#include "platform/window/window_pointer.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/case_names.h"
#include "textscreen/text_board_hit.h"
#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

struct Case {
  const char* name;
  WindowSize window;
  int x, y;
  DisplayMode shown;
  std::optional<PointerPress> press;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class PointerPressAt : public testing::TestWithParam<Case> {};

TEST_P(PointerPressAt, LandsWhereThePictureShowsIt) {
  const Case& c = GetParam();
  EXPECT_EQ(pointerPressAt(c.x, c.y, c.window, c.shown), c.press);
}

constexpr DisplayMode kText = DisplayMode::kText;
constexpr DisplayMode kPage = DisplayMode::kGraphics;

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerPressAt,
    testing::Values(
        // 720 x 540: the text screen's 9 pixels a column exactly, 14 rows of 350 over 540.
        Case{"TextTopLeft", {720, 540}, 0, 0, kText, PointerPress::onText(1, 1)},
        Case{"TextBottomRight", {720, 540}, 719, 539, kText, PointerPress::onText(25, 80)},
        Case{"TextLastPixelOfColumnOne", {720, 540}, 8, 0, kText, PointerPress::onText(1, 1)},
        Case{"TextFirstPixelOfColumnTwo", {720, 540}, 9, 0, kText, PointerPress::onText(1, 2)},
        // Row 2 starts at picture row 14 of 350, window row 21.6.
        Case{"TextLastWindowRowOfRowOne", {720, 540}, 0, 21, kText, PointerPress::onText(1, 1)},
        Case{"TextFirstWindowRowOfRowTwo", {720, 540}, 0, 22, kText, PointerPress::onText(2, 1)},
        Case{"PageTopLeft", {720, 540}, 0, 0, kPage, PointerPress::onPage(0, 0)},
        Case{"PageBottomRight", {720, 540}, 719, 539, kPage, PointerPress::onPage(719, 347)},
        // Twice the size: each page pixel two window pixels wide.
        Case{"PageDoubled", {1440, 1080}, 881, 400, kPage, PointerPress::onPage(440, 129)},
        // Half the size: a window pixel covers two of the picture's; its middle decides.
        Case{"PageHalved", {360, 270}, 180, 135, kPage, PointerPress::onPage(361, 174)},
        Case{"TextHalved", {360, 270}, 359, 269, kText, PointerPress::onText(25, 80)},
        // Bars beside the picture (800 x 600 from x 100) and above and below it (800 x 600
        // from y 150).
        Case{"LeftBar", {1000, 600}, 99, 300, kPage, std::nullopt},
        Case{"PictureLeftEdge", {1000, 600}, 100, 300, kPage, PointerPress::onPage(0, 174)},
        Case{"PictureRightEdge", {1000, 600}, 899, 0, kText, PointerPress::onText(1, 80)},
        Case{"RightBar", {1000, 600}, 900, 300, kText, std::nullopt},
        Case{"TopBar", {800, 900}, 400, 149, kText, std::nullopt},
        Case{"PictureTopEdge", {800, 900}, 400, 150, kText, PointerPress::onText(1, 41)},
        Case{"PictureBottomEdge", {800, 900}, 0, 749, kPage, PointerPress::onPage(0, 347)},
        Case{"BottomBar", {800, 900}, 0, 750, kPage, std::nullopt},
        // Outside the window altogether, and a window too small to show anything.
        Case{"LeftOfTheWindow", {720, 540}, -1, 10, kText, std::nullopt},
        Case{"BelowTheWindow", {720, 540}, 10, 540, kText, std::nullopt},
        Case{"NoPicture", {1, 0}, 0, 0, kText, std::nullopt}),
    testing_support::CaseName());

const auto kPositions = makeTextCellPositions();

// Canvas and window sizes with the picture filling them, with bars beside it and with bars
// above and below it.
const WindowSize kTextWindows[] = {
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
  for (const WindowSize window : kTextWindows) {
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
  for (const WindowSize window : kTextWindows) {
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
