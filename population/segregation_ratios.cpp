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
  const long long in_phase =
      p1_dominant ? not_p2 + counts.of_code[kP2] : not_p1 + counts.of_code[kP1];
  const long long stray = counts.Typed() - in_phase;
  if (100 * stray > kStrayPercent * counts.Typed()) return MarkerKind::codominant;
  return p1_dominant ? MarkerKind::dominant_not_p2 : MarkerKind::dominant_not_p1;
}

bool ClassShare(const MarkerCounts& counts, MarkerKind kind, int genotype_class, long long& seen,
                long long& told) {
  const std::array<int, kClasses> code_of = {kP1, kF1, kP2};
  switch (kind) {
    case MarkerKind::codominant:
      told = counts.of_code[kP1] + counts.of_code[kF1] + counts.of_code[kP2];
      seen = counts.of_code[code_of[genotype_class]];
      return told > 0;
    case MarkerKind::dominant_not_p2:
      if (genotype_class != 2) return false;
      told = counts.of_code[kNotP2] + counts.of_code[kP2];
      seen = counts.of_code[kP2];
      return told > 0;
    case MarkerKind::dominant_not_p1:
      if (genotype_class != 0) return false;
      told = counts.of_code[kNotP1] + counts.of_code[kP1];
      seen = counts.of_code[kP1];
      return told > 0;
  }
  return false;
}

std::vector<ChromosomeMarkers> ReadMarkers(
    const std::vector<std::vector<std::vector<char>>>& genotypes,
    const std::vector<std::vector<std::string>>& marker_names, const std::vector<char>& mk_code) {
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
    for (const ChromosomeMarkers& chromosome : markers) {
      bool tells = false;
      bool holds = false;
      for (const int k : classes) {
        bool tells_class = false;
        const double expected = declared.share[k];
        const double cut = 0.5 * (expected + other->share[k]);
        const long long least = LeastTold(expected, other->share[k]);
        for (std::size_t j = 0; j < chromosome.counts.size(); ++j) {
          long long x = 0;
          long long n = 0;
          if (!ClassShare(chromosome.counts[j], chromosome.kinds[j], k, x, n)) continue;
          seen[k] += x;
          told[k] += n;
          if (n < least) continue;
          tells = true;
          tells_class = true;
          const double share = static_cast<double>(x) / static_cast<double>(n);
          if (OnDeclaredSide(share, expected, cut)) holds = true;
          const bool nearer = expected > cut ? share > nearest[k] : share < nearest[k];
          if (!met[k] || nearer) nearest[k] = share;
          met[k] = true;
        }
        if (tells_class) ++telling[k];
      }
      if (!tells) continue;
      ++test.chromosomes;
      if (!holds) ++test.departing;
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

std::string PercentText(double share) {
  std::ostringstream text;
  text.precision(3);
  text << 100.0 * share;
  return text.str();
}

}  // namespace segregation
