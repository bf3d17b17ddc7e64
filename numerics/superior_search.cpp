// The genotypic value of a multi-locus genotype from effect terms, and the superior-line and
// superior-hybrid searches shared by every model family.
#include "numerics/superior_search.h"

#include <cassert>

#include "numerics/tolerance.h"

namespace SuperiorSearch {

namespace {

constexpr int kSweeps = 10;
constexpr double kAddCoeff[kCodeCount] = {1.0, -1.0, 0.0, 0.0, -0.5, 0.5, 0.0};
constexpr double kDomCoeff[kCodeCount] = {-0.5, -0.5, 0.5, -0.5, 0.0, 0.0, -1.0 / 6.0};

// The next code of a locus in the line search: the homozygotes swap, a tie becomes QQ.
int NextHomozygote(int code) { return (code + 1) % 2; }

// Ten sweeps over the loci: every locus in turn takes trial(code), and accept(old code, old
// value, new value) gives the code it keeps.
template <typename Trial, typename Accept>
double Sweep(const GenotypeValue& value_of, ivector& codes, Trial trial, Accept accept) {
  double value = 0.0;
  for (int sweep = 0; sweep < kSweeps; ++sweep) {
    for (int& code : codes) {
      const int old_code = code;
      const double old_value = value_of(codes);
      code = trial(code);
      value = value_of(codes);
      code = accept(old_code, old_value, value);
    }
  }
  return value;
}

}  // namespace

bool ValidCode(int code) { return code >= 0 && code < kCodeCount; }

double AddCoeff(int code) {
  assert(ValidCode(code));
  return kAddCoeff[code];
}

double DomCoeff(int code) {
  assert(ValidCode(code));
  return kDomCoeff[code];
}

void GenotypeValue::AddTerm(double effect, std::initializer_list<Factor> factors) {
  assert(factors.size() >= 1 && factors.size() <= 3);
  Term term;
  term.effect = effect;
  for (const Factor& factor : factors) {
    assert(factor.locus >= 0 && factor.locus < _loci);
    term.locus[term.count] = factor.locus;
    term.dominance[term.count] = factor.dominance;
    ++term.count;
  }
  _terms.push_back(term);
}

double GenotypeValue::operator()(const ivector& codes) const {
  assert(static_cast<int>(codes.size()) >= _loci);
  double value = 0.0;
  for (const Term& term : _terms) {
    double product = term.effect;
    for (int f = 0; f < term.count; ++f) {
      const int code = codes[term.locus[f]];
      product *= term.dominance[f] ? DomCoeff(code) : AddCoeff(code);
    }
    value += product;
  }
  return value;
}

int AcceptLine(int old_code, double old_value, double& new_value, bool highest) {
  if (IsEqual(old_value, new_value)) return kTieHomozygotes;
  const bool better = highest ? new_value > old_value : new_value < old_value;
  if (better) return NextHomozygote(old_code);
  new_value = old_value;
  return old_code;
}

int AcceptHybrid(int old_code, double old_value, double& new_value, bool highest) {
  assert(ValidCode(old_code));
  const bool equal = IsEqual(old_value, new_value);
  if (equal && old_code == kTieHomozygotes) return kTieAll;
  if (equal && old_code == kQQ) return kTieQQQq;
  if (equal && old_code == kqq) return kTieQqqq;
  if (old_code != kQQ && old_code != kqq && old_code != kTieHomozygotes) {
    // The heterozygote, or a locus already found tied with it: it keeps its code and value.
    new_value = old_value;
    return old_code;
  }
  const bool better = highest ? new_value > old_value : new_value < old_value;
  if (better) return kQq;
  new_value = old_value;
  return old_code;
}

double SweepLine(const GenotypeValue& value_of, ivector& codes, bool highest) {
  return Sweep(value_of, codes, NextHomozygote,
               [highest](int old_code, double old_value, double& new_value) {
                 return AcceptLine(old_code, old_value, new_value, highest);
               });
}

double SweepHybrid(const GenotypeValue& value_of, ivector& codes, bool highest) {
  return Sweep(
      value_of, codes, [](int) { return kQq; },
      [highest](int old_code, double old_value, double& new_value) {
        return AcceptHybrid(old_code, old_value, new_value, highest);
      });
}

}  // namespace SuperiorSearch
