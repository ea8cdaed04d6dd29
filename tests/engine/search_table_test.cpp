// The search table: a clear forgets every entry, however many clears came before (the
// generations come round after 255), and a table the memory cannot hold comes smaller instead
// of failing; threads that share a table never read back one position's entry under another's
// key, however their stores and probes cross.

#include "engine/search_table.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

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

// What the stress test files under a key: every field follows from the key, so an entry that
// mixes two stores shows.
struct Filed {
  int depth;
  int value;
  SearchBound bound;
  int move;
};
Filed filedUnder(std::uint64_t key) {
  const std::uint64_t mixed = key * 0xD6E8FEB86659FD93ULL;
  return {static_cast<int>(mixed >> 58) + 1, static_cast<int>((mixed >> 20) & 0x3FFF) - 8192,
          static_cast<SearchBound>(1 + (mixed >> 40) % 3), static_cast<int>((mixed >> 8) % 27) + 1};
}

TEST(SearchTable, SharedByThreadsNoEntryReadsBackMixed) {
  // A small table, so that the threads' keys fight over the same buckets all the time.
  SearchTable table(6);
  constexpr int kThreads = 8;
  constexpr int kRounds = 200000;
  constexpr std::uint64_t kKeys = 512;
  std::atomic<long> hits{0};
  std::atomic<long> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::uint64_t state = 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(t + 1);
      for (int round = 0; round < kRounds; ++round) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Keys that differ in their high bits too, as the table's keys do.
        const std::uint64_t key = ((state >> 33) % kKeys) * 0xA24BAED4963EE407ULL + 1;
        if ((state >> 62) == 0) {
          const Filed f = filedUnder(key);
          table.store(key, f.depth, f.value, f.bound, f.move);
        } else if (const std::optional<SearchTable::Entry> entry = table.probe(key)) {
          const Filed f = filedUnder(key);
          ++hits;
          if (entry->key != key || entry->depth != f.depth || entry->value != f.value ||
              entry->bound != f.bound || entry->move != f.move) {
            ++wrong;
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_GT(hits.load(), 0);
  EXPECT_EQ(wrong.load(), 0) << "of " << hits.load() << " hits";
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
