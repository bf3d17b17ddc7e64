// The shared worker pool behind parallel_for and the program-wide thread count.
#include "numerics/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_thread_count{0};
thread_local bool t_pool_worker = false;

// Worker threads that run queued jobs; they grow on demand and are joined at program exit.
class WorkerPool {
 public:
  ~WorkerPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  // Starts workers until at least count of them exist.
  void Reserve(int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (static_cast<int>(workers_.size()) < count) workers_.emplace_back([this] { Work(); });
  }

  void Submit(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

 private:
  void Work() {
    t_pool_worker = true;
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> workers_;
  bool stop_ = false;
};

WorkerPool& Pool() {
  static WorkerPool pool;
  return pool;
}

// Completion count of the chunks of one parallel_for call and the first failure among them.
struct ChunkLatch {
  std::mutex mutex;
  std::condition_variable done;
  int pending = 0;
  std::exception_ptr failure;

  void Finish(std::exception_ptr error) {
    std::lock_guard<std::mutex> lock(mutex);
    if (error && !failure) failure = error;
    if (--pending == 0) done.notify_all();
  }
};

}  // namespace

int ThreadCount() {
  const int set = g_thread_count.load(std::memory_order_relaxed);
  if (set > 0) return set;
  return std::max(1u, std::thread::hardware_concurrency());
}

void SetThreadCount(int threads) {
  g_thread_count.store(std::max(threads, 0), std::memory_order_relaxed);
}

void parallel_for(int count, int threads, const std::function<void(int first, int last)>& body) {
  if (count <= 0) return;
  const int chunks = std::min(count, std::max(threads, 1));
  if (chunks == 1 || t_pool_worker) {
    body(0, count);
    return;
  }
  // Chunk c covers [c * base + min(c, extra), ...): the first `extra` chunks hold one more.
  const int base = count / chunks;
  const int extra = count % chunks;
  auto first_of = [&](int chunk) { return chunk * base + std::min(chunk, extra); };

  ChunkLatch latch;
  latch.pending = chunks;
  Pool().Reserve(chunks - 1);
  for (int chunk = 1; chunk < chunks; ++chunk) {
    const int first = first_of(chunk);
    const int last = first_of(chunk + 1);
    Pool().Submit([&body, &latch, first, last] {
      std::exception_ptr error;
      try {
        body(first, last);
      } catch (...) {
        error = std::current_exception();
      }
      latch.Finish(error);
    });
  }
  std::exception_ptr error;
  try {
    body(0, first_of(1));
  } catch (...) {
    error = std::current_exception();
  }
  latch.Finish(error);

  std::unique_lock<std::mutex> lock(latch.mutex);
  latch.done.wait(lock, [&latch] { return latch.pending == 0; });
  if (latch.failure) std::rethrow_exception(latch.failure);
}
