// The large working-set storage: sizes, reuse of released blocks, and moves.
#include "platform/large_buffer.h"

#include <gtest/gtest.h>

#include <utility>

TEST(LargeBuffer, ReleasedBlocksServeTheNextRequestThatFits) {
  LargeBuffer::ReleaseFreeBlocks();
  EXPECT_EQ(LargeBuffer::FreeBytes(), 0u);
  const double* first = nullptr;
  {
    LargeBuffer buffer;
    EXPECT_EQ(buffer.size(), 0u);
    buffer.Resize(1000);
    ASSERT_EQ(buffer.size(), 1000u);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<double>(i);
    EXPECT_EQ(buffer[999], 999.0);
    first = buffer.data();
    // A smaller size keeps the block.
    buffer.Resize(10);
    EXPECT_EQ(buffer.data(), first);
    EXPECT_EQ(buffer.size(), 10u);
  }
  // Blocks are whole huge pages (2 MB).
  EXPECT_EQ(LargeBuffer::FreeBytes(), std::size_t{2} << 20);
  LargeBuffer again;
  again.Resize(200000);  // 1.6 MB: the released block holds it
  EXPECT_EQ(again.data(), first);
  EXPECT_EQ(LargeBuffer::FreeBytes(), 0u);

  // A request no free block holds takes a new block, and returns the free ones that are too
  // small to the system.
  LargeBuffer other;
  other.Resize(10);
  other = LargeBuffer();
  EXPECT_EQ(LargeBuffer::FreeBytes(), std::size_t{2} << 20);
  LargeBuffer large;
  large.Resize(300000);  // 2.4 MB
  EXPECT_EQ(LargeBuffer::FreeBytes(), 0u);
  large[299999] = 1.5;

  // Moves hand the block over.
  LargeBuffer moved(std::move(large));
  EXPECT_EQ(large.size(), 0u);
  EXPECT_EQ(large.data(), nullptr);
  EXPECT_EQ(moved.size(), 300000u);
  EXPECT_EQ(moved[299999], 1.5);
}

TEST(LargeBuffer, ReleaseFreeBlocksEmptiesTheFreeList) {
  {
    LargeBuffer a, b;
    a.Resize(5);
    b.Resize(5);
  }
  EXPECT_GE(LargeBuffer::FreeBytes(), std::size_t{4} << 20);
  LargeBuffer::ReleaseFreeBlocks();
  EXPECT_EQ(LargeBuffer::FreeBytes(), 0u);
}
