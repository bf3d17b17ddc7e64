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

double LogRatio(long long seen, long long told, long long individuals, double expected,
                double other) {
  if (told <= 0 || individuals <= 0) return 0.0;
  auto within = [](double share) { return std::clamp(share, kErrorShare, 1.0 - kErrorShare); };
  const double share = static_cast<double>(seen) / static_cast<double>(told);
  const double q_other = within(other);
  const double q_expected = within(expected);
  return static_cast<double>(individuals) *
         (share * std::log(q_other / q_expected) +
          (1.0 - share) * std::log((1.0 - q_other) / (1.0 - q_expected)));
}

namespace {

// The genotypes of one class on one chromosome, pooled over its markers that tell the class,
// and the individuals that have one of them.
struct ClassOnChromosome {
  long long seen = 0;
  long long told = 0;
  long long individuals = 0;
  double Share() const { return static_cast<double>(seen) / static_cast<double>(told); }
};

// What one chromosome tells of the declared population against the other.
struct ChromosomeEvidence {
  std::array<ClassOnChromosome, kClasses> of_class{};
  bool alone = false;     // a class is told by enough individuals
  bool evidence = false;  // a class is told by a genotype at least
  bool departs = false;   // every deciding class on the other's side of its cut
  int keeping = -1;       // else a deciding class on the declared side
  double log_ratio = 0.0;
};

ChromosomeEvidence Evidence(const ChromosomeMarkers& chromosome, const PopulationRatios& declared,
                            const PopulationRatios& other, const std::vector<int>& classes) {
  ChromosomeEvidence found;
  std::array<bool, kClasses> alone{};
  for (const int k : classes) {
    ClassOnChromosome& pooled = found.of_class[k];
    for (std::size_t j = 0; j < chromosome.counts.size(); ++j) {
      long long x = 0;
      long long n = 0;
      if (!ClassShare(chromosome.counts[j], chromosome.kinds[j], k, x, n)) continue;
      pooled.seen += x;
      pooled.told += n;
    }
    pooled.individuals = chromosome.individuals[k];
    if (pooled.told == 0 || pooled.individuals == 0) continue;
    found.evidence = true;
    alone[k] = pooled.individuals >= LeastTold(declared.share[k], other.share[k]);
    found.alone = found.alone || alone[k];
  }
  if (!found.evidence) return found;
  // Of the classes the chromosome tells (alone where it tells any alone), those by which the
  // populations differ most decide: all of them must depart, and the chromosome's evidence is
  // that of the one that favours the other population least.
  double widest = 0.0;
  for (const int k : classes) {
    if (found.of_class[k].told == 0 || (found.alone && !alone[k])) continue;
    widest = std::max(widest, std::fabs(declared.share[k] - other.share[k]));
  }
  found.departs = true;
  bool first = true;
  for (const int k : classes) {
    const ClassOnChromosome& pooled = found.of_class[k];
    if (pooled.told == 0 || (found.alone && !alone[k])) continue;
    if (std::fabs(declared.share[k] - other.share[k]) != widest) continue;
    const double cut = 0.5 * (declared.share[k] + other.share[k]);
    if (OnDeclaredSide(pooled.Share(), declared.share[k], cut) && found.departs) {
      found.departs = false;
      found.keeping = k;
    }
    const double ratio =
        LogRatio(pooled.seen, pooled.told, pooled.individuals, declared.share[k], other.share[k]);
    found.log_ratio = first ? ratio : std::min(found.log_ratio, ratio);
    first = false;
  }
  return found;
}

// The test against one other population.
ChromosomeTest TestAgainst(const std::vector<ChromosomeMarkers>& markers,
                           const PopulationRatios& declared, const PopulationRatios& other) {
  ChromosomeTest test;
  const std::vector<int> classes = TellingClasses(declared, other);
  if (classes.empty()) return test;
  test.other = &other;
  std::vector<ChromosomeEvidence> evidence;
  double log_ratio = 0.0;
  bool some_under_floor = false;
  int witnesses = 0;
  for (const ChromosomeMarkers& chromosome : markers) {
    evidence.push_back(Evidence(chromosome, declared, other, classes));
    log_ratio += evidence.back().log_ratio;
    if (!evidence.back().evidence) continue;
    ++witnesses;
    some_under_floor = some_under_floor || !evidence.back().alone;
  }
  test.lod = log_ratio / std::log(10.0);
  // One chromosome is told by its floor alone; two or more may tell together.
  const bool together = some_under_floor && witnesses >= 2 && test.lod >= kLodToTell;
  auto tells = [&](std::size_t c) {
    return evidence[c].alone || (together && evidence[c].evidence);
  };
  // Whether telling chromosome c tells class k: alone by its floor, or together.
  auto tells_class = [&](std::size_t c, int k) {
    const ClassOnChromosome& pooled = evidence[c].of_class[k];
    if (!tells(c) || pooled.told == 0) return false;
    return !evidence[c].alone ||
           pooled.individuals >= LeastTold(declared.share[k], other.share[k]) || together;
  };
  std::array<long long, kClasses> seen{};
  std::array<long long, kClasses> told{};
  std::array<int, kClasses> telling{};
  for (std::size_t c = 0; c < evidence.size(); ++c) {
    for (const int k : classes) {
      seen[k] += evidence[c].of_class[k].seen;
      told[k] += evidence[c].of_class[k].told;
      if (tells_class(c, k)) ++telling[k];
    }
    if (!tells(c)) continue;
    ++test.chromosomes;
    if (!evidence[c].alone) ++test.under_floor;
    if (evidence[c].departs) {
      ++test.departing;
      test.departed.push_back(c);
    } else {
      const int k = evidence[c].keeping;
      test.holding.push_back(c);
      test.holding_classes.push_back(k);
      test.holding_shares.push_back(evidence[c].of_class[k].Share());
    }
  }
  if (test.departing == 0) return test;
  test.refuses = test.departing >= kChromosomesToRefuse &&
                 kDepartingWhole * test.departing >= kDepartingParts * test.chromosomes;
  // The class the message names: the one told on most chromosomes, then the widest
  // difference, then one that either population lacks, then the one most genotypes tell.
  int named = -1;
  for (const int k : classes) {
    if (telling[k] == 0) continue;
    auto rank = [&](int c) {
      const double gap = std::fabs(declared.share[c] - other.share[c]);
      const bool lacked = declared.share[c] == 0.0 || other.share[c] == 0.0;
      return std::tuple(telling[c], gap, lacked, told[c]);
    };
    if (named < 0 || rank(k) > rank(named)) named = k;
  }
  const double expected = declared.share[named];
  test.genotype_class = named;
  test.cut = 0.5 * (expected + other.share[named]);
  test.seen = seen[named];
  test.told = told[named];
  test.chromosomes_of_class = telling[named];
  test.floor = LeastTold(expected, other.share[named]);
  bool met = false;
  for (std::size_t c = 0; c < evidence.size(); ++c) {
    if (!tells_class(c, named)) continue;
    const ClassOnChromosome& pooled = evidence[c].of_class[named];
    const double share = pooled.Share();
    if (!evidence[c].alone) {
      test.fewest = test.most == 0 ? pooled.individuals : std::min(test.fewest, pooled.individuals);
      test.most = std::max(test.most, pooled.individuals);
    }
    if (OnDeclaredSide(share, expected, test.cut)) continue;
    ++test.class_departing;
    if (evidence[c].departs) {
      test.seen_departed += pooled.seen;
      test.told_departed += pooled.told;
    }
    const bool nearer = expected > test.cut ? share > test.nearest : share < test.nearest;
    if (!met || nearer) test.nearest = share;
    met = true;
  }
  return test;
}

}  // namespace

std::vector<ChromosomeTest> TestEachPopulation(const std::vector<ChromosomeMarkers>& markers,
                                               const PopulationRatios& declared,
                                               const std::vector<const PopulationRatios*>& others) {
  std::vector<ChromosomeTest> tests;
  for (const PopulationRatios* other : others) {
    ChromosomeTest test = TestAgainst(markers, declared, *other);
    if (test.departing > 0) tests.push_back(std::move(test));
  }
  std::stable_sort(tests.begin(), tests.end(),
                   [](const ChromosomeTest& a, const ChromosomeTest& b) {
                     return std::tuple(a.refuses, a.departing, a.lod) >
                            std::tuple(b.refuses, b.departing, b.lod);
                   });
  return tests;
}

ChromosomeTest TestChromosomes(const std::vector<ChromosomeMarkers>& markers,
                               const PopulationRatios& declared,
                               const std::vector<const PopulationRatios*>& others) {
  std::vector<ChromosomeTest> tests = TestEachPopulation(markers, declared, others);
  return tests.empty() ? ChromosomeTest{} : tests.front();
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
