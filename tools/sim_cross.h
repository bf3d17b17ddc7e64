// Simulation of a two-parent cross: a regular marker map, genotypes drawn by meiosis
// along the map (crossovers as a Poisson process, so recombination follows Haldane's map
// function), planted QTL and the trait values of every record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim_random.h"
#include "tools/sim_triplet.h"

namespace sim {

// Population types the simulator derives from the F1 of two inbred parents.
enum class CrossType { kBC1, kBC2, kDH, kRI, kF2 };

// Genotype classes at a locus, in the program's order: P1 homozygote (QQ), heterozygote
// (Qq), P2 homozygote (qq). A missing marker genotype is kMissing.
inline constexpr std::int8_t kP1 = 0;
inline constexpr std::int8_t kHet = 1;
inline constexpr std::int8_t kP2 = 2;
inline constexpr std::int8_t kMissing = -1;

// Population name of the own data format ("BC1", "BC2", "DH", "RI", "F2").
std::string CrossName(CrossType cross);
// Reads a population name (any case; "RIL" is RI). Returns false when it is unknown.
bool ParseCrossName(const std::string& name, CrossType* cross);

struct PlantedQtl {
  int trait = 0;               // 0-based trait index
  int chromosome = 0;          // 0-based chromosome index
  double position = 0.0;       // cM from the first marker of the chromosome
  double additive = 0.0;       // effect of the coefficient +1 (P1 homozygote) / -1 (P2)
  double dominance = 0.0;      // effect of the heterozygote
  std::vector<double> by_env;  // additive-by-environment effect in each environment
};

// Selection on the genotype at the marker nearest to a position, as by a gene of gametic or
// zygotic selection: an individual's copy of the chromosome is drawn again until it is kept,
// which it is with the fitness of its genotype there (P1 homozygote, heterozygote, P2
// homozygote). The segregation of the markers around it departs from the expected ratios, the
// more the nearer they lie.
struct DistortingLocus {
  int chromosome = 0;     // 0-based chromosome index
  double position = 0.0;  // cM from the first marker of the chromosome
  double fitness[3] = {1.0, 1.0, 1.0};
};

struct EpistaticPair {
  int trait = 0;
  int first = 0;               // 0-based index into the planted QTL
  int second = 0;              // 0-based index into the planted QTL
  double aa = 0.0;             // additive-by-additive effect on the product of the two coefficients
  std::vector<double> by_env;  // additive-by-additive-by-environment effect in each environment
};

struct SimConfig {
  CrossType cross = CrossType::kBC1;
  int individuals = 200;
  int chromosomes = 5;
  std::vector<int> markers = {11};  // per chromosome; one value serves every chromosome
  double spacing = 10.0;            // cM between adjacent markers
  // Chromosome lengths in cM, one per chromosome (one value serves every chromosome), with the
  // markers spread evenly from 0 to the length; empty: the markers lie `spacing` apart.
  std::vector<double> lengths;
  double missing_rate = 0.0;  // probability that a marker genotype is missing
  // A block of individuals typed at fewer markers (as in selective genotyping): the first
  // missing_block_share of the individuals miss each marker genotype with missing_block_rate
  // instead of missing_rate.
  double missing_block_share = 0.0;
  double missing_block_rate = 0.0;
  // Probability that a marker genotype is read as another class of the population (a
  // genotyping error), drawn before the missing genotypes are masked.
  double error_rate = 0.0;
  double missing_trait_rate = 0.0;  // probability that a trait value is missing
  int traits = 1;
  int environments = 1;
  int replications = 1;
  std::vector<double> means = {10.0};  // per trait; one value serves every trait
  std::vector<double> env_effects;     // per environment; empty means all 0
  std::vector<PlantedQtl> qtl;
  std::vector<EpistaticPair> epistasis;
  std::vector<PlantedTriplet> triplets;
  double heritability = 0.0;  // when in (0, 1), sets the residual SD of every trait with QTL
  double residual_sd = 1.0;
  std::uint64_t seed = 5251949;
  int distorted_markers = 3;  // markers of distorted segregation in the linkage marker file
  // Share of the map's markers written as dominant markers in the linkage and sexed marker
  // files, half of them dominant for P1 (code C: P2 excluded), half for P2 (code D: P1
  // excluded).
  double dominant_share = 0.0;
  std::vector<DistortingLocus> distorting;  // regions of distorted segregation on the map
};

// Throws Error with a plain description when the configuration cannot be simulated.
void ValidateConfig(const SimConfig& config);

struct GeneticMap {
  std::vector<std::string> chr_names;
  std::vector<std::vector<std::string>> marker_names;  // per chromosome
  std::vector<std::vector<double>> positions;          // per chromosome, cM from its start
  int TotalMarkers() const;
};

GeneticMap BuildMap(const SimConfig& config);

// Distance in cM between adjacent markers of a chromosome.
double MarkerSpacing(const SimConfig& config, int chromosome);

// The probability that a marker genotype of the individual is missing.
double MissingRateOf(const SimConfig& config, int individual);

// One trait record: individual, environment and replication with one value per trait.
struct TraitRecord {
  int env = 0;
  int rep = 0;
  int ind = 0;
  std::vector<double> values;
  std::vector<bool> missing;
};

struct SimulatedCross {
  SimConfig config;
  GeneticMap map;
  std::vector<std::string> individual_names;
  std::vector<std::string> env_labels;
  std::vector<std::string> rep_labels;
  std::vector<std::string> trait_names;
  // Marker genotypes [chromosome][individual][marker], kMissing where masked.
  std::vector<std::vector<std::vector<std::int8_t>>> genotypes;
  // True genotypes at the planted QTL [qtl][individual].
  std::vector<std::vector<std::int8_t>> qtl_genotypes;
  // Genotypic value of every individual, per trait (environment-free part).
  std::vector<std::vector<double>> genetic_values;
  std::vector<double> residual_sd;   // per trait, as used
  std::vector<TraitRecord> records;  // environment, then replication, then individual
};

SimulatedCross SimulateCross(const SimConfig& config);

// Variance of a list about its own mean, divided by the number of values (0 when empty).
double PopulationVariance(const std::vector<double>& values);

// Haldane's recombination fraction for a distance in cM.
double HaldaneR(double cm);

// One meiosis of an individual with homologues h0 and h1 (parental origin 0 or 1 at every
// locus, loci at the ascending positions in cM): crossovers form a Poisson process of rate
// 1 per Morgan, and the gamete takes its allele from the strand in force at each locus.
void Meiosis(const std::vector<double>& loci, const std::vector<std::uint8_t>& h0,
             const std::vector<std::uint8_t>& h1, std::vector<std::uint8_t>& gamete,
             SimRandom& rng);

// The two homologues of one chromosome of an individual of the cross, drawn from the F1
// (recombinant inbred lines by selfing until every locus is homozygous).
void DrawChromosome(CrossType cross, const std::vector<double>& loci, SimRandom& rng,
                    std::vector<std::uint8_t>& h0, std::vector<std::uint8_t>& h1);

// Additive coefficient of a genotype class: +1 P1 homozygote, 0 heterozygote, -1 P2.
inline int AdditiveCoefficient(std::int8_t genotype) { return 1 - genotype; }

}  // namespace sim
