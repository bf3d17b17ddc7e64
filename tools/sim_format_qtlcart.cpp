// The QTL Cartographer map and cross files of a simulated cross. The date line of the
// usual header is replaced by a fixed comment so that a run repeats byte for byte.
#include "tools/sim_format_qtlcart.h"

#include <algorithm>
#include <cmath>

#include "tools/sim_text.h"

namespace sim {

namespace {

// Fixed title line that opens both the map file and the cross file.
constexpr const char* kTitle = "#      File format for QTL Cartographer V1.12c\n";

// The dash rule spans the table: 12 characters for the row-label column plus one 8-character
// column per chromosome. For example, 3 chromosomes give 36 dashes.
std::string Rule(int n_chr) { return std::string(8 * n_chr + 12, '-') + "\n"; }

// The header holds the title, a line with the cross name and seed, and two bare comment lines. It
// takes nothing from a clock, so equal configurations give equal bytes.
void WriteHeaderComment(const SimulatedCross& cross, std::ostream& out) {
  out << kTitle;
  out << "#      Simulated " << CrossName(cross.config.cross)
      << " cross written by coravel-simulate, seed " << cross.config.seed << "\n";
  out << "#\n#\n";
}

}  // namespace

std::string QtlCartCrossName(CrossType cross) {
  switch (cross) {
    case CrossType::kBC1:
      return "B1";
    case CrossType::kBC2:
      return "B2";
    case CrossType::kDH:
      return "ri0";
    case CrossType::kRI:
      return "ri1";
    case CrossType::kF2:
      return "SF2";
  }
  return "";
}

// The codes run from 2 for the P1 homozygote through 1 for the heterozygote to 0 for the P2
// homozygote. Any other code becomes -1.
const char* QtlCartGenotypeCode(std::int8_t genotype) {
  switch (genotype) {
    case kP1:
      return "2";
    case kHet:
      return "1";
    case kP2:
      return "0";
    default:
      return "-1";
  }
}

void WriteQtlCartMap(const SimulatedCross& cross, std::ostream& out) {
  const GeneticMap& map = cross.map;
  const int n_chr = static_cast<int>(map.chr_names.size());
  const int total = map.TotalMarkers();
  int longest = 0;
  for (const auto& names : map.marker_names)
    longest = std::max(longest, static_cast<int>(names.size()));

  // Summary statistics of the map, in single precision as the format's writers keep them.
  const double mean_markers = static_cast<double>(total / n_chr);
  // The -m value above is an integer quotient, while this mean keeps the fraction. For example, 11
  // markers on 3 chromosomes give 3 there and about 3.667 here. The deviations of the marker
  // counts are taken from this real mean.
  const float real_mean = static_cast<float>(total) / static_cast<float>(n_chr);
  float sum_sq = 0.0f;
  for (const auto& names : map.marker_names) {
    const float deviation = static_cast<float>(names.size()) - real_mean;
    sum_sq += deviation * deviation;
  }
  // Sample standard deviation with divisor n_chr - 1. A single chromosome gives 0 instead of a
  // division by zero.
  const float sd_markers = n_chr > 1 ? std::sqrt(sum_sq / static_cast<float>(n_chr - 1)) : 0.0f;
  float sum_dist = 0.0f;
  for (const auto& positions : map.positions) {
    for (size_t j = 1; j < positions.size(); ++j) {
      sum_dist += static_cast<float>(positions[j] - positions[j - 1]);
    }
  }
  // A chromosome of m markers has m - 1 intervals, so the genome has total minus n_chr intervals.
  // For example, 3 chromosomes of 11 markers give 30.
  const int intervals = total - n_chr;
  const float mean_dist = intervals > 0 ? sum_dist / static_cast<float>(intervals) : 0.0f;
  float sum_sq_dist = 0.0f;
  for (const auto& positions : map.positions) {
    for (size_t j = 1; j < positions.size(); ++j) {
      const float deviation = static_cast<float>(positions[j] - positions[j - 1]) - mean_dist;
      sum_sq_dist += deviation * deviation;
    }
  }
  // Same n - 1 divisor for the distances, with 0 when there are fewer than two intervals.
  const float sd_dist =
      intervals > 1 ? std::sqrt(sum_sq_dist / static_cast<float>(intervals - 1)) : 0.0f;

  WriteHeaderComment(cross, out);
  out << "#    Here is the Map of Markers...\n";
  out << "-s\n\n";
  out << "-f   1  Map function [1,8]:  Haldane is 1\n";
  out << "-p    0.0000  Extra parameter for map functions [4-8]\n";
  out << "-u   c    The units of measurement is centiMorgans.\n";
  out << "#\n# Markermap parameters\n#\n";
  out << "-c " << Format("%10d", n_chr) << "  Number of chromosomes.\n";
  out << "-i " << Format("%10d", total) << "  Total number of markers.\n";
  // %10.0f prints the integer quotient with no decimals.
  out << "-m " << Format("%10.0f", mean_markers) << "  Mean, and...\n";
  out << "-vm" << Format("%10.4f", static_cast<double>(sd_markers))
      << "  ...standard deviation for Markers/Chromosome.\n";
  out << "-d " << Format("%10.4f", static_cast<double>(mean_dist)) << "  Mean, and...\n";
  out << "-vd" << Format("%10.4f", static_cast<double>(sd_dist))
      << "...standard deviation for the intermarker distance.\n";
  out << "#\n          |   Chromosome---->\n";
  out << Rule(n_chr);
  out << "Marker    |";
  for (int chr = 1; chr <= n_chr; ++chr) out << Format("%8d", chr);
  out << "\n";
  out << Rule(n_chr);
  // Rows run from 0 to the longest marker count, one row more than that chromosome's markers. Row
  // i of a chromosome with n markers holds the distance from marker i - 1 to marker i, 0 for i =
  // 0. Row n holds a closing 0.0000, and later rows are blank. For example, positions 0, 10 and 25
  // give 0.0000, 10.0000, 15.0000 and 0.0000.
  for (int i = 0; i <= longest; ++i) {
    out << "-l" << Format("%7d", i) << " | ";
    for (int chr = 0; chr < n_chr; ++chr) {
      const std::vector<double>& positions = map.positions[chr];
      const int n = static_cast<int>(positions.size());
      if (i > n) {
        out << "        ";
      } else if (i == n) {
        out << "  0.0000";
      } else {
        const double distance = i == 0 ? 0.0 : positions[i] - positions[i - 1];
        out << Format("%8.4f", distance);
      }
    }
    out << "\n";
  }
  out << Rule(n_chr);
  out << "-Number   |";
  // The closing row gives each chromosome's marker count in the same 8-wide columns as the
  // chromosome numbers.
  for (const auto& names : map.marker_names) out << Format("%8d", static_cast<int>(names.size()));
  out << "\n\n\n";
  out << "Names and positions of the markers\n\n Chrom  Mark  Name\n-b MarkerNames\n";
  for (int chr = 0; chr < n_chr; ++chr) {
    for (size_t j = 0; j < map.marker_names[chr].size(); ++j) {
      // Both the chromosome number and the marker number within its chromosome count from 1, each
      // right-aligned in 5 columns.
      out << Format("%5d%5d", chr + 1, static_cast<int>(j + 1)) << " " << map.marker_names[chr][j]
          << "\n";
    }
  }
  out << "-e MarkerNames\n\n\n\n";
  out << "Names of the Chromosomes\n\n-b  ChromosomeNames \n";
  for (int chr = 0; chr < n_chr; ++chr) {
    out << Format("%5d", chr + 1) << "            " << map.chr_names[chr] << "\n";
  }
  // The map file ends after this keyword with no final newline.
  out << "-e ChromosomeNames";
}

void WriteQtlCartCross(const SimulatedCross& cross, std::ostream& out) {
  const SimConfig& config = cross.config;
  // The traits are folded into environment and replication columns the same way as in the raw
  // file.
  const std::vector<FoldedTrait> traits = FoldTraits(cross);

  WriteHeaderComment(cross, out);
  out << "-n" << Format("%11d", config.individuals) << "   is the sample size\n";
  // The -p line holds the total marker count plus one.
  out << "-p" << Format("%11d", cross.map.TotalMarkers() + 1)
      << "   is one more than the number of markers\n";
  out << "-cross    " << QtlCartCrossName(config.cross) << "   is the type of cross\n";
  out << "-traits" << Format("%6d", static_cast<int>(traits.size()))
      << "   is the number of traits\n";
  out << "-Names of the traits...\n";
  // Traits are numbered from 1 in folded order, which is also the order of the values in each
  // individual's block below.
  for (size_t t = 0; t < traits.size(); ++t) out << t + 1 << " " << traits[t].name << "\n";
  // The count of other traits, none here: the dialect's other readers require the line.
  out << "-otraits" << Format("%5d", 0) << "   is the number of other traits\n";
  out << "#From here, the first number is the individual\n";
  out << "-s\n";
  // Each individual's block has a line with its number from 1 followed by 1. Then comes one line
  // per chromosome of 4-wide genotype codes, then one line per folded trait holding its value or
  // '.' when missing.
  for (int ind = 0; ind < config.individuals; ++ind) {
    out << Format("%4d", ind + 1) << "  1\n";
    for (const auto& chromosome : cross.genotypes) {
      out << "       ";
      for (std::int8_t genotype : chromosome[ind]) {
        out << Format("%4s", QtlCartGenotypeCode(genotype));
      }
      out << "\n";
    }
    for (const FoldedTrait& trait : traits) {
      const TraitRecord& record = RecordOf(cross, trait.env, trait.rep, ind);
      out << (record.missing[trait.trait] ? std::string(".")
                                          : ValueText(record.values[trait.trait]))
          << "\n";
    }
  }
  // No empty line before "-e": readers that take the records as the words of the lines
  // between "-s" and "-e" would count it as a word.
  out << "-e\n-q\n";
}

}  // namespace sim
