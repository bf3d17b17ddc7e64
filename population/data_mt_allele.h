// Founder-allele genotype model of a multiway cross: the class frequencies of the population
// and the transition between the classes of two loci, with the parents that a marker does not
// distinguish merged into the class of the group's first parent. Each population type gives
// its transition matrix of the founders through GenoTransMat.
#pragma once

#include <vector>

#include "population/data_mt.h"

class data_MT_Allele : public data_MT {
 public:
  data_MT_Allele();
  ~data_MT_Allele() override;

  // Transition matrix M[x][y] (x the first locus) for recombination fraction r; with
  // from_mk != -1 the first locus is merged by the parent groups of that marker.
  virtual void GenoTransMat(matrix& M, double r, int chr, int from_mk) const = 0;
  void TransMatMT(matrix& out, int chr, int ind, double r, int from_mk, int to_mk) const override;
  void CalcuGenoFreq(int chr, int j) override;
  void ClassFreqMT(int chr, int j, std::vector<double>& out) const override;

  // Class frequencies of the population, merged by the parent groups of marker j (or none
  // when j is -1).
  void CalcuClassFreq(int chr, int j, std::vector<double>& out) const;
  // Adds the rows of merged classes into the row of the group's first parent and makes every
  // non-zero row a distribution again.
  void MergeGroupRows(matrix& M, int chr, int j) const;

 protected:
  // The K x K matrix with the founder block F[i][j] = same (i = j), partner (j the founder
  // crossed with i first), other (any other j); heterozygous rows and columns stay 0.
  void FounderBlock(matrix& M, double same, double partner, double other, int chr,
                    int from_mk) const;
  // Sets the parent number of the class and the class numbering.
  void SetParents(int n);
};
