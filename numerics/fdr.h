// False-discovery-rate rules that turn the P values of a scan into a critical P value,
// with the cubic spline that smooths the estimate of the share of true null hypotheses.
#pragma once

#include "numerics/matrix.h"

namespace StatFunc {
// q-value rule: sorts p in place, writes the q values and returns the P-value threshold
// for the FDR level q; *fdr receives the rule's estimated false discovery rate.
double QValueFDR(dvector& p, dvector& qv, double q, double* fdr);
// Estimate of pi0, the share of true null hypotheses, from sorted P values.
double EstimatePi0(const dvector& p, const dvector& lambda);
// Second derivatives of the interpolating cubic spline; the length of y2 fixes the size.
void spline(const dvector& x, const dvector& y, double yp1, double ypn, dvector& y2);
// Value of the cubic spline at x, written to *y.
void splint(const dvector& xa, const dvector& ya, const dvector& y2a, double x, double* y);
// Step-up FDR control: the P-value threshold for level q, or -1 when nothing passes.
double ControlFDR(const dvector& p, double q, bool flag);
}  // namespace StatFunc
