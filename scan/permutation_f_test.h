// Henderson III F values of design blocks for the observed and every permuted residual response
// of a genome scan: the interval pairs of the pair scan, the test points of an interval in the
// single-locus scan, the point pairs of the partial two-locus scan. The responses are held once,
// record after record in groups of responses, and shared by all threads; the blocks of a batch
// are tested in one pass over them, and a column that a block shares with the block before it
// (the right-marker products of a pair are the left-marker products of the next pair along a
// diagonal of the pair grid) is summed once.
#pragma once

#include <vector>

#include "numerics/matrix.h"
#include "platform/large_buffer.h"

class Hend3_ST;

class PermutationFTest {
 public:
  // Responses: the residual of y under the design held by `background` (the trait's base blocks
  // and cofactor intervals), in the observed record order (response 0) and in every order of
  // `orders` (responses 1 to B), as the permutation test of the Henderson III tests builds them.
  PermutationFTest(Hend3_ST& background, const dvector& y, const std::vector<ivector>& orders);
  // No responses yet: Build gives them.
  PermutationFTest() = default;

  // Replaces the responses by those of the constructor's arguments, reusing the storage of the
  // previous ones (a scan that rebuilds them per interval allocates only when they grow).
  void Build(Hend3_ST& background, const dvector& y, const std::vector<ivector>& orders);

  int Responses() const { return _responses; }

  // Scratch space of one thread; sized on first use, reused afterwards.
  struct Workspace {
    // The distinct columns of the batch: first those of the carried block, then the new ones.
    std::vector<const double*> columns;
    // Per block and block column (blocks one after the other): its place in `columns`.
    ivector column_of;
    std::vector<matrix> inverse;  // per block X'X, then its pseudo-inverse
    dvector sums;                 // X'y of every distinct column, one row of responses each
    // The rows of sums that hold X'y of one block, and its reduction for every response.
    std::vector<const double*> xty;
    dvector reduction;
    // The last block of the previous batch (a copy of its columns) and the X'y of its columns,
    // for the responses (the build number) they were computed with.
    unsigned long long carried_build = 0;
    matrix carried;
    dvector carried_sums;
    // Number of column-by-response cross products summed so far (2 n flops each).
    long long summed_columns = 0;
  };

  // For the blocks[0 .. count) (each tested alone against the residual responses):
  // F[b][k] = F value of block b for response k, and the degrees of freedom of each block's
  // test. Every value is computed with the sums of the Henderson III permutation test, so the
  // bits equal those of Hend3_Permu_ST::FValueAll for the same block.
  void FValues(const std::vector<matrix>& blocks, int count, Workspace& work,
               std::vector<dvector>& F, dvector& df1, dvector& df2) const;

 private:
  int _n = 0;          // records
  int _responses = 0;  // B + 1
  int _groups = 0;     // groups of responses (ResponseCrossProducts), the last one padded
  // The responses in the grouped layout of ResponseCrossProducts, the padding zero.
  LargeBuffer _y;
  // y'y of every response.
  dvector _yty;
  // The observed residual response (scratch space of Build).
  dvector _observed;
  // Number of this set of responses among all that were built (from 1), so that a workspace
  // never carries sums over to other responses.
  unsigned long long _build = 0;
};
