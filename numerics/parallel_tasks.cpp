// Independent tasks on the shared worker pool, with the progress on the calling thread.
#include "numerics/parallel_tasks.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

#include "numerics/parallel.h"

namespace {

// Shared state of one run_tasks call: the next index to hand out, the finished tasks, and the
// failure of the lowest index.
struct TaskBoard {
  std::mutex mutex;
  int next = 0;
  int done = 0;
  bool failed = false;
  int failed_index = 0;
  std::exception_ptr failure;

  // The next index to run, or -1 when none is left or a task has failed.
  int Take(int count) {
    std::lock_guard<std::mutex> lock(mutex);
    if (failed || next >= count) return -1;
    return next++;
  }
  // Counts a finished task; returns the number finished so far.
  int Finish() {
    std::lock_guard<std::mutex> lock(mutex);
    return ++done;
  }
  void Fail(int index, std::exception_ptr error) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!failed || index < failed_index) {
      failed_index = index;
      failure = error;
    }
    failed = true;
  }
};

}  // namespace

int task_workers(int count, int threads) { return std::max(1, std::min(count, threads)); }

void run_tasks(int count, int threads, const std::function<void(int worker, int index)>& task,
               const std::function<void(int done)>& progress) {
  if (count <= 0) return;
  const int workers = task_workers(count, threads);
  if (workers == 1) {
    for (int index = 0; index < count; ++index) {
      task(0, index);
      progress(index + 1);
    }
    return;
  }
  TaskBoard board;
  const std::thread::id caller = std::this_thread::get_id();
  int reported = 0;
  // One piece per worker number; each piece takes tasks until none is left. The calling
  // thread runs pieces too and reports the progress after each of its tasks.
  parallel_for(workers, workers, [&](int first, int last) {
    const bool on_caller = std::this_thread::get_id() == caller;
    for (int worker = first; worker < last; ++worker) {
      for (int index = board.Take(count); index >= 0; index = board.Take(count)) {
        try {
          task(worker, index);
        } catch (...) {
          board.Fail(index, std::current_exception());
          return;
        }
        const int done = board.Finish();
        if (on_caller && done > reported) {
          reported = done;
          try {
            progress(done);
          } catch (...) {
            board.Fail(-1, std::current_exception());
            return;
          }
        }
      }
    }
  });
  if (board.failure) std::rethrow_exception(board.failure);
  if (reported < board.done) progress(board.done);
}
