// The multiway dominance model: construction, the genotype index of two parent alleles, the
// allele-pair coefficients of a putative QTL, the merging of allele-pair columns that cannot be
// told apart and the grouping of parents and allele pairs for the mixed model.
#include "multiway/mcim_mt_d.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "numerics/genetic_map.h"
#include "numerics/tolerance.h"
#include "population/data.h"

// The multiway dominance model is the additive multiway model plus a table of genotype classes for
// every two parent alleles, which the coefficient, merging and grouping steps all index. At a
// putative QTL the parent-allele columns are followed by the allele-pair columns; between markers
// identical columns of each kind are merged. Grouping joins parents whose columns coincide, moves
// their allele-pair entries onto the kept parent, and then gives each pair of parent groups the
// classes that join their members.
MCIM_MT_D::MCIM_MT_D(const data* pop, std::unique_ptr<intv_slct> slct,
                     const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {
  SetUpMultiway();
  InitGenotypeIndex();
}

MCIM_MT_D::MCIM_MT_D() = default;

MCIM_MT_D::~MCIM_MT_D() = default;

// Reads _parent_num, so it must follow SetUpMultiway. Homozygote i is class i; heterozygotes take
// n, n+1, … in row order, e.g. n = 4: (0,1)=4, (0,2)=5, (0,3)=6, (1,2)=7, (1,3)=8, (2,3)=9.
void MCIM_MT_D::InitGenotypeIndex() {
  const int n = _parent_num;
  _geno_index.assign(n, ivector(n, 0));
  for (int i = 0; i < n; ++i) _geno_index[i][i] = i;
  int c = n;
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      _geno_index[i][j] = c;
      _geno_index[j][i] = c;
      ++c;
    }
  }
}

void MCIM_MT_D::CalcuParentPairCoeff(matrix& out, int trait, int interval, double position) const {
  const int chr = _data->MkChr(interval);
  const int left = _data->MkIndexChr(interval);
  // A locus on a chromosome's last marker has no interval to its right: it sits on the marker.
  const double length = left + 1 < _data->MkNumChr(chr) ? _data->IntvlDst(chr, left + 1) : 0.0;
  // The recombination fractions from the locus to the left marker and to the right one.
  _data->PosCoeffDMT(out, trait, chr, left, GenetFunc::r(position),
                     GenetFunc::r(length - position));
}

void MCIM_MT_D::CalcuPosCoeff(int trait, int interval, double position, matrix& out) const {
  out.clear();
  // At a marker (position 0) the columns already come per set of parents the marker cannot tell
  // apart, so merging is only needed between markers.
  const bool between = NotEqual(position, 0.0);
  CalcuParentCoeff(out, trait, interval, position);
  if (between) MergeSameParents(out);
  matrix pairs;
  CalcuParentPairCoeff(pairs, trait, interval, position);
  if (between) MergeSameParentPairs(pairs);
  // One matrix: all parent columns first, then the allele-pair columns.
  for (dvector& column : pairs) out.push_back(std::move(column));
}

void MCIM_MT_D::MergeSameParentPairs(matrix& pairs) const {
  const int n = _parent_num;
  // Columns past m are never examined and are kept as they are.
  const int m = std::min(PairNum(), static_cast<int>(pairs.size()));
  // The two parents of every allele pair.
  std::vector<std::pair<int, int>> parents(PairNum());
  for (int i = 0; i + 1 < n; ++i) {
    // Allele pair k is class n + k, so pair (0,1) is index 0.
    for (int j = i + 1; j < n; ++j) parents[_geno_index[i][j] - n] = {i, j};
  }
  matrix S;
  SameColumns(S, pairs);
  std::vector<bool> dropped(m, false);
  bool found = false;
  for (int k1 = 0; k1 + 1 < m; ++k1) {
    for (int k2 = k1 + 1; k2 < m; ++k2) {
      // A correlation of 1 counts as identical; k2 is added into k1 only while neither has been
      // dropped.
      if (!IsEqual(S[k1][k2], 1.0)) continue;
      found = true;
      if (!dropped[k1] && !dropped[k2]) {
        for (std::size_t rec = 0; rec < pairs[k1].size(); ++rec) pairs[k1][rec] += pairs[k2][rec];
      }
      dropped[k2] = true;
      const auto [a, c] = parents[k1];
      const auto [b, d] = parents[k2];
      // The third pair among the parents involved is dropped too: (0,1) with (0,2) drops (1,2);
      // (0,1) with (1,2) drops (0,2).
      int third_i = a, third_j = b;
      if (a == b) {
        third_i = c;
        third_j = d;
      } else if (c == b) {
        third_i = a;
        third_j = d;
      }
      if (third_i != third_j) {
        const int third = _geno_index[third_i][third_j] - n;
        if (third >= 0 && third < m) dropped[third] = true;
      }
    }
  }
  // Without any identical pair the columns stay unchanged.
  if (!found) return;
  matrix kept;
  for (int k = 0; k < static_cast<int>(pairs.size()); ++k) {
    if (k >= m || !dropped[k]) kept.push_back(std::move(pairs[k]));
  }
  pairs = std::move(kept);
}

void MCIM_MT_D::GroupParentPairs(matrix& parentCols, matrix& pairCols, ParentGroups& parentGroups,
                                 ParentGroups& pairGroups, int interval, double position) const {
  const int n = _parent_num;
  parentGroups.clear();
  pairGroups.clear();
  if (position == 0.0) {
    // At a marker the groups come from the population data and the columns are left as given.
    _data->ParentGrp(parentGroups, _data->MkChr(interval), _data->MkIndexChr(interval));
  } else {
    assert(static_cast<int>(parentCols.size()) == n);
    assert(static_cast<int>(pairCols.size()) == PairNum());
    parentGroups.assign(n, ivector());
    for (int i = 0; i < n; ++i) parentGroups[i] = {i};
    matrix S;
    SameColumns(S, parentCols);
    std::vector<bool> merged(n, false);
    bool any = false;
    auto pair_of = [&](int i, int j) -> dvector& { return pairCols[_geno_index[i][j] - n]; };
    for (int i = 0; i + 1 < n; ++i) {
      for (int j = i + 1; j < n; ++j) {
        // A parent already absorbed is skipped, so its columns move only once; parent i may still
        // absorb several others.
        if (S[i][j] != 1.0 || merged[i] || merged[j]) continue;
        for (std::size_t r = 0; r < parentCols[i].size(); ++r) {
          // Only records where both parents have nonzero entries move: j's value joins i's, pair
          // (i,j) is cleared and every pair (l,j) moves onto (l,i).
          if (!NotEqual(parentCols[i][r], 0.0) || !NotEqual(parentCols[j][r], 0.0)) continue;
          parentCols[i][r] += parentCols[j][r];
          parentCols[j][r] = 0.0;
          pair_of(i, j)[r] = 0.0;
          for (int l = 0; l < n; ++l) {
            if (l == i || l == j) continue;
            pair_of(l, i)[r] += pair_of(l, j)[r];
            pair_of(l, j)[r] = 0.0;
          }
        }
        parentGroups[i].insert(parentGroups[i].end(), parentGroups[j].begin(),
                               parentGroups[j].end());
        merged[j] = true;
        any = true;
      }
    }
    // Every allele pair touching an absorbed parent is dropped, as are the absorbed parents and
    // their groups.
    if (any) {
      matrix kept_pairs;
      for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
          if (!merged[i] && !merged[j]) kept_pairs.push_back(std::move(pair_of(i, j)));
        }
      }
      matrix kept_parents;
      ParentGroups kept_groups;
      for (int i = 0; i < n; ++i) {
        if (merged[i]) continue;
        kept_parents.push_back(std::move(parentCols[i]));
        kept_groups.push_back(std::move(parentGroups[i]));
      }
      pairCols = std::move(kept_pairs);
      parentCols = std::move(kept_parents);
      parentGroups = std::move(kept_groups);
    }
  }
  for (ivector& group : parentGroups) std::sort(group.begin(), group.end());
  const int G = static_cast<int>(parentGroups.size());
  // One allele-pair group per pair of parent groups, e.g. groups {0,1},{2},{3} of n = 4 give {5,7}
  // first; classes within one group are not listed.
  for (int a = 0; a + 1 < G; ++a) {
    for (int b = a + 1; b < G; ++b) {
      ivector& classes = pairGroups.emplace_back();
      for (int u : parentGroups[a]) {
        for (int v : parentGroups[b]) classes.push_back(_geno_index[u][v]);
      }
    }
  }
}
