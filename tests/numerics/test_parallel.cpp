// The chunked parallel loop: every index exactly once, contiguous chunks, failures passed on.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "numerics/parallel.h"

TEST(Parallel, ChunksCoverTheRangeOnce) {
  struct Case {
    int count;
    int threads;
  };
  const Case cases[] = {{0, 4}, {1, 4}, {5, 1}, {7, 3}, {10, 10}, {3, 8}, {1000, 6}};
  for (const Case& c : cases) {
    std::vector<std::atomic<int>> hits(c.count);
    std::atomic<int> chunks{0};
    parallel_for(c.count, c.threads, [&](int first, int last) {
      ++chunks;
      EXPECT_LT(first, last);
      for (int i = first; i < last; ++i) ++hits[i];
    });
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(hits[i].load(), 1) << c.count << " " << i;
    EXPECT_EQ(chunks.load(), std::min(c.count, c.threads));
  }
}

TEST(Parallel, NestedCallsAndFailures) {
  std::atomic<int> total{0};
  parallel_for(4, 4, [&](int first, int last) {
    for (int i = first; i < last; ++i) {
      parallel_for(10, 4, [&](int a, int b) { total += b - a; });
    }
  });
  EXPECT_EQ(total.load(), 40);
  EXPECT_THROW(parallel_for(8, 4,
                            [](int first, int) {
                              if (first >= 4) throw std::runtime_error("chunk failed");
                            }),
               std::runtime_error);
}

TEST(Parallel, ThreadCountSetting) {
  SetThreadCount(3);
  EXPECT_EQ(ThreadCount(), 3);
  SetThreadCount(0);
  EXPECT_GE(ThreadCount(), 1);
}
