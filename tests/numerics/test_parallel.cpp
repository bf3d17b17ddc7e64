// The parallel loop: contiguous pieces that cover the range once, failures passed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "numerics/parallel.h"

// Each case gives an index count, a thread count and the exact number of pieces parallel_for must
// hand out; with one thread the range stays a single piece, and 1000 indices on 6 threads become
// 24 pieces.
TEST(Parallel, PiecesCoverTheRangeOnceInEvenContiguousParts) {
  struct Case {
    int count;
    int threads;
    int pieces;
  };
  const Case cases[] = {{0, 4, 0},  {1, 4, 1}, {5, 1, 1},     {7, 3, 7},
                        {10, 2, 8}, {3, 8, 3}, {1000, 6, 24}, {1001, 8, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " indices, " << c.threads << " threads");
    std::mutex mutex;
    std::vector<std::pair<int, int>> pieces;
    parallel_for(c.count, c.threads, [&](int first, int last) {
      std::lock_guard<std::mutex> lock(mutex);
      pieces.emplace_back(first, last);
    });
    ASSERT_EQ(static_cast<int>(pieces.size()), c.pieces);
    // Pieces are recorded under the mutex in whatever order the threads finish; sorting by first
    // index lets the walk check that they chain from 0 to the count with no gap or overlap.
    std::sort(pieces.begin(), pieces.end());
    int next = 0;
    int smallest = c.count;
    int largest = 0;
    for (const auto& [first, last] : pieces) {
      EXPECT_EQ(first, next);
      EXPECT_LT(first, last);
      smallest = std::min(smallest, last - first);
      largest = std::max(largest, last - first);
      next = last;
    }
    EXPECT_EQ(next, c.count);
    // With a count of 0 no piece runs, so smallest and largest keep their starting values and the
    // size check is skipped.
    if (!pieces.empty()) {
      // Even parts: 1001 indices over 32 pieces give pieces of 31 and 32.
      EXPECT_LE(largest - smallest, 1);
    }
  }
}

TEST(Parallel, NestedCallsAndFailures) {
  std::atomic<int> total{0};
  parallel_for(4, 4, [&](int first, int last) {
    for (int i = first; i < last; ++i) {
      // Each of the four outer indices runs a nested loop over 10 indices, so the total is 40
      // however the inner calls split their ranges.
      parallel_for(10, 4, [&](int a, int b) { total += b - a; });
    }
  });
  EXPECT_EQ(total.load(), 40);
  std::atomic<int> done{0};
  // Five threads split 40 indices into 20 pieces of two: the pieces from index 20 on fail.
  EXPECT_THROW(parallel_for(40, 5,
                            [&](int first, int last) {
                              if (first >= 20) throw std::runtime_error("piece failed");
                              done += last - first;
                            }),
               std::runtime_error);
  // The ten pieces below index 20 add two each, and the failing pieces throw before adding
  // anything.
  EXPECT_EQ(done.load(), 20);  // every other piece still ran to the end
}

TEST(Parallel, ThreadCountSetting) {
  SetThreadCount(3);
  EXPECT_EQ(ThreadCount(), 3);
  // Zero does not set a count of zero: at least one thread is reported afterwards.
  SetThreadCount(0);
  EXPECT_GE(ThreadCount(), 1);
}
