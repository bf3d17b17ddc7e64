// Segregation ratios of two-parent populations chromosome by chromosome (see the header).
#include "population/segregation_ratios.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <tuple>

#include "population/genotype_codes.h"

namespace segregation {

const PopulationRatios kF2{"F2", "an F2", {0.25, 0.5, 0.25}};
const PopulationRatios kB1{"B1", "a backcross to P1 (B1)", {0.5, 0.5, 0.0}};
const PopulationRatios kB2{"B2", "a backcross to P2 (B2)", {0.0, 0.5, 0.5}};
const PopulationRatios kLines{
    "DH or RI", "doubled haploids or recombinant inbred lines (DH or RI)", {0.5, 0.0, 0.5}};

namespace {

constexpr int kP1 = GenoCode::kP1;
constexpr int kP2 = GenoCode::kP2;
constexpr int kF1 = GenoCode::kF1;
constexpr int kNotP2 = GenoCode::kF1P1;
constexpr int kNotP1 = GenoCode::kF1P2;

// Classes by which two populations differ by a quarter or more of the genotypes.
std::vector<int> TellingClasses(const PopulationRatios& declared, const PopulationRatios& other) {
  std::vector<int> classes;
  for (int k = 0; k < kClasses; ++k) {
    if (std::fabs(declared.share[k] - other.share[k]) >= 0.25) classes.push_back(k);
  }
  return classes;
}

// Whether a share stands on the declared population's side of the cut.
bool OnDeclaredSide(double share, double expected, double cut) {
  return expected > cut ? share >= cut : share <= cut;
}

}  // namespace

void MarkerCounts::Add(char code, const std::vector<char>& mk_code) {
  if (code == '.' || code == '\0') return;
  for (std::size_t k = 0; k < mk_code.size() && k < of_code.size(); ++k) {
    if (mk_code[k] == code) {
      ++of_code[k];
      return;
    }
  }
}

long long MarkerCounts::Typed() const {
  long long typed = 0;
  for (long long count : of_code) typed += count;
  return typed;
}

MarkerCounts CountMarker(const std::vector<std::vector<char>>& chromosome, std::size_t j,
                         const std::vector<char>& mk_code) {
  MarkerCounts counts;
  for (const std::vector<char>& individual : chromosome) {
    if (j < individual.size()) counts.Add(individual[j], mk_code);
  }
  return counts;
}

MarkerKind KindOf(const MarkerCounts& counts) {
  const long long not_p2 = counts.of_code[kNotP2];
  const long long not_p1 = counts.of_code[kNotP1];
  if (not_p2 == 0 && not_p1 == 0) return MarkerKind::codominant;
  const bool p1_dominant = not_p2 >= not_p1;
  const long long dominant = p1_dominant ? not_p2 : not_p1;
  const long long recessive = p1_dominant ? counts.of_code[kP2] : counts.of_code[kP1];
  const long long other_calls = counts.Typed() - dominant - recessive;
  if (dominant <= other_calls) return MarkerKind::codominant;
  return p1_dominant ? MarkerKind::dominant_not_p2 : MarkerKind::dominant_not_p1;
}

namespace {

// The code classes (indices of MarkerCounts::of_code) whose genotypes tell genotype_class at a
// marker of the kind, and the one that is of the class; false when the marker tells nothing of
// it. A dominant marker tells the homozygote it leaves against the class of its dominant code,
// which its full calls of P1 or F1 ("not P2" markers), of F1 or P2 ("not P1" markers) join.
bool TellingCodes(MarkerKind kind, int genotype_class, std::array<bool, 5>& telling,
                  int& of_class) {
  telling = {};
  switch (kind) {
    case MarkerKind::codominant: {
      const std::array<int, kClasses> code_of = {kP1, kF1, kP2};
      telling[kP1] = telling[kF1] = telling[kP2] = true;
      of_class = code_of[genotype_class];
      return true;
    }
    case MarkerKind::dominant_not_p2:
      if (genotype_class != 2) return false;
      telling[kNotP2] = telling[kP2] = telling[kP1] = telling[kF1] = true;
      of_class = kP2;
      return true;
    case MarkerKind::dominant_not_p1:
      if (genotype_class != 0) return false;
      telling[kNotP1] = telling[kP1] = telling[kF1] = telling[kP2] = true;
      of_class = kP1;
      return true;
  }
  return false;
}

}  // namespace

bool ClassShare(const MarkerCounts& counts, MarkerKind kind, int genotype_class, long long& seen,
                long long& told) {
  std::array<bool, 5> telling{};
  int of_class = 0;
  if (!TellingCodes(kind, genotype_class, telling, of_class)) return false;
  told = 0;
  for (std::size_t k = 0; k < telling.size(); ++k) {
    if (telling[k]) told += counts.of_code[k];
  }
  seen = counts.of_code[static_cast<std::size_t>(of_class)];
  return told > 0;
}

std::vector<ChromosomeMarkers> ReadMarkers(
    const std::vector<std::vector<std::vector<char>>>& genotypes,
    const std::vector<std::vector<std::string>>& marker_names, const std::vector<char>& mk_code) {
  // The code class of each character, as MarkerCounts::Add finds it (the first class that has
  // it; missing and characters of no class -1).
  std::array<int, 256> code_class;
  code_class.fill(-1);
  for (std::size_t k = mk_code.size() < 5 ? mk_code.size() : 5; k-- > 0;) {
    code_class[static_cast<unsigned char>(mk_code[k])] = static_cast<int>(k);
  }
  code_class[static_cast<unsigned char>('.')] = -1;
  code_class[0] = -1;
  std::vector<ChromosomeMarkers> markers(std::min(genotypes.size(), marker_names.size()));
  for (std::size_t c = 0; c < markers.size(); ++c) {
    // Individual by individual, as the genotypes are stored.
    std::vector<MarkerCounts>& counts = markers[c].counts;
    counts.assign(marker_names[c].size(), MarkerCounts{});
    for (const std::vector<char>& individual : genotypes[c]) {
      for (std::size_t j = 0; j < individual.size() && j < counts.size(); ++j) {
        counts[j].Add(individual[j], mk_code);
      }
    }
    for (const MarkerCounts& marker : counts) markers[c].kinds.push_back(KindOf(marker));
    // Per marker and class, the code classes that tell it; then the individuals that have one.
    std::vector<std::array<std::array<bool, 5>, kClasses>> telling(counts.size());
    for (std::size_t j = 0; j < counts.size(); ++j) {
      for (int k = 0; k < kClasses; ++k) {
        int of_class = 0;
        TellingCodes(markers[c].kinds[j], k, telling[j][k], of_class);
      }
    }
    for (const std::vector<char>& individual : genotypes[c]) {
      std::array<bool, kClasses> tells{};
      for (std::size_t j = 0; j < individual.size() && j < counts.size(); ++j) {
        const int code = code_class[static_cast<unsigned char>(individual[j])];
        if (code < 0) continue;
        for (int k = 0; k < kClasses; ++k) {
          tells[k] = tells[k] || telling[j][k][static_cast<std::size_t>(code)];
        }
      }
      for (int k = 0; k < kClasses; ++k) markers[c].individuals[k] += tells[k] ? 1 : 0;
    }
  }
  return markers;
}

long long LeastTold(double expected, double other) {
  const double cut = 0.5 * (expected + other);
  const double gap = expected - cut;
  const double needed = 4.0 * cut * (1.0 - cut) / (gap * gap);
  return std::max(kLeastTold, static_cast<long long>(std::ceil(needed)));
}

ChromosomeTest TestChromosomes(const std::vector<ChromosomeMarkers>& markers,
                               const PopulationRatios& declared,
                               const std::vector<const PopulationRatios*>& others) {
  ChromosomeTest best;
  double best_distance = 0.0;
  for (const PopulationRatios* other : others) {
    const std::vector<int> classes = TellingClasses(declared, *other);
    if (classes.empty()) continue;
    ChromosomeTest test;
    test.other = other;
    std::array<long long, kClasses> seen{};
    std::array<long long, kClasses> told{};
    std::array<double, kClasses> nearest{};
    std::array<bool, kClasses> met{};
    std::array<int, kClasses> telling{};
    for (std::size_t c = 0; c < markers.size(); ++c) {
      const ChromosomeMarkers& chromosome = markers[c];
      // Of the classes the chromosome tells, those by which the populations differ most decide.
      bool tells = false;
      bool holds = false;
      double widest = 0.0;
      for (const int k : classes) {
        // The genotypes of every marker that tells the class, pooled.
        long long on_chromosome = 0;
        long long told_on_chromosome = 0;
        for (std::size_t j = 0; j < chromosome.counts.size(); ++j) {
          long long x = 0;
          long long n = 0;
          if (!ClassShare(chromosome.counts[j], chromosome.kinds[j], k, x, n)) continue;
          on_chromosome += x;
          told_on_chromosome += n;
        }
        seen[k] += on_chromosome;
        told[k] += told_on_chromosome;
        const double expected = declared.share[k];
        if (told_on_chromosome == 0 ||
            chromosome.individuals[k] < LeastTold(expected, other->share[k])) {
          continue;
        }
        tells = true;
        ++telling[k];
        const double cut = 0.5 * (expected + other->share[k]);
        const double share =
            static_cast<double>(on_chromosome) / static_cast<double>(told_on_chromosome);
        const double gap = std::fabs(expected - other->share[k]);
        if (gap > widest) {
          widest = gap;
          holds = false;
        }
        if (gap == widest && OnDeclaredSide(share, expected, cut)) holds = true;
        const bool nearer = expected > cut ? share > nearest[k] : share < nearest[k];
        if (!met[k] || nearer) nearest[k] = share;
        met[k] = true;
      }
      if (!tells) continue;
      ++test.chromosomes;
      if (!holds) {
        ++test.departing;
        test.departed.push_back(c);
      }
    }
    if (test.chromosomes == 0 || test.departing < test.chromosomes) continue;
    // The class the message names: the one told on most chromosomes, then the widest
    // difference, then one that either population lacks, then the one most genotypes tell.
    double distance = 0.0;
    int named = -1;
    for (const int k : classes) {
      const double share = told[k] > 0 ? static_cast<double>(seen[k]) / told[k] : other->share[k];
      distance += std::fabs(share - other->share[k]);
      if (!met[k]) continue;
      auto rank = [&](int c) {
        const double gap = std::fabs(declared.share[c] - other->share[c]);
        const bool lacked = declared.share[c] == 0.0 || other->share[c] == 0.0;
        return std::tuple(telling[c], gap, lacked, told[c]);
      };
      if (named < 0 || rank(k) > rank(named)) named = k;
    }
    distance /= static_cast<double>(classes.size());
    test.genotype_class = named;
    test.cut = 0.5 * (declared.share[named] + other->share[named]);
    test.seen = seen[named];
    test.told = told[named];
    test.nearest = nearest[named];
    test.chromosomes_of_class = telling[named];
    const bool better = best.other == nullptr || test.chromosomes > best.chromosomes ||
                        (test.chromosomes == best.chromosomes && distance < best_distance);
    if (better) {
      best = test;
      best_distance = distance;
    }
  }
  return best;
}

const PopulationRatios* NearestPopulation(const std::array<double, kClasses>& shares,
                                          const std::vector<const PopulationRatios*>& candidates) {
  const PopulationRatios* nearest = nullptr;
  double nearest_distance = 0.0;
  for (const PopulationRatios* candidate : candidates) {
    double distance = 0.0;
    for (int k = 0; k < kClasses; ++k) distance += std::fabs(shares[k] - candidate->share[k]);
    if (nearest == nullptr || distance < nearest_distance) {
      nearest = candidate;
      nearest_distance = distance;
    }
  }
  return nearest;
}

std::string PercentText(double share) {
  std::ostringstream text;
  text.precision(3);
  text << 100.0 * share;
  return text.str();
}

}  // namespace segregation
