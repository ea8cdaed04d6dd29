// Where a click in the terminal lands on terno's screen, which stands at the top left of a
// terminal of 80 x 25 and in the middle of a larger one.

#include "platform/terminal/terminal_mouse.h"

#include <gtest/gtest.h>

#include <optional>

#include "model/cube.h"
#include "support/case_names.h"
#include "textscreen/text_board_hit.h"

namespace terno {
namespace {

struct Case {
  const char* name;
  TerminalOrigin origin;
  int terminalRow, terminalColumn;  // from 0, as curses counts them
  std::optional<PointerPress> press;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class TerminalClick : public testing::TestWithParam<Case> {};

TEST_P(TerminalClick, LandsOnTheScreenCellItShows) {
  const Case& c = GetParam();
  EXPECT_EQ(pointerPressAtTerminalCell(c.terminalRow, c.terminalColumn, c.origin), c.press);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalClick,
    testing::Values(Case{"TopLeft", {0, 0}, 0, 0, PointerPress::onText(1, 1)},
                    Case{"BottomRight", {0, 0}, 24, 79, PointerPress::onText(25, 80)},
                    Case{"RightOfTheScreen", {0, 0}, 5, 80, std::nullopt},
                    Case{"BelowTheScreen", {0, 0}, 25, 5, std::nullopt},
                    // A terminal of 100 x 31: the screen from row 3 and column 10.
                    Case{"CentredTopLeft", {3, 10}, 3, 10, PointerPress::onText(1, 1)},
                    Case{"CentredBottomRight", {3, 10}, 27, 89, PointerPress::onText(25, 80)},
                    Case{"CentredLeftMargin", {3, 10}, 10, 9, std::nullopt},
                    Case{"CentredRightMargin", {3, 10}, 10, 90, std::nullopt},
                    Case{"CentredTopMargin", {3, 10}, 2, 40, std::nullopt},
                    Case{"CentredBottomMargin", {3, 10}, 28, 40, std::nullopt}),
    testing_support::CaseName());

TEST(TerminalClick, TheCentreCellOfACentredBoardIsTheCentreCell) {
  // Cell 14's mark and cursor stand on row 12, columns 51 to 54 of the screen.
  const TerminalOrigin origin{7, 20};
  for (int column = 50; column <= 55; ++column) {
    const std::optional<PointerPress> press =
        pointerPressAtTerminalCell(11 + 7, column - 1 + 20, origin);
    ASSERT_TRUE(press.has_value());
    const bool inside = column >= 51 && column <= 54;
    EXPECT_EQ(textBoardCellAt(press->row, press->column),
              inside ? std::optional<int>(kCentreCell) : std::nullopt)
        << "column " << column;
  }
}

}  // namespace
}  // namespace terno
