// The heterosis interface of the dominance models: the mid-parent and better-parent heterosis
// that each QTL contributes and the heterosis of the whole trait, with their result texts.
// An interface without data; the dominance model MCIM_D supplies the bodies, its environment
// and epistasis subclasses replace some of them.
#pragma once

// The heterosis of one QTL. Under the coding of the effects (additive coefficient +1 QQ, 0 Qq,
// -1 qq; dominance coefficient -0.5 QQ, +0.5 Qq, -0.5 qq) the genotypic values of a QTL are
// P1 = a - d/2, P2 = -a - d/2 and F1 = d/2: the mid-parent heterosis F1 - (P1 + P2)/2 is d and
// the better-parent heterosis F1 - max(P1, P2) is d - |a|, never above the mid-parent one.
struct QtlHeterosis {
  double mid_parent = 0.0;
  double better_parent = 0.0;
};
QtlHeterosis HeterosisOfQtl(double a, double d);
// The heterosis of a QTL in one environment less its general heterosis: there the QTL has the
// effects a + ae and d + de.
QtlHeterosis HeterosisOfQtlInEnv(double a, double ae, double de);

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
