// Populations built by generation steps from the F1: one-locus frequencies and two-locus
// transition matrices propagated step by step.
#include "population/data_bxfy.h"

#include <array>
#include <cassert>

#include "numerics/error.h"
#include "population/genotype_codes.h"

namespace {

// Two-locus states: the pair of haplotypes over the first locus (A from P1, a from P2) and
// the second (B, b); the double heterozygote is split by phase.
//   0 AB/AB  1 AB/Ab  2 Ab/Ab  3 AB/aB  4 AB/ab  5 Ab/aB  6 Ab/ab  7 aB/aB  8 aB/ab  9 ab/ab
// States 0-2 are QQ at the first locus, 3-6 Qq, 7-9 qq.
constexpr int kStates = 10;
constexpr int kF1State = 4;
using StateVector = std::array<double, kStates>;
using StateMatrix = std::array<std::array<double, kStates>, kStates>;

// G[i][j]: probability that one generation step turns state i into state j. A double
// heterozygote gives its own haplotypes with (1 - r) / 2 each and the recombinants with r / 2
// each; every other state gives its two haplotypes with 1/2 each. Selfing joins two gametes,
// a backcross one gamete with AB (P1) or ab (P2), doubling a gamete with itself.
bool StepMatrix(int step, double r, StateMatrix& G) {
  const double s = 1.0 - r;
  for (auto& row : G) row.fill(0.0);
  switch (step) {
    case data_BxFy::kSelf:
      G[0][0] = 1.0;
      G[1][0] = 0.25, G[1][1] = 0.5, G[1][2] = 0.25;
      G[2][2] = 1.0;
      G[3][0] = 0.25, G[3][3] = 0.5, G[3][7] = 0.25;
      G[4][0] = s * s / 4, G[4][1] = r * s / 2, G[4][2] = r * r / 4, G[4][3] = r * s / 2;
      G[4][4] = s * s / 2, G[4][5] = r * r / 2, G[4][6] = r * s / 2, G[4][7] = r * r / 4;
      G[4][8] = r * s / 2, G[4][9] = s * s / 4;
      G[5][0] = r * r / 4, G[5][1] = r * s / 2, G[5][2] = s * s / 4, G[5][3] = r * s / 2;
      G[5][4] = r * r / 2, G[5][5] = s * s / 2, G[5][6] = r * s / 2, G[5][7] = s * s / 4;
      G[5][8] = r * s / 2, G[5][9] = r * r / 4;
      G[6][2] = 0.25, G[6][6] = 0.5, G[6][9] = 0.25;
      G[7][7] = 1.0;
      G[8][7] = 0.25, G[8][8] = 0.5, G[8][9] = 0.25;
      G[9][9] = 1.0;
      return true;
    case data_BxFy::kBackcrossP1:
      G[0][0] = 1.0;
      G[1][0] = 0.5, G[1][1] = 0.5;
      G[2][1] = 1.0;
      G[3][0] = 0.5, G[3][3] = 0.5;
      G[4][0] = s / 2, G[4][1] = r / 2, G[4][3] = r / 2, G[4][4] = s / 2;
      G[5][0] = r / 2, G[5][1] = s / 2, G[5][3] = s / 2, G[5][4] = r / 2;
      G[6][1] = 0.5, G[6][4] = 0.5;
      G[7][3] = 1.0;
      G[8][3] = 0.5, G[8][4] = 0.5;
      G[9][4] = 1.0;
      return true;
    case data_BxFy::kBackcrossP2:
      G[0][4] = 1.0;
      G[1][4] = 0.5, G[1][6] = 0.5;
      G[2][6] = 1.0;
      G[3][4] = 0.5, G[3][8] = 0.5;
      G[4][4] = s / 2, G[4][6] = r / 2, G[4][8] = r / 2, G[4][9] = s / 2;
      G[5][4] = r / 2, G[5][6] = s / 2, G[5][8] = s / 2, G[5][9] = r / 2;
      G[6][6] = 0.5, G[6][9] = 0.5;
      G[7][8] = 1.0;
      G[8][8] = 0.5, G[8][9] = 0.5;
      G[9][9] = 1.0;
      return true;
    case data_BxFy::kDoubledHaploid:
      G[0][0] = 1.0;
      G[1][0] = 0.5, G[1][2] = 0.5;
      G[2][2] = 1.0;
      G[3][0] = 0.5, G[3][7] = 0.5;
      G[4][0] = s / 2, G[4][2] = r / 2, G[4][7] = r / 2, G[4][9] = s / 2;
      G[5][0] = r / 2, G[5][2] = s / 2, G[5][7] = s / 2, G[5][9] = r / 2;
      G[6][2] = 0.5, G[6][9] = 0.5;
      G[7][7] = 1.0;
      G[8][7] = 0.5, G[8][9] = 0.5;
      G[9][9] = 1.0;
      return true;
    default:
      return false;
  }
}

}  // namespace

data_BxFy::data_BxFy(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data(format, pop_type, cross_info) {}

// One-locus genotype frequencies after the steps, starting from the F1.
void data_BxFy::AddCoeff() {
  _geno_freq.assign(3, 0.0);
  double& f0 = _geno_freq[0];
  double& f1 = _geno_freq[1];
  double& f2 = _geno_freq[2];
  f1 = 1.0;
  for (const int step : _cross_info) {
    switch (step) {
      case kSelf:
        f0 = f0 + f1 / 4;
        f2 = f2 + f1 / 4;
        f1 = f1 / 2;
        break;
      case kBackcrossP1:
        f0 = f0 + f1 / 2;
        f1 = f1 / 2 + f2;
        f2 = 0.0;
        break;
      case kBackcrossP2:
        f2 = f2 + f1 / 2;
        f1 = f1 / 2 + f0;
        f0 = 0.0;
        break;
      case kDoubledHaploid:
        f0 = f0 + f1 / 2;
        f2 = f2 + f1 / 2;
        f1 = 0.0;
        break;
      default:
        throw Error("Invalid cross information! data_BxFy::AddCoeff");
    }
  }
  CheckGenotypeCodes();
}

double data_BxFy::CoeffSqA() const {
  assert(_geno_freq.size() == 3);
  return _geno_freq[0] + _geno_freq[2];
}

namespace {

// The distribution of the second locus given the first (rows with a first-locus marginal of 0
// stay 0), with every column kept.
void ConditionalTable(const std::vector<int>& steps, double r, GenoTable& T) {
  StateVector v{};
  v[kF1State] = 1.0;
  StateMatrix G;
  for (const int step : steps) {
    if (!StepMatrix(step, r, G)) throw Error("Invalid cross information! data_BxFy::TransMat");
    StateVector next{};
    for (int j = 0; j < kStates; ++j) {
      for (int i = 0; i < kStates; ++i) next[j] += v[i] * G[i][j];
    }
    v = next;
  }
  const double x = v[0] + v[1] + v[2];
  const double y = v[3] + v[4] + v[5] + v[6];
  const double z = v[7] + v[8] + v[9];
  T = GenoTable{};
  if (x > 0) T[0] = {v[0] / x, v[1] / x, v[2] / x};
  if (y > 0) T[1] = {v[3] / y, (v[4] + v[5]) / y, v[6] / y};
  if (z > 0) T[2] = {v[7] / z, v[8] / z, v[9] / z};
}

// Tables of the last few step lists and fractions asked for: a genome scan asks for the same
// fractions for every record, and each table costs a propagation through all steps.
struct CachedTable {
  bool valid = false;
  std::vector<int> steps;
  double r = 0.0;
  GenoTable T{};
};
thread_local std::array<CachedTable, 4> t_tables;
thread_local std::size_t t_next_table = 0;

const GenoTable& CachedConditionalTable(const std::vector<int>& steps, double r) {
  for (const CachedTable& entry : t_tables) {
    if (entry.valid && entry.r == r && entry.steps == steps) return entry.T;
  }
  CachedTable& entry = t_tables[t_next_table];
  t_next_table = (t_next_table + 1) % t_tables.size();
  entry.valid = false;
  ConditionalTable(steps, r, entry.T);
  entry.steps = steps;
  entry.r = r;
  entry.valid = true;
  return entry.T;
}

}  // namespace

// The two-locus state distribution after the steps, read as the distribution of the second
// locus given the genotype of the first and cut to the columns the code allows.
void data_BxFy::TransMat(matrix& M, double r, char code) const {
  GenoCode::FillTransMat(M, CachedConditionalTable(_cross_info, r),
                         GenoCode::IntercrossRule(_mk_code, code));
}
