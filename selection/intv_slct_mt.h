// The single-marker selector of multiway crosses: every marker is tested with its block of
// parent-allele coefficients (one column per genotype class present at the marker), and each
// trait's significant markers become the background blocks of the multiway models' scans.
#pragma once

#include <vector>

#include "selection/intv_slct.h"

class data;

class intv_slct_MT : public virtual intv_slct {
 public:
  // The complete selector of a run; the population stays the caller's and is only read.
  intv_slct_MT(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MT();
  // For the more derived selectors: sets the multiway population only.
  explicit intv_slct_MT(const data* pop);

 public:
  ~intv_slct_MT() override;

  // The coefficient block of marker (0-based) of the trait.
  virtual void MarkerCoeff(int trait, int marker, matrix& out) const;

  void GetIntervals(ivector& out) const override;
  bool GetCofactors(int trait, int interval, matrix& out) const override;
  void OutputResult(int trait, std::ostream& os, int precision) const override;
  void Prepare(int permutations) override;
  void Scan1D() override;
  void CalcuCriticalF() override;
  void SearchPeak() override;
  void IntervalModelSlct() override;

  const std::vector<dvector>& MarkerF() const { return _mk_f_value; }
  const std::vector<ivector>& SelectedMarkers() const { return _cand_mk; }
  const dvector& CriticalF() const { return _crit_f; }

 protected:
  // The markers a peak at marker position i is compared with: up to two on each side, never
  // across a chromosome end.
  void NeighbourMarkers(int i, int* low, int* high) const;

  const data* _mt_data = nullptr;
  ivector _mk_list;
  std::vector<dvector> _mk_f_value;
  std::vector<dvector> _mk_p_value;
  std::vector<std::vector<matrix>> _mk_coeff_a;
  std::vector<std::vector<matrix>> _mk_coeff_d;
};
