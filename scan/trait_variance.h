// The variance components of a trait (genotype, genotype by environment, residual) as shares
// of its phenotypic variance, and the variances of the additive and dominance genotype
// coefficients of a population: shared by the heritabilities of every model family.
#pragma once

#include <string>
#include <vector>

class data;

// A variance as a share of the phenotypic variance; without a positive phenotypic variance no
// share can be formed, and 0.0 stands in for it instead of an infinite or undefined ratio. A
// share that rounding put just below 0 or above 1 is 0 or 1: none prints as -0.0000.
double ShareOf(double variance, double var_p);

// The phenotypic variance V(P) = V(G) + V(GE) + V(e) of a trait and the three shares; a share
// that cannot be told from the residual is NaN (printed "NA").
struct VarianceShares {
  double var_p = 0.0;
  double g_ratio = 0.0;
  double ge_ratio = 0.0;
  double e_ratio = 0.0;
};

VarianceShares TraitVarianceShares(const data& pop, int trait);

// The labels of every raw record of a trait: population, replication, environment and
// individual (the replication and environment lists are read only with more than one level).
struct RecordLabels {
  std::vector<std::string> population;
  std::vector<std::string> replication;
  std::vector<std::string> environment;
  std::vector<std::string> individual;
};

// Whether the variance of a random factor given by its level labels can be told from the
// residual: some level holds more than one record. With a second factor, the same for the
// interaction of the two (every combination of levels a level of its own).
bool SeparableFromResidual(const std::vector<std::string>& labels);
bool SeparableFromResidual(const std::vector<std::string>& labels,
                           const std::vector<std::string>& other);

// The same shares for raw values given with their record labels (one trait of a trait group).
VarianceShares VarianceSharesOf(const std::vector<double>& values, const RecordLabels& labels,
                                int rep_num, int env_num);

// Variances of the additive score (+1, 0, -1 for QQ, Qq, qq) and of the heterozygote
// indicator under the population's genotype frequencies: 1 and 0 for doubled haploids, 0.5 and
// 0.25 for an F2. Raises "Invalid population type in data file! MCIM::CalcuCoeff" for a
// cross-history code it does not know.
struct CoefficientVariances {
  double a = 0.0;
  double d = 0.0;
};

CoefficientVariances GenotypeCoefficientVariances(const data& pop);
