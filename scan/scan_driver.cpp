// The joins and the progress of the genome-scan driver.
#include "scan/scan_driver.h"

#include <algorithm>

#include "numerics/critical_value.h"
#include "platform/run_status.h"

// Negative counts are taken as 0. Every trait's maxima start at 0, so JoinMaxima never leaves a
// maximum below 0.
ScanJoin::ScanJoin(int traits, int permutations, ScanDf rule)
    : _permutations(std::max(permutations, 0)), _rule(rule), _traits(std::max(traits, 0)) {
  for (ScanTraitTests& trait : _traits) trait.permu_max.assign(_permutations, 0.0);
}

void ScanJoin::StartRun(int workers) {
  // Each run gets fresh zeroed maxima per worker and trait. Joined maxima persist in _traits
  // across runs, so a later run can only raise them.
  _worker_max.assign(workers, std::vector<dvector>(_traits.size(), dvector(_permutations, 0.0)));
}

void ScanJoin::JoinTask(int trait, const ScanTaskTests& task) {
  ScanTraitTests& out = _traits.at(trait);
  out.f.insert(out.f.end(), task.f.begin(), task.f.end());
  out.p.insert(out.p.end(), task.p.begin(), task.p.end());
  out.position.insert(out.position.end(), task.position.begin(), task.position.end());
  // Under kLastUsableElseFirst, the trait's first task is always taken and later tasks overwrite
  // it only with usable values. Tasks usable, unusable, unusable therefore keep the first task's
  // values.
  bool take = false;
  switch (_rule) {
    case ScanDf::kLastTask:
      take = true;
      break;
    case ScanDf::kLastTested:
      take = task.tested;
      break;
    case ScanDf::kLastUsable:
      take = CriticalValue::UsableDF(task.df1, task.df2);
      break;
    case ScanDf::kLastUsableElseFirst:
      take = !out.seen || CriticalValue::UsableDF(task.df1, task.df2);
      break;
  }
  if (take) {
    out.df1 = task.df1;
    out.df2 = task.df2;
  }
  // Set after the rule is applied, so that the first task still reads seen as false.
  out.seen = true;
}

void ScanJoin::JoinMaxima() {
  for (const std::vector<dvector>& worker : _worker_max) {
    for (std::size_t t = 0; t < _traits.size(); ++t) {
      dvector& maxima = _traits[t].permu_max;
      for (int perm = 0; perm < _permutations; ++perm) {
        maxima[perm] = std::max(maxima[perm], worker[t][perm]);
      }
    }
  }
}

// Advances _sent one position at a time, sending each position. If start + tests is not above
// _sent, nothing is sent, so progress never goes back.
void ScanJoin::SendProgress(long long start, long long tests) {
  while (_sent < start + tests) SendRunStatus(RUNSTATUS_POSITION, ++_sent);
}
