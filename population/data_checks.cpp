// Checks of a loaded population that every dialect shares: names given once, inter-marker
// distances within the bound, trait records without repeats, and traits and markers that
// carry information a mapping run can use.
#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "numerics/error.h"
#include "population/data.h"
#include "population/data_bc_sw.h"
#include "population/genotype_codes.h"
#include "population/input_checks.h"
#include "population/input_file.h"

namespace {

using input_checks::Excerpt;

// The closing request of a refusal of the population type, with its line when known.
std::string CheckPopulationTypeText(std::size_t line) {
  return line == 0
             ? "Check the population type of the data file!"
             : "Check the population type in line " + std::to_string(line) + " of the data file!";
}

// " (line <n>)" when the line is known.
std::string LineNote(std::size_t line) {
  return line == 0 ? std::string() : " (line " + std::to_string(line) + ")";
}

// The largest trait value magnitude that keeps every sum of squares of a run finite with
// room to spare, for a trait of n records.
double LargestUsableValue(std::size_t n) {
  return 1e150 / std::sqrt(static_cast<double>(std::max<std::size_t>(n, 1)));
}

// Where the genotypes of a code that the population does not carry stand: per chromosome and
// marker how many carry it, the genotypes read, and the chromosomes on which the code stands in
// more than 5 % of the genotypes. A few such genotypes are genotyping errors (or, in inbred
// lines, residual heterozygosity) and are read as missing; the share of a wrong population (more
// than a tenth of all genotypes, or more than 5 % on each of more than half of the chromosomes)
// is a fault of the population type.
struct ForeignCodes {
  std::vector<std::vector<long long>> per_marker;
  long long observed = 0;
  long long coded = 0;
  std::size_t chromosomes_coded = 0;
  std::size_t chromosomes_wide = 0;

  template <class IsForeign>
  ForeignCodes(const std::vector<std::vector<std::vector<char>>>& genotypes,
               const std::vector<std::vector<std::string>>& marker_names, IsForeign is_foreign)
      : per_marker(genotypes.size()) {
    for (std::size_t c = 0; c < genotypes.size() && c < marker_names.size(); ++c) {
      per_marker[c].assign(marker_names[c].size(), 0);
      long long observed_on_chromosome = 0;
      for (const std::vector<char>& codes : genotypes[c]) {
        for (std::size_t j = 0; j < codes.size() && j < per_marker[c].size(); ++j) {
          if (codes[j] == '.' || codes[j] == '\0') continue;
          ++observed_on_chromosome;
          if (is_foreign(codes[j])) ++per_marker[c][j];
        }
      }
      long long on_chromosome = 0;
      for (long long count : per_marker[c]) on_chromosome += count;
      observed += observed_on_chromosome;
      coded += on_chromosome;
      if (on_chromosome > 0) ++chromosomes_coded;
      if (20 * on_chromosome > observed_on_chromosome) ++chromosomes_wide;
    }
  }
  bool InAll() const { return 10 * coded > observed; }
  bool OnMost() const {
    const std::size_t chromosomes = per_marker.size();
    return chromosomes > 1 && 2 * chromosomes_wide > chromosomes;
  }
};

}  // namespace

std::string data::CodeAsWritten(char code) const {
  if (code < '1' || code > '5' || std::size_t(code - '1') >= _code_texts.size()) {
    return std::string(1, code);
  }
  return _code_texts[code - '1'];
}

void data::CheckMapRead(const std::string& map_path) const {
  const std::string repeated_chr = input_checks::RepeatedName(_chr_names, false);
  if (!repeated_chr.empty()) {
    throw Error("The chromosome name \"" + Excerpt(repeated_chr) +
                "\" is given twice in the map file \"" + map_path + "\"" +
                LineNote(input_checks::LineOfOccurrence(map_path, repeated_chr, 2)) +
                ": every chromosome needs a name of its own!");
  }
  if (_format != FileDialect::own) {
    std::vector<std::string> markers;
    for (const std::vector<std::string>& chromosome : _mk_names) {
      markers.insert(markers.end(), chromosome.begin(), chromosome.end());
    }
    const std::string repeated_marker = input_checks::RepeatedMarkerText(markers, "map", map_path);
    if (!repeated_marker.empty()) throw Error(repeated_marker);
  }
  for (int c = 0; c < _chr_num && c < static_cast<int>(_mk_dst.size()); ++c) {
    for (int j = 0; j < _mk_num[c] && j < static_cast<int>(_mk_dst[c].size()); ++j) {
      const double distance = _mk_dst[c][j];
      if (distance <= input_checks::kMaxIntervalCm) continue;
      throw Error("Invalid distance of the " + std::to_string(j + 1) + "th marker in the " +
                  std::to_string(c + 1) + "th chromosome!\nIts distance of " +
                  input_checks::NumberText(distance) +
                  " cM from the marker before it in the map "
                  "file \"" +
                  map_path + "\" is above the bound of " +
                  input_checks::NumberText(input_checks::kMaxIntervalCm) +
                  " cM between adjacent markers.");
    }
  }
}

void data::CheckDataRead(const std::string& data_path) const {
  std::vector<std::string> markers;
  for (const std::vector<std::string>& chromosome : _mk_names) {
    markers.insert(markers.end(), chromosome.begin(), chromosome.end());
  }
  // The marker names of the own format stand in the data file, those of the other dialects in
  // the map file, which the map check has looked at.
  const std::string repeated_marker =
      _format == FileDialect::own ? input_checks::RepeatedMarkerText(markers, "data", data_path)
                                  : std::string();
  if (!repeated_marker.empty()) {
    throw Error(repeated_marker);
  }
  CheckHomozygousLines(data_path);
  std::size_t first = 0;
  std::size_t second = 0;
  if (RepeatedRecords(first, second)) RefuseRepeatedRecords(data_path, first, second);
}

bool data::RepeatedRecords(std::size_t& first, std::size_t& second) const {
  // An individual has one trait record per environment and, with replications, per
  // replication (replication labels are compared exactly, as the reader tells them apart).
  std::vector<std::string> records;
  for (std::size_t r = 0; r < _ind_labels_raw.size(); ++r) {
    const std::string env = _has_env && r < _env_labels_raw.size() ? _env_labels_raw[r] : "";
    const std::string rep = _has_rep && r < _rep_labels.size() ? _rep_labels[r] : "";
    records.push_back(Upper(env) + '\n' + rep + '\n' + Upper(_ind_labels_raw[r]));
  }
  return input_checks::RepeatedPositions(records, false, first, second);
}

void data::RefuseRepeatedRecords(const std::string& data_path, std::size_t first,
                                 std::size_t second) const {
  const std::string in_env =
      _has_env ? " in environment " + Excerpt(_env_labels_raw[second]) : std::string();
  const std::string lines = " (trait data lines " + std::to_string(first + 1) + " and " +
                            std::to_string(second + 1) + ")";
  const std::string individual = Excerpt(_ind_labels_raw[second]);
  if (_has_rep) {
    throw Error("Ind. " + individual + " has two trait records" + in_env + " in replication " +
                Excerpt(_rep_labels[second]) + " in the data file \"" + data_path + "\"" + lines +
                ": an individual has one record in each replication" +
                (_has_env ? " of an environment" : "") + "!");
  }
  throw Error("Ind. " + individual + " has two trait records" + in_env + " in the data file \"" +
              data_path + "\"" + lines +
              ", which has no replications: remove one record or set \"_Replications\" to "
              "\"yes\"!");
}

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

// Recombinant inbred lines keep some residual heterozygosity and every file has genotyping
// errors: a few heterozygous genotypes in doubled haploids or inbred lines are read as missing,
// with one warning per marker and a closing count. At the share of a wrong population they are
// left for the check of the lines to refuse.
void data::ReadFewHeterozygotesOfHomozygousLines(const std::string& data_path) {
  if ((_pop_type != PopCode::DH && _pop_type != PopCode::RI) || _parent_num != 2) return;
  const ForeignCodes found(_genotypes, _mk_names,
                           [this](char code) { return IsHeterozygousCode(code); });
  if (found.coded == 0 || found.InAll() || found.OnMost()) return;
  std::size_t markers = 0;
  for (std::size_t c = 0; c < found.per_marker.size(); ++c) {
    for (std::size_t j = 0; j < found.per_marker[c].size(); ++j) {
      if (found.per_marker[c][j] == 0) continue;
      ++markers;
      _load_warnings.push_back("Warning: marker \"" + Excerpt(_mk_names[c][j]) + "\": " +
                               std::to_string(found.per_marker[c][j]) +
                               " heterozygous genotype(s) read as missing.");
    }
    for (std::vector<char>& codes : _genotypes[c]) {
      for (char& code : codes) {
        if (IsHeterozygousCode(code)) code = '.';
      }
    }
  }
  _load_warnings.push_back("Warning: " + std::to_string(found.coded) + " genotype(s) on " +
                           std::to_string(markers) + " marker(s) of the data file \"" +
                           data_path + "\" read as missing: a " + _pop_name +
                           " population carries no heterozygote (residual heterozygosity or "
                           "genotyping errors).");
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
        const std::string ind = i < _ind_names.size() ? _ind_names[i] : std::to_string(i + 1);
        const std::size_t line =
            _format == FileDialect::own ? input_checks::LineOfOccurrence(data_path, ind, 1) : 0;
        throw Error("Marker genotype \"" + CodeAsWritten(codes[j]) + "\" of marker \"" +
                    Excerpt(_mk_names[c][j]) + "\" from ind. " + Excerpt(ind) +
                    " can not occur in population " + _pop_name +
                    "! Please check the data file.\nA " + _pop_name +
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

// A backcross to one parent carries no homozygote of the other. Files that other packages
// write may code it all the same: R/qtl, for one, exports the hemizygous individuals of a
// backcross's sex chromosome as the other parent's homozygote. The backcross rule of the
// genotype probabilities reads such a code like a missing one; it is rewritten as missing here,
// so that the coefficients read it that way too, with one warning per marker and a closing
// count. A few genotyping errors scattered over the genome are read so as well. Only where the
// code has the share of a wrong population is the file refused: in more than a tenth of all
// genotypes, or in more than a twentieth of the genotypes of each of more than half of the
// chromosomes (an F2 file labelled as a backcross carries it in about a quarter of the
// genotypes of every marker). The silkworm backcross codes its heterozygote as P2 and is left
// as it is.
void data::ReadOtherHomozygoteAsMissing(const std::string& data_path) {
  if ((_pop_type != PopCode::BC1 && _pop_type != PopCode::BC2) || _parent_num != 2) return;
  if (dynamic_cast<const data_BC_SW*>(this) != nullptr) return;
  const std::size_t other = _pop_type == PopCode::BC1 ? 1 : 0;
  if (_mk_code.size() <= other || _mk_code[other] == '\0') return;
  const char code = _mk_code[other];
  for (std::size_t k = 0; k < _mk_code.size(); ++k) {
    if (k != other && _mk_code[k] == code) return;
  }
  const ForeignCodes found(_genotypes, _mk_names, [code](char c) { return c == code; });
  const long long coded = found.coded;
  const long long observed = found.observed;
  const std::vector<std::vector<long long>>& per_marker = found.per_marker;
  if (coded == 0) return;
  const std::string as_written = CodeAsWritten(code);
  const std::string homozygote = std::string("the other parent's homozygote ") +
                                 MkCodeNames[other] + " (\"" + as_written + "\")";
  const std::size_t chromosomes = _genotypes.size();
  const bool in_all = found.InAll();
  if (in_all || found.OnMost()) {
    std::ostringstream share;
    share.precision(3);
    share << 100.0 * static_cast<double>(coded) / static_cast<double>(observed);
    throw Error("The data file \"" + data_path + "\" is no " + _pop_name +
                " population: " + homozygote + ", which a backcross does not carry, stands in " +
                std::to_string(coded) + " of its " + std::to_string(observed) + " genotypes (" +
                share.str() + " %), on markers of " + std::to_string(found.chromosomes_coded) +
                " of its " + std::to_string(chromosomes) + " chromosomes" +
                (in_all ? std::string()
                        : ", in more than 5 % of the genotypes of each of " +
                              std::to_string(found.chromosomes_wide) + " of them") +
                ". " + CheckPopulationTypeText(_pop_line));
  }
  std::size_t markers = 0;
  for (std::size_t c = 0; c < per_marker.size(); ++c) {
    for (std::size_t j = 0; j < per_marker[c].size(); ++j) {
      if (per_marker[c][j] == 0) continue;
      ++markers;
      _load_warnings.push_back("Warning: marker \"" + Excerpt(_mk_names[c][j]) +
                               "\": " + std::to_string(per_marker[c][j]) + " genotype(s) of " +
                               homozygote + " read as missing.");
    }
    for (std::vector<char>& codes : _genotypes[c]) {
      std::replace(codes.begin(), codes.end(), code, '.');
    }
  }
  _load_warnings.push_back(
      "Warning: " + std::to_string(coded) + " genotype(s) on " + std::to_string(markers) +
      " marker(s) of the data file \"" + data_path + "\" read as missing: a " + _pop_name +
      " population carries no homozygote of the other parent " + MkCodeNames[other] + ".");
}

// The reverse of the backcross rule above: a population type whose genotypes lack a class it
// must show. An F2 (and an IF2RI) carries each homozygote at a quarter and the heterozygote at
// half of its codominant genotypes: the codes P1, P2 and F1 at the markers that carry no
// dominant code anywhere in the file (at a dominant marker the homozygote code of the one
// parent stands beside the dominant code of the other and tells no share either). Backcross or
// doubled-haploid data named as an F2 type lack one class but for genotyping errors, and their
// QTL effects come out absurd: a class that the population expects at a quarter or more of the
// codominant genotypes and that stands in less than kErrorPercent % of them refuses the file.
// Real F2 data with distorted segregation lose a class around a few loci, not over the genome,
// but data of a short region around a lethal locus show it well below its share: a class under
// a tenth of its expected share, yet at kErrorPercent % or more, loads with a warning. Both hold
// once the genotypes are enough to tell: at least kIndividualsToTell individuals typed at
// codominant markers and an expected count of the class of at least kExpectedToTell.
namespace {

constexpr long long kIndividualsToTell = 20;
constexpr double kExpectedToTell = 50.0;
// The share of the codominant genotypes that genotyping errors alone may give a class the
// population does not carry (a backcross typed with 1 % errors shows the other homozygote in
// about 0.5 %).
constexpr long long kErrorPercent = 1;

// The codominant genotypes of each class QQ, Qq, qq and the individuals that have any.
struct ClassCounts {
  std::array<long long, 3> seen{};
  long long typed = 0;
  long long individuals = 0;
};

// Whether any individual carries one of the codes at marker j of the chromosome's genotypes.
bool CarriesCode(const std::vector<std::vector<char>>& chromosome, std::size_t j,
                 const std::vector<char>& codes) {
  for (const std::vector<char>& individual : chromosome) {
    if (j >= individual.size()) continue;
    if (std::find(codes.begin(), codes.end(), individual[j]) != codes.end()) return true;
  }
  return false;
}

// Under kErrorPercent of the codominant genotypes.
bool AtErrorLevel(long long seen, long long typed) { return 100 * seen < kErrorPercent * typed; }

// What a population of the classes seen (QQ, Qq, qq) looks like, said only where the genotypes
// fit it clearly: one class at the level of errors and the other two each in at least a third
// of the codominant genotypes (a backcross and doubled haploids show them at 1:1), or two
// classes at the level of errors. Empty otherwise.
std::string LookAlike(const ClassCounts& counts) {
  std::array<bool, 3> rare{};
  std::array<bool, 3> common{};
  int rare_classes = 0;
  for (int a = 0; a < 3; ++a) {
    rare[a] = AtErrorLevel(counts.seen[a], counts.typed);
    common[a] = 3 * counts.seen[a] >= counts.typed;
    if (rare[a]) ++rare_classes;
  }
  if (rare_classes == 2) return "a population of one genotype class";
  if (rare_classes != 1) return std::string();
  if (rare[2] && common[0] && common[1]) return "a backcross to P1 (B1)";
  if (rare[0] && common[1] && common[2]) return "a backcross to P2 (B2)";
  if (rare[1] && common[0] && common[2]) {
    return "doubled haploids or recombinant inbred lines (DH or RI)";
  }
  return std::string();
}

std::string PercentText(double share) {
  std::ostringstream text;
  text.precision(3);
  text << 100.0 * share;
  return text.str();
}

}  // namespace

void data::CheckGenotypeClasses(const std::string& data_path) {
  if ((_pop_type != PopCode::F2 && _pop_type != PopCode::IF2RI) || _parent_num != 2) return;
  if (_geno_freq.size() != 3) return;
  // Code classes of QQ, Qq, qq.
  const int code_class[3] = {GenoCode::kP1, GenoCode::kF1, GenoCode::kP2};
  std::vector<char> dominant;
  for (const int k : {GenoCode::kF1P1, GenoCode::kF1P2}) {
    const std::size_t at = static_cast<std::size_t>(k);
    if (at < _mk_code.size() && _mk_code[at] != '\0') dominant.push_back(_mk_code[at]);
  }
  ClassCounts counts;
  std::vector<long long> of_individual;
  for (std::size_t c = 0; c < _genotypes.size() && c < _mk_names.size(); ++c) {
    const std::vector<std::vector<char>>& chromosome = _genotypes[c];
    if (of_individual.size() < chromosome.size()) of_individual.resize(chromosome.size(), 0);
    for (std::size_t j = 0; j < _mk_names[c].size(); ++j) {
      if (CarriesCode(chromosome, j, dominant)) continue;
      for (std::size_t i = 0; i < chromosome.size(); ++i) {
        if (j >= chromosome[i].size()) continue;
        for (int a = 0; a < 3; ++a) {
          const std::size_t k = static_cast<std::size_t>(code_class[a]);
          if (k < _mk_code.size() && _mk_code[k] != '\0' && chromosome[i][j] == _mk_code[k]) {
            ++counts.seen[a];
            ++of_individual[i];
            break;
          }
        }
      }
    }
  }
  for (const long long typed : of_individual) {
    counts.typed += typed;
    if (typed > 0) ++counts.individuals;
  }
  if (counts.individuals < kIndividualsToTell) return;
  const double sum = _geno_freq[0] + _geno_freq[1] + _geno_freq[2];
  const double typed = static_cast<double>(counts.typed);
  // The classes far below their share; the first at the level of errors refuses the file.
  std::vector<int> rare;
  int refused = -1;
  for (int a = 0; a < 3; ++a) {
    const double expected = _geno_freq[a] / sum;
    if (expected < 0.25 || expected * typed < kExpectedToTell) continue;
    if (10.0 * static_cast<double>(counts.seen[a]) >= expected * typed) continue;
    rare.push_back(a);
    if (refused < 0 && AtErrorLevel(counts.seen[a], counts.typed)) refused = a;
  }
  auto what = [&](int a) {
    const std::size_t k = static_cast<std::size_t>(code_class[a]);
    return (a == 1 ? "the heterozygote " : "the homozygote ") + MkCodeNames[k] + " (\"" +
           CodeAsWritten(_mk_code[k]) + "\")";
  };
  auto share = [&](int a) { return PercentText(static_cast<double>(counts.seen[a]) / typed); };
  const std::string line = _pop_line == 0 ? std::string() : std::to_string(_pop_line);
  if (refused >= 0) {
    const std::string look_alike = LookAlike(counts);
    throw Error("The data file \"" + data_path + "\" is no " + _pop_name +
                " population: " + what(refused) + ", which population type " + _pop_name +
                " expects in " + PercentText(_geno_freq[refused] / sum) +
                " % of the codominant genotypes, stands in " +
                std::to_string(counts.seen[refused]) + " of its " + std::to_string(counts.typed) +
                " codominant genotypes (" + share(refused) + " %), under the " +
                std::to_string(kErrorPercent) + " % that genotyping errors account for." +
                (look_alike.empty() ? std::string()
                                    : " Its genotypes look like those of " + look_alike + ".") +
                " " + CheckPopulationTypeText(_pop_line));
  }
  for (const int a : rare) {
    _load_warnings.push_back(
        "Warning: " + what(a) + " stands in only " + std::to_string(counts.seen[a]) + " of the " +
        std::to_string(counts.typed) + " codominant genotypes (" + share(a) +
        " %) of the data file \"" + data_path + "\", where population type " + _pop_name +
        " expects " + PercentText(_geno_freq[a] / sum) + " %: the data are read as an " +
        _pop_name + " population with distorted segregation (if they are of another population, " +
        "correct the population type" + (line.empty() ? std::string() : " in line " + line) + ").");
  }
}

void data::NoteMarkersWithoutGenotypes(const std::string& data_path) {
  for (std::size_t c = 0; c < _genotypes.size() && c < _mk_names.size(); ++c) {
    for (std::size_t j = 0; j < _mk_names[c].size(); ++j) {
      bool typed = false;
      for (const std::vector<char>& codes : _genotypes[c]) {
        typed = typed || (j < codes.size() && codes[j] != '.' && codes[j] != '\0');
        if (typed) break;
      }
      if (typed || _genotypes[c].empty()) continue;
      _load_warnings.push_back("Warning: marker \"" + Excerpt(_mk_names[c][j]) +
                               "\" has no genotype in any individual of the data file \"" +
                               data_path + "\": it carries no information.");
    }
  }
}

void data::CheckMappable() const {
  std::vector<double> values;
  // The tests of QTL effects need at least 4E + 1 records of every trait (E environments),
  // whichever way the effects are estimated: checked once here, before any stage of a run.
  const long long needed = 4LL * std::max(EnvNum(), 1) + 1;
  for (int trait = 0; trait < TraitNum(); ++trait) {
    TraitVal(trait, values);
    const std::size_t records = values.size();
    const std::string name = Excerpt(TraitName(trait));
    if (values.empty()) {
      throw Error("All values of trait \"" + name +
                  "\" are missing: a trait needs values of "
                  "individuals to be mapped.");
    }
    if (static_cast<long long>(records) < needed) {
      throw Error("Too few jackknife sampling times!\n" +
                  input_checks::TooFewRecordsText(TraitName(trait), records, EnvNum()));
    }
    // Every trait of a trait group is held to the bound, as a single trait is.
    matrix members;
    if (IsMultiTrait()) TraitGrpVal(trait, members);
    if (members.empty()) members.push_back(values);
    const std::vector<std::string> member_names = TraitMemberNames(trait);
    for (std::size_t m = 0; m < members.size(); ++m) {
      double largest = 0.0;
      for (double value : members[m]) largest = std::max(largest, std::fabs(value));
      if (largest <= LargestUsableValue(members[m].size())) continue;
      const std::string member = m < member_names.size() ? Excerpt(member_names[m]) : name;
      throw Error("The values of trait \"" + member + "\" are too large to analyse (largest " +
                  input_checks::NumberText(largest) +
                  " in magnitude): scale the trait so that "
                  "its values stay below " +
                  input_checks::NumberText(LargestUsableValue(members[m].size())) + ".");
    }
  }
  if (_parent_num != 2 || _genotypes.empty()) return;
  for (const std::vector<std::vector<char>>& chromosome : _genotypes) {
    const std::size_t markers = chromosome.empty() ? 0 : chromosome[0].size();
    for (std::size_t j = 0; j < markers; ++j) {
      char first = '.';
      for (const std::vector<char>& individual : chromosome) {
        const char code = j < individual.size() ? individual[j] : '.';
        if (code == '.') continue;
        if (first == '.') first = code;
        if (code != first) return;
      }
    }
  }
  throw Error(
      "No marker segregates: every marker has the same genotype in all individuals, "
      "so the data hold no information on QTL positions.");
}
