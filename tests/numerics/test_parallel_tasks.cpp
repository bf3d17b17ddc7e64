// Tests of the task runner: every task once, progress on the calling thread, and the failure
// a sequential loop would raise.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "numerics/parallel.h"
#include "numerics/parallel_tasks.h"

namespace {

// For each thread count, every one of 37 tasks must run exactly once, worker numbers must stay
// below task_workers(count, threads), and the reported progress must rise strictly and end at 37.
TEST(RunTasks, RunsEveryTaskOnceAndReportsOnTheCallingThread) {
  for (int threads : {1, 2, 4, 9}) {
    SCOPED_TRACE(threads);
    const int count = 37;
    // The counters are atomic because workers increment them concurrently; reported and
    // progress_elsewhere are plain because progress is expected only on the calling thread.
    std::vector<std::atomic<int>> runs(count);
    std::vector<int> reported;
    const std::thread::id caller = std::this_thread::get_id();
    bool progress_elsewhere = false;
    run_tasks(
        count, threads,
        [&](int worker, int index) {
          EXPECT_GE(worker, 0);
          EXPECT_LT(worker, task_workers(count, threads));
          ++runs[index];
        },
        [&](int done) {
          if (std::this_thread::get_id() != caller) progress_elsewhere = true;
          reported.push_back(done);
        });
    for (int index = 0; index < count; ++index) EXPECT_EQ(runs[index].load(), 1);
    EXPECT_FALSE(progress_elsewhere);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), count);
    for (std::size_t k = 1; k < reported.size(); ++k) EXPECT_GT(reported[k], reported[k - 1]);
  }
}

// Tasks 17 and 30 both fail; whichever thread fails first, run_tasks must raise the failure of
// task 17.
TEST(RunTasks, RaisesTheFailureOfTheLowestIndex) {
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    try {
      run_tasks(
          50, threads,
          [](int, int index) {
            if (index == 17 || index == 30)
              throw std::runtime_error("task " + std::to_string(index));
          },
          [](int) {});
      FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "task 17");
    }
  }
}

// Six tasks each run a parallel loop over 10 indices, so every nested loop must cover its range
// once and the sum must come to 60.
TEST(RunTasks, NestedParallelLoopsRunInline) {
  std::atomic<int> sum{0};
  run_tasks(
      6, 3,
      [&](int, int) { parallel_for(10, 4, [&](int first, int last) { sum += last - first; }); },
      [](int) {});
  EXPECT_EQ(sum.load(), 60);
}

// With no tasks, neither the task callback nor the progress callback runs, not even for a final
// count of 0.
TEST(RunTasks, NoTaskNoCall) {
  bool called = false;
  run_tasks(
      0, 4, [&](int, int) { called = true; }, [&](int) { called = true; });
  EXPECT_FALSE(called);
}

}  // namespace
