// The interaction columns of a locus pair taken beside the main effects of its two loci: each
// column is replaced by its least-squares residual on the base blocks (population mean,
// replications, environments) and on the main-effect columns of both loci, so that a test of the
// interaction no longer picks up a main effect that the background leaves unmodelled.
#pragma once

#include <vector>

#include "numerics/matrix.h"

class MainEffectProjection {
 public:
  // The columns to project off, block after block (each column of n records). Columns that
  // are linear combinations of the earlier ones (up to a relative tolerance) are dropped.
  // Reuses the storage of the previous basis.
  void SetBasis(const std::vector<const matrix*>& blocks);
  // Replaces every column by its residual on the basis.
  void Project(matrix& columns) const;
  // Number of independent basis columns.
  int Rank() const { return _rank; }

 private:
  // An orthonormal basis of the columns given (Gram-Schmidt in the order given); the first
  // _rank columns are in use.
  matrix _basis;
  int _rank = 0;
};
