// The driver that every genome scan (one-, two- and three-dimensional, of every model family and
// selector) runs its tests through. The scan's test points are cut into tasks (an interval, an
// interval pair, a row of pairs or triples, of one trait or of all), handed to the threads in
// increasing order; each task is tested whole on one thread, in that worker's scratch space,
// writes only its own grid cells and keeps its F and P values and degrees of freedom apart, and
// the running permutation maxima are kept per worker and trait. Afterwards the tasks are joined
// in test order and the maxima by taking the largest, so a scan gives the same bits on any
// thread count.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "numerics/matrix.h"
#include "numerics/parallel_tasks.h"

// What the tests of one task leave besides the grid cells they write.
struct ScanTaskTests {
  // F and P of every test in test order (the P values in runs without permutations; the F
  // values where the scan keeps a list of them, the profile of a one-dimensional scan or the
  // tested F values that the critical value of a run without permutations is drawn from).
  dvector f;
  dvector p;
  // The test point of every test (cM from its interval's left marker) of a scan that walks.
  dvector position;
  // Whether the task tested anything.
  bool tested = false;
  // The degrees of freedom of its last test.
  double df1 = 0.0;
  double df2 = 0.0;
  // The running permutation maxima of the worker that runs the task, for the task's trait (as
  // many as permutations; none in runs without permutations).
  dvector* permu_max = nullptr;
};

// Whose degrees of freedom a scan keeps for a trait, tasks read in test order.
enum class ScanDf {
  kLastTask,             // the last task's, whatever it tested
  kLastTested,           // the last task's that tested something
  kLastUsable,           // the last usable ones; none usable: 0 and 0
  kLastUsableElseFirst,  // the last usable ones; none usable: those of the trait's first task
};

// What a scan found for one trait: the F and P values and test points of its tasks in test
// order, the largest F of every permutation and the degrees of freedom its rule picks.
struct ScanTraitTests {
  dvector f;
  dvector p;
  dvector position;
  dvector permu_max;
  double df1 = 0.0;
  double df2 = 0.0;
  bool seen = false;  // whether a task of the trait has been joined
};

// The joins and the progress of a scan, whatever the scratch space of its workers.
class ScanJoin {
 public:
  // A scan of the given number of traits, each with permutations permuted orders (0: none),
  // keeping the degrees of freedom by the rule.
  ScanJoin(int traits, int permutations, ScanDf rule);

  int Traits() const { return static_cast<int>(_traits.size()); }
  int Permutations() const { return _permutations; }
  // What the scan found for trait t, joined over every run so far.
  const ScanTraitTests& Trait(int t) const { return _traits.at(t); }
  ScanTraitTests& Trait(int t) { return _traits.at(t); }
  // The last progress position sent; a scan that runs a driver per trait carries it on.
  long long Progress() const { return _sent; }
  void SetProgress(long long sent) { _sent = sent; }

 protected:
  // Sizes the per-worker maxima of a run of the given number of workers, all 0.
  void StartRun(int workers);
  dvector* WorkerMaxima(int worker, int trait) { return &_worker_max[worker][trait]; }
  // Adds a task's results to its trait's, in test order.
  void JoinTask(int trait, const ScanTaskTests& task);
  // Raises every trait's maxima to those of the workers of the run.
  void JoinMaxima();
  // Sends every progress position from the last one sent up to start + tests.
  void SendProgress(long long start, long long tests);

 private:
  int _permutations = 0;
  ScanDf _rule = ScanDf::kLastTask;
  std::vector<ScanTraitTests> _traits;
  std::vector<std::vector<dvector>> _worker_max;
  long long _sent = 0;
};

// A scan whose workers each hold a Space (default-constructed at the start of every run) and
// whose tasks leave a Task (ScanTaskTests or a type derived from it).
template <typename Space, typename Task = ScanTaskTests>
class ScanDriver : public ScanJoin {
 public:
  using ScanJoin::ScanJoin;

  // Runs tasks 0 .. task_num - 1 on the given number of threads: test(space, index, out) tests
  // task index of trait trait_of(index) into out, in the worker's space. progress(done) is the
  // number of tests that the first done finished tasks hold (or that have been tested so far):
  // the positions up to it, counted on from the runs before, are sent from the calling thread.
  // The tasks are then joined in order into their traits' results and stay readable by Task(k)
  // until the next run.
  template <typename TraitOf, typename Test, typename TestsDone>
  void Run(int task_num, int threads, TraitOf trait_of, Test test, TestsDone progress) {
    const int workers = task_workers(task_num, threads);
    _spaces = std::vector<Space>(workers);
    _tasks = std::vector<Task>(task_num);
    StartRun(workers);
    const long long start = Progress();
    run_tasks(
        task_num, threads,
        [&](int worker, int index) {
          Task& out = _tasks[index];
          out.permu_max = WorkerMaxima(worker, trait_of(index));
          test(_spaces[worker], index, out);
        },
        [&](int done) { SendProgress(start, progress(done)); });
    for (int k = 0; k < task_num; ++k) JoinTask(trait_of(k), _tasks[k]);
    JoinMaxima();
  }

  int TaskCount() const { return static_cast<int>(_tasks.size()); }
  const Task& TaskTests(int k) const { return _tasks.at(k); }

 private:
  std::vector<Space> _spaces;
  std::vector<Task> _tasks;
};
