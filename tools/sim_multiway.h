// Simulation of a multiway cross: recombinant inbred lines of four or eight inbred founders
// bred through a funnel ((P1 x P2) x (P3 x P4), and for eight founders that double cross by the
// one of P5 to P8), then selfed to homozygosity; a planted QTL with one effect per founder
// allele; the own map and data files with "_MultiwayCross" and the planted truth.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/sim_cross.h"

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
  std::uint64_t seed = 5251949;
};

struct MultiwayCross {
  MultiwayConfig config;
  GeneticMap map;
  // Founder (0-based) of both homologues of every line: [chromosome][line][marker].
  std::vector<std::vector<std::vector<int>>> founders;
  std::vector<std::vector<bool>> missing;  // [chromosome][line * markers + marker]
  std::vector<int> qtl_founder;            // founder at the planted QTL, per line
  std::vector<double> values;              // trait value per line
};

MultiwayCross SimulateMultiway(const MultiwayConfig& config);
void WriteMultiwayData(const MultiwayCross& cross, std::ostream& out);
void WriteMultiwayTruth(const MultiwayCross& cross, const std::string& command_line,
                        std::ostream& out);
// Runs "coravel-simulate multiway ..." with the arguments after "multiway"; returns the paths
// written. Throws Error naming the option or the file on failure.
std::vector<std::string> RunMultiway(const std::vector<std::string>& args,
                                     const std::string& command_line);

}  // namespace sim
