// The program-wide thread count and a parallel loop over an index range split into contiguous
// chunks, run on a shared pool of worker threads. Every index is handled by exactly one
// thread, so work that computes each index on its own gives the same bits whatever the count.
#pragma once

#include <functional>

// Number of threads the parallel loops use: the value set by SetThreadCount, or the number of
// hardware threads when none was set.
int ThreadCount();
// Sets the program-wide thread count (the command line's --threads); 0 or less restores the
// default, the number of hardware threads.
void SetThreadCount(int threads);

// Calls body(first, last) on the contiguous chunks of [0, count), at most threads of them,
// whose sizes differ by at most one; chunk 0 runs on the calling thread, the others on pool
// workers, and the call returns when every chunk is done. With one chunk, or when called from
// inside a pool worker, body(0, count) runs on the calling thread. The first exception thrown
// by a chunk is raised again here after all chunks have finished.
void parallel_for(int count, int threads, const std::function<void(int first, int last)>& body);
