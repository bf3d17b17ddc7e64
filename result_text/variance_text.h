// The variance-component text of a trait in the result file: the population mean and the
// phenotypic variance V(P), the shares of V(P) that the model separates, and the totals of the
// heritabilities of the effects found.
#pragma once

#include <ostream>
#include <utility>
#include <vector>

// Which shares of V(P) a model separates, and so which cells the text holds.
enum class VarianceLayout {
  kResidual,        // V(G)/V(P), V(e)/V(P)
  kEnvResidual,     // V(G)/V(P), V(GE+e)/V(P): environments without replications
  kEnvAndResidual,  // V(G)/V(P), V(GE)/V(P), V(e)/V(P): environments and replications
};

// The layout of a trait measured in `env_num` environments with `rep_num` replications.
VarianceLayout VarianceLayoutFor(int rep_num, int env_num);

// The numbers of the text (a record's effects.pop_mean, herit.var_p, herit.var_g_ratio,
// herit.var_ge_ratio and herit.var_e_ratio).
struct VarianceComponents {
  double pop_mean = 0.0;
  double var_p = 0.0;
  double g = 0.0;   // V(G)/V(P)
  double ge = 0.0;  // V(GE)/V(P)
  double e = 0.0;   // V(e)/V(P), or V(GE+e)/V(P) without replications
};

// The first three lines: "_variance_components (population mean: M<tab>phenotypic variance:
// V)", the labels of the layout's shares and their values, each in a cell of `width`. Numbers
// in the stream's format.
void WriteVarianceShares(std::ostream& os, const VarianceComponents& shares, VarianceLayout layout,
                         int width);

// One share of V(P) in its cell; a share that could not be estimated (NaN: the genetic and the
// residual variance are confounded) is written "NA", right-aligned, so that the cell keeps its
// width and a reader finds every cell.
void WriteShareCell(std::ostream& os, double share, int width);

// Labels and values of the heritability totals ("Q^2(A)", ...), in heading order.
using HeritTotals = std::vector<std::pair<const char*, double>>;

// The labels on one line and the totals on the next, each in a cell of `width`; both lines are
// ended even when there is no total.
void WriteHeritTotals(std::ostream& os, const HeritTotals& totals, int width);
