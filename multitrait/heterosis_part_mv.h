// The heterosis interface of the dominance models of trait groups: the mid-parent and
// better-parent heterosis that each QTL of a group contributes to one trait of the group, and
// the heterosis of the whole trait. The interface of the two-parent dominance models
// (mcim/heterosis_part.h) with a trait group and a trait of the group in place of a trait.
#pragma once

class HeterosisPartMV {
 public:
  HeterosisPartMV() = default;
  HeterosisPartMV(const HeterosisPartMV&) = delete;
  HeterosisPartMV& operator=(const HeterosisPartMV&) = delete;
  virtual ~HeterosisPartMV();

  // Heterosis sums of one trait of a group over the QTL (and pairs) kept in its tables.
  virtual void CalcuHeterosis(int group, int trait) = 0;
  // HMP(q) and HBP(q) of every QTL kept for the trait.
  virtual void CalcuQtlHeterosis(int group, int trait) = 0;
  // HMP(qe) and HBP(qe) of every QTL kept for the trait, in every environment.
  virtual void CalcuQtlHeterosisGE(int group, int trait) = 0;
  // The "_QTL_heterosis" text (and "_epistasis_heterosis" where pairs have heterosis) of every
  // trait of every group.
  virtual void OutputQtlHeterosis(int precision, int width) = 0;
};
