// Storage for the large working sets of the scans (the observed and permuted residual responses
// that each worker holds): the pages are not cleared on allocation, blocks freed by one stage of
// a run are handed to the next, and the system is asked to back them with huge pages. Each first
// touch of a page of fresh memory costs a fault, and faults of threads of one process wait for
// each other; a run at thousands of records would otherwise spend much of its time there.
#pragma once

#include <cassert>
#include <cstddef>

class LargeBuffer {
 public:
  LargeBuffer() = default;
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;
  LargeBuffer(LargeBuffer&& other) noexcept;
  LargeBuffer& operator=(LargeBuffer&& other) noexcept;
  ~LargeBuffer();

  // Makes room for count doubles. The values are unspecified (not cleared) whenever the block
  // changes: the caller writes every element it reads.
  void Resize(std::size_t count);

  std::size_t size() const { return _size; }
  double* data() { return _data; }
  const double* data() const { return _data; }
  double& operator[](std::size_t i) {
    assert(i < _size);
    return _data[i];
  }
  const double& operator[](std::size_t i) const {
    assert(i < _size);
    return _data[i];
  }

  // Returns the free blocks kept for reuse to the system (the end of a run).
  static void ReleaseFreeBlocks();
  // Bytes held in free blocks kept for reuse.
  static std::size_t FreeBytes();

 private:
  void Give();

  double* _data = nullptr;
  std::size_t _size = 0;      // doubles in use
  std::size_t _capacity = 0;  // bytes of the block
};
