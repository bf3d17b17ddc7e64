// The shared worker pool behind parallel_for and the program-wide thread count.
#include "numerics/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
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

// Pieces a parallel loop splits its range into, per thread: enough for the threads that arrive
// early to take over the share of one that is slow to start.
constexpr int kPiecesPerThread = 4;

// The shared state of one parallel_for call. Workers hold it by shared pointer: one that starts
// after the last piece was taken finds nothing to do and never touches the loop body.
struct Loop {
  const std::function<void(int, int)>* body = nullptr;
  int pieces = 0;
  int base = 0;   // every piece holds base indices,
  int extra = 0;  // the first extra pieces one more
  std::atomic<int> next{0};
  std::mutex mutex;
  std::condition_variable done;
  int finished = 0;
  std::exception_ptr failure;

  int FirstOf(int piece) const { return piece * base + std::min(piece, extra); }

  // Takes pieces in order until none is left.
  void Run() {
    for (;;) {
      const int piece = next.fetch_add(1);
      if (piece >= pieces) return;
      std::exception_ptr error;
      try {
        (*body)(FirstOf(piece), FirstOf(piece + 1));
      } catch (...) {
        error = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(mutex);
      if (error && !failure) failure = error;
      if (++finished == pieces) done.notify_all();
    }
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
  if (threads <= 1 || count == 1 || t_pool_worker) {
    body(0, count);
    return;
  }
  auto loop = std::make_shared<Loop>();
  loop->body = &body;
  loop->pieces = std::min(count, threads * kPiecesPerThread);
  loop->base = count / loop->pieces;
  loop->extra = count % loop->pieces;
  const int helpers = std::min(threads, loop->pieces) - 1;
  Pool().Reserve(helpers);
  for (int helper = 0; helper < helpers; ++helper) Pool().Submit([loop] { loop->Run(); });
  loop->Run();

  std::unique_lock<std::mutex> lock(loop->mutex);
  loop->done.wait(lock, [&loop] { return loop->finished == loop->pieces; });
  if (loop->failure) std::rethrow_exception(loop->failure);
}
