// The book: its lines read and written back, the faults that make a book no book, its plays
// turned onto the board in play, and the strong computer playing from it.

#include "engine/opening_book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/strong_choice.h"

namespace terno {
namespace {

// X on cell 1 (a corner), O to move, 11 plays left: limited plays of 6.
const std::string kCornerCells = "X..........................";

Board boardOf(const std::vector<int>& xs, const std::vector<int>& os) {
  Board cells{};
  cells.fill(kEmpty);
  for (const int cell : xs) cells[cell] = kMarkX;
  for (const int cell : os) cells[cell] = kMarkO;
  return cells;
}

TEST(OpeningBook, ALineReadsBackAsWritten) {
  for (const std::string& line : {kCornerCells + " O 11 =0 2,14", kCornerCells + " O 11 >=-1 -",
                                  std::string("........................... X 12 <=3 1,27"),
                                  std::string("@..X..........X............. O 10 =1 5")}) {
    std::string fault;
    const std::optional<BookEntry> entry = parseBookLine(line, &fault);
    ASSERT_TRUE(entry) << line << ": " << fault;
    EXPECT_EQ(bookLine(*entry), line);
  }
}

TEST(OpeningBook, OneBadLineMakesNoBook) {
  const std::string good = kCornerCells + " O 11 =0 2,14";
  const struct {
    std::string line;
    const char* fault;
  } cases[] = {
      {kCornerCells + " O 11 =0", "five fields"},
      {"X......................... O 11 =0 2", "27 of"},
      {"..X........................ O 11 =0 1", "canonical"},
      {kCornerCells + " Z 11 =0 2", "the side"},
      {kCornerCells + " O 27 =0 2", "plays left"},
      {kCornerCells + " O 0 =0 2", "plays left"},
      {kCornerCells + " O 11 0 2", "the value is"},
      {kCornerCells + " O 11 =50 2", "in lines"},
      {kCornerCells + " O 11 =0 1", "empty one"},
      {kCornerCells + " O 11 =0 2,x", "1 to 27"},
      {kCornerCells + " O 11 =0 2,2", "twice"},
      {good, "in the book twice"},
      {"@" + kCornerCells + " O 11 =0 1", "empty one"},
  };
  for (const auto& c : cases) {
    std::string fault;
    EXPECT_FALSE(OpeningBook::fromLines({"# a book", good, c.line}, &fault)) << c.line;
    EXPECT_NE(fault.find(c.fault), std::string::npos) << c.line << ": " << fault;
    EXPECT_NE(fault.find("line 3"), std::string::npos) << fault;
  }
  const std::optional<OpeningBook> book = OpeningBook::fromLines({"# a book", "", good}, nullptr);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->size(), 1U);
}

TEST(OpeningBook, ThePlaysAreTurnedOntoTheBoardInPlay) {
  const std::optional<OpeningBook> book =
      OpeningBook::fromLines({kCornerCells + " O 11 =0 2"}, nullptr);
  ASSERT_TRUE(book);
  SearchPosition canonical = positionOfBoard(boardOf({1}, {}), Side::O, 11);
  const std::string wanted = canonicalCells(afterPlay(canonical, 2));
  for (const int corner : {1, 3, 7, 9, 19, 21, 25, 27}) {
    const SearchPosition position = positionOfBoard(boardOf({corner}, {}), Side::O, 11);
    const std::optional<BookMove> move = book->find(position);
    ASSERT_TRUE(move) << corner;
    ASSERT_EQ(move->best.size(), 1U);
    // The play is the book's one seen from this corner: the same board up to symmetry.
    EXPECT_EQ(canonicalCells(afterPlay(position, move->best.front())), wanted) << corner;
  }
  // Another side to move, other plays left or another board are not in the book.
  EXPECT_FALSE(book->find(positionOfBoard(boardOf({1}, {}), Side::X, 11)));
  EXPECT_FALSE(book->find(positionOfBoard(boardOf({1}, {}), Side::O, 26)));
  EXPECT_FALSE(book->find(positionOfBoard(boardOf({2}, {}), Side::O, 11)));
}

TEST(OpeningBook, ABoardAsItStandsIsFoundOnlyAsItStands) {
  // Cell 3 is a corner like cell 1, but the classic rule tells them apart: an entry on the
  // board as it stands is not found on its images, and goes before the canonical entry.
  const std::optional<OpeningBook> book = OpeningBook::fromLines(
      {kCornerCells + " O 11 =0 2", "@..X........................ O 11 =0 27",
       "@" + kCornerCells + " O 11 =0 27", "@" + kCornerCells + " O 9 =0 26"},
      nullptr);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->size(), 4U);
  const struct {
    int corner;
    int plies;
    int wanted;
  } cases[] = {{3, 11, 27}, {1, 11, 27}, {1, 9, 26}};
  for (const auto& c : cases) {
    const std::optional<BookMove> move =
        book->find(positionOfBoard(boardOf({c.corner}, {}), Side::O, c.plies));
    ASSERT_TRUE(move) << c.corner;
    EXPECT_EQ(move->best, std::vector<int>{c.wanted}) << c.corner;
  }
  // The other corners have only the canonical entry, turned onto their boards.
  const std::optional<BookMove> seven = book->find(positionOfBoard(boardOf({7}, {}), Side::O, 11));
  ASSERT_TRUE(seven);
  EXPECT_NE(seven->best, std::vector<int>{27});
  EXPECT_FALSE(book->find(positionOfBoard(boardOf({3}, {}), Side::O, 9)));
}

TEST(StrongComputer, PlaysTheBooksPositionsFromIt) {
  // Cell 5 is not what the search would play, so only the book can have chosen it.
  const Board empty = boardOf({}, {});
  ASSERT_NE(strongChoice(empty, Side::X, 12).cell, 5);
  const auto book = std::make_shared<const OpeningBook>(
      *OpeningBook::fromLines({"........................... X 12 =0 5"}, nullptr));
  StrongComputer computer(book);
  const StrongChoice choice = computer.choose(empty, Side::X, 12);
  EXPECT_EQ(choice.cell, 5);
  EXPECT_EQ(choice.source, StrongSource::kBook);
  // Elsewhere it searches.
  EXPECT_EQ(computer.choose(empty, Side::X, 14).source, StrongSource::kSearch);
  // Among several of the book's plays it weighs them against the classic replies.
  StrongComputer weighing(std::make_shared<const OpeningBook>(
      *OpeningBook::fromLines({"........................... X 12 =0 5,14"}, nullptr)));
  const StrongChoice weighed = weighing.choose(empty, Side::X, 12);
  EXPECT_TRUE(weighed.cell == 5 || weighed.cell == 14);
  EXPECT_GT(weighed.replies.effort, 0U);
}

}  // namespace
}  // namespace terno
