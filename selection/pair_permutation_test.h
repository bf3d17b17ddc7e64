// Henderson III F values of interval-pair blocks for the observed and every permuted residual
// response of a pair scan. The responses are held once, record by record, and shared by all
// threads; several blocks are tested in one pass over them, so the pair scan reads the responses
// from memory once per batch of pairs rather than once per pair.
#pragma once

#include <vector>

#include "numerics/matrix.h"

class Hend3_ST;

class PairPermutationTest {
 public:
  // Responses: the residual of y under the design held by `background` (the trait's base blocks
  // and cofactor intervals), in the observed record order (response 0) and in every order of
  // `orders` (responses 1 to B), as the permutation test of the Henderson III tests builds them.
  PairPermutationTest(Hend3_ST& background, const dvector& y, const std::vector<ivector>& orders);

  int Responses() const { return _responses; }

  // Scratch space of one thread; sized on first use, reused afterwards.
  struct Workspace {
    std::vector<const double*> columns;  // the columns of the batch, block after block
    std::vector<matrix> inverse;         // per block X'X, then its pseudo-inverse
    dvector sums;                        // X'y of every column for one tile of responses
    dvector xty;                         // X'y of one block for one response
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
  // Responses per record in _y: B + 1 rounded up to whole tiles, the padding zero.
  int _stride = 0;
  // Response k of record rec at _y[rec * _stride + k].
  dvector _y;
  // y'y of every response.
  dvector _yty;
};
