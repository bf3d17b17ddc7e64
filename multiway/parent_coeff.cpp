// Parent-allele coefficients of a putative QTL in a multiway cross: one column per parent (the
// probability that the individual carries that parent's allele), the correlation test that
// finds parents the flanking markers cannot tell apart, and their merging into one effect.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "multiway/mcim_mt.h"
#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/tolerance.h"
#include "population/data.h"

namespace {

// Marks a column as merged into another one.
constexpr double kMergedMark = -1.0;

// Whether two columns are identical: their correlation is 1.
bool Identical(const matrix& S, int i, int j) { return IsEqual(S[i][j], 1.0); }

// Adds column j into column i and marks j as merged.
void AddInto(matrix& X, int i, int j) {
  for (std::size_t rec = 0; rec < X[i].size(); ++rec) X[i][rec] += X[j][rec];
  for (double& v : X[j]) v = kMergedMark;
}

bool IsMerged(const dvector& column) {
  return !column.empty() && !NotEqual(column[0], kMergedMark);
}

}  // namespace

void MCIM_MT::CalcuParentCoeff(matrix& X, int trait, int interval, double position) const {
  const int chr = _data->MkChr(interval);
  const int left = _data->MkIndexChr(interval);
  // A locus on a chromosome's last marker has no interval to its right: it sits on the marker.
  const double length = left + 1 < _data->MkNumChr(chr) ? _data->IntvlDst(chr, left + 1) : 0.0;
  const double r_left = GenetFunc::r(position);
  const double r_right = GenetFunc::r(length - position);
  _data->PosCoeffAMT(X, trait, chr, left, r_left, r_right);
}

void MCIM_MT::CalcuPosCoeff(int trait, int interval, double position, matrix& out) const {
  out.clear();
  CalcuParentCoeff(out, trait, interval, position);
  if (NotEqual(position, 0.0)) MergeSameParents(out);
}

// Pearson correlation of every pair of columns from their sums, sums of squares and cross
// products; a constant column gives an undefined coefficient, which never equals 1.
void MCIM_MT::SameColumns(matrix& S, const matrix& X) {
  const int m = static_cast<int>(X.size());
  S.assign(m, dvector(m, 0.0));
  dvector sum(m, 0.0), squares(m, 0.0), mean(m, 0.0);
  for (int i = 0; i < m; ++i) {
    for (double v : X[i]) {
      sum[i] += v;
      squares[i] += v * v;
    }
    mean[i] = X[i].empty() ? 0.0 : sum[i] / static_cast<double>(X[i].size());
  }
  for (int i = 0; i < m; ++i) {
    const double L = static_cast<double>(X[i].size());
    for (int j = i; j < m; ++j) {
      assert(X[j].size() == X[i].size());
      double cross = 0.0;
      for (std::size_t rec = 0; rec < X[i].size(); ++rec) cross += X[i][rec] * X[j][rec];
      const double r =
          (cross - L * mean[i] * mean[j]) /
          std::sqrt((squares[j] - L * mean[j] * mean[j]) * (squares[i] - L * mean[i] * mean[i]));
      S[i][j] = r;
      S[j][i] = r;
    }
  }
}

void MCIM_MT::MergeSameParents(matrix& X) const {
  const int n = std::min(_parent_num, static_cast<int>(X.size()));
  matrix S;
  SameColumns(S, X);
  bool merged = false;
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (IsMerged(X[i]) || IsMerged(X[j]) || !Identical(S, i, j)) continue;
      AddInto(X, i, j);
      merged = true;
    }
  }
  if (!merged) return;
  matrix kept;
  for (dvector& column : X) {
    if (!IsMerged(column)) kept.push_back(std::move(column));
  }
  X = std::move(kept);
}

void MCIM_MT::GroupParents(matrix& X, ParentGroups& groups, int interval, double position) const {
  groups.clear();
  if (!NotEqual(position, 0.0)) {
    _data->ParentGrp(groups, _data->MkChr(interval), _data->MkIndexChr(interval));
  } else {
    const int n = std::min(_parent_num, static_cast<int>(X.size()));
    groups.assign(n, ivector());
    for (int i = 0; i < n; ++i) groups[i] = {i};
    MergeIdenticalGroups(X, groups);
  }
  for (ivector& group : groups) std::sort(group.begin(), group.end());
}

void MCIM_MT::MergeIdenticalGroups(matrix& X, ParentGroups& groups) const {
  const int n = std::min(static_cast<int>(groups.size()), static_cast<int>(X.size()));
  matrix S;
  SameColumns(S, X);
  bool merged = false;
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (IsMerged(X[i]) || IsMerged(X[j]) || !Identical(S, i, j)) continue;
      AddInto(X, i, j);
      groups[i].insert(groups[i].end(), groups[j].begin(), groups[j].end());
      groups[j][0] = -1;
      merged = true;
    }
  }
  if (!merged) return;
  matrix kept_columns;
  ParentGroups kept_groups;
  for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
    if (groups[i][0] == -1) continue;
    if (i < static_cast<int>(X.size())) kept_columns.push_back(std::move(X[i]));
    kept_groups.push_back(std::move(groups[i]));
  }
  X = std::move(kept_columns);
  groups = std::move(kept_groups);
}

void MCIM_MT::push_back_X(matrix& dest, const matrix& X) {
  if (X.empty()) throw Error("\"X\" is empty! MCIM_MT::push_back_X");
  dest.insert(dest.end(), X.begin(), X.end());
  _block_size.push_back(static_cast<int>(X.size()));
}
