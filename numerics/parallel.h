// The program-wide thread count and a parallel loop over an index range split into contiguous
// pieces, run on a shared pool of worker threads. Every index is handled by exactly one
// thread, so work that computes each index on its own gives the same bits whatever the count.
#pragma once

#include <functional>

// Number of threads the parallel loops use: the value set by SetThreadCount, or the number of
// hardware threads when none was set.
int ThreadCount();
// Sets the program-wide thread count (the command line's --threads); 0 or less restores the
// default, the number of hardware threads.
void SetThreadCount(int threads);

// Calls body(first, last) once for every piece of a split of [0, count) into contiguous pieces
// whose sizes differ by at most one (a few pieces per thread). The calling thread and up to
// threads - 1 pool workers take the pieces in order as they become free, so a worker that is
// slow to start leaves its share to the others; the call returns when every piece is done.
// With threads <= 1, or when called from inside a pool worker, body(0, count) runs on the
// calling thread. The first exception thrown by a piece is raised again here after all pieces
// have finished.
void parallel_for(int count, int threads, const std::function<void(int first, int last)>& body);
