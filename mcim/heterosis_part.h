// The heterosis interface of the dominance models: the mid-parent and better-parent heterosis
// that each QTL contributes and the heterosis of the whole trait, with their result texts.
// An interface without data; the dominance model MCIM_D supplies the bodies, its environment
// and epistasis subclasses replace some of them.
#pragma once

class HeterosisPart {
 public:
  HeterosisPart() = default;
  HeterosisPart(const HeterosisPart&) = delete;
  HeterosisPart& operator=(const HeterosisPart&) = delete;
  virtual ~HeterosisPart();

  // Heterosis sums of a trait over its QTL (and epistatic pairs where the model has them).
  virtual void CalcuHeterosis(int trait) = 0;
  // HMP(q) and HBP(q) of every QTL of a trait.
  virtual void CalcuQtlHeterosis(int trait) = 0;
  // HMP(qe) and HBP(qe) of every QTL in every environment (environment models).
  virtual void CalcuQtlHeterosisGE(int trait) = 0;
  // The "_QTL_heterosis" text of every trait.
  virtual void OutputQtlHeterosis(int precision, int width) = 0;
};
