// Tail probabilities of the F and t distributions from the regularised incomplete beta
// function, and critical F values.
#pragma once

namespace StatFunc {
// Upper-tail probability P(X > F) of the F distribution on df1 and df2 degrees of freedom.
double FProb(double df1, double df2, double F);
// P(|T| > |t|) on df degrees of freedom when twoSided; half of it otherwise.
double TProb(double df, double t, bool twoSided);
// Natural logarithm of FProb, finite where FProb itself underflows to 0: a strong QTL in a
// large population has tail probabilities far below the smallest double.
double LogFProb(double df1, double df2, double F);
// Regularised incomplete beta function I_x(a, b).
double betai(double a, double b, double x);
// Natural logarithm of betai.
double LogBetai(double a, double b, double x);
// ln Gamma(x) for x > 0.
double LnGamma(double x);
// Continued fraction of the incomplete beta function.
double BetaCF(double a, double b, double x);
// The F value whose upper tail on df1 and df2 degrees of freedom equals p. Degrees of freedom
// must be positive and p lie strictly between 0 and 1; a quantile beyond the range of a double
// is reported as an error.
double CriticalF(double df1, double df2, double p);
// The F value whose upper tail on df1 and df2 degrees of freedom is tail (0 < tail < 1), by
// bisection on relative comparisons of tails, so that tails far below CriticalF's resolution of
// 1e-8 are told apart. The search brackets the quantile from max(1, start) upwards, doubling up
// to 60 times; a quantile beyond that is reported as infinity.
double FOfTail(double df1, double df2, double tail, double start);
// The F value on common_df1 and df2 degrees of freedom with the upper tail of F on df1 and df2:
// tests with fewer numerator degrees of freedom brought to the scale of the others. Where the
// tail is below the smallest double, the sum of squares is kept instead (F df1 / common_df1).
double FOnCommonScale(double F, double df1, double df2, double common_df1);
}  // namespace StatFunc
