// The scratch space that one thread of a multi-locus SNP scan (the pair and the triple scan)
// works in: the fitted background of its tests and the batch of test blocks waiting for one pass
// over the permuted responses.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "numerics/hend3.h"
#include "numerics/matrix.h"
#include "scan/permutation_f_test.h"
#include "scan/scan_driver.h"

// The background of tests over the observations not listed in drop: the trait's design blocks,
// its QTL blocks (and, for triples, its pair blocks), fitted; with permutations also the
// residual responses of the observed and the permuted orders, and the rank of the background
// that the F values are corrected by.
struct ScanBackground {
  bool built = false;
  ivector drop;
  std::vector<matrix> blocks;  // the background blocks without the dropped observations
  std::unique_ptr<Hend3_ST> test;
  double rank = 0.0;
  dvector y;
  PermutationFTest responses;
};

// The scratch space of one worker of a scan.
struct ScanWorker {
  ScanBackground background;
  PermutationFTest::Workspace work;
  std::vector<matrix> batch;
  std::vector<dvector> f_all;
  dvector df1, df2;
  std::vector<double*> cells;
  int pending = 0;
  // The task being tested (its P and F values, degrees of freedom and the worker's running
  // permutation maxima for its trait).
  ScanTaskTests* task = nullptr;
  matrix X, short_X;
  // The permutation orders shortened by each count of dropped observations.
  std::map<int, std::vector<ivector>> orders_without;
};

// The index of the first axis point of every scan interval (-1 for an interval without a
// point on the axis); axis holds the interval of every point, ascending.
inline ivector FirstAxisPoints(const ivector& axis, const ivector& intervals) {
  ivector first(intervals.size(), -1);
  std::size_t point = 0;
  for (std::size_t k = 0; k < intervals.size(); ++k) {
    while (point < axis.size() && axis[point] < intervals[k]) ++point;
    if (point < axis.size() && axis[point] == intervals[k]) first[k] = static_cast<int>(point);
  }
  return first;
}
