// The simulated SNP backcross of the SNP benchmarks: 300 individuals, 10 chromosomes, two
// planted QTL, written once per process and marker count and read back from its files.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tools/sim_cross.h"
#include "tools/sim_format_own.h"
#include "tools/sim_snp.h"

namespace snp_bench {

// The prefix of the cross's .map and .txt files; name tells the benchmarks' files apart.
inline const std::string& CrossPrefix(int markers, const std::string& name) {
  static std::map<std::string, std::string> prefixes;
  const std::string key = name + "_" + std::to_string(markers);
  auto found = prefixes.find(key);
  if (found != prefixes.end()) return found->second;
  sim::SimConfig config;
  config.cross = sim::CrossType::kBC1;
  config.individuals = 300;
  config.chromosomes = 10;
  config.markers = {markers / 10};
  config.spacing = markers >= 20000 ? 0.1 : 0.5;
  config.missing_rate = 0.02;
  config.heritability = 0.5;
  // On chromosomes shorter than 40 cM (the few markers of the triple scan) the QTL sit at a
  // quarter and in the middle of their chromosome.
  const double length = (markers / 10 - 1) * config.spacing;
  sim::PlantedQtl first, second;
  first.chromosome = 1;
  first.position = std::min(20.0, length / 4.0);
  first.additive = 0.5;
  second.chromosome = 6;
  second.position = std::min(40.0, length / 2.0);
  second.additive = -0.4;
  config.qtl = {first, second};
  const sim::SimulatedCross cross = sim::SimulateCross(config);
  const std::string prefix =
      (std::filesystem::temp_directory_path() / ("coravel_bench_" + key)).string();
  std::ofstream(prefix + ".map") << [&] {
    std::ostringstream text;
    sim::WriteOwnMap(cross, text);
    return text.str();
  }();
  std::ofstream data_file(prefix + ".txt");
  sim::WriteSnpData(cross, data_file);
  return prefixes[key] = prefix;
}

}  // namespace snp_bench
