// The search table: a clear forgets every entry, however many clears came before (the
// generations come round after 255), and a table the memory cannot hold comes smaller instead
// of failing.

#include "engine/search_table.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>

namespace terno {
namespace {

TEST(SearchTable, AClearForgetsEveryEntryThroughEveryGeneration) {
  SearchTable table(8);
  for (int clears = 0; clears < 600; ++clears) {
    const std::uint64_t key = 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(clears + 1);
    ASSERT_FALSE(table.probe(key)) << "after " << clears << " clears";
    table.store(key, 5, -64, kLowerBound, 14);
    const std::optional<SearchTable::Entry> entry = table.probe(key);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->value, -64);
    EXPECT_EQ(entry->depth, 5);
    EXPECT_EQ(entry->bound, kLowerBound);
    EXPECT_EQ(entry->move, 14);
    table.clear();
    EXPECT_FALSE(table.probe(key)) << "after " << clears + 1 << " clears";
  }
}

TEST(SearchTable, TwoEntriesToABucketTheDeeperKept) {
  SearchTable table(4);
  // Three keys of one bucket: the second entry takes whatever comes, the first the deepest.
  const std::uint64_t deep = 0x100;
  const std::uint64_t shallow = 0x200;
  const std::uint64_t later = 0x300;
  table.store(deep, 9, 1, kExactBound, 1);
  table.store(shallow, 2, 2, kExactBound, 2);
  table.store(later, 3, 3, kExactBound, 3);
  ASSERT_TRUE(table.probe(deep));
  EXPECT_FALSE(table.probe(shallow));
  ASSERT_TRUE(table.probe(later));
  EXPECT_EQ(table.probe(later)->value, 3);
}

// Run in a child process with 256 MiB of address space: a table of 1 GiB is asked for.
[[noreturn]] void tableUnderAShortLimit() {
  const rlimit limit{256u << 20, 256u << 20};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
  SearchTable table(26);
  table.store(1, 1, 1, kExactBound, 1);
  const bool smaller = table.bits() < 26 && table.bits() >= SearchTable::kLeastBits;
  std::_Exit(smaller && table.probe(1).has_value() ? 0 : 1);
}

#if defined(__SANITIZE_ADDRESS__)
#define TERNO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TERNO_ADDRESS_SANITIZER 1
#endif
#endif

TEST(SearchTableDeathTest, WithoutTheMemoryItComesSmaller) {
#ifdef TERNO_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit a short address space";
#endif
  EXPECT_EXIT(tableUnderAShortLimit(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace terno
