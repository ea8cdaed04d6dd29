/*
 * Checks the numbering of the cube's cells, the table of its winning lines and the two resets of
 * the game state. Cell numbers and positions are converted both ways, and the line tests then use
 * the split into plane, row and column to judge straightness. The resets run on one state in
 * sequence, the board first and the match after it.
 */
#include "model/cube.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "model/game_state.h"

namespace terno {
namespace {

TEST(CellNumber, CornersCentreAndEdges) {
  struct Case {
    int plane, row, column, cell;
  };
  for (const Case c : {Case{1, 1, 1, 1}, Case{2, 2, 2, 14}, Case{3, 3, 3, 27}, Case{1, 3, 3, 9},
                       Case{3, 1, 1, 19}}) {
    // The expected numbers fit 9 * (plane - 1) + 3 * (row - 1) + column: 2, 2, 2 gives 9 + 3 + 2 =
    // 14.
    EXPECT_EQ(cellNumber(c.plane, c.row, c.column), c.cell);
  }
}

TEST(CellNumber, SplitIsTheInverseForEveryCell) {
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const CellPosition p = splitCell(cell);
    EXPECT_EQ(cellNumber(p.plane, p.row, p.column), cell) << "cell " << cell;
  }
  EXPECT_EQ(splitCell(14), (CellPosition{2, 2, 2}));
  EXPECT_EQ(splitCell(18), (CellPosition{2, 3, 3}));
  EXPECT_EQ(splitCell(19), (CellPosition{3, 1, 1}));
}

TEST(LineTable, HoldsFortyNineDistinctStraightLines) {
  std::set<std::set<int>> lines;
  for (int n = 1; n <= kLineCount; ++n) {
    const auto cells = lineCells(n);
    // The assertion ends the test before a number outside the cube can reach splitCell.
    for (int cell : cells) ASSERT_TRUE(cell >= 1 && cell <= kCellCount) << "line " << n;
    // A straight line: the three cells step evenly in each coordinate.
    const CellPosition a = splitCell(cells[0]), b = splitCell(cells[1]), c = splitCell(cells[2]);
    EXPECT_EQ(b.plane - a.plane, c.plane - b.plane) << "line " << n;
    EXPECT_EQ(b.row - a.row, c.row - b.row) << "line " << n;
    EXPECT_EQ(b.column - a.column, c.column - b.column) << "line " << n;
    // The inner set ignores direction, so a line listed again backwards would not count as a new
    // one.
    lines.insert({cells.begin(), cells.end()});
  }
  EXPECT_EQ(lines.size(), 49u);
}

TEST(LineTable, LinesThroughEachKindOfCell) {
  // Counts a cell's entries in the flat table. The totals below agree with its size: 13 + 8 * 7 +
  // 6 * 5 + 12 * 4 = 147 = 49 * 3.
  auto count = [](int cell) { return std::count(lineTable.begin(), lineTable.end(), cell); };
  EXPECT_EQ(count(14), 13);
  for (int corner : {1, 3, 7, 9, 19, 21, 25, 27}) EXPECT_EQ(count(corner), 7) << corner;
  for (int face : {5, 11, 13, 15, 17, 23}) EXPECT_EQ(count(face), 5) << face;
  for (int edge : {2, 4, 6, 8, 10, 12, 16, 18, 20, 22, 24, 26}) EXPECT_EQ(count(edge), 4) << edge;
}

TEST(LineTable, KeepsItsOrder) {
  EXPECT_EQ(lineCells(11), (std::array<int, 3>{2, 5, 8}));
  EXPECT_EQ(lineCells(28), (std::array<int, 3>{1, 5, 9}));
  EXPECT_EQ(lineCells(49), (std::array<int, 3>{9, 14, 19}));
}

TEST(ResetOperations, ClearBoardKeepsTheMatchAndClearMatchKeepsTheBoard) {
  GameState state;
  state.cells[5] = kMarkX;
  state.cells[27] = kMarkO;
  state.linesX = 3;
  state.linesO = 2;
  state.cursorPlane = 1;
  state.cursorRow = 3;
  state.cursorColumn = 1;
  state.cursorCell = 7;
  state.gamesWonX = 2;
  state.gamesWonO = 1;
  state.catsGames = 4;

  clearBoard(state);
  EXPECT_TRUE(
      std::all_of(state.cells.begin(), state.cells.end(), [](short v) { return v == kEmpty; }));
  EXPECT_EQ(state.linesX, 0);
  EXPECT_EQ(state.linesO, 0);
  EXPECT_EQ(state.cursorCell, kCentreCell);
  // The cursor is held both as a cell number and as coordinates, so a reset has to move the two
  // together.
  EXPECT_EQ((CellPosition{state.cursorPlane, state.cursorRow, state.cursorColumn}), splitCell(14));
  EXPECT_EQ(state.gamesWonX, 2);

  clearMatch(state);
  EXPECT_EQ(state.gamesWonX, 0);
  EXPECT_EQ(state.gamesWonO, 0);
  EXPECT_EQ(state.catsGames, 0);
}

}  // namespace
}  // namespace terno
