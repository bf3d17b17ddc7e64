// The truth file of a simulated cross and the writing of all its files.
#include "tools/sim_output.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "numerics/error.h"
#include "tools/sim_format_mapmaker.h"
#include "tools/sim_format_own.h"
#include "tools/sim_format_qtlcart.h"
#include "tools/sim_linkage.h"
#include "tools/sim_sexed_linkage.h"
#include "tools/sim_snp.h"
#include "tools/sim_text.h"

namespace sim {

namespace {

// Every number in the truth file is written through this one "%g" format, so all values share one
// compact style.
std::string Number(double value) { return Format("%g", value); }

// Markers flanking a position: the last marker at or before it and the first at or after it.
void FlankingMarkers(const GeneticMap& map, int chr, double position, std::string* left,
                     std::string* right) {
  // Assumes the chromosome has at least one marker and that its positions rise from left to right.
  const std::vector<double>& positions = map.positions[chr];
  // Moves l to the last marker at or before the position. With markers at 0, 10 and 20 cM and a
  // position of 15, l stops at index 1 (10 cM), because 20 > 15.
  size_t l = 0;
  while (l + 1 < positions.size() && positions[l + 1] <= position) ++l;
  size_t r = l;
  // r moves one step right only when the left marker lies strictly before the position. At 15 cM r
  // becomes 2 (20 cM). At exactly 10 cM both flanks are the same marker. Past the last marker, or
  // before the first, both flanks are that end marker.
  if (positions[r] < position && r + 1 < positions.size()) ++r;
  *left = map.marker_names[chr][l];
  *right = map.marker_names[chr][r];
}

// Effects by environment as "E1=0.3 E2=-0.3", or "-" when there are none.
void WriteByEnvironment(const std::vector<double>& effects,
                        const std::vector<std::string>& env_labels, std::ostream& out) {
  // The "-" keeps the tab-separated column filled when a QTL or pair has no by-environment
  // effects.
  if (effects.empty()) {
    out << "-";
    return;
  }
  // Expects env_labels to have at least as many entries as effects.
  for (size_t env = 0; env < effects.size(); ++env) {
    out << (env == 0 ? "" : " ") << env_labels[env] << "=" << Number(effects[env]);
  }
}

// Binary mode writes the text unchanged, and trunc replaces an existing file. A path is recorded
// only after the file closes without error. If a later file fails, the exception leaves the caller
// without the list of files already written.
void WriteFile(const std::string& path, const std::function<void(std::ostream&)>& write,
               std::vector<std::string>* written) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw Error("cannot open \"" + path + "\" for writing");
  write(out);
  out.close();
  // Checking again after close() catches failures that show up only when buffered output is
  // flushed.
  if (!out) throw Error("error while writing \"" + path + "\"");
  written->push_back(path);
}

}  // namespace

// Writes tab-separated key-value settings, then blank-line-separated tables of traits,
// environments, QTL and epistatic pairs, then the triplet section.
void WriteTruth(const SimulatedCross& cross, const std::string& command_line, std::ostream& out) {
  const SimConfig& c = cross.config;
  const GeneticMap& map = cross.map;
  out << "# Planted truth of a simulated two-parent cross (coravel-simulate)\n";
  out << "command\t" << command_line << "\n";
  out << "population\t" << CrossName(c.cross) << "\n";
  out << "individuals\t" << c.individuals << "\n";
  out << "chromosomes\t" << c.chromosomes << "\n";
  out << "markers_per_chromosome\t";
  for (size_t chr = 0; chr < map.marker_names.size(); ++chr) {
    out << (chr == 0 ? "" : " ") << map.marker_names[chr].size();
  }
  out << "\n";
  // With no explicit lengths, one spacing describes every chromosome. Otherwise each length is the
  // chromosome's spacing times its number of marker intervals: a spacing of 5 over 21 markers
  // gives 100.
  if (c.lengths.empty()) {
    out << "marker_spacing_cM\t" << Number(c.spacing) << "\n";
  } else {
    out << "chromosome_lengths_cM\t";
    for (int chr = 0; chr < c.chromosomes; ++chr) {
      out << (chr == 0 ? "" : " ")
          << Number(MarkerSpacing(c, chr) * (map.positions[chr].size() - 1));
    }
    out << "\n";
  }
  out << "map_function\tHaldane (crossovers as a Poisson process)\n";
  out << "missing_genotype_rate\t" << Number(c.missing_rate) << "\n";
  // Lines for the missing block and the error rate are written only when those features are
  // switched on.
  if (c.missing_block_share > 0.0) {
    out << "missing_block\tthe first " << Number(c.missing_block_share)
        << " of the individuals miss a marker genotype at the rate " << Number(c.missing_block_rate)
        << "\n";
  }
  if (c.error_rate > 0.0) out << "genotyping_error_rate\t" << Number(c.error_rate) << "\n";
  out << "missing_trait_rate\t" << Number(c.missing_trait_rate) << "\n";
  out << "traits\t" << c.traits << "\n";
  out << "environments\t" << c.environments << "\n";
  out << "replications\t" << c.replications << "\n";
  out << "seed\t" << c.seed << "\n";
  out << "coding\tadditive coefficient +1 P1 homozygote, 0 heterozygote, -1 P2 homozygote; "
         "dominance effect added to heterozygotes; AA effect times the product of the two "
         "additive coefficients; QTL-by-environment effect times the additive coefficient; "
         "AA-by-environment effect times the product of the two additive coefficients\n";
  out << "\n";

  out << "trait\tmean\tresidual_SD\tgenetic_variance\theritability\n";
  for (int t = 0; t < c.traits; ++t) {
    // A single configured mean applies to every trait.
    const double mean = c.means.size() == 1 ? c.means[0] : c.means[t];
    // Heritability is the realised share vg / (vg + ve). For example, vg 2 and a residual SD of 1
    // give 2 / 3 ≈ 0.667. When both are zero, it is written as 0 instead of dividing by zero.
    const double vg = PopulationVariance(cross.genetic_values[t]);
    const double ve = cross.residual_sd[t] * cross.residual_sd[t];
    const double h2 = vg + ve > 0.0 ? vg / (vg + ve) : 0.0;
    out << cross.trait_names[t] << "\t" << Number(mean) << "\t" << Number(cross.residual_sd[t])
        << "\t" << Number(vg) << "\t" << Number(h2) << "\n";
  }
  out << "\n";

  out << "environment\teffect\n";
  for (int env = 0; env < c.environments; ++env) {
    // Without configured environment effects, every environment is listed with effect 0.
    out << cross.env_labels[env] << "\t" << Number(c.env_effects.empty() ? 0.0 : c.env_effects[env])
        << "\n";
  }
  out << "\n";

  out << "QTL\ttrait\tchromosome\tposition_cM\tleft_marker\tright_marker\tadditive\tdominance"
         "\tAE_by_environment\n";
  // QTL are named Q1, Q2, … by their index plus one. The epistasis table uses the same numbering
  // to refer to them.
  for (size_t q = 0; q < c.qtl.size(); ++q) {
    const PlantedQtl& qtl = c.qtl[q];
    std::string left;
    std::string right;
    FlankingMarkers(map, qtl.chromosome, qtl.position, &left, &right);
    out << "Q" << q + 1 << "\t" << cross.trait_names[qtl.trait] << "\t"
        << map.chr_names[qtl.chromosome] << "\t" << Number(qtl.position) << "\t" << left << "\t"
        << right << "\t" << Number(qtl.additive) << "\t" << Number(qtl.dominance) << "\t";
    WriteByEnvironment(qtl.by_env, cross.env_labels, out);
    out << "\n";
  }
  out << "\n";

  out << "epistasis\ttrait\tQTL_i\tQTL_j\tAA\tAAE_by_environment\n";
  for (size_t p = 0; p < c.epistasis.size(); ++p) {
    const EpistaticPair& pair = c.epistasis[p];
    // pair.first and pair.second are zero-based indexes into c.qtl, hence the +1.
    out << "E" << p + 1 << "\t" << cross.trait_names[pair.trait] << "\tQ" << pair.first + 1 << "\tQ"
        << pair.second + 1 << "\t" << Number(pair.aa) << "\t";
    WriteByEnvironment(pair.by_env, cross.env_labels, out);
    out << "\n";
  }
  WriteTripletTruth(c.triplets, cross.trait_names, cross.env_labels, out);
}

std::vector<std::string> WriteCrossFiles(const SimulatedCross& cross, const std::string& prefix,
                                         const Dialects& dialects,
                                         const std::string& command_line) {
  std::vector<std::string> written;
  WriteFile(
      prefix + ".truth.txt",
      [&](std::ostream& out) {
        WriteTruth(cross, command_line, out);
        // The linkage truth goes into the same truth file, after the general truth.
        if (dialects.linkage) WriteLinkageTruth(cross, out);
      },
      &written);
  // The own and SNP dialects share the .map and .txt names. When both are chosen, the .txt file
  // holds the SNP-marked data.
  if (dialects.own || dialects.snp) {
    WriteFile(
        prefix + ".map", [&](std::ostream& out) { WriteOwnMap(cross, out); }, &written);
    WriteFile(
        prefix + ".txt",
        [&](std::ostream& out) {
          if (dialects.snp) {
            WriteSnpData(cross, out);
          } else {
            WriteOwnData(cross, out);
          }
        },
        &written);
  }
  if (dialects.qtlcart) {
    WriteFile(
        prefix + "_qtlcart.map", [&](std::ostream& out) { WriteQtlCartMap(cross, out); }, &written);
    WriteFile(
        prefix + ".cro", [&](std::ostream& out) { WriteQtlCartCross(cross, out); }, &written);
  }
  if (dialects.mapmaker) {
    WriteFile(
        prefix + "_mapmaker.map", [&](std::ostream& out) { WriteMapMakerMap(cross, out); },
        &written);
    WriteFile(
        prefix + ".raw", [&](std::ostream& out) { WriteMapMakerRaw(cross, out); }, &written);
  }
  if (dialects.linkage) {
    WriteFile(
        prefix + "_linkage.txt", [&](std::ostream& out) { WriteLinkageData(cross, out); },
        &written);
  }
  if (dialects.sexed) {
    WriteFile(
        prefix + "_sexed.txt", [&](std::ostream& out) { WriteSexedLinkageData(cross, out); },
        &written);
  }
  return written;
}

}  // namespace sim
