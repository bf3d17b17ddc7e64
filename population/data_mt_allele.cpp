// Founder-allele genotype classes: frequencies, merging by parent groups and the one-step
// transition of the probability walk.
#include "population/data_mt_allele.h"

#include <algorithm>
#include <cassert>

#include "numerics/tolerance.h"

data_MT_Allele::data_MT_Allele() = default;
data_MT_Allele::~data_MT_Allele() = default;

// _parent_num is stored first because ClassNum, and with it the class numbering, is derived from
// it.
void data_MT_Allele::SetParents(int n) {
  _parent_num = n;
  BuildGenoIndex();
}

namespace {

bool Contains(const std::vector<int>& group, int k) {
  return std::find(group.begin(), group.end(), k) != group.end();
}

// Moves the entries of every class of two members of the group into the homozygote of its first
// member, and the heterozygotes of any other member with an outside parent into those of the
// first member. merge(from, to) adds entry from into entry to and clears from.
template <typename Merge>
void MergeByGroup(const std::vector<int>& group, int n, const std::vector<std::vector<int>>& cls,
                  Merge merge) {
  // Classes 0 to n-1 are the homozygotes, so g0 also serves as the class number of the first
  // member's homozygote. Example with n = 4 and group {1, 3}: classes (1,1), (1,3) and (3,3) go
  // into class 1. Skipping x == g0 keeps the homozygote from being added to itself and then
  // cleared.
  const int g0 = group[0];
  for (size_t u = 0; u < group.size(); ++u) {
    for (size_t v = u; v < group.size(); ++v) {
      const int x = cls[group[u]][group[v]];
      if (x != g0) merge(x, g0);
    }
  }
  // Continuing the example, heterozygotes (3,0) and (3,2) move into (1,0) and (1,2). Group members
  // are skipped as k because pairs inside the group were already moved above.
  for (size_t u = 1; u < group.size(); ++u) {
    for (int k = 0; k < n; ++k) {
      if (!Contains(group, k)) merge(cls[group[u]][k], cls[g0][k]);
    }
  }
}

}  // namespace

void data_MT_Allele::CalcuClassFreq(int chr, int j, std::vector<double>& out) const {
  const int n = _parent_num;
  const int K = ClassNum();
  out.assign(K, 0.0);
  // Inbred lines carry only homozygotes, at 1/n each. Otherwise each homozygote has 1/n² and each
  // heterozygote 2/n²; for n = 4 that gives 4·1/16 + 6·2/16 = 1. Merging only moves mass between
  // entries, so the total stays 1.
  for (int i = 0; i < n; ++i) out[i] = _inbred ? 1.0 / n : 1.0 / (n * n);
  if (!_inbred) {
    for (int x = n; x < K; ++x) out[x] = 2.0 / (n * n);
  }
  // j = -1 stands for a locus between markers, where every class is kept apart.
  if (j == -1) return;
  assert(chr >= 0 && chr < static_cast<int>(_parent_grps.size()));
  assert(j >= 0 && j < static_cast<int>(_parent_grps[chr].size()));
  for (const std::vector<int>& group : _parent_grps[chr][j]) {
    MergeByGroup(group, n, _geno_index, [&](int from, int to) {
      out[to] += out[from];
      out[from] = 0.0;
    });
  }
}

void data_MT_Allele::CalcuGenoFreq(int chr, int j) { CalcuClassFreq(chr, j, _geno_freq); }

void data_MT_Allele::ClassFreqMT(int chr, int j, std::vector<double>& out) const {
  CalcuClassFreq(chr, j, out);
}

void data_MT_Allele::MergeGroupRows(matrix& M, int chr, int j) const {
  assert(chr >= 0 && chr < static_cast<int>(_parent_grps.size()));
  assert(j >= 0 && j < static_cast<int>(_parent_grps[chr].size()));
  const int n = _parent_num;
  for (const std::vector<int>& group : _parent_grps[chr][j]) {
    // Rows are merged, so the first locus is seen through the marker's groups; a row moved away
    // becomes all zero.
    MergeByGroup(group, n, _geno_index, [&](int from, int to) {
      for (size_t y = 0; y < M[to].size(); ++y) {
        M[to][y] += M[from][y];
        M[from][y] = 0.0;
      }
    });
  }
  // Rows left all zero are skipped so that no division by zero occurs; these are rows merged away,
  // or heterozygous rows of a founder block. Every other row is scaled to sum to 1.
  for (std::vector<double>& row : M) {
    double sum = 0.0;
    for (double v : row) sum += v;
    if (IsEqual(sum, 0.0)) continue;
    for (double& v : row) v /= sum;
  }
}

void data_MT_Allele::TransMatMT(matrix& out, int chr, int ind, double r, int from_mk,
                                int to_mk) const {
  const int n = _parent_num;
  const int K = ClassNum();
  matrix T;
  // T holds the founder transition from from_mk. Its columns, the second locus, are merged by the
  // groups of to_mk, so each remaining column is a class that marker can tell apart.
  GenoTransMat(T, r, chr, from_mk);
  assert(chr >= 0 && chr < static_cast<int>(_parent_grps.size()));
  assert(to_mk >= 0 && to_mk < static_cast<int>(_parent_grps[chr].size()));
  for (const std::vector<int>& group : _parent_grps[chr][to_mk]) {
    for (std::vector<double>& row : T) {
      MergeByGroup(group, n, _geno_index, [&](int from, int to) {
        row[to] += row[from];
        row[from] = 0.0;
      });
    }
  }
  assert(ind >= 0 && ind < static_cast<int>(_mk_genos[chr].size()));
  const std::string& code = _mk_genos[chr][ind][to_mk];
  // A missing code "." keeps every class reachable.
  if (code == ".") {
    out = T;
    return;
  }
  // Otherwise only the column of the observed class survives: class 2 gives out[x][2] = T[x][2]
  // and zeros elsewhere. A code that names no class leaves the matrix all zero.
  out.assign(K, std::vector<double>(K, 0.0));
  const int j = ClassIndex(code);
  if (j < 0) return;
  for (int x = 0; x < K; ++x) out[x][j] = T[x][j];
}

void data_MT_Allele::FounderBlock(matrix& M, double same, double partner, double other, int chr,
                                  int from_mk) const {
  const int n = _parent_num;
  const int K = ClassNum();
  M.assign(K, std::vector<double>(K, 0.0));
  for (int i = 0; i < n; ++i) {
    // With n = 4, row 2 gets same at column 2, partner at column 3, and other at columns 0 and 1.
    const int mate = i ^ 1;  // founders are crossed in pairs (0,1), (2,3), ...
    for (int j = 0; j < n; ++j) M[i][j] = j == i ? same : j == mate ? partner : other;
  }
  // When a marker is the first locus, its groups are merged into the rows and the rows are
  // renormalised; from_mk = -1 keeps the founders apart.
  if (from_mk != -1) MergeGroupRows(M, chr, from_mk);
}
