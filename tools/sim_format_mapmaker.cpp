// The MapMaker/QTL map and raw data files of a simulated cross. Environments and
// replications are folded into separate traits, as in the QTL Cartographer cross file.
#include "tools/sim_format_mapmaker.h"

#include "tools/sim_text.h"

namespace sim {

namespace {

// Number of phenotype values on each line of a trait block in the raw file. The line-end test in
// WriteMapMakerRaw uses it.
constexpr int kValuesPerLine = 10;

}  // namespace

// Each enumerator returns inside the switch, so the empty string after it is reached only for a
// value outside the five listed crosses.
std::string MapMakerDataType(CrossType cross) {
  switch (cross) {
    case CrossType::kBC1:
      return "bc1 backcross";
    case CrossType::kBC2:
      return "bc2 backcross";
    case CrossType::kDH:
      return "dh";
    case CrossType::kRI:
      return "ri self";
    case CrossType::kF2:
      return "f2 intercross";
  }
  return "";
}

// Any code other than the three genotype classes falls to the default '-'.
char MapMakerGenotypeChar(std::int8_t genotype) {
  switch (genotype) {
    case kP1:
      return 'A';
    case kP2:
      return 'B';
    case kHet:
      return 'H';
    default:
      return '-';
  }
}

void WriteMapMakerMap(const SimulatedCross& cross, std::ostream& out) {
  const GeneticMap& map = cross.map;
  out << "*OrderInfo:\n";
  int number = 0;
  for (const auto& names : map.marker_names) {
    // Markers are numbered from 1 straight across all chromosomes in map order. For example,
    // chromosomes of 3 and 2 markers give the numbers 1 to 5.
    for (const std::string& name : names) out << "*" << name << " " << ++number << "\n";
  }
  out << "*End\n";
  out << "*Units: 0.01\n";
  out << "*Chromosomes: " << map.chr_names.size() << "\n";
  // Index of the current chromosome's first marker, counted from 0 and advanced by each
  // chromosome's marker count. In the example above, the second chromosome's index line reads 3 4.
  int first_index = 0;
  for (size_t chr = 0; chr < map.chr_names.size(); ++chr) {
    const std::vector<double>& positions = map.positions[chr];
    // Head, marker indices into the order list, adjacent distances, and the positions
    // from the start of the chromosome.
    out << "*" << map.chr_names[chr] << " " << positions.size() << "\n";
    for (size_t j = 0; j < positions.size(); ++j) {
      out << (j == 0 ? "" : " ") << first_index + static_cast<int>(j);
    }
    out << "\n";
    // A chromosome of n markers has n - 1 adjacent distances, so a chromosome with a single marker
    // writes an empty line here.
    for (size_t j = 1; j < positions.size(); ++j) {
      out << (j == 1 ? "" : " ") << DistanceText(positions[j] - positions[j - 1]);
    }
    out << "\n";
    for (size_t j = 0; j < positions.size(); ++j) {
      out << (j == 0 ? "" : " ") << DistanceText(positions[j]);
    }
    out << "\n";
    first_index += static_cast<int>(positions.size());
  }
  out << "*MapFunc: 0\n";
}

void WriteMapMakerRaw(const SimulatedCross& cross, std::ostream& out) {
  const SimConfig& config = cross.config;
  const std::vector<FoldedTrait> traits = FoldTraits(cross);
  out << "data type " << MapMakerDataType(config.cross) << "\n";
  out << config.individuals << " " << cross.map.TotalMarkers() << " " << traits.size() << "\n";
  // Rows are markers and columns are individuals. Each marker line holds one character per
  // individual with no separator between them, read from genotypes[chr][ind][mk].
  for (size_t chr = 0; chr < cross.genotypes.size(); ++chr) {
    for (size_t mk = 0; mk < cross.map.marker_names[chr].size(); ++mk) {
      out << "*" << cross.map.marker_names[chr][mk] << " ";
      for (int ind = 0; ind < config.individuals; ++ind) {
        out << MapMakerGenotypeChar(cross.genotypes[chr][ind][mk]);
      }
      out << "\n";
    }
  }
  for (const FoldedTrait& trait : traits) {
    out << "*" << trait.name << "\n";
    for (int ind = 0; ind < config.individuals; ++ind) {
      // The value comes from the record that RecordOf gives for the folded trait's environment,
      // replication and this individual, taken at the trait's own column trait.trait.
      const TraitRecord& record = RecordOf(cross, trait.env, trait.rep, ind);
      out << (record.missing[trait.trait] ? std::string("-")
                                          : ValueText(record.values[trait.trait]));
      // A line breaks after every tenth value and after the last individual. For example, 25
      // individuals give lines of 10, 10 and 5 values.
      const bool line_end = (ind + 1) % kValuesPerLine == 0 || ind + 1 == config.individuals;
      out << (line_end ? "\n" : " ");
    }
  }
}

}  // namespace sim
