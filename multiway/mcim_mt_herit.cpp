// Heritabilities of multiway QTL: the variance coefficient of every effect group from the
// founder-allele pair frequencies of the cross history, and q^2(a) of every QTL as the sum of
// its squared group effects weighted by those coefficients over the phenotypic variance.
#include <algorithm>
#include <cassert>

#include "multiway/cross_history.h"
#include "multiway/mcim_mt.h"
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
}

// q^2(a) of every QTL: over its effect groups, the squared estimate of the group (the one its
// serial number names) times the group's variance coefficient, over V(P); Q^2(A) sums them.
void MCIM_MT::CalcuQtlHerit(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  CalcuCoeff(trait);
  if (!HeritListsSized()) SizeHeritLists();
  const double var_p = _var_p[trait];
  const int qtl_num = static_cast<int>(QtlLoci(trait).size());
  _sum_herit_a[trait] = 0.0;
  _qtl_herit_a[trait].assign(qtl_num, 0.0);
  const bool estimated = trait < static_cast<int>(_A_eff.size());
  for (int q = 0; q < qtl_num && estimated && q < static_cast<int>(_A_eff[trait].size()); ++q) {
    const dvector& eff = _A_eff[trait][q];
    const std::vector<ivector> groups = GroupsBySerial(_A_sn[q]);
    double herit = 0.0;
    for (std::size_t k = 0; k < groups.size() && k < _A_coeff[q].size(); ++k) {
      const int serial = _A_sn[q][groups[k][0]];
      if (serial < 1 || serial > static_cast<int>(eff.size())) continue;
      const double a = eff[serial - 1];
      herit += a * a * _A_coeff[q][k];
    }
    herit = var_p > 0.0 ? herit / var_p : 0.0;
    _qtl_herit_a[trait][q] = herit;
    _sum_herit_a[trait] += herit;
  }
}
