// The multiway epistasis model: construction, the blocks of locus pairs from the parent-allele
// columns of both loci with the groups of their allele-pair cells, and the detection, pair scan
// and model selection of the epistasis stage on those blocks.
#include "multiway/mcim_mt_i.h"

#include <cassert>
#include <utility>

#include "numerics/error.h"
#include "population/data.h"

MCIM_MT_I::MCIM_MT_I(const data* pop, std::unique_ptr<intv_slct> slct,
                     const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {
  SetUpMultiway();
}

MCIM_MT_I::MCIM_MT_I() = default;

MCIM_MT_I::~MCIM_MT_I() = default;

matrix MCIM_MT_I::MergedLocus(const matrix& Ci) const {
  matrix A = Ci;
  if (static_cast<int>(A.size()) == _parent_num) MergeSameParents(A);
  return A;
}

void MCIM_MT_I::EpiProducts(const matrix& Ai, const matrix& Aj, matrix& X) {
  const std::size_t a = Ai.size(), b = Aj.size();
  const std::size_t records = Ai.empty() ? 0 : Ai[0].size();
  X.resize(a * b);
  for (std::size_t s = 0; s < a; ++s) {
    assert(Ai[s].size() == records);
    for (std::size_t t = 0; t < b; ++t) {
      assert(Aj[t].size() == records);
      dvector& column = X[s * b + t];
      column.resize(records);
      for (std::size_t rec = 0; rec < records; ++rec) column[rec] = Ai[s][rec] * Aj[t][rec];
    }
  }
}

void MCIM_MT_I::constr_epi_mat(int, const matrix& Ci, const matrix& Cj, matrix& X) const {
  if (Ci.empty() || Cj.empty()) throw Error("Empty matrix! MCIM_MT_I::constr_epi_mat");
  X.clear();
  EpiProducts(MergedLocus(Ci), MergedLocus(Cj), X);
}

void MCIM_MT_I::GroupEpiEffects(ParentGroups Gi, ParentGroups Gj, ParentGroups& out) const {
  const int n = _parent_num;
  out.assign(Gi.size() * Gj.size(), ivector());
  for (std::size_t s = 0; s < Gi.size(); ++s) {
    for (std::size_t t = 0; t < Gj.size(); ++t) {
      ivector& cells = out[s * Gj.size() + t];
      for (int k : Gi[s]) {
        for (int l : Gj[t]) cells.push_back(k * n + l);
      }
    }
  }
}

// Between markers the grouping merges identical columns already. At a marker the data object
// merges only the parents its identity table joins; when it delivers all n columns, columns
// that are identical all the same are merged here as the block builder merges them, so that
// the block has exactly one column per cell group.
void MCIM_MT_I::EpiLocus(int trait, const Locus& locus, matrix& C, ParentGroups& groups) const {
  C.clear();
  CalcuParentCoeff(C, trait, locus.interval, locus.position);
  GroupParents(C, groups, locus.interval, locus.position);
  if (static_cast<int>(C.size()) == _parent_num && groups.size() == C.size()) {
    MergeIdenticalGroups(C, groups);
  }
}

void MCIM_MT_I::PairBlockAt(int trait, const Locus& i, const Locus& j, matrix& X) const {
  matrix Ci, Cj;
  CalcuParentCoeff(Ci, trait, i.interval, i.position);
  CalcuParentCoeff(Cj, trait, j.interval, j.position);
  constr_epi_mat(trait, Ci, Cj, X);
}

void MCIM_MT_I::DetectEpistasis() {
  DetectPairs(
      [this](int t, const Locus& i, const Locus& j, matrix& X) { PairBlockAt(t, i, j, X); });
}

void MCIM_MT_I::EpiModelSlct() {
  SelectPairs(
      [this](int t, const Locus& i, const Locus& j, matrix& X) { PairBlockAt(t, i, j, X); });
}

void MCIM_MT_I::ScanIntervalPair(int trait, int a, int b, const std::vector<ivector>& orders,
                                 PairScanOut& out) {
  const dvector points_a = WalkPoints(a);
  const dvector points_b = WalkPoints(b);
  auto merged_columns = [&](int interval, const dvector& points) {
    std::vector<matrix> columns(points.size());
    for (std::size_t o = 0; o < points.size(); ++o) {
      matrix C;
      CalcuParentCoeff(C, trait, interval, points[o]);
      if (C.empty()) throw Error("Empty matrix! MCIM_MT_I::constr_epi_mat");
      columns[o] = MergedLocus(C);
    }
    return columns;
  };
  const std::vector<matrix> Ai = merged_columns(a, points_a);
  const std::vector<matrix> Aj = merged_columns(b, points_b);
  matrix scratch;
  ScanPairGrid(trait, a, b, static_cast<int>(points_a.size()), static_cast<int>(points_b.size()),
               orders, out,
               [&](int o, int u, matrix& X) { PairScanColumns(trait, Ai[o], Aj[u], scratch, X); });
}

void MCIM_MT_I::PairScanColumns(int, const matrix& Ai, const matrix& Aj, matrix&, matrix& X) const {
  EpiProducts(Ai, Aj, X);
}
