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

// The labels of the shares of V(P) that the layout separates.
std::vector<const char*> VarianceShareLabels(VarianceLayout layout);

// The labels of the heritability totals in the order every model writes those it has: the
// interval models' totals ("Q^2(A)" ...) and the SNP models' ("V(A)/V(P)" ...).
inline constexpr const char* kHeritTotalOrder[] = {
    "Q^2(A)",  "Q^2(D)",  "Q^2(I)",  "Q^2(T)",  "Q^2(A+AA)",   "Q^2(A+AA+AAA)",
    "Q^2(AE)", "Q^2(DE)", "Q^2(IE)", "Q^2(TE)", "Q^2(AE+AAE)", "Q^2(AE+AAE+AAAE)"};
inline constexpr const char* kSnpHeritTotalOrder[] = {
    "V(A)/V(P)",  "V(D)/V(P)",        "V(I)/V(P)",  "V(A+AA)/V(P)",
    "V(T)/V(P)",  "V(A+AA+AAA)/V(P)", "V(AE)/V(P)", "V(DE)/V(P)",
    "V(IE)/V(P)", "V(AE+AAE)/V(P)",   "V(TE)/V(P)", "V(AE+AAE+AAAE)/V(P)"};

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
