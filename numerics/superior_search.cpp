// The genotypic value of a multi-locus genotype from effect terms, and the superior-line and
// superior-hybrid searches shared by every model family.
#include "numerics/superior_search.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "numerics/parallel.h"
#include "numerics/tolerance.h"

namespace SuperiorSearch {

namespace {

constexpr double kAddCoeff[kCodeCount] = {1.0, -1.0, 0.0, 0.0, -0.5, 0.5, 0.0};
constexpr double kDomCoeff[kCodeCount] = {-0.5, -0.5, 0.5, -0.5, 0.0, 0.0, -1.0 / 6.0};
// The homozygotes of a line and the three genotypes of a hybrid locus.
constexpr int kLineCodes = 2;
constexpr int kHybridCodes = 3;
// Candidates per piece of the enumeration; the pieces do not depend on the thread count.
constexpr std::int64_t kPieceSize = 4096;
// A bound on the passes of a climb (every kept change improves the value, so it ends anyway).
constexpr int kMaxPasses = 1000;

// The next code of a locus in the line search: the homozygotes swap, a tie becomes QQ.
int NextHomozygote(int code) { return (code + 1) % 2; }

// Whether a genotype of value v is better than the best so far: a higher (lower) value; a
// number beats an undefined value, so the best is undefined only when every value is.
bool Better(double v, double best, bool highest) {
  if (std::isnan(best)) return !std::isnan(v);
  return highest ? v > best : v < best;
}

// The best of a range of candidates: its value and its index in the enumeration (-1: none).
struct Candidate {
  double value = 0.0;
  std::int64_t index = -1;
};

bool Replaces(const Candidate& best, double value, bool highest) {
  return best.index < 0 || Better(value, best.value, highest);
}

// The genotype of enumeration index `index`: its digits in base `radix`, locus 0 the lowest.
void Decode(std::int64_t index, int radix, ivector& codes) {
  for (int& code : codes) {
    code = static_cast<int>(index % radix);
    index /= radix;
  }
}

// The genotype of the next index: a counter in base `radix`.
void Advance(int radix, ivector& codes) {
  for (int& code : codes) {
    if (++code < radix) return;
    code = 0;
  }
}

// The first genotype of highest (lowest) value among all radix^loci genotypes of codes
// 0 .. radix - 1, in the order of their indices. Pieces of fixed size are searched on all
// threads, and their bests are joined in index order, so the genotype found is the one a
// single thread finds.
Candidate Enumerate(const GenotypeValue& value_of, int loci, int radix, bool highest) {
  std::int64_t count = 1;
  for (int k = 0; k < loci; ++k) count *= radix;
  const int pieces = static_cast<int>((count + kPieceSize - 1) / kPieceSize);
  std::vector<Candidate> piece_best(pieces);
  parallel_for(pieces, pieces > 1 ? ThreadCount() : 1, [&](int first, int last) {
    ivector codes(loci);
    for (int piece = first; piece < last; ++piece) {
      const std::int64_t begin = piece * kPieceSize;
      const std::int64_t end = std::min(count, begin + kPieceSize);
      Candidate best;
      Decode(begin, radix, codes);
      for (std::int64_t index = begin; index < end; ++index) {
        if (index > begin) Advance(radix, codes);
        const double value = value_of(codes);
        if (Replaces(best, value, highest)) best = {value, index};
      }
      piece_best[piece] = best;
    }
  });
  Candidate best;
  for (const Candidate& candidate : piece_best) {
    if (candidate.index >= 0 && Replaces(best, candidate.value, highest)) best = candidate;
  }
  return best;
}

// A climb from a genotype of definite codes: passes over the loci, each trying at every locus
// in turn the other codes below radix in their order and keeping one that improves the value,
// until a pass changes nothing. Returns the value of the genotype reached.
double Climb(const GenotypeValue& value_of, int radix, bool highest, ivector& codes) {
  double value = value_of(codes);
  bool changed = true;
  for (int pass = 0; pass < kMaxPasses && changed; ++pass) {
    changed = false;
    for (int& code : codes) {
      const int kept = code;
      int best_code = kept;
      for (int trial = 0; trial < radix; ++trial) {
        if (trial == kept) continue;
        code = trial;
        const double trial_value = value_of(codes);
        if (Better(trial_value, value, highest)) {
          value = trial_value;
          best_code = trial;
        }
      }
      code = best_code;
      changed = changed || best_code != kept;
    }
  }
  return value;
}

// Climbs from every start in turn and keeps the first genotype of the best value.
double ClimbFromStarts(const GenotypeValue& value_of, int radix, bool highest,
                       const std::vector<ivector>& starts, ivector& codes) {
  double best = 0.0;
  for (std::size_t s = 0; s < starts.size(); ++s) {
    ivector reached = starts[s];
    const double value = Climb(value_of, radix, highest, reached);
    if (s == 0 || Better(value, best, highest)) {
      best = value;
      codes = reached;
    }
  }
  return best;
}

// The pattern that takes at every locus the code of highest (lowest) value when that locus
// alone changes from the background genotype.
ivector BestOneLocusPattern(const GenotypeValue& value_of, int radix, bool highest,
                            const ivector& background) {
  ivector pattern = background;
  ivector trial = background;
  const double base = value_of(background);
  for (std::size_t k = 0; k < trial.size(); ++k) {
    double best = base;
    for (int code = 0; code < radix; ++code) {
      if (code == background[k]) continue;
      trial[k] = code;
      const double value = value_of(trial);
      if (Better(value, best, highest)) {
        best = value;
        pattern[k] = code;
      }
    }
    trial[k] = background[k];
  }
  return pattern;
}

// The codes of a superior line taken as a start of the hybrid climbs: a tie becomes the first
// genotype it names.
ivector DefiniteLine(const ivector& line) {
  ivector codes = line;
  for (int& code : codes) {
    if (code == kTieQqqq) {
      code = kQq;
    } else if (code > kQq) {
      code = kQQ;
    }
  }
  return codes;
}

// The tie code of a locus from the genotypes that give the best value there: "QQ/qq", "Qq/qq",
// "QQ/Qq", "ALL", or the locus's own code when no other genotype gives that value.
int TieCode(int code, bool qq_equal, bool qq2_equal, bool het_equal) {
  if (qq_equal && qq2_equal && het_equal) return kTieAll;
  if (qq_equal && qq2_equal) return kTieHomozygotes;
  if (qq2_equal && het_equal) return kTieQqqq;
  if (qq_equal && het_equal) return kTieQQQq;
  return code;
}

// Marks every locus where another genotype of those below radix, the other loci kept, gives a
// value equal to the best within 2^-52.
void MarkTies(const GenotypeValue& value_of, int radix, double value, ivector& codes) {
  const ivector best = codes;
  ivector trial = best;
  for (std::size_t k = 0; k < best.size(); ++k) {
    bool equal[kHybridCodes] = {false, false, false};
    for (int code = 0; code < radix; ++code) {
      if (code == best[k]) {
        equal[code] = true;
        continue;
      }
      trial[k] = code;
      equal[code] = IsEqual(value_of(trial), value);
    }
    trial[k] = best[k];
    codes[k] = TieCode(best[k], equal[kQQ], equal[kqq], equal[kQq]);
  }
}

// The best genotype of codes below radix: exactly among all of them up to exact_loci loci,
// else by climbs from the starts; then the tie codes.
double BestGenotype(const GenotypeValue& value_of, int radix, int exact_loci, bool highest,
                    const std::vector<ivector>& starts, ivector& codes) {
  const int loci = static_cast<int>(codes.size());
  if (loci == 0) return 0.0;
  double value = 0.0;
  if (loci <= exact_loci) {
    const Candidate best = Enumerate(value_of, loci, radix, highest);
    Decode(best.index, radix, codes);
    value = best.value;
  } else {
    value = ClimbFromStarts(value_of, radix, highest, starts, codes);
  }
  MarkTies(value_of, radix, value, codes);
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

bool ExactLine(int loci) { return loci <= kExactLineLoci; }
bool ExactHybrid(int loci) { return loci <= kExactHybridLoci; }

double BestLine(const GenotypeValue& value_of, ivector& codes, bool highest) {
  const int loci = static_cast<int>(codes.size());
  std::vector<ivector> starts;
  if (!ExactLine(loci)) {
    starts = {ivector(loci, kQQ), ivector(loci, kqq)};
    starts.push_back(BestOneLocusPattern(value_of, kLineCodes, highest, starts[0]));
  }
  return BestGenotype(value_of, kLineCodes, kExactLineLoci, highest, starts, codes);
}

double BestHybrid(const GenotypeValue& value_of, ivector& codes, bool highest) {
  const int loci = static_cast<int>(codes.size());
  std::vector<ivector> starts;
  if (!ExactHybrid(loci)) {
    starts = {DefiniteLine(codes), ivector(loci, kQq)};
    starts.push_back(BestOneLocusPattern(value_of, kHybridCodes, highest, starts[0]));
  }
  return BestGenotype(value_of, kHybridCodes, kExactHybridLoci, highest, starts, codes);
}

}  // namespace SuperiorSearch
