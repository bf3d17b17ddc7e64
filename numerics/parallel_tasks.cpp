// Independent tasks on the shared worker pool, with the progress on the calling thread.
#include "numerics/parallel_tasks.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "numerics/parallel.h"

namespace {

// Shared state of one run_tasks call: the next index to hand out, the finished tasks and
// workers, and the failure of the lowest index.
struct TaskBoard {
  std::mutex mutex;
  std::condition_variable changed;
  int next = 0;
  int done = 0;
  int stopped_workers = 0;
  bool failed = false;
  int failed_index = 0;
  std::exception_ptr failure;

  // The next index to run, or -1 when none is left or a task has failed.
  int Take(int count) {
    std::lock_guard<std::mutex> lock(mutex);
    if (failed || next >= count) return -1;
    return next++;
  }
  void Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++done;
    }
    changed.notify_all();
  }
  void Fail(int index, std::exception_ptr error) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (!failed || index < failed_index) {
        failed_index = index;
        failure = error;
      }
      failed = true;
    }
    changed.notify_all();
  }
  void StopWorker() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++stopped_workers;
    }
    changed.notify_all();
  }
};

void RunSequential(int count, const std::function<void(int, int)>& task,
                   const std::function<void(int)>& progress) {
  for (int index = 0; index < count; ++index) {
    task(0, index);
    progress(index + 1);
  }
}

}  // namespace

int task_workers(int count, int threads) { return std::max(1, std::min(count, threads)); }

void run_tasks(int count, int threads, const std::function<void(int worker, int index)>& task,
               const std::function<void(int done)>& progress) {
  if (count <= 0) return;
  const int workers = task_workers(count, threads);
  if (workers == 1) {
    RunSequential(count, task, progress);
    return;
  }
  TaskBoard board;
  // Chunk 0 runs on the calling thread and reports progress; chunk w (1 .. workers) runs
  // worker w - 1 on the pool, so the tasks' own parallel loops run inline on their worker.
  std::exception_ptr progress_failure;
  parallel_for(workers + 1, workers + 1, [&](int first, int last) {
    if (first == 0 && last == workers + 1) {
      // Called from a pool worker: no pool below it, so run everything here.
      RunSequential(count, task, progress);
      return;
    }
    if (first == 0) {
      int reported = 0;
      std::unique_lock<std::mutex> lock(board.mutex);
      for (;;) {
        board.changed.wait(
            lock, [&] { return board.done != reported || board.stopped_workers == workers; });
        if (board.done != reported && !progress_failure) {
          reported = board.done;
          lock.unlock();
          try {
            progress(reported);
          } catch (...) {
            progress_failure = std::current_exception();
            lock.lock();
            board.failed = true;
            continue;
          }
          lock.lock();
          continue;
        }
        if (board.stopped_workers == workers) break;
        reported = board.done;
      }
      return;
    }
    const int worker = first - 1;
    for (int index = board.Take(count); index >= 0; index = board.Take(count)) {
      try {
        task(worker, index);
      } catch (...) {
        board.Fail(index, std::current_exception());
        break;
      }
      board.Finish();
    }
    board.StopWorker();
  });
  if (board.failure) std::rethrow_exception(board.failure);
  if (progress_failure) std::rethrow_exception(progress_failure);
}
