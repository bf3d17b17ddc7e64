// Blocks of the large working sets: mapped from the system in whole huge pages, kept in a free
// list shared by all threads when released, and reused by the next request they can hold. The
// checked build takes them from the ordinary heap, where the address checker sees every access.
#include "platform/large_buffer.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if !defined(__SANITIZE_ADDRESS__) && defined(__linux__)
#include <sys/mman.h>
#define CORAVEL_MAPPED_BLOCKS 1
#endif

namespace {

// Huge-page size of x86-64 and AArch64 Linux: blocks are whole multiples of it.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

struct Block {
  double* data;
  std::size_t bytes;
};

void UnmapBlock(const Block& block);

// The free blocks; those still kept when the program ends are returned with the list.
struct FreeBlocks {
  std::vector<Block> blocks;
  ~FreeBlocks() {
    for (const Block& block : blocks) UnmapBlock(block);
  }
};

std::mutex& FreeListMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<Block>& FreeList() {
  static FreeBlocks free_blocks;
  return free_blocks.blocks;
}

#ifdef CORAVEL_MAPPED_BLOCKS

// A block of at least `bytes` bytes starting on a huge-page boundary: the mapping is made one
// huge page longer and its ends are cut off.
Block MapBlock(std::size_t bytes) {
  const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  void* block = reinterpret_cast<void*>(aligned);
  // Advice only: without huge pages the block works the same.
  madvise(block, size, MADV_HUGEPAGE);
  return {static_cast<double*>(block), size};
}

void UnmapBlock(const Block& block) { munmap(block.data, block.bytes); }

#else

Block MapBlock(std::size_t bytes) {
  const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  return {new double[size / sizeof(double)], size};
}

void UnmapBlock(const Block& block) { delete[] block.data; }

#endif

}  // namespace

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : _data(std::exchange(other._data, nullptr)),
      _size(std::exchange(other._size, 0)),
      _capacity(std::exchange(other._capacity, 0)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
  if (this != &other) {
    Give();
    _data = std::exchange(other._data, nullptr);
    _size = std::exchange(other._size, 0);
    _capacity = std::exchange(other._capacity, 0);
  }
  return *this;
}

LargeBuffer::~LargeBuffer() { Give(); }

void LargeBuffer::Resize(std::size_t count) {
  if (count > _capacity / sizeof(double)) {
    Give();
    const std::size_t bytes = count * sizeof(double);
    // Free blocks too small for the request go back to the system: the run has moved on to
    // larger working sets, and the free list never holds more than was in use at once.
    std::vector<Block> too_small;
    {
      // The smallest free block that holds the request.
      std::lock_guard<std::mutex> lock(FreeListMutex());
      std::vector<Block>& blocks = FreeList();
      auto best = blocks.end();
      for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        if (it->bytes >= bytes && (best == blocks.end() || it->bytes < best->bytes)) best = it;
      }
      if (best != blocks.end()) {
        _data = best->data;
        _capacity = best->bytes;
        blocks.erase(best);
      } else {
        too_small.swap(blocks);
      }
    }
    for (const Block& block : too_small) UnmapBlock(block);
    if (_data == nullptr) {
      const Block block = MapBlock(bytes);
      _data = block.data;
      _capacity = block.bytes;
    }
  }
  _size = count;
}

void LargeBuffer::Give() {
  if (_data == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(FreeListMutex());
    FreeList().push_back({_data, _capacity});
  }
  _data = nullptr;
  _size = 0;
  _capacity = 0;
}

void LargeBuffer::ReleaseFreeBlocks() {
  std::vector<Block> blocks;
  {
    std::lock_guard<std::mutex> lock(FreeListMutex());
    blocks.swap(FreeList());
  }
  for (const Block& block : blocks) UnmapBlock(block);
}

std::size_t LargeBuffer::FreeBytes() {
  std::lock_guard<std::mutex> lock(FreeListMutex());
  std::size_t bytes = 0;
  for (const Block& block : FreeList()) bytes += block.bytes;
  return bytes;
}
