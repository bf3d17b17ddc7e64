// Residuals of interaction columns on the base blocks and the main effects of a locus pair.
#include "selection/main_effect_projection.h"

#include <cassert>
#include <cmath>
#include <cstddef>

namespace {

// A column whose part outside the earlier basis columns keeps at most this share of its sum of
// squares adds nothing to their span (a repeated marker, a monomorphic one, the sum of
// indicator columns that the mean already spans).
constexpr double kDependent = 1e-10;

double Dot(const dvector& a, const dvector& b) {
  double sum = 0.0;
  for (std::size_t rec = 0; rec < a.size(); ++rec) sum += a[rec] * b[rec];
  return sum;
}

// v -= (q'v) q for every orthonormal column q of basis[0 .. rank).
void RemoveBasis(const matrix& basis, int rank, dvector& v) {
  for (int k = 0; k < rank; ++k) {
    const dvector& q = basis[k];
    const double along = Dot(q, v);
    for (std::size_t rec = 0; rec < v.size(); ++rec) v[rec] -= along * q[rec];
  }
}

}  // namespace

void MainEffectProjection::SetBasis(const std::vector<const matrix*>& blocks) {
  std::size_t columns = 0;
  for (const matrix* block : blocks) columns += block->size();
  if (_basis.size() < columns) _basis.resize(columns);
  _rank = 0;
  for (const matrix* block : blocks) {
    for (const dvector& column : *block) {
      dvector& q = _basis[_rank];
      q = column;
      const double before = Dot(q, q);
      // Two passes of Gram-Schmidt keep the basis orthogonal to rounding.
      RemoveBasis(_basis, _rank, q);
      RemoveBasis(_basis, _rank, q);
      const double after = Dot(q, q);
      if (!(after > kDependent * before) || after <= 0.0) continue;
      const double scale = 1.0 / std::sqrt(after);
      for (double& value : q) value *= scale;
      ++_rank;
    }
  }
}

void MainEffectProjection::Project(matrix& columns) const {
  for (dvector& column : columns) {
    assert(_rank == 0 || column.size() == _basis[0].size());
    RemoveBasis(_basis, _rank, column);
  }
}
