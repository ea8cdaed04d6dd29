// Reading a help file: only a regular file is read, and whatever else stands under its name
// (a FIFO nobody writes to, a directory, a device) is refused at once instead of waited on.

#include "console/regular_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

namespace terno {
namespace {

class RegularFileTest : public testing::Test {
 protected:
  void SetUp() override {
    directory = std::filesystem::temp_directory_path() /
                ("terno-regular-file-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  std::filesystem::path directory;
};

TEST_F(RegularFileTest, ARegularFileIsReadWholeAndAMissingOneIsNotFound) {
  const std::string bytes = std::string("1\r\n.page\r\n") + std::string(5000, 'x') + '\0' + "end";
  std::ofstream(directory / "TERNO1.TXT", std::ios::binary) << bytes;
  const RegularFile read = readRegularFile(directory / "TERNO1.TXT", 1 << 20);
  EXPECT_EQ(read.outcome, RegularFile::Outcome::kRead);
  EXPECT_EQ(read.bytes, bytes);

  std::ofstream(directory / "EMPTY.TXT", std::ios::binary);
  EXPECT_EQ(readRegularFile(directory / "EMPTY.TXT", 1 << 20).bytes, "");
  EXPECT_EQ(readRegularFile(directory / "MISSING.TXT", 1 << 20).outcome,
            RegularFile::Outcome::kNotFound);
}

TEST_F(RegularFileTest, WhatIsNotARegularFileIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((directory / "FIFO.TXT").c_str(), 0600), 0);
  std::filesystem::create_directory(directory / "DIR.TXT");
  struct Case {
    std::filesystem::path path;
    std::string fault;
  };
  const Case cases[] = {
      // Nobody writes to it: opened by name without O_NONBLOCK it would wait for ever.
      {directory / "FIFO.TXT", "is not a regular file"},
      {directory / "DIR.TXT", "is a directory"},
      {"/dev/null", "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const RegularFile read = readRegularFile(c.path, 1 << 20);
    EXPECT_EQ(read.outcome, RegularFile::Outcome::kRefused) << c.path;
    EXPECT_EQ(read.fault, c.fault) << c.path;
    EXPECT_TRUE(read.bytes.empty());
    // Not a timing goal: a wait would never end, this only names the case that hung.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.path;
  }
  // A terminal is not taken as the controlling one either: /dev/tty, when there is one, is a
  // device like the others.
  if (std::filesystem::exists("/dev/tty")) {
    EXPECT_EQ(readRegularFile("/dev/tty", 1 << 20).outcome, RegularFile::Outcome::kRefused);
  }
}

TEST_F(RegularFileTest, AFileLargerThanTheLimitIsNotRead) {
  std::ofstream(directory / "BIG.TXT", std::ios::binary) << std::string(1001, 'x');
  const RegularFile big = readRegularFile(directory / "BIG.TXT", 1000);
  EXPECT_EQ(big.outcome, RegularFile::Outcome::kTooLarge);
  EXPECT_EQ(big.fault, "1001 bytes");
  EXPECT_TRUE(big.bytes.empty());
  EXPECT_EQ(readRegularFile(directory / "BIG.TXT", 1001).bytes.size(), 1001u);
}

}  // namespace
}  // namespace terno
