// Which cell of the text edition's boards a press lands on, by the screen's character cells.
// (Through a window or the page's canvas: window_pointer_test.)

#include "textscreen/text_board_hit.h"

#include <gtest/gtest.h>

#include <optional>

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

}  // namespace
}  // namespace terno
