// The cube's 48 symmetries and the canonical form that the search's table is keyed on.

#include "engine/cube_symmetry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <set>
#include <vector>

#include "engine/game_search.h"

namespace terno {
namespace {

// Cells are numbered from 1. Nothing here stops a cell from being named in both lists, which would
// set it for both sides, so each case has to keep its two lists disjoint.
MarkBits marksOf(std::initializer_list<int> xCells, std::initializer_list<int> oCells) {
  MarkBits marks;
  for (const int c : xCells) marks.x |= cellBit(c);
  for (const int c : oCells) marks.o |= cellBit(c);
  return marks;
}

// The winning lines as a set, each carried through the symmetry first; a negative number leaves
// the cells as they are, which gives the set to compare with.
std::set<std::vector<int>> lineSet(int symmetry) {
  std::set<std::vector<int>> lines;
  for (int line = 1; line <= kLineCount; ++line) {
    std::vector<int> cells;
    for (const int c : lineCells(line))
      cells.push_back(symmetry < 0 ? c : symmetricCell(symmetry, c));
    // A symmetry may turn a line end for end, so its cells are sorted; otherwise the same line
    // could count as two different ones.
    std::sort(cells.begin(), cells.end());
    lines.insert(cells);
  }
  return lines;
}

TEST(CubeSymmetry, FortyEightDifferentMapsThatCarryLinesOntoLinesAndUndoEachOther) {
  const std::set<std::vector<int>> lines = lineSet(-1);
  std::set<std::vector<int>> maps;
  for (int s = 0; s < kSymmetryCount; ++s) {
    std::vector<int> map;
    for (int c = 1; c <= kCellCount; ++c) {
      map.push_back(symmetricCell(s, c));
      // Getting every cell back also shows that the map is one-to-one, as two cells sent to one
      // could not both return.
      EXPECT_EQ(symmetricCell(inverseSymmetry(s), symmetricCell(s, c)), c) << s;
    }
    maps.insert(map);
    EXPECT_EQ(lineSet(s), lines) << "symmetry " << s;
    EXPECT_EQ(symmetricCell(s, kCentreCell), kCentreCell);
    // The bit-set form agrees with the cell map.
    for (int c = 1; c <= kCellCount; ++c) {
      EXPECT_EQ(symmetricBits(s, cellBit(c)), cellBit(symmetricCell(s, c)));
    }
  }
  // The set drops repeated maps, so this size fails if two symmetries move the cells alike.
  EXPECT_EQ(maps.size(), 48u);
  for (int c = 1; c <= kCellCount; ++c) EXPECT_EQ(symmetricCell(kIdentitySymmetry, c), c);
}

struct FormCase {
  const char* name;
  MarkBits marks;
  std::size_t images;  // different boards among the 48 images: 48 / the board's own symmetries
};

// For example, X on 1 and 2 with O on 3 fills an edge of the cube: 12 edges, each with O at either
// end, make 24 images.
TEST(CanonicalForm, EveryImageHasTheSameFormAndTheKeyOfTheSearchTable) {
  const std::vector<FormCase> cases = {
      {"empty", marksOf({}, {}), 1},
      {"centre", marksOf({14}, {}), 1},
      {"a corner", marksOf({1}, {}), 8},
      {"an edge", marksOf({2}, {}), 12},
      {"a face centre", marksOf({5}, {}), 6},
      {"centre and corner", marksOf({14}, {27}), 8},
      {"two opposite corners", marksOf({1, 27}, {}), 4},
      {"a row of a face", marksOf({1, 2}, {3}), 24},
      {"no symmetry", marksOf({1, 2, 14}, {6, 17}), 48},
      {"fourteen marks", marksOf({1, 2, 3, 5, 7, 9, 11}, {4, 6, 8, 10, 12, 15, 17}), 48},
      {"a full cube",
       marksOf({1, 2, 3, 5, 7, 9, 11, 13, 14, 16, 19, 22, 25, 26},
               {4, 6, 8, 10, 12, 15, 17, 18, 20, 21, 23, 24, 27}),
       48},
  };
  // The search files fuller boards under their own hash: it looks for images of up to 14 marks.
  constexpr int kMarksWithImages = 14;
  GameSearch search(4);
  for (const FormCase& c : cases) {
    const std::uint64_t form = canonicalForm(c.marks);
    // The side to move and the plays left stay the same for all images, so only the marks could
    // make the keys differ.
    const std::uint64_t tableKey = search.tableKeyOf({{c.marks.x, c.marks.o}, Side::O, 5});
    std::set<std::uint64_t> images;
    for (int s = 0; s < kSymmetryCount; ++s) {
      const MarkBits image = symmetricMarks(s, c.marks);
      // O's 27 bits go above X's 27, so different boards give different numbers; the widening to
      // 64 bits comes before the shift to leave room for them.
      images.insert((std::uint64_t{image.o} << kCellCount) | image.x);
      EXPECT_EQ(canonicalForm(image), form) << c.name << ", symmetry " << s;
      if (std::popcount(c.marks.x | c.marks.o) <= kMarksWithImages) {
        EXPECT_EQ(search.tableKeyOf({{image.x, image.o}, Side::O, 5}), tableKey)
            << c.name << ", symmetry " << s;
      }
    }
    EXPECT_EQ(images.size(), c.images) << c.name;
    // The set is ordered, so its first element is the smallest packed image, and that must be the
    // form. A lone X in a corner has 8 images, the smallest with X on cell 1.
    EXPECT_EQ(*images.begin(), form) << c.name;
  }
}

TEST(CanonicalForm, BoardsThatAreNoImagesOfEachOtherDiffer) {
  // Same numbers of marks, different shapes; and the same shape with the marks swapped, or
  // another side to move or number of plays left, which the table must keep apart.
  const std::vector<MarkBits> boards = {
      marksOf({1}, {14}),     marksOf({14}, {1}),   marksOf({2}, {14}),   marksOf({1}, {2}),
      marksOf({1}, {3}),      marksOf({1}, {27}),   marksOf({1}, {5}),    marksOf({1}, {6}),
      marksOf({1, 2}, {3}),   marksOf({1, 3}, {2}), marksOf({1, 2}, {5}), marksOf({5, 23}, {14}),
      marksOf({5, 11}, {14}),
  };
  std::set<std::uint64_t> forms;
  std::set<std::uint64_t> keys;
  GameSearch search(4);
  for (const MarkBits& board : boards) {
    forms.insert(canonicalForm(board));
    keys.insert(search.tableKeyOf({{board.x, board.o}, Side::X, 20}));
  }
  // Two boards that shared a form or a key would merge in the set and leave it smaller than the
  // list.
  EXPECT_EQ(forms.size(), boards.size());
  EXPECT_EQ(keys.size(), boards.size());
  const MarkBits board = marksOf({1}, {14});
  EXPECT_NE(search.tableKeyOf({{board.x, board.o}, Side::X, 20}),
            search.tableKeyOf({{board.x, board.o}, Side::O, 20}));
  EXPECT_NE(search.tableKeyOf({{board.x, board.o}, Side::X, 20}),
            search.tableKeyOf({{board.x, board.o}, Side::X, 19}));
}

}  // namespace
}  // namespace terno
