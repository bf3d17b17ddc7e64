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

// The acceptance step of a search that changes one locus at a time, given the locus's code before
// the change, the value before and the value after it (set back to the old value when the change is
// refused): "QQ/qq" when the two values are equal, the other homozygote when the new value is
// better (higher when highest, lower otherwise), else the old code.
int AcceptLine(int old_code, double old_value, double& new_value, bool highest);
// The acceptance step of the hybrid search, the change being the heterozygote: a tie code where
// the values are equal ("ALL" from "QQ/qq", "QQ/Qq" from QQ, "Qq/qq" from qq); a locus that is
// already Qq or tied with Qq keeps its code; else Qq when the value is better.
int AcceptHybrid(int old_code, double old_value, double& new_value, bool highest);

// The number of loci up to which the searches try every genotype: 2^20 lines, 3^13 hybrids.
inline constexpr int kExactLineLoci = 20;
inline constexpr int kExactHybridLoci = 13;
bool ExactLine(int loci);
bool ExactHybrid(int loci);

// The superior line: the homozygous genotype of highest (lowest) value over the loci of codes.
// Up to kExactLineLoci loci every line is tried, on all threads, and the first best one in the
// order of the enumeration (locus 0 changing fastest, QQ before qq) is kept, the same whatever
// the thread count. Beyond that, climbs that change one locus at a time while the value
// improves start from all QQ, all qq and the line that takes at every locus the homozygote
// better against all QQ, and the best genotype reached is kept. A locus whose other homozygote
// gives the same value within 2^-52 (the other loci kept) is marked "QQ/qq". The genotype is
// written into codes; returns its value (0.0 without loci).
double BestLine(const GenotypeValue& value_of, ivector& codes, bool highest);
// The superior hybrid, QQ, qq or Qq at every locus: every genotype up to kExactHybridLoci loci,
// beyond that climbs from the superior line given in codes, from all Qq and from the genotype
// that takes at every locus the code better against that line. Every other genotype of a locus
// that gives the same value is named in its tie code ("QQ/qq", "Qq/qq", "QQ/Qq", "ALL").
double BestHybrid(const GenotypeValue& value_of, ivector& codes, bool highest);

}  // namespace SuperiorSearch
