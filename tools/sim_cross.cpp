// Map building, meiosis and phenotype simulation of a two-parent cross.
#include "tools/sim_cross.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>

#include "numerics/error.h"

namespace sim {

namespace {

// Streams of the generator, one per kind of draw.
constexpr std::uint64_t kGenotypeStream = 1;
// Each kind of draw has its own generator, seeded from config.seed and its stream number.
// Changing, say, the missing rate therefore leaves the drawn genotypes and residuals as they were.
constexpr std::uint64_t kMarkerMaskStream = 2;
constexpr std::uint64_t kResidualStream = 3;
constexpr std::uint64_t kTraitMaskStream = 4;
constexpr std::uint64_t kErrorStream = 5;

// Selfing generations after which a recombinant inbred line that is still segregating is
// taken as a fault; fixation takes a few tens of generations at most.
constexpr int kMaxSelfing = 1000;

// Left-pads with zeros to the width: Padded(7, 3) gives "007". A longer number is left whole, so
// Padded(1234, 3) gives "1234".
std::string Padded(int value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

// A prefix followed by a text, e.g. "Chr" and "3". (Built by appending: GCC 12 warns
// falsely about the operator+ of a literal and a temporary string.)
std::string Label(const char* prefix, const std::string& text) {
  std::string label(prefix);
  label += text;
  return label;
}

// Number of decimal digits, e.g. 3 for 200. It is used as the pad width so that every name of a
// set has the same length, as I001 to I200.
int Digits(int value) { return static_cast<int>(std::to_string(value).size()); }

// A single count applies to every chromosome. Otherwise the count is indexed by chromosome, which
// relies on ValidateConfig having checked the list's size.
int MarkersOn(const SimConfig& config, int chr) {
  return config.markers.size() == 1 ? config.markers[0] : config.markers[chr];
}

// Position of the last marker, since the first lies at 0: 11 markers 10 cM apart give 100 cM.
double ChromosomeLength(const SimConfig& config, int chr) {
  return MarkerSpacing(config, chr) * (MarkersOn(config, chr) - 1);
}

void Fail(const std::string& text) { throw Error(text); }

// Effects listed by environment are either absent or one per environment.
void CheckPerEnvironment(const std::vector<double>& effects, int environments,
                         const std::string& which, const std::string& effect) {
  // An empty list is accepted and means no such effect in any environment.
  if (!effects.empty() && static_cast<int>(effects.size()) != environments) {
    Fail(which + "give one " + effect + " per environment");
  }
}

// A genotype read wrongly: one of the other classes the population shows, each as likely.
std::int8_t MisreadGenotype(CrossType cross, std::int8_t genotype, SimRandom& rng) {
  switch (cross) {
    case CrossType::kBC1:
      return genotype == kP1 ? kHet : kP1;
    case CrossType::kBC2:
      return genotype == kP2 ? kHet : kP2;
    case CrossType::kDH:
    case CrossType::kRI:
      return genotype == kP1 ? kP2 : kP1;
    case CrossType::kF2:
      break;
  }
  // F2 case: adding 1 or 2 modulo 3 reaches each of the two other classes with probability one
  // half. For example, Het (1) becomes 2 (P2) or 3 % 3 = 0 (P1).
  const std::int8_t shift = rng.Bernoulli(0.5) ? 1 : 2;
  return static_cast<std::int8_t>((genotype + shift) % 3);
}

// Equal homologues mean every locus carries the same allele twice, i.e. the whole chromosome is
// fixed.
bool IsHomozygous(const std::vector<std::uint8_t>& h0, const std::vector<std::uint8_t>& h1) {
  return h0 == h1;
}

// Loci of one chromosome in map order: its markers and the planted QTL on it.
struct Locus {
  double position;
  bool is_marker;
  int index;  // marker within the chromosome, or QTL number
};

// Markers are pushed first, so the stable sort keeps a marker ahead of a QTL at the same position.
// The index field means a marker index for markers and a QTL number for QTL.
std::vector<Locus> ChromosomeLoci(const SimConfig& config, const GeneticMap& map, int chr) {
  std::vector<Locus> loci;
  for (int mk = 0; mk < static_cast<int>(map.positions[chr].size()); ++mk) {
    loci.push_back({map.positions[chr][mk], true, mk});
  }
  for (int q = 0; q < static_cast<int>(config.qtl.size()); ++q) {
    if (config.qtl[q].chromosome == chr) loci.push_back({config.qtl[q].position, false, q});
  }
  std::stable_sort(loci.begin(), loci.end(),
                   [](const Locus& a, const Locus& b) { return a.position < b.position; });
  return loci;
}

}  // namespace

std::string CrossName(CrossType cross) {
  switch (cross) {
    case CrossType::kBC1:
      return "BC1";
    case CrossType::kBC2:
      return "BC2";
    case CrossType::kDH:
      return "DH";
    case CrossType::kRI:
      return "RI";
    case CrossType::kF2:
      return "F2";
  }
  return "";
}

// Upper-cases ASCII letters only, so "ril" and "b1" are accepted. On an unknown name *cross is
// left untouched.
bool ParseCrossName(const std::string& name, CrossType* cross) {
  std::string upper = name;
  for (char& ch : upper) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  if (upper == "BC1" || upper == "B1") {
    *cross = CrossType::kBC1;
  } else if (upper == "BC2" || upper == "B2") {
    *cross = CrossType::kBC2;
  } else if (upper == "DH") {
    *cross = CrossType::kDH;
  } else if (upper == "RI" || upper == "RIL") {
    *cross = CrossType::kRI;
  } else if (upper == "F2") {
    *cross = CrossType::kF2;
  } else {
    return false;
  }
  return true;
}

// Checks run in order and the first failure throws. Later checks may index lists whose sizes
// earlier checks have already confirmed.
void ValidateConfig(const SimConfig& c) {
  if (c.individuals < 1 || c.individuals > 1000000)
    Fail("number of individuals must be 1 to 1000000");
  if (c.chromosomes < 1 || c.chromosomes > 1000) Fail("number of chromosomes must be 1 to 1000");
  // Must come before the loop below, where MarkersOn indexes markers[chr].
  if (c.markers.size() != 1 && static_cast<int>(c.markers.size()) != c.chromosomes) {
    Fail("give one marker count, or one per chromosome");
  }
  long long total = 0;
  for (int chr = 0; chr < c.chromosomes; ++chr) {
    const int m = MarkersOn(c, chr);
    if (m < 2 || m > 10000) Fail("every chromosome needs 2 to 10000 markers");
    total += m;
  }
  // The total is a long long, so the product cannot overflow at the limits: 1000 chromosomes of
  // 10000 markers times 1000000 individuals is 10^13.
  if (total * c.individuals > 200000000LL) Fail("too many genotypes (markers x individuals)");
  // The QTL Cartographer table has eight characters per distance, so 100 cM would not fit.
  if (!(c.spacing > 0.0 && c.spacing < 100.0))
    Fail("marker spacing must be above 0 and below 100 cM");
  if (!c.lengths.empty()) {
    if (c.lengths.size() != 1 && static_cast<int>(c.lengths.size()) != c.chromosomes)
      Fail("give one chromosome length, or one per chromosome");
    for (int chr = 0; chr < c.chromosomes; ++chr) {
      // With lengths given, the spacing is length / (markers - 1): 100 cM over 11 markers gives 10
      // cM.
      const double spacing = MarkerSpacing(c, chr);
      if (!(spacing > 0.0 && spacing < 100.0))
        Fail("chromosome lengths must put adjacent markers above 0 and below 100 cM apart");
    }
  }
  if (!(c.missing_rate >= 0.0 && c.missing_rate < 1.0))
    Fail("missing-genotype rate must be in [0, 1)");
  if (!(c.missing_block_share >= 0.0 && c.missing_block_share <= 1.0) ||
      !(c.missing_block_rate >= 0.0 && c.missing_block_rate < 1.0)) {
    Fail("missing block: the share of individuals must be in [0, 1] and the rate in [0, 1)");
  }
  if (!(c.error_rate >= 0.0 && c.error_rate < 1.0)) Fail("genotyping-error rate must be in [0, 1)");
  if (!(c.dominant_share >= 0.0 && c.dominant_share <= 1.0)) {
    Fail("share of dominant markers must be in [0, 1]");
  }
  if (!(c.missing_trait_rate >= 0.0 && c.missing_trait_rate < 1.0)) {
    Fail("missing-trait rate must be in [0, 1)");
  }
  if (c.traits < 1 || c.traits > 1000) Fail("number of traits must be 1 to 1000");
  if (c.environments < 1 || c.environments > 100) Fail("number of environments must be 1 to 100");
  if (c.replications < 1 || c.replications > 100) Fail("number of replications must be 1 to 100");
  // The cast comes first so the whole product is computed in long long; at the limits it reaches
  // 10^13.
  if (static_cast<long long>(c.individuals) * c.environments * c.replications * c.traits >
      50000000LL) {
    Fail("too many trait values (individuals x environments x replications x traits)");
  }
  if (c.means.size() != 1 && static_cast<int>(c.means.size()) != c.traits) {
    Fail("give one trait mean, or one per trait");
  }
  CheckPerEnvironment(c.env_effects, c.environments, "", "environment effect");
  for (size_t q = 0; q < c.qtl.size(); ++q) {
    const PlantedQtl& qtl = c.qtl[q];
    const std::string which = "QTL " + std::to_string(q + 1) + ": ";
    if (qtl.trait < 0 || qtl.trait >= c.traits) Fail(which + "trait out of range");
    if (qtl.chromosome < 0 || qtl.chromosome >= c.chromosomes)
      Fail(which + "chromosome out of range");
    // Runs after the chromosome range check because ChromosomeLength indexes by chromosome. Both
    // ends are allowed, so a QTL may sit on the first or last marker.
    if (!(qtl.position >= 0.0 && qtl.position <= ChromosomeLength(c, qtl.chromosome))) {
      Fail(which + "position outside the chromosome");
    }
    if (!std::isfinite(qtl.additive) || !std::isfinite(qtl.dominance)) Fail(which + "bad effect");
    CheckPerEnvironment(qtl.by_env, c.environments, which, "QTL-by-environment effect");
  }
  for (size_t d = 0; d < c.distorting.size(); ++d) {
    const DistortingLocus& locus = c.distorting[d];
    const std::string which = "distorting locus " + std::to_string(d + 1) + ": ";
    if (locus.chromosome < 0 || locus.chromosome >= c.chromosomes)
      Fail(which + "chromosome out of range");
    if (!(locus.position >= 0.0 && locus.position <= ChromosomeLength(c, locus.chromosome))) {
      Fail(which + "position outside the chromosome");
    }
    // The population's classes all need a fitness above 0, or no chromosome would be kept.
    for (const double fitness : locus.fitness) {
      if (!(fitness > 0.0 && fitness <= 1.0)) Fail(which + "every fitness must be in (0, 1]");
    }
  }
  for (size_t p = 0; p < c.epistasis.size(); ++p) {
    const EpistaticPair& pair = c.epistasis[p];
    const std::string which = "epistatic pair " + std::to_string(p + 1) + ": ";
    const int n = static_cast<int>(c.qtl.size());
    if (pair.first < 0 || pair.first >= n || pair.second < 0 || pair.second >= n) {
      Fail(which + "QTL number out of range");
    }
    if (pair.first == pair.second) Fail(which + "needs two different QTL");
    if (pair.trait < 0 || pair.trait >= c.traits) Fail(which + "trait out of range");
    CheckPerEnvironment(pair.by_env, c.environments, which, "AA-by-environment effect");
  }
  ValidateTriplets(c.triplets, static_cast<int>(c.qtl.size()), c.traits, c.environments);

  // A heritability of 0 is accepted and leaves residual_sd as given (see SimulateCross).
  if (!(c.heritability >= 0.0 && c.heritability < 1.0)) Fail("heritability must be in (0, 1)");
  if (!(c.residual_sd >= 0.0) || !std::isfinite(c.residual_sd)) {
    Fail("residual SD must not be negative");
  }
}

int GeneticMap::TotalMarkers() const {
  int total = 0;
  for (const auto& names : marker_names) total += static_cast<int>(names.size());
  return total;
}

// Without lengths, every chromosome uses the same spacing. Otherwise the length (one shared, or
// per chromosome) is divided by the number of gaps between markers.
double MarkerSpacing(const SimConfig& config, int chromosome) {
  if (config.lengths.empty()) return config.spacing;
  const double length = config.lengths.size() == 1 ? config.lengths[0] : config.lengths[chromosome];
  return length / (MarkersOn(config, chromosome) - 1);
}

// The block is the first individuals in index order: with share 0.25 and 200 individuals,
// individuals 0 to 49 use missing_block_rate.
double MissingRateOf(const SimConfig& config, int individual) {
  const bool in_block = individual < config.missing_block_share * config.individuals;
  return in_block ? config.missing_block_rate : config.missing_rate;
}

// Marker numbers are padded to the digit count of the longest chromosome. With at most 11 markers
// the names run C1M01 to C5M11. Positions start at 0 and step by the chromosome's spacing.
GeneticMap BuildMap(const SimConfig& config) {
  GeneticMap map;
  int widest = 0;
  for (int chr = 0; chr < config.chromosomes; ++chr)
    widest = std::max(widest, MarkersOn(config, chr));
  for (int chr = 0; chr < config.chromosomes; ++chr) {
    map.chr_names.push_back(Label("Chr", std::to_string(chr + 1)));
    std::vector<std::string> names;
    std::vector<double> positions;
    for (int mk = 0; mk < MarkersOn(config, chr); ++mk) {
      names.push_back(Label("C", std::to_string(chr + 1)) +
                      Label("M", Padded(mk + 1, Digits(widest))));
      positions.push_back(MarkerSpacing(config, chr) * mk);
    }
    map.marker_names.push_back(std::move(names));
    map.positions.push_back(std::move(positions));
  }
  return map;
}

// Two passes: first the mean, then the mean squared deviation, divided by n rather than n - 1.
double PopulationVariance(const std::vector<double>& values) {
  if (values.empty()) return 0.0;
  double mean = 0.0;
  for (double v : values) mean += v;
  mean /= static_cast<double>(values.size());
  double sum_sq = 0.0;
  for (double v : values) sum_sq += (v - mean) * (v - mean);
  return sum_sq / static_cast<double>(values.size());
}

// Haldane's function with d = cm / 100 Morgans: r = (1 - e^(-2d)) / 2. For example, 10 cM gives
// 0.5 × (1 - e^-0.2) ≈ 0.091.
double HaldaneR(double cm) { return 0.5 * (1.0 - std::exp(-0.02 * cm)); }

// The starting strand is chosen 50/50. Crossover gaps are exponential with mean 100 cM, measured
// from position 0. Only the sizes are asserted, yet loci must ascend for the walk to be right.
void Meiosis(const std::vector<double>& loci, const std::vector<std::uint8_t>& h0,
             const std::vector<std::uint8_t>& h1, std::vector<std::uint8_t>& gamete,
             SimRandom& rng) {
  assert(h0.size() == loci.size() && h1.size() == loci.size());
  gamete.resize(loci.size());
  constexpr double kCrossoversPerCm = 0.01;
  int strand = rng.Bernoulli(0.5) ? 1 : 0;
  double next_crossover = rng.Exponential(kCrossoversPerCm);
  for (size_t locus = 0; locus < loci.size(); ++locus) {
    // Every crossover before this locus toggles the strand, so two crossovers between adjacent
    // loci restore the strand and leave no visible recombination.
    while (next_crossover < loci[locus]) {
      strand ^= 1;
      next_crossover += rng.Exponential(kCrossoversPerCm);
    }
    gamete[locus] = strand == 0 ? h0[locus] : h1[locus];
  }
}

// The F1 homologues are all-0 (P1 origin) and all-1 (P2 origin). The genotype h0 + h1 is then 0, 1
// or 2, matching kP1, kHet and kP2. BC1 and BC2 pair an F1 gamete with a parental homologue; DH
// doubles a single gamete.
void DrawChromosome(CrossType cross, const std::vector<double>& loci, SimRandom& rng,
                    std::vector<std::uint8_t>& h0, std::vector<std::uint8_t>& h1) {
  const std::vector<std::uint8_t> p1(loci.size(), 0);
  const std::vector<std::uint8_t> p2(loci.size(), 1);
  switch (cross) {
    case CrossType::kBC1:
      Meiosis(loci, p1, p2, h0, rng);
      h1 = p1;
      break;
    case CrossType::kBC2:
      Meiosis(loci, p1, p2, h0, rng);
      h1 = p2;
      break;
    case CrossType::kDH:
      Meiosis(loci, p1, p2, h0, rng);
      h1 = h0;
      break;
    case CrossType::kF2:
      Meiosis(loci, p1, p2, h0, rng);
      Meiosis(loci, p1, p2, h1, rng);
      break;
    case CrossType::kRI: {
      // Single-seed descent: an F2 plant selfed until every locus is fixed.
      Meiosis(loci, p1, p2, h0, rng);
      Meiosis(loci, p1, p2, h1, rng);
      std::vector<std::uint8_t> egg;
      std::vector<std::uint8_t> pollen;
      int generation = 0;
      // Each generation replaces both homologues with two gametes of the current plant. swap
      // reuses the buffers instead of copying them.
      while (!IsHomozygous(h0, h1)) {
        if (++generation > kMaxSelfing) throw Error("recombinant inbred line failed to fix");
        Meiosis(loci, h0, h1, egg, rng);
        Meiosis(loci, h0, h1, pollen, rng);
        h0.swap(egg);
        h1.swap(pollen);
      }
      break;
    }
  }
}

// The order is: validate, name, draw true genotypes, add errors, mask, sum genetic values, set
// residual SDs, write records. Each kind of draw uses its own generator.
SimulatedCross SimulateCross(const SimConfig& config) {
  ValidateConfig(config);
  SimulatedCross out;
  out.config = config;
  out.map = BuildMap(config);
  const int n_ind = config.individuals;
  const int n_chr = config.chromosomes;
  const int n_qtl = static_cast<int>(config.qtl.size());

  for (int ind = 0; ind < n_ind; ++ind) {
    out.individual_names.push_back(Label("I", Padded(ind + 1, Digits(n_ind))));
  }
  for (int env = 0; env < config.environments; ++env) {
    out.env_labels.push_back(Label("E", std::to_string(env + 1)));
  }
  for (int rep = 0; rep < config.replications; ++rep) {
    out.rep_labels.push_back(Label("R", std::to_string(rep + 1)));
  }
  for (int t = 0; t < config.traits; ++t)
    out.trait_names.push_back(Label("trait", std::to_string(t + 1)));

  // Genotypes: every individual, chromosome by chromosome, from one stream.
  out.genotypes.assign(n_chr, std::vector<std::vector<std::int8_t>>(n_ind));
  // Every entry is overwritten in the loop below, because each QTL lies on exactly one
  // chromosome's locus list.
  out.qtl_genotypes.assign(n_qtl, std::vector<std::int8_t>(n_ind, kP1));
  // QTL are drawn in the same meiosis as the markers, so their genotypes stay linked to nearby
  // markers with Haldane recombination.
  std::vector<std::vector<Locus>> loci(n_chr);
  std::vector<std::vector<double>> locus_positions(n_chr);
  for (int chr = 0; chr < n_chr; ++chr) {
    loci[chr] = ChromosomeLoci(config, out.map, chr);
    for (const Locus& locus : loci[chr]) locus_positions[chr].push_back(locus.position);
  }
  // The locus of each chromosome's distorting locus: its marker nearest to the position.
  std::vector<const DistortingLocus*> distorting(n_chr, nullptr);
  std::vector<std::size_t> distorting_at(n_chr, 0);
  // Only one distorting locus per chromosome is kept: a later entry on the same chromosome
  // replaces the earlier one.
  for (const DistortingLocus& locus : config.distorting) {
    const int chr = locus.chromosome;
    distorting[chr] = &locus;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t l = 0; l < loci[chr].size(); ++l) {
      const double from = std::fabs(loci[chr][l].position - locus.position);
      // Only markers qualify, and the strict comparison hands a tie to the earlier locus.
      if (loci[chr][l].is_marker && from < nearest) nearest = from, distorting_at[chr] = l;
    }
  }
  SimRandom genotype_rng(StreamSeed(config.seed, kGenotypeStream));
  std::vector<std::uint8_t> h0;
  std::vector<std::uint8_t> h1;
  for (int ind = 0; ind < n_ind; ++ind) {
    for (int chr = 0; chr < n_chr; ++chr) {
      DrawChromosome(config.cross, locus_positions[chr], genotype_rng, h0, h1);
      // Rejection sampling: the chromosome is kept with the fitness of its genotype class at the
      // selected marker, and is otherwise redrawn. Fitness above 0 ensures it ends. Each redraw
      // consumes genotype_rng, so the draws of the individuals that follow shift.
      while (distorting[chr] != nullptr) {
        const std::size_t at = distorting_at[chr];
        if (genotype_rng.Bernoulli(distorting[chr]->fitness[h0[at] + h1[at]])) break;
        DrawChromosome(config.cross, locus_positions[chr], genotype_rng, h0, h1);
      }
      std::vector<std::int8_t>& markers = out.genotypes[chr][ind];
      // The markers vector is sized from the map. The loop below fills it by marker index, sending
      // QTL loci to qtl_genotypes instead.
      markers.assign(out.map.positions[chr].size(), kP1);
      for (size_t l = 0; l < loci[chr].size(); ++l) {
        const auto genotype = static_cast<std::int8_t>(h0[l] + h1[l]);
        if (loci[chr][l].is_marker) {
          markers[loci[chr][l].index] = genotype;
        } else {
          out.qtl_genotypes[loci[chr][l].index][ind] = genotype;
        }
      }
    }
  }

  // Genotyping errors: a genotype read as one of the population's other classes, from a stream
  // of its own, so that a cross without errors keeps every draw of the others.
  if (config.error_rate > 0.0) {
    SimRandom error_rng(StreamSeed(config.seed, kErrorStream));
    for (int chr = 0; chr < n_chr; ++chr) {
      for (int ind = 0; ind < n_ind; ++ind) {
        for (std::int8_t& genotype : out.genotypes[chr][ind]) {
          // Errors come before masking, so a masked genotype stays kMissing and MisreadGenotype
          // never receives -1.
          if (error_rng.Bernoulli(config.error_rate))
            genotype = MisreadGenotype(config.cross, genotype, error_rng);
        }
      }
    }
  }

  // Missing marker genotypes, independently of the genotypes themselves.
  SimRandom mask_rng(StreamSeed(config.seed, kMarkerMaskStream));
  for (int chr = 0; chr < n_chr; ++chr) {
    for (int ind = 0; ind < n_ind; ++ind) {
      // The block rate or the general rate, chosen once per individual.
      const double rate = MissingRateOf(config, ind);
      for (std::int8_t& genotype : out.genotypes[chr][ind]) {
        if (mask_rng.Bernoulli(rate)) genotype = kMissing;
      }
    }
  }

  // Genotypic values: additive and dominance effects of every QTL and the
  // additive-by-additive effects of the epistatic pairs.
  out.genetic_values.assign(config.traits, std::vector<double>(n_ind, 0.0));
  for (int ind = 0; ind < n_ind; ++ind) {
    for (int q = 0; q < n_qtl; ++q) {
      const PlantedQtl& qtl = config.qtl[q];
      const std::int8_t genotype = out.qtl_genotypes[q][ind];
      // Example with additive 0.5 and dominance 0.2: P1 gives +0.5, Het gives +0.2, P2 gives -0.5.
      out.genetic_values[qtl.trait][ind] +=
          qtl.additive * AdditiveCoefficient(genotype) + (genotype == kHet ? qtl.dominance : 0.0);
    }
    for (const EpistaticPair& pair : config.epistasis) {
      // The product of the two coefficients gives +aa when both QTL share a homozygous class, -aa
      // when they differ, and 0 when either is heterozygous.
      out.genetic_values[pair.trait][ind] +=
          pair.aa * AdditiveCoefficient(out.qtl_genotypes[pair.first][ind]) *
          AdditiveCoefficient(out.qtl_genotypes[pair.second][ind]);
    }
    for (const PlantedTriplet& triplet : config.triplets) {
      out.genetic_values[triplet.trait][ind] +=
          triplet.aaa * TripletCoefficient(triplet, out.qtl_genotypes, ind);
    }
  }

  out.residual_sd.assign(config.traits, config.residual_sd);
  // Solves h2 = Vg / (Vg + σe²) for σe = sqrt(Vg (1 - h2) / h2). With Vg = 1 and h2 = 0.2, σe = 2.
  // A trait with zero genetic variance keeps residual_sd, and environment-specific effects are not
  // part of Vg.
  if (config.heritability > 0.0) {
    const double h2 = config.heritability;
    for (int t = 0; t < config.traits; ++t) {
      const double genetic_variance = PopulationVariance(out.genetic_values[t]);
      if (genetic_variance > 0.0)
        out.residual_sd[t] = std::sqrt(genetic_variance * (1.0 - h2) / h2);
    }
  }

  // Trait records: environment, then replication, then individual. The QTL-by-environment
  // and additive-by-additive-by-environment effects join the environment-free genotypic
  // value here.
  SimRandom residual_rng(StreamSeed(config.seed, kResidualStream));
  SimRandom trait_mask_rng(StreamSeed(config.seed, kTraitMaskStream));
  for (int env = 0; env < config.environments; ++env) {
    // An empty list means no environment effect in any environment.
    const double env_effect = config.env_effects.empty() ? 0.0 : config.env_effects[env];
    for (int rep = 0; rep < config.replications; ++rep) {
      for (int ind = 0; ind < n_ind; ++ind) {
        TraitRecord record;
        record.env = env;
        record.rep = rep;
        record.ind = ind;
        for (int t = 0; t < config.traits; ++t) {
          const double mean = config.means.size() == 1 ? config.means[0] : config.means[t];
          double value = mean + env_effect + out.genetic_values[t][ind];
          // Environment-specific QTL effects act on the additive coefficient only; dominance has
          // no environment term.
          for (int q = 0; q < n_qtl; ++q) {
            const PlantedQtl& qtl = config.qtl[q];
            if (qtl.trait == t && !qtl.by_env.empty()) {
              value += qtl.by_env[env] * AdditiveCoefficient(out.qtl_genotypes[q][ind]);
            }
          }
          for (const EpistaticPair& pair : config.epistasis) {
            if (pair.trait == t && !pair.by_env.empty()) {
              value += pair.by_env[env] * AdditiveCoefficient(out.qtl_genotypes[pair.first][ind]) *
                       AdditiveCoefficient(out.qtl_genotypes[pair.second][ind]);
            }
          }
          for (const PlantedTriplet& triplet : config.triplets) {
            if (triplet.trait == t && !triplet.by_env.empty()) {
              value += triplet.by_env[env] * TripletCoefficient(triplet, out.qtl_genotypes, ind);
            }
          }
          // A residual is drawn for every value, including those later flagged missing. The
          // missing mask therefore changes no value; it only sets the flag beside it.
          value += out.residual_sd[t] * residual_rng.Normal();
          record.values.push_back(value);
          record.missing.push_back(trait_mask_rng.Bernoulli(config.missing_trait_rate));
        }
        // Records are appended environment, then replication, then individual, giving environments
        // × replications × individuals records in all.
        out.records.push_back(std::move(record));
      }
    }
  }
  return out;
}

}  // namespace sim
