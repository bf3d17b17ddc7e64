// The own map and data files of a simulated cross, laid out as the program's own export
// writes them: one marker record per individual, every record closed by ";".
#include "tools/sim_format_own.h"

#include <algorithm>

#include "tools/sim_text.h"

namespace sim {

// Uses the same letters as the raw-file symbols, except that any other code, missing included,
// becomes '.'.
char OwnGenotypeChar(std::int8_t genotype) {
  switch (genotype) {
    case kP1:
      return 'A';
    case kP2:
      return 'B';
    case kHet:
      return 'H';
    default:
      return '.';
  }
}

void WriteOwnMap(const SimulatedCross& cross, std::ostream& out) {
  const GeneticMap& map = cross.map;
  const int n_chr = static_cast<int>(map.chr_names.size());
  // The marker count of the longest chromosome sets the number of rows in the map table. Shorter
  // chromosomes get a blank cell in each row past their last marker.
  size_t longest = 0;
  for (const auto& names : map.marker_names) longest = std::max(longest, names.size());

  out << "#\tFile format for Coravel 2.0\n\n";
  out << "_MapFunction\tH\n";
  out << "_DistanceUnit\tcM\n";
  out << "_Chromosomes\t" << n_chr << "\n";
  out << "_MarkerNumbers\t";
  // Every count is followed by a tab, so this line ends with a tab before the newline.
  for (const auto& names : map.marker_names) out << names.size() << "\t";
  out << "\n\n*MapBegin*\n";
  out << "Marker#\t";
  for (const std::string& name : map.chr_names) out << name << "\t";
  out << "\n";
  for (size_t k = 0; k < longest; ++k) {
    out << k + 1 << "\t";
    for (int chr = 0; chr < n_chr; ++chr) {
      const std::vector<double>& positions = map.positions[chr];
      if (k >= positions.size()) {
        out << " \t";
      } else {
        // Each cell is the distance from the previous marker on that chromosome, with 0 for the
        // first marker. For example, positions 0, 12.5 and 30 give 0, 12.5 and 17.5.
        out << DistanceText(k == 0 ? 0.0 : positions[k] - positions[k - 1]) << "\t";
      }
    }
    out << "\n";
  }
  out << "*MapEnd*\n";
}

void WriteOwnData(const SimulatedCross& cross, std::ostream& out) {
  const SimConfig& config = cross.config;
  const GeneticMap& map = cross.map;
  // These two flags gate both the header answers and the Env# and Rep# columns of the trait table,
  // so a single environment or replication writes neither column.
  const bool has_env = config.environments > 1;
  const bool has_rep = config.replications > 1;
  // For doubled haploids and RI lines the marker code line leaves out F1=H.
  const bool two_homozygotes = config.cross == CrossType::kDH || config.cross == CrossType::kRI;

  out << "#\tFile format for Coravel 2.0\n\n";
  // Planted triplets switch on the triplet models with their three-dimensional scan.
  out << "_Population\t" << CrossName(config.cross) << (config.triplets.empty() ? "" : "\tT\t3D")
      << "\n";
  out << "_Genotypes\t" << config.individuals << "\n";
  // The observation count is the number of trait records, one row each in the trait table below.
  out << "_Observations\t" << cross.records.size() << "\n";
  out << "_Environments\t" << (has_env ? "yes" : "no") << "\n";
  out << "_Replications\t" << (has_rep ? "yes" : "no") << "\n";
  out << "_TraitNumber\t" << config.traits << "\n";
  out << "_TotalMarker\t" << map.TotalMarkers() << "\n";
  out << "_MarkerCode\tP1=A\tP2=B\t" << (two_homozygotes ? "" : "F1=H\t") << "\n\n";

  out << "*MarkerBegin*\n";
  out << "_Genotype\t";
  for (const auto& names : map.marker_names) {
    for (const std::string& name : names) out << name << "\t";
  }
  out << ";\n";
  for (int ind = 0; ind < config.individuals; ++ind) {
    out << cross.individual_names[ind] << "\t";
    // Genotype columns follow the header's marker list, because both loops walk the chromosomes
    // and their markers in the same order.
    for (const auto& chromosome : cross.genotypes) {
      for (std::int8_t genotype : chromosome[ind]) out << OwnGenotypeChar(genotype) << "\t";
    }
    out << ";\n";
  }
  out << "*MarkerEnd*\n\n";

  out << "*TraitBegin*\n";
  if (has_env) out << "Env#\t";
  if (has_rep) out << "Rep#\t";
  out << "Ind#\t";
  for (const std::string& name : cross.trait_names) out << name << "\t";
  out << ";\n";
  for (const TraitRecord& record : cross.records) {
    // A record's env and rep index into the label vectors. They are read only under the flags, so
    // with one environment the environment labels are never used.
    if (has_env) out << cross.env_labels[record.env] << "\t";
    if (has_rep) out << cross.rep_labels[record.rep] << "\t";
    out << cross.individual_names[record.ind] << "\t";
    for (size_t t = 0; t < record.values.size(); ++t) {
      // A missing trait value is written as '.', the same symbol the marker section uses for a
      // missing genotype.
      out << (record.missing[t] ? std::string(".") : ValueText(record.values[t])) << "\t";
    }
    out << ";\n";
  }
  out << "*TraitEnd*\n";
}

}  // namespace sim
