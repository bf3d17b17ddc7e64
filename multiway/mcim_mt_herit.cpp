// Heritabilities of multiway QTL: the variance coefficient of every effect group from the
// founder-allele pair frequencies of the cross history, and q^2(a) of every QTL as the sum of
// its squared group effects weighted by those coefficients over the phenotypic variance.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "multiway/cross_history.h"
#include "multiway/mcim_mt.h"
#include "numerics/tolerance.h"
#include "population/data.h"

namespace {

// The effect groups of a QTL from the serial numbers of its parents: parents of one serial
// number form one group, the groups in the order of their first parents.
std::vector<ivector> GroupsBySerial(const ivector& serial) {
  std::vector<ivector> groups;
  ivector serial_of_group;
  for (int parent = 0; parent < static_cast<int>(serial.size()); ++parent) {
    const auto found = std::find(serial_of_group.begin(), serial_of_group.end(), serial[parent]);
    if (found == serial_of_group.end()) {
      serial_of_group.push_back(serial[parent]);
      groups.push_back({parent});
    } else {
      groups[found - serial_of_group.begin()].push_back(parent);
    }
  }
  return groups;
}

// Sum of M[i][j] over the parents i of group a and j of group b.
double BlockSum(const matrix& M, const ivector& a, const ivector& b) {
  double sum = 0.0;
  for (int i : a) {
    for (int j : b) sum += M[i][j];
  }
  return sum;
}

// Index of the pair of groups i < j among m groups in the order (0,1), (0,2), ..., (m-2,m-1).
int GroupPairIndex(int i, int j, int m) { return i * m - i * (i + 1) / 2 + (j - i - 1); }

// Index of the group that holds the parent.
int GroupOf(const std::vector<ivector>& groups, int parent) {
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (std::find(groups[g].begin(), groups[g].end(), parent) != groups[g].end())
      return static_cast<int>(g);
  }
  return -1;
}

}  // namespace

void MCIM_MT::CalcuCoeff(int trait) {
  const std::vector<ivector> histories = _data->CrossInfo();
  dvector weights(histories.size());
  for (std::size_t h = 0; h < histories.size(); ++h) {
    weights[h] = _data->CrossPortion(static_cast<int>(h));
  }
  const matrix M = FounderPairFreq(_parent_num, histories, weights);

  const int qtl_num = static_cast<int>(QtlLoci(trait).size());
  _A_coeff.assign(qtl_num, dvector());
  _D_coeff.assign(qtl_num, dvector());
  for (int q = 0; q < qtl_num && q < static_cast<int>(_A_sn.size()); ++q) {
    const std::vector<ivector> groups = GroupsBySerial(_A_sn[q]);
    for (std::size_t a = 0; a < groups.size(); ++a) {
      _A_coeff[q].push_back(BlockSum(M, groups[a], groups[a]));
      for (std::size_t b = a + 1; b < groups.size(); ++b) {
        _D_coeff[q].push_back(BlockSum(M, groups[a], groups[b]) +
                              BlockSum(M, groups[b], groups[a]));
      }
    }
  }
  _A_coeff_freq = _A_coeff;
  if (FitsDominance()) AdjustForDominance(trait);
}

// With dominance, a group's additive coefficient is scaled by 2 (n/4 + the sum of the group's
// dominance effects with the other groups over its additive effect). The factor that would
// scale the pair coefficients is taken as 0, which leaves them as they are.
void MCIM_MT::AdjustForDominance(int trait) {
  const int qtl_num = static_cast<int>(_A_coeff.size());
  const TraitRecord& record = _records[trait];
  for (int q = 0; q < qtl_num && q < static_cast<int>(record.A_eff.size()) &&
                  q < static_cast<int>(record.D_eff.size());
       ++q) {
    const dvector& a = record.A_eff[q];
    const dvector& d = record.D_eff[q];
    const int m = static_cast<int>(_A_coeff[q].size());
    for (int i = 0; i < m && i < static_cast<int>(a.size()); ++i) {
      double s = static_cast<double>(_parent_num / 4);
      if (!IsEqual(a[i], 0.0)) {
        for (int j = 0; j < m; ++j) {
          if (j == i) continue;
          const int k = i < j ? GroupPairIndex(i, j, m) : GroupPairIndex(j, i, m);
          if (k < static_cast<int>(d.size())) s += d[k] / a[i];
        }
      }
      _A_coeff[q][i] = 2.0 * s * _A_coeff[q][i];
    }
  }
}

// q^2(a) (and q^2(d)) of every QTL: over its effect groups, the squared estimate of the group
// (the one its serial number names) times the group's variance coefficient, over V(P); Q^2(A)
// (Q^2(D)) sums them. q^2(aa) of an epistatic pair: the squared cell-group effects times the
// squared additive coefficient of the second locus's parent where that locus is a QTL of the
// trait, 1/(2n) where it is not.
void MCIM_MT::CalcuQtlHerit(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  CalcuCoeff(trait);
  if (!HeritListsSized()) SizeHeritLists();
  const double var_p = _records[trait].herit.var_p;
  const std::vector<Locus>& qtl = QtlLoci(trait);
  const int qtl_num = static_cast<int>(qtl.size());
  _records[trait].herit.sum_herit_a = 0.0;
  _records[trait].herit.qtl_herit_a.assign(qtl_num, 0.0);
  const TraitRecord& record = _records[trait];
  for (int q = 0; q < qtl_num && q < static_cast<int>(record.A_eff.size()); ++q) {
    const dvector& eff = record.A_eff[q];
    const std::vector<ivector> groups = GroupsBySerial(_A_sn[q]);
    double herit = 0.0;
    for (std::size_t k = 0; k < groups.size() && k < _A_coeff[q].size(); ++k) {
      const int serial = _A_sn[q][groups[k][0]];
      if (serial < 1 || serial > static_cast<int>(eff.size())) continue;
      const double a = eff[serial - 1];
      herit += a * a * _A_coeff[q][k];
    }
    herit = var_p > 0.0 ? herit / var_p : 0.0;
    _records[trait].herit.qtl_herit_a[q] = herit;
    _records[trait].herit.sum_herit_a += herit;
  }
  if (FitsDominance()) {
    _records[trait].herit.sum_herit_d = 0.0;
    _records[trait].herit.qtl_herit_d.assign(qtl_num, 0.0);
    for (int q = 0; q < qtl_num && q < static_cast<int>(record.D_eff.size()); ++q) {
      const dvector& d = record.D_eff[q];
      double herit = 0.0;
      for (std::size_t k = 0; k < d.size() && k < _D_coeff[q].size(); ++k) {
        herit += d[k] * d[k] * _D_coeff[q][k];
      }
      herit = var_p > 0.0 ? herit / var_p : 0.0;
      _records[trait].herit.qtl_herit_d[q] = herit;
      _records[trait].herit.sum_herit_d += herit;
    }
  }
  const int pair_num = EpiNum(trait);
  if (pair_num <= 0) return;
  _records[trait].herit.sum_herit_i = 0.0;
  _records[trait].herit.sum_herit_a_aa = _records[trait].herit.sum_herit_a;
  _records[trait].herit.epi_herit_aa.assign(pair_num, 0.0);
  for (int p = 0; p < pair_num && p < static_cast<int>(record.AA_eff.size()) &&
                  p < static_cast<int>(_AA_grp.size());
       ++p) {
    const int b = SecondLocusQtl(trait, _records[trait].pairs.epi_pair[p][1]);
    double herit = 0.0;
    const dvector& x = record.AA_eff[p];
    for (std::size_t k = 0; k < x.size() && k < _AA_grp[p].size(); ++k) {
      if (_AA_grp[p][k].empty()) continue;
      const double c = CellWeight(b, _AA_grp[p][k][0] % _parent_num);
      herit += x[k] * x[k] * c * c;
    }
    herit = var_p > 0.0 ? herit / var_p : 0.0;
    _records[trait].herit.epi_herit_aa[p] = herit;
    _records[trait].herit.sum_herit_i += herit;
    _records[trait].herit.sum_herit_a_aa += herit;
  }
}

int MCIM_MT::SecondLocusQtl(int trait, const Locus& second) const {
  const std::vector<Locus>& qtl = QtlLoci(trait);
  int b = -1;
  for (int q = 0; q < static_cast<int>(qtl.size()) && b < 0; ++q) {
    if (qtl[q].interval == second.interval) b = q;
  }
  if (b >= 0 && std::abs(qtl[b].position - second.position) > _settings.testing_window) b = -1;
  return b;
}

double MCIM_MT::ParentGroupCoeff(int q, int parent) const {
  if (q < 0 || q >= static_cast<int>(_A_sn.size()) || q >= static_cast<int>(_A_coeff_freq.size()))
    return 0.0;
  const int g = GroupOf(GroupsBySerial(_A_sn[q]), parent);
  return g >= 0 && g < static_cast<int>(_A_coeff_freq[q].size()) ? _A_coeff_freq[q][g] : 0.0;
}

double MCIM_MT::CellWeight(int b, int parent) const {
  if (b < 0 || b >= static_cast<int>(_A_sn.size()) || b >= static_cast<int>(_A_coeff_freq.size()))
    return 1.0 / (2.0 * _parent_num);
  const int g = GroupOf(GroupsBySerial(_A_sn[b]), parent);
  return g >= 0 && g < static_cast<int>(_A_coeff_freq[b].size()) ? _A_coeff_freq[b][g]
                                                                 : 1.0 / (2.0 * _parent_num);
}
