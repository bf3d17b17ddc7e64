// The search for superior genotypes that every model family runs: the genotypic value of a
// multi-locus genotype as a sum of effect terms over its loci, and the searches for the
// homozygous line and the hybrid of highest (or lowest) value.
#pragma once

#include <initializer_list>
#include <vector>

#include "numerics/matrix.h"

namespace SuperiorSearch {

// Genotype codes of one locus: the two homozygotes and the heterozygote, and the tie codes
// the searches write where the genotypes named give the same value.
inline constexpr int kQQ = 0;
inline constexpr int kqq = 1;
inline constexpr int kQq = 2;
inline constexpr int kTieHomozygotes = 3;  // "QQ/qq"
inline constexpr int kTieQqqq = 4;         // "Qq/qq"
inline constexpr int kTieQQQq = 5;         // "QQ/Qq"
inline constexpr int kTieAll = 6;          // "ALL"
inline constexpr int kCodeCount = 7;

// Additive (x) and dominance (z) coefficients of a code: x(QQ) = 1, x(qq) = -1, x(Qq) = 0;
// z(QQ) = z(qq) = -0.5, z(Qq) = 0.5. A tie code stands for genotypes of equal value and takes
// the mean of their coefficients; the value is affine in the coefficients of one locus, so the
// tie's value is the value those genotypes share.
double AddCoeff(int code);
double DomCoeff(int code);
bool ValidCode(int code);

// One factor of an effect term: the additive or the dominance coefficient of a locus.
struct Factor {
  int locus = 0;
  bool dominance = false;
};

// The genotypic value of a genotype (one code per locus) as a sum of terms, each an effect
// times the coefficients of one, two or three loci: A x, D z, AA x x, AD x z, DA z x, DD z z,
// AAA x x x. The terms are added in the order they were given, each product taken from left to
// right, so a family that lists its effects in a fixed order gets the same bits every time.
class GenotypeValue {
 public:
  explicit GenotypeValue(int loci = 0) : _loci(loci) {}
  int Loci() const { return _loci; }
  // Adds the term effect * c(factor 1) * c(factor 2) ...; every locus must lie below Loci().
  void AddTerm(double effect, std::initializer_list<Factor> factors);
  // The value of a genotype of Loci() codes, each a valid code.
  double operator()(const ivector& codes) const;

 private:
  struct Term {
    double effect = 0.0;
    int count = 0;
    int locus[3] = {0, 0, 0};
    bool dominance[3] = {false, false, false};
  };
  int _loci;
  std::vector<Term> _terms;
};

// The acceptance step of the line search, given the locus's code before the change, the value
// before and the value after it (set back to the old value when the change is refused):
// "QQ/qq" when the two values are equal, the other homozygote when the new value is better
// (higher when highest, lower otherwise), else the old code.
int AcceptLine(int old_code, double old_value, double& new_value, bool highest);
// The acceptance step of the hybrid search, the change being the heterozygote: a tie code where
// the values are equal ("ALL" from "QQ/qq", "QQ/Qq" from QQ, "Qq/qq" from qq); a locus that is
// already Qq or tied with Qq keeps its code; else Qq when the value is better.
int AcceptHybrid(int old_code, double old_value, double& new_value, bool highest);

// The superior line from the start genotype: ten sweeps over the loci, each trying the other
// homozygote at every locus in turn (a tie becomes QQ) and keeping it as AcceptLine decides.
// The genotype is changed in place; returns the value last computed (0.0 without loci).
double SweepLine(const GenotypeValue& value_of, ivector& codes, bool highest);
// The superior hybrid from a superior line: ten sweeps, each trying the heterozygote at every
// locus in turn and keeping it as AcceptHybrid decides.
double SweepHybrid(const GenotypeValue& value_of, ivector& codes, bool highest);

}  // namespace SuperiorSearch
