// The critical value of a trait's three-dimensional scan from what the scan left in the record:
// the permutation maxima, or the P and F values of every test (numerics/critical_value.h).
#pragma once

#include <string>

#include "numerics/critical_value.h"
#include "numerics/matrix.h"
#include "record/trait_record.h"

// Sets the critical F and P of the scan at level alpha; with permutations a count that does not
// resolve the level is refused with the caller's message.
inline void SetTripletCriticalValue(TripletScan& scan, int permutations, double alpha,
                                    const std::string& refusal) {
  static const dvector kNone;
  const bool permuted = permutations > 0;
  CriticalValue::OfScan(permutations, permuted ? scan.tri_permu_max : kNone,
                        permuted ? kNone : scan.tri_p_value, permuted ? kNone : scan.tri_f_tested,
                        alpha, scan.tri_df1, scan.tri_df2, refusal, &scan.tri_crit_f,
                        &scan.tri_crit_p);
}
