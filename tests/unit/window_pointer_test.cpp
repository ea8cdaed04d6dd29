// Where a press in the window lands on the display: the picture's corners, its bars, and the
// text screen's cells and the page's pixels at sizes where they are not whole window pixels.

#include "platform/window/window_pointer.h"

#include <gtest/gtest.h>

#include <optional>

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
        Case{"NoPicture", {1, 0}, 0, 0, kText, std::nullopt}));

}  // namespace
}  // namespace terno
