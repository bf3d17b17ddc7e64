// The marker-pair selector of the multiway epistasis models: after the single-marker selection
// every pair of markers is tested for interaction of their parent alleles against the trait's
// selected markers; the significant local maxima of the pair F surface, thinned by stepwise
// selection, give the epistasis stage its candidate pairs and the cofactor blocks of the
// selected pairs.
#pragma once

#include <vector>

#include "selection/intv_slct_i.h"
#include "selection/intv_slct_mt.h"

class intv_slct_MT_I : public virtual intv_slct,
                       public virtual intv_slct_I,
                       public virtual intv_slct_MT {
 public:
  intv_slct_MT_I(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MT_I();

 public:
  ~intv_slct_MT_I() override;

  // The block of the marker pair: every parent column of m1 times every one of m2.
  virtual void MarkerPairCoeff(int trait, int m1, int m2, matrix& out) const;

  void GetCandidatePairs(std::vector<std::vector<ivector>>& out) const override;
  bool GetCofactorsPair(int trait, int a, int b, matrix& out) const override;
  void OutputResult(int trait, std::ostream& os, int precision) const override;
  void Scan2D() override;
  void CalcuCriticalF2D() override;
  void SearchPeak2D() override;
  void ModelSlct2D() override;

  const std::vector<matrix>& MarkerPairF() const { return _mk_f_value_2d; }
  const std::vector<std::vector<ivector>>& SelectedMarkerPairs() const { return _slct_mk_pairs; }

 protected:
  // Per trait the N x N pair F values (row i, column j for i < j) and the P values in test order.
  std::vector<matrix> _mk_f_value_2d;
  std::vector<dvector> _mk_p_value_2d;
};
