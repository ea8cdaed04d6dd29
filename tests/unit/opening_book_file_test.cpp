// The game's book is read through the console, where the help files are found; a missing or a
// bad book is no book, and the strong computer then searches as it always did.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "core/strong_opponent.h"
#include "platform/headless/headless_host.h"

namespace terno {
namespace {

class BookFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory =
        std::filesystem::temp_directory_path() / ("terno-book-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }
  void write(const std::string& bytes) {
    std::ofstream(directory / kBookFileName, std::ios::binary) << bytes;
  }

  std::filesystem::path directory;
  HeadlessHost host;
};

TEST_F(BookFileTest, ASoundBookIsReadByWholeLines) {
  // Commas and quotes are the line's own, and the last line may end without its line end.
  write(
      "# a \"book\", with a comma\r\n"
      "........................... X 12 =0 1,3,14\r\n"
      "X.......................... O 11 =0 2,14");
  Console console(host, {directory});
  const std::shared_ptr<const OpeningBook> book = readOpeningBook(console);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->size(), 2U);
  SearchPosition empty;
  empty.pliesLeft = 12;
  const std::optional<BookMove> move = book->find(empty);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->best, (std::vector<int>{1, 3, 14}));
}

TEST_F(BookFileTest, AMissingOrBadBookIsNoBook) {
  Console console(host, {directory});
  EXPECT_EQ(readOpeningBook(console), nullptr);
  for (const std::string bad : {
           "........................... X 12 =0 1\r\n..X........................ O 11 =0 1\r\n",
           "........................... X 12 =0\r\n",
           "........................... X 12 =0 1,,3\r\n",
           "   ",
       }) {
    write(bad);
    EXPECT_EQ(readOpeningBook(console), nullptr) << bad;
  }
}

}  // namespace
}  // namespace terno
