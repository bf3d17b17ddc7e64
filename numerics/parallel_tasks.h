// Independent tasks run on the shared worker pool with the progress reported on the calling
// thread: the genome scans test one interval (or interval pair) per task and send their
// progress messages from the thread that started the scan.
#pragma once

#include <functional>

// The number of workers run_tasks uses for count tasks and the given thread count: each
// worker's scratch space (per-worker running maxima, for example) is sized by it.
int task_workers(int count, int threads);

// Calls task(worker, index) for every index of [0, count), each call whole on one thread;
// indexes are handed out in increasing order to the next free worker (worker from 0 to
// task_workers(count, threads) - 1; no two running tasks share a worker number). progress(done)
// runs only on the calling thread, which takes tasks as well, after each of its tasks and once
// at the end, with the number of finished tasks (increasing; count when all have run). When a
// task throws, no further task starts, and once the running ones have finished the exception
// of the lowest failing index is raised again: the one a sequential loop would have raised.
// With one worker, or when called from a pool worker, everything runs on the calling thread.
void run_tasks(int count, int threads, const std::function<void(int worker, int index)>& task,
               const std::function<void(int done)>& progress);
