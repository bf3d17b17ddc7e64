// Checks of doubled haploids and recombinant inbred lines of two parents, which carry the two
// homozygotes only: their dominant codes tell the homozygote, a share of heterozygotes up to
// the residual heterozygosity of lines derived at F4 is read as missing, and a larger share is
// a population of another type.
#include <cmath>
#include <string>
#include <vector>

#include "numerics/error.h"
#include "population/data.h"
#include "population/genotype_codes.h"
#include "population/input_checks.h"
#include "population/segregation_ratios.h"

namespace {

using input_checks::Excerpt;
using input_checks::LineNote;
using segregation::PercentText;

// The heterozygotes of codominant markers in homozygous lines: their count among the codominant
// genotypes, the homozygotes beside them, and the individuals typed at codominant markers.
struct HeterozygoteCounts {
  long long heterozygotes = 0;
  long long p1 = 0;
  long long p2 = 0;
  long long typed = 0;  // every genotype of a codominant marker that is not missing
  long long individuals = 0;
};

}  // namespace

// The stored codes of heterozygous classes that are no parental code as well.
bool data::IsHeterozygousCode(char code) const {
  if (code == '.') return false;
  for (std::size_t k = 0; k < _mk_code.size() && k < 2; ++k) {
    if (_mk_code[k] == code) return false;
  }
  for (std::size_t k = 2; k < _mk_code.size(); ++k) {
    if (_mk_code[k] == code) return true;
  }
  return false;
}

std::string data::GenotypeOfNoLineText(const std::string& data_path, std::size_t c, std::size_t i,
                                       std::size_t j, std::size_t& line) const {
  const std::string ind = i < _ind_names.size() ? _ind_names[i] : std::to_string(i + 1);
  line = _format == FileDialect::own ? input_checks::LineOfOccurrence(data_path, ind, 1) : 0;
  return "Marker genotype \"" + CodeAsWritten(_genotypes[c][i][j]) + "\" of marker \"" +
         Excerpt(_mk_names[c][j]) + "\" from ind. " + Excerpt(ind) +
         " can not occur in population " + _pop_name + "! Please check the data file.";
}

double data::HeterozygoteLimit(long long individuals) {
  const double residual = kResidualHeterozygosity;
  if (individuals <= 0) return 1.0;
  return residual + 2.0 * std::sqrt(residual * (1.0 - residual) / static_cast<double>(individuals));
}

// Recombinant inbred lines keep some residual heterozygosity (a half of the genome at F2, halved
// at each generation of selfing: 12.5 % in a line derived at F4, 6.25 % at F5) and every file has
// genotyping errors. The share of heterozygotes is taken over the codominant markers, the only
// ones that can show a heterozygote, and compared with the residual heterozygosity of lines
// derived at F4, raised by two binomial standard deviations over the individuals typed (each
// line's share varies around it, and linked markers repeat each other): up to there the
// heterozygous genotypes are read as missing, with one warning per marker and a closing count
// that names the share (a heterozygous code at a dominant marker is an error and read as missing
// as well); above it the file is of another population and refused, naming the share, the limit
// and the population whose ratios the codominant genotypes come nearest.
void data::ReadFewHeterozygotesOfHomozygousLines(const std::string& data_path,
                                                 const std::vector<std::vector<bool>>& codominant) {
  if ((_pop_type != PopCode::DH && _pop_type != PopCode::RI) || _parent_num != 2) return;
  auto counted = [&](std::size_t c, std::size_t j) {
    return c < codominant.size() && j < codominant[c].size() && codominant[c][j];
  };
  HeterozygoteCounts counts;
  std::vector<char> typed_individual;
  std::vector<std::vector<long long>> per_marker(_genotypes.size());
  for (std::size_t c = 0; c < _genotypes.size() && c < _mk_names.size(); ++c) {
    per_marker[c].assign(_mk_names[c].size(), 0);
    if (typed_individual.size() < _genotypes[c].size()) {
      typed_individual.resize(_genotypes[c].size(), 0);
    }
    for (std::size_t i = 0; i < _genotypes[c].size(); ++i) {
      const std::vector<char>& codes = _genotypes[c][i];
      for (std::size_t j = 0; j < codes.size() && j < per_marker[c].size(); ++j) {
        const char code = codes[j];
        if (code == '.' || code == '\0') continue;
        const bool heterozygous = IsHeterozygousCode(code);
        if (heterozygous) ++per_marker[c][j];
        if (!counted(c, j)) continue;
        ++counts.typed;
        typed_individual[i] = 1;
        if (heterozygous) {
          ++counts.heterozygotes;
        } else if (GenoCode::Is(_mk_code, GenoCode::kP1, code)) {
          ++counts.p1;
        } else if (GenoCode::Is(_mk_code, GenoCode::kP2, code)) {
          ++counts.p2;
        }
      }
    }
  }
  for (const char typed : typed_individual) counts.individuals += typed;
  const double share = counts.typed > 0 ? static_cast<double>(counts.heterozygotes) /
                                              static_cast<double>(counts.typed)
                                        : 0.0;
  const double limit = HeterozygoteLimit(counts.individuals);
  if (counts.heterozygotes > 0 && share > limit) {
    RefuseHeterozygotes(data_path, counts.heterozygotes, counts.typed, counts.individuals,
                        {static_cast<double>(counts.p1), static_cast<double>(counts.heterozygotes),
                         static_cast<double>(counts.p2)},
                        codominant);
  }
  std::size_t markers = 0;
  long long read = 0;
  for (std::size_t c = 0; c < per_marker.size(); ++c) {
    for (std::size_t j = 0; j < per_marker[c].size(); ++j) {
      if (per_marker[c][j] == 0) continue;
      ++markers;
      read += per_marker[c][j];
      _load_warnings.push_back("Warning: marker \"" + Excerpt(_mk_names[c][j]) +
                               "\": " + std::to_string(per_marker[c][j]) +
                               " heterozygous genotype(s) read as missing.");
    }
    for (std::vector<char>& codes : _genotypes[c]) {
      for (char& code : codes) {
        if (IsHeterozygousCode(code)) code = '.';
      }
    }
  }
  if (read == 0) return;
  std::string of_share;
  if (counts.heterozygotes > 0) {
    const bool within = share <= kResidualHeterozygosity;
    of_share =
        " The heterozygotes of its codominant markers are " + std::to_string(counts.heterozygotes) +
        " of " + std::to_string(counts.typed) + " genotypes (" + PercentText(share) + " %), " +
        (within ? "within the " + PercentText(kResidualHeterozygosity) +
                      " % that lines derived at F4 keep."
                : "above the " + PercentText(kResidualHeterozygosity) +
                      " % that lines derived at F4 keep, but within the " + PercentText(limit) +
                      " % that " + std::to_string(counts.individuals) + " such lines can show.");
  }
  _load_warnings.push_back("Warning: " + std::to_string(read) + " genotype(s) on " +
                           std::to_string(markers) + " marker(s) of the data file \"" + data_path +
                           "\" read as missing: a " + _pop_name +
                           " population carries no heterozygote (residual heterozygosity or "
                           "genotyping errors)." +
                           of_share);
}

void data::RefuseHeterozygotes(const std::string& data_path, long long heterozygotes,
                               long long typed, long long individuals,
                               const std::array<double, 3>& classes,
                               const std::vector<std::vector<bool>>& codominant) const {
  // The first heterozygote of a codominant marker, chromosome by chromosome.
  std::string first;
  std::size_t line = 0;
  for (std::size_t c = 0; c < _genotypes.size() && c < _mk_names.size() && first.empty(); ++c) {
    for (std::size_t i = 0; i < _genotypes[c].size() && first.empty(); ++i) {
      const std::vector<char>& codes = _genotypes[c][i];
      for (std::size_t j = 0; j < codes.size() && j < _mk_names[c].size(); ++j) {
        const bool counted = c < codominant.size() && j < codominant[c].size() && codominant[c][j];
        if (!counted || !IsHeterozygousCode(codes[j])) continue;
        first = GenotypeOfNoLineText(data_path, c, i, j, line) + "\n";
        break;
      }
    }
  }
  const std::size_t f1 = static_cast<std::size_t>(GenoCode::kF1);
  const std::string code = f1 < _mk_code.size() && _mk_code[f1] != '\0'
                               ? " (\"" + CodeAsWritten(_mk_code[f1]) + "\")"
                               : std::string();
  const double total = classes[0] + classes[1] + classes[2];
  const std::array<double, segregation::kClasses> shares = {classes[0] / total, classes[1] / total,
                                                            classes[2] / total};
  const segregation::PopulationRatios* nearest = segregation::NearestPopulation(
      shares, {&segregation::kF2, &segregation::kB1, &segregation::kB2});
  const double share = static_cast<double>(heterozygotes) / static_cast<double>(typed);
  throw Error(first + "A " + _pop_name +
              " population carries no heterozygote beyond residual heterozygosity: the "
              "heterozygote F1" +
              code + " stands in " + std::to_string(heterozygotes) + " of the " +
              std::to_string(typed) + " genotypes of its codominant markers (" +
              PercentText(share) + " %) in the data file \"" + data_path + "\"" + LineNote(line) +
              ", above the limit of " + PercentText(HeterozygoteLimit(individuals)) + " % for " +
              std::to_string(individuals) + " lines (the " + PercentText(kResidualHeterozygosity) +
              " % that lines derived at F4 keep, raised by two binomial standard deviations). "
              "Its codominant genotypes come nearest those of " +
              nearest->described + ". " +
              (_pop_line == 0 ? std::string("Check the population type of the data file!")
                              : "Check the population type in line " + std::to_string(_pop_line) +
                                    " of the data file!"));
}

// Doubled haploids and recombinant inbred lines carry no heterozygote: a genotype with the
// code of a heterozygous class (that is no parental code as well) is refused.
void data::CheckHomozygousLines(const std::string& data_path) const {
  if ((_pop_type != PopCode::DH && _pop_type != PopCode::RI) || _parent_num != 2) return;
  for (std::size_t c = 0; c < _genotypes.size() && c < _mk_names.size(); ++c) {
    for (std::size_t i = 0; i < _genotypes[c].size(); ++i) {
      const std::vector<char>& codes = _genotypes[c][i];
      for (std::size_t j = 0; j < codes.size() && j < _mk_names[c].size(); ++j) {
        if (!IsHeterozygousCode(codes[j])) continue;
        std::size_t line = 0;
        const std::string first = GenotypeOfNoLineText(data_path, c, i, j, line);
        throw Error(first + "\nA " + _pop_name +
                    " population carries no heterozygote (data file \"" + data_path + "\"" +
                    LineNote(line) + ").");
      }
    }
  }
}

// Doubled haploids and recombinant inbred lines carry the two homozygotes only, so a dominant
// code tells the genotype: "not P2" (F1P1) is P1 and "not P1" (F1P2) is P2. Files of such lines
// carry the codes where dominant markers (AFLPs, presence or absence of a band) are typed as in
// an F2, and QTL Cartographer reads every code in every cross; they are read as that homozygote,
// with one warning per marker and a closing count, rather than refused as heterozygotes.
void data::ReadDominantCodesOfHomozygousLines(const std::string& data_path) {
  if ((_pop_type != PopCode::DH && _pop_type != PopCode::RI) || _parent_num != 2) return;
  if (_mk_code.size() < 5) return;
  // The stored dominant codes and the homozygote each is read as.
  const char not_p2 = _mk_code[3];
  const char not_p1 = _mk_code[4];
  for (char dominant : {not_p2, not_p1}) {
    if (dominant == '\0' || dominant == '.') return;
    for (std::size_t k = 0; k < 3; ++k) {
      if (_mk_code[k] == dominant) return;
    }
  }
  if (not_p2 == not_p1) return;
  std::size_t markers = 0;
  long long read = 0;
  for (std::size_t c = 0; c < _genotypes.size() && c < _mk_names.size(); ++c) {
    for (std::size_t j = 0; j < _mk_names[c].size(); ++j) {
      long long on_marker = 0;
      for (std::vector<char>& codes : _genotypes[c]) {
        if (j >= codes.size()) continue;
        if (codes[j] == not_p2) {
          codes[j] = _mk_code[0];
        } else if (codes[j] == not_p1) {
          codes[j] = _mk_code[1];
        } else {
          continue;
        }
        ++on_marker;
      }
      if (on_marker == 0) continue;
      ++markers;
      read += on_marker;
      _load_warnings.push_back("Warning: marker \"" + Excerpt(_mk_names[c][j]) +
                               "\": " + std::to_string(on_marker) +
                               " genotype(s) of a dominant code read as the homozygote it leaves.");
    }
  }
  if (read == 0) return;
  _load_warnings.push_back("Warning: " + std::to_string(read) + " genotype(s) on " +
                           std::to_string(markers) + " marker(s) of the data file \"" + data_path +
                           "\" carry a dominant code, read as the homozygote it leaves: a " +
                           _pop_name + " population carries no heterozygote, so \"" +
                           CodeAsWritten(not_p2) + "\" (not P2) is P1 and \"" +
                           CodeAsWritten(not_p1) + "\" (not P1) is P2.");
}
