// Simulation of a multiway cross: recombinant inbred lines of four or eight inbred founders
// bred through a funnel ((P1 x P2) x (P3 x P4), and for eight founders that double cross by the
// one of P5 to P8), then selfed to homozygosity; a planted QTL with one effect per founder
// allele; the own map and data files with "_MultiwayCross" and the planted truth. Crosses of
// two such lines (immortalised F2) carry two founders at a locus and may have dominance effects
// of the allele pairs; an epistatic pair of loci adds an effect per pair of founder alleles
// (tools/sim_multiway_effects.h).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/sim_cross.h"
#include "tools/sim_multiway_effects.h"
#include "tools/sim_multiway_env.h"

namespace sim {

struct MultiwayConfig {
  int parents = 4;
  int individuals = 200;
  int chromosomes = 3;
  int markers = 11;                 // per chromosome
  double spacing = 10.0;            // cM between adjacent markers
  double missing_rate = 0.02;       // probability that a marker genotype is missing
  int selfing = 8;                  // generations of selfing after the funnel
  int qtl_chromosome = 0;           // 0-based
  double qtl_position = 25.0;       // cM from the first marker
  std::vector<double> qtl_effects;  // one per founder allele (a line carries it twice)
  double mean = 10.0;
  double residual_sd = 1.0;
  // Every how many markers one marker cannot tell founders P1 and P2 apart (0: never).
  int shared_allele_every = 5;
  // Lines, or crosses of two independent lines (immortalised F2, four founders).
  bool intercross = false;
  MultiwayEffects effects;
  MultiwayEnvironments environments;  // tools/sim_multiway_env.h
  std::uint64_t seed = 5251949;
};

struct MultiwayCross {
  MultiwayConfig config;
  GeneticMap map;
  // Founder (0-based) of the two homologues of every line: [homologue][chromosome][line][marker]
  // (both the same in lines).
  std::vector<std::vector<std::vector<std::vector<int>>>> founders;
  std::vector<std::vector<bool>> missing;  // [chromosome][line * markers + marker]
  // Founders of both homologues at the planted QTL and at the two loci of the epistatic pair,
  // per line.
  std::vector<FounderPair> qtl_founder, epi_founder_i, epi_founder_j;
  std::vector<double> values;              // trait value per line
  // With several environments: the trait value of every line in every environment
  // ([environment][line]); values is then left empty.
  std::vector<std::vector<double>> env_values;
};

MultiwayCross SimulateMultiway(const MultiwayConfig& config);
void WriteMultiwayData(const MultiwayCross& cross, std::ostream& out);
void WriteMultiwayTruth(const MultiwayCross& cross, const std::string& command_line,
                        std::ostream& out);
// Runs "coravel-simulate multiway ..." with the arguments after "multiway"; returns the paths
// written. Throws Error naming the option or the file on failure.
// The text of `coravel-simulate multiway --help`.
std::string MultiwayUsageText();
std::vector<std::string> RunMultiway(const std::vector<std::string>& args,
                                     const std::string& command_line);

}  // namespace sim
