// Forward, backward and stepwise selection of candidate blocks with Henderson III F tests
// against the base model, reporting progress to the main window.
#include <algorithm>
#include <cassert>
#include <functional>

#include "numerics/critical_value.h"
#include "numerics/fdr.h"
#include "numerics/hend3.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"

namespace {

// The candidate blocks named by indices, in list order.
std::vector<const matrix*> BlocksOf(const std::vector<matrix>& candidates, const ivector& indices) {
  // The pointers point into candidates, so candidates must stay alive and unresized while the
  // returned list is used.
  std::vector<const matrix*> blocks;
  blocks.reserve(indices.size());
  for (int index : indices) blocks.push_back(&candidates[index]);
  return blocks;
}

// The indices 0 to count - 1, naming every candidate in list order; for example Sequence(3) gives
// {0, 1, 2}, and count 0 gives an empty list.
ivector Sequence(int count) {
  ivector indices(count);
  for (int i = 0; i < count; ++i) indices[i] = i;
  return indices;
}

}  // namespace

// Forward selection reads only pEnter, backward only pStay, and stepwise both; any other method
// value throws.
std::vector<int> Hend3_ST::ModelSlct(const std::vector<matrix>& candidates, double pEnter,
                                     double pStay, SelectionMethod method, bool fdr) {
  switch (method) {
    case SelectionMethod::kForward:
      return ForwardSlct(candidates, pEnter, fdr);
    case SelectionMethod::kBackward:
      return BackwardSlct(candidates, pStay, fdr);
    case SelectionMethod::kStepwise:
      return StepwiseSlct(candidates, pEnter, pStay, fdr);
    default:
      throw Error("Illegal method Option! Hend3_ST::ModelSlct");
  }
}

// Entry and stay use the same level, without FDR control. The result has one flag per candidate,
// true for each index the selection returned.
std::vector<bool> SelectStepwise(Hend3_ST& test, const std::vector<matrix>& candidates,
                                 double level) {
  std::vector<bool> chosen(candidates.size(), false);
  for (int k : test.ModelSlct(candidates, level, level, SelectionMethod::kStepwise, false)) {
    assert(k >= 0 && k < static_cast<int>(candidates.size()));
    chosen[k] = true;
  }
  return chosen;
}

// Splits alpha over the m candidates for the per-test level. With no candidates the result is
// empty, and a single candidate is kept without a test unless test_single asks for one.
std::vector<bool> SelectInteractions(Hend3_ST& test, const std::vector<matrix>& candidates,
                                     double alpha, bool test_single) {
  const int m = static_cast<int>(candidates.size());
  if (m == 0) return {};
  if (m == 1 && !test_single) return {true};
  return SelectStepwise(test, candidates, CriticalValue::PerTestLevel(alpha, m));
}

std::vector<bool> SelectPairsBesideMainEffects(
    Hend3_ST& test, const std::vector<matrix>& candidates,
    const std::vector<std::array<PairLocus, 2>>& loci, const std::vector<PairLocus>& qtl,
    const std::function<void(const PairLocus& locus, matrix& block)>& main_effect, double alpha) {
  assert(loci.size() == candidates.size());
  auto same = [](const PairLocus& a, const PairLocus& b) {
    return a.interval == b.interval && IsEqual(a.position, b.position);
  };
  // Starting from qtl means a locus already among the QTL gets no main-effect block, and the
  // search below also skips a locus repeated within loci. Loci match on equal interval and a
  // position equal within tolerance.
  std::vector<PairLocus> known = qtl;
  // The blocks stay in place while they are in the design (the test keeps their columns).
  std::vector<matrix> blocks;
  // 2 * loci.size() is the most blocks the loop can add, so emplace_back never reallocates or
  // moves blocks already built.
  blocks.reserve(2 * loci.size());
  for (const std::array<PairLocus, 2>& pair : loci) {
    for (const PairLocus& locus : pair) {
      if (std::any_of(known.begin(), known.end(),
                      [&](const PairLocus& k) { return same(k, locus); })) {
        continue;
      }
      known.push_back(locus);
      blocks.emplace_back();
      main_effect(locus, blocks.back());
    }
  }
  // Only blocks that PushBackX accepted (positive return) are counted, so PopBackX removes exactly
  // those and leaves the design as it was on entry.
  int pushed = 0;
  for (const matrix& block : blocks) {
    if (test.PushBackX(block) > 0) ++pushed;
  }
  std::vector<bool> chosen = SelectInteractions(test, candidates, alpha, true);
  test.PopBackX(pushed);
  return chosen;
}

bool Hend3_ST::ForwardStep(const std::vector<matrix>& candidates, ivector& selected,
                           ivector& remaining, double pEnter, bool fdr) {
  // With no candidate left, nothing can enter.
  if (remaining.empty()) return false;
  dvector p(remaining.size());
  {
    // background lives only inside these braces, so the base of selected blocks holds only for the
    // tests and not for the entry decision that changes selected.
    PushedBlocks background(*this, BlocksOf(candidates, selected));
    // One fit per step: every remaining candidate is tested against the same base model of the
    // selected blocks.
    FitBase();
    double F = 0.0;
    for (std::size_t i = 0; i < remaining.size(); ++i) {
      p[i] = FTest(candidates[remaining[i]], &F, true);
    }
  }

  // With fdr the threshold comes from all p values of this step through ControlFDR; otherwise it
  // is pEnter itself.
  const double threshold = fdr ? StatFunc::ControlFDR(p, pEnter, true) : pEnter;
  // The smallest p value; the first in list order among equal ones.
  std::size_t best = 0;
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (p[i] < p[best]) best = i;
  }
  // Entry needs p strictly below the threshold. The negated test also rejects a NaN p value, which
  // ends the selection.
  if (!(p[best] < threshold)) return false;
  selected.push_back(remaining[best]);
  // erase keeps the order of the rest of remaining, so later ties still go to the candidate listed
  // first.
  remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(best));
  return true;
}

bool Hend3_ST::BackwardStep(const std::vector<matrix>& candidates, ivector& selected,
                            ivector& removed, double pStay, bool fdr) {
  if (selected.empty()) return false;
  dvector p(selected.size());
  // Each selected block is tested against a base of all the other selected blocks, so there is one
  // fit per block: three selected blocks give three fits.
  for (std::size_t i = 0; i < selected.size(); ++i) {
    ivector others;
    others.reserve(selected.size() - 1);
    for (std::size_t j = 0; j < selected.size(); ++j) {
      if (j != i) others.push_back(selected[j]);
    }
    PushedBlocks background(*this, BlocksOf(candidates, others));
    FitBase();
    double F = 0.0;
    p[i] = FTest(candidates[selected[i]], &F, true);
  }

  const double threshold = fdr ? StatFunc::ControlFDR(p, pStay, true) : pStay;
  // The largest p value; the first in list order among equal ones.
  std::size_t worst = 0;
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (p[i] > p[worst]) worst = i;
  }
  // Removal needs p at or above the threshold; a NaN at the worst place stops the removal.
  if (!(p[worst] >= threshold)) return false;
  // StepwiseSlct passes its remaining list as removed, so a dropped block goes back to the end of
  // the candidates and may enter again.
  removed.push_back(selected[worst]);
  selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(worst));
  return true;
}

ivector Hend3_ST::ForwardSlct(const std::vector<matrix>& candidates, double pEnter, bool fdr) {
  const int K = static_cast<int>(candidates.size());
  ivector remaining = Sequence(K);
  ivector selected;
  // The range is the number of candidates; the position counts the blocks that have entered.
  SendRunStatus(RUNSTATUS_RANGE, K);
  int added = 0;
  while (ForwardStep(candidates, selected, remaining, pEnter, fdr)) {
    SendRunStatus(RUNSTATUS_POSITION, ++added);
  }
  return selected;
}

ivector Hend3_ST::BackwardSlct(const std::vector<matrix>& candidates, double pStay, bool fdr) {
  ivector selected = Sequence(static_cast<int>(candidates.size()));
  ivector removed;
  // BackwardStep does all the work. The loop ends when no p value reaches pStay or selected is
  // empty, and it reports no progress.
  while (BackwardStep(candidates, selected, removed, pStay, fdr)) {
  }
  return selected;
}

ivector Hend3_ST::StepwiseSlct(const std::vector<matrix>& candidates, double pEnter, double pStay,
                               bool fdr) {
  const int K = static_cast<int>(candidates.size());
  SendRunStatus(RUNSTATUS_RANGE, K);
  ivector remaining = Sequence(K);
  ivector selected;
  // The selected list after each entry, checked so that a cycle of entries and removals cannot go
  // on forever.
  std::vector<ivector> history;
  int count = 0;
  while (ForwardStep(candidates, selected, remaining, pEnter, fdr)) {
    // A selected list seen before means a block entered, left and entered again: stop with it.
    if (std::find(history.begin(), history.end(), selected) != history.end()) break;
    history.push_back(selected);
    SendRunStatus(RUNSTATUS_POSITION, ++count);
    // Each removal also advances the progress count, so count can pass K.
    while (BackwardStep(candidates, selected, remaining, pStay, fdr)) {
      SendRunStatus(RUNSTATUS_POSITION, ++count);
    }
  }
  // The final position is K, marking the run complete whatever count reached.
  SendRunStatus(RUNSTATUS_POSITION, K);
  return selected;
}
