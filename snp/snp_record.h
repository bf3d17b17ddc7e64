// What a SNP run found for one trait.
#pragma once

#include <string>
#include <vector>

#include "numerics/matrix.h"

struct SnpRecord {
  // One-dimensional profile: F (and P without permutations) at every test point, the test
  // point's scan interval and position, the permutation maxima, degrees of freedom and the
  // critical values.
  dvector permu_max_f;
  dvector f_value;
  dvector p_value;
  ivector test_interval;
  dvector test_pos;
  double df1 = 0.0;
  double df2 = 0.0;
  double critical_p = 0.0;
  double critical_f = 0.0;

  // QTL and peaks: test-point index, scan interval and position of each.
  int qtl_num = 0;
  int effect_row_num = 0;
  ivector all_peak_idx;
  ivector all_peak_interval;
  dvector all_peak_pos;
  ivector qtl_idx;
  ivector qtl_interval;
  dvector qtl_pos;
  std::string all_peaks_text;
};
