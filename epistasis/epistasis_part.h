// The epistasis interface of the models with epistatic QTL pairs: the coefficient block of a
// pair of loci, the two-dimensional scan stage with detection among main-effect QTL, the test
// of one interval pair at all its walk points, model selection on the pairs, and the header of
// the epistasis effect table. An interface without data; MCIM_I supplies the bodies.
#pragma once

#include <vector>

#include "numerics/matrix.h"
#include "scan/permutation_f_test.h"
#include "scan/scan_driver.h"

// Scratch space of one worker of the scan, reused from interval pair to interval pair: the
// observed and permuted residual responses of the pair's background and the blocks of a batch
// of point pairs with their F values and degrees of freedom.
struct PairScanSpace {
  PermutationFTest responses;
  PermutationFTest::Workspace work;
  std::vector<matrix> blocks;
  std::vector<dvector> f;
  dvector df1;
  dvector df2;
};

// What one interval-pair test leaves besides the F values it writes into its own grid cells
// (the scan driver's task results: F and P values in test order in runs without permutations,
// the worker's running permutation maxima, the degrees of freedom of its last test), and the
// worker's scratch space `space` (the test makes its own when there is none).
struct PairScanOut : ScanTaskTests {
  PairScanSpace* space = nullptr;
};

class EpistasisPart {
 public:
  EpistasisPart() = default;
  EpistasisPart(const EpistasisPart&) = delete;
  EpistasisPart& operator=(const EpistasisPart&) = delete;
  virtual ~EpistasisPart();

  // Coefficient block X of a pair of loci from their additive (a) and dominance (d) columns.
  // Only reads the model (called from several threads at once).
  virtual void CalcuEpiCoeff(int trait, const dvector& a_i, const dvector& d_i, const dvector& a_j,
                             const dvector& d_j, matrix& X) const = 0;
  // The epistasis stage of a run, for every trait.
  virtual void GenomeScan2D() = 0;
  // Tests the pairs of each trait's main-effect QTL.
  virtual void DetectEpistasis() = 0;
  // Tests interval a (grid rows) against interval b (grid columns) at all pairs of walk points,
  // writing the F values into the trait's grid cells of that pair; runs on several threads at
  // once for different interval pairs.
  virtual void ScanIntervalPair(int trait, int a, int b, const std::vector<ivector>& orders,
                                PairScanOut& out) = 0;
  // Stepwise selection among each trait's epistatic pairs.
  virtual void EpiModelSlct() = 0;
  // Puts the header row of the trait's "_epistasis_effect" table first in its rows.
  virtual void OutputEpiEffectHead(int trait, int name_width, int value_width) = 0;
};
