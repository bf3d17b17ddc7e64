// Checks of a two-parent population's genotypes against its declared type: the other parent's
// homozygote in a backcross, the classes an F2 must show, and the genotype ratios of each
// chromosome against those of the other two-parent populations (the checks of doubled
// haploids and inbred lines are in homozygous_lines.cpp).
#include <algorithm>
#include <array>
#include <sstream>

#include "numerics/error.h"
#include "population/data.h"
#include "population/data_bc_sw.h"
#include "population/genotype_codes.h"
#include "population/input_checks.h"
#include "population/segregation_ratios.h"

namespace {

using input_checks::Excerpt;
using input_checks::LineNote;
using segregation::PercentText;

// The closing request of a refusal of the population type, with its line when known.
std::string CheckPopulationTypeText(std::size_t line) {
  return line == 0
             ? "Check the population type of the data file!"
             : "Check the population type in line " + std::to_string(line) + " of the data file!";
}

// Where the genotypes of a code that the population does not carry stand: per chromosome and
// marker how many carry it, the genotypes read, and the chromosomes on which the code stands in
// more than 5 % of the genotypes. A few such genotypes are genotyping errors and are read as
// missing; the share of a wrong population (more than a tenth of all genotypes, or more than
// 5 % on each of more than half of the chromosomes) is a fault of the population type.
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
      for (const long long count : per_marker[c]) on_chromosome += count;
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

std::vector<std::vector<bool>> data::CodominantMarkers() const {
  const std::vector<segregation::ChromosomeMarkers> markers =
      segregation::ReadMarkers(_genotypes, _mk_names, _mk_code);
  std::vector<std::vector<bool>> codominant(markers.size());
  for (std::size_t c = 0; c < markers.size(); ++c) {
    for (const segregation::MarkerKind kind : markers[c].kinds) {
      codominant[c].push_back(kind == segregation::MarkerKind::codominant);
    }
  }
  return codominant;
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

}  // namespace

void data::CheckGenotypeClasses(const std::string& data_path) {
  if ((_pop_type != PopCode::F2 && _pop_type != PopCode::IF2RI) || _parent_num != 2) return;
  if (_geno_freq.size() != 3) return;
  // Code classes of QQ, Qq, qq.
  const int code_class[3] = {GenoCode::kP1, GenoCode::kF1, GenoCode::kP2};
  const std::vector<std::vector<bool>> codominant = CodominantMarkers();
  ClassCounts counts;
  std::vector<long long> of_individual;
  for (std::size_t c = 0; c < _genotypes.size() && c < _mk_names.size(); ++c) {
    const std::vector<std::vector<char>>& chromosome = _genotypes[c];
    if (of_individual.size() < chromosome.size()) of_individual.resize(chromosome.size(), 0);
    for (std::size_t j = 0; j < _mk_names[c].size(); ++j) {
      if (c >= codominant.size() || j >= codominant[c].size() || !codominant[c][j]) continue;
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
  // The departure of a few chromosomes names the class with its chromosomes and the population
  // it is like; the warning of the class far below its share is then left out.
  int chromosome_class = -1;
  const std::vector<std::string> chromosome_warnings =
      ChromosomeRatioWarnings(data_path, &chromosome_class);
  for (const int a : rare) {
    if (!chromosome_warnings.empty() && a == chromosome_class) continue;
    _load_warnings.push_back(
        "Warning: " + what(a) + " stands in only " + std::to_string(counts.seen[a]) + " of the " +
        std::to_string(counts.typed) + " codominant genotypes (" + share(a) +
        " %) of the data file \"" + data_path + "\", where population type " + _pop_name +
        " expects " + PercentText(_geno_freq[a] / sum) + " %: the data are read as an " +
        _pop_name + " population with distorted segregation (if they are of another population, " +
        "correct the population type" + (line.empty() ? std::string() : " in line " + line) + ").");
  }
  for (const std::string& warning : chromosome_warnings) _load_warnings.push_back(warning);
}

namespace {

// The declared population's ratios and those of the other two-parent populations it is tested
// against; false for the types the test does not cover (the silkworm backcross codes its
// heterozygote as P2; generation-step crosses, RIBC and RIX have ratios of their own).
bool RatiosOf(PopCode pop_type, bool silkworm, const segregation::PopulationRatios*& declared,
              std::vector<const segregation::PopulationRatios*>& others) {
  using namespace segregation;
  switch (pop_type) {
    case PopCode::DH:
    case PopCode::RI:
      declared = &kLines;
      others = {&kF2, &kB1, &kB2};
      return true;
    case PopCode::BC1:
    case PopCode::BC2:
      if (silkworm) return false;
      declared = pop_type == PopCode::BC1 ? &kB1 : &kB2;
      others = {&kF2, &kLines, declared == &kB1 ? &kB2 : &kB1};
      return true;
    case PopCode::F2:
    case PopCode::IF2RI:
      declared = &kF2;
      others = {&kB1, &kB2, &kLines};
      return true;
    default:
      return false;
  }
}

// "a" or "an" before a population name, as it is read out.
std::string Article(const std::string& name) {
  return !name.empty() && (name[0] == 'F' || name[0] == 'I') ? "an" : "a";
}

}  // namespace

namespace {

// "chromosome 3", "chromosomes 1, 2 and 3" of the chromosome labels.
std::string ChromosomeList(const data& population, const std::vector<std::size_t>& chromosomes) {
  std::string list;
  for (std::size_t n = 0; n < chromosomes.size(); ++n) {
    if (n > 0) list += n + 1 == chromosomes.size() ? " and " : ", ";
    list += population.ChrLabel(static_cast<int>(chromosomes[n]));
  }
  return (chromosomes.size() == 1 ? "chromosome " : "chromosomes ") + list;
}

// How the chromosomes told the populations apart together, where some have too few individuals
// to tell them alone.
std::string TogetherText(const segregation::ChromosomeTest& test, const std::string& declared) {
  const std::string individuals =
      test.fewest == test.most ? std::to_string(test.most) + (test.under_floor == 1 ? "" : " each")
                               : std::to_string(test.fewest) + " to " + std::to_string(test.most);
  std::ostringstream lod;
  lod.setf(std::ios::fixed);
  lod.precision(1);
  lod << test.lod;
  std::ostringstream least;
  least << segregation::kLodToTell;
  return std::to_string(test.under_floor) + " of them " + (test.under_floor == 1 ? "has" : "have") +
         " fewer than the " + std::to_string(test.floor) +
         " individuals that a chromosome needs to tell it alone (" + individuals +
         "), but together, each counted by its individuals, the chromosomes favour " +
         test.other->described + " over " + declared + " by a LOD score of " + lod.str() +
         ", past the " + least.str() + " that tells";
}

}  // namespace

std::vector<std::string> data::ChromosomeRatioWarnings(const std::string& data_path,
                                                       int* named_class) const {
  const segregation::PopulationRatios* declared = nullptr;
  std::vector<const segregation::PopulationRatios*> others;
  if (_parent_num != 2 ||
      !RatiosOf(_pop_type, dynamic_cast<const data_BC_SW*>(this) != nullptr, declared, others)) {
    return {};
  }
  const std::vector<segregation::ChromosomeTest> tests = segregation::TestEachPopulation(
      segregation::ReadMarkers(_genotypes, _mk_names, _mk_code), *declared, others);
  if (tests.empty()) return {};
  const std::string a_declared = Article(_pop_name) + " " + _pop_name;
  const std::string line = _pop_line == 0 ? std::string() : " in line " + std::to_string(_pop_line);
  const std::string correct_type =
      " (if they are of another population, correct the population type" + line + ").";
  std::vector<std::string> warnings;
  std::vector<bool> named(_genotypes.size(), false);
  // A genotype class with its code as the data file writes it.
  auto class_text = [&](int k) {
    const int code_class[3] = {GenoCode::kP1, GenoCode::kF1, GenoCode::kP2};
    const std::size_t at = static_cast<std::size_t>(code_class[k]);
    const std::string code = at < _mk_code.size() && _mk_code[at] != '\0'
                                 ? " (\"" + CodeAsWritten(_mk_code[at]) + "\")"
                                 : "";
    return (k == 1 ? "the heterozygote " : "the homozygote ") + MkCodeNames[at] + code;
  };
  for (const segregation::ChromosomeTest& test : tests) {
    const int k = test.genotype_class;
    const std::string what = class_text(k);
    const double expected = declared->share[k];
    const bool under = expected > test.cut;
    const std::string side = (under ? "under " : "over ") + PercentText(test.cut) + " %";
    const bool together = test.under_floor > 0;
    if (test.refuses) {
      const bool every = test.class_departing == test.chromosomes_of_class;
      const std::string share =
          PercentText(static_cast<double>(test.seen) / static_cast<double>(test.told));
      // The chromosomes that keep the declared ratios, each by a class of its own.
      std::string holding;
      if (!test.holding.empty()) {
        std::string kept;
        for (std::size_t n = 0; n < test.holding.size(); ++n) {
          if (n > 0) kept += n + 1 == test.holding.size() ? " and " : ", ";
          kept += class_text(test.holding_classes[n]) + " at " +
                  PercentText(test.holding_shares[n]) + " %";
        }
        holding = "; of the " + std::to_string(test.chromosomes) +
                  " chromosomes that tell the two populations apart, " +
                  std::to_string(test.departing) + " depart and " +
                  ChromosomeList(*this, test.holding) +
                  (test.holding.size() == 1 ? " holds (" : " hold (") + kept + ")";
      }
      throw Error("The data file \"" + data_path + "\" is no " + _pop_name +
                  " population: " + what + ", which population type " + _pop_name + " expects in " +
                  PercentText(expected) + " % of the genotypes that tell it, stands in " +
                  std::to_string(test.seen) + " of its " + std::to_string(test.told) +
                  " such genotypes (" + share + " %), and " + side + " of them on " +
                  (every ? "each of the " : std::to_string(test.class_departing) + " of the ") +
                  std::to_string(test.chromosomes_of_class) + " chromosomes that tell it (" +
                  (under ? "at most " : "at least ") + PercentText(test.nearest) +
                  " % on a chromosome" + (every ? "" : " of these") + ")" + holding +
                  (together ? "; " + TogetherText(test, a_declared + " population") : "") +
                  ". Distorted segregation moves the ratios around a locus, not on " +
                  (test.holding.empty() ? "every chromosome" : "most chromosomes") +
                  ": the genotypes fit those of " + test.other->described + ", which has it in " +
                  PercentText(test.other->share[k]) + " %. " + CheckPopulationTypeText(_pop_line));
    }
    // A departure toward this population on chromosomes already named toward a better-fitting
    // one is not said twice.
    bool new_chromosome = false;
    for (const std::size_t c : test.departed) new_chromosome = new_chromosome || !named[c];
    if (!new_chromosome) continue;
    for (const std::size_t c : test.departed) named[c] = true;
    if (warnings.empty() && named_class != nullptr) *named_class = k;
    const bool one = test.departed.size() == 1;
    if (test.departing == test.chromosomes) {
      // Every chromosome that tells the populations apart departs: too few to tell distortion
      // from another population.
      warnings.push_back(
          "Warning: " + what + " stands in " + (under ? "only " : "") + std::to_string(test.seen) +
          " of the " + std::to_string(test.told) + " genotypes that tell it (" +
          PercentText(static_cast<double>(test.seen) / static_cast<double>(test.told)) +
          " %) of the data file \"" + data_path + "\", where population type " + _pop_name +
          " expects " + PercentText(expected) + " %, and " + side + " on " +
          ChromosomeList(*this, test.departed) + (one ? ", the only one" : ", the only ones") +
          " that tell" + (one ? "s " : " ") + a_declared + " from " + test.other->described +
          ", whose ratios the genotypes fit there" +
          (together ? "; " + TogetherText(test, a_declared + " population") : "") +
          ": with fewer than " + std::to_string(segregation::kChromosomesToRefuse) +
          " such chromosomes the data are read as " + a_declared +
          " population with distorted segregation" + correct_type);
      continue;
    }
    // Others hold the declared ratios: the departure is distorted segregation on those
    // chromosomes, or too few of them depart to outvote the others.
    const std::string departed_share =
        test.told_departed > 0
            ? " (" + std::to_string(test.seen_departed) + " of its " +
                  std::to_string(test.told_departed) + " genotypes that tell it there, " +
                  PercentText(static_cast<double>(test.seen_departed) /
                              static_cast<double>(test.told_departed)) +
                  " %)"
            : std::string();
    const int holding = test.chromosomes - test.departing;
    warnings.push_back(
        "Warning: " + what + " stands " + side + " on " + ChromosomeList(*this, test.departed) +
        " of the data file \"" + data_path + "\"" + departed_share + ", where population type " +
        _pop_name + " expects " + PercentText(expected) + " % and " + test.other->described + " " +
        PercentText(test.other->share[k]) + " %: " + (one ? "its" : "their") +
        " ratios fit those of " + test.other->described + ", while the other " +
        (holding == 1 ? std::string("chromosome that tells the two apart holds")
                      : std::to_string(holding) + " chromosomes that tell the two apart hold") +
        " those of " + a_declared +
        (together ? "; " + TogetherText(test, a_declared + " population") : "") +
        ": the data are read as " + a_declared + " population with distorted segregation on " +
        (one ? "it" : "them") +
        " (a locus under selection, a gamete killer or a sex chromosome; if they are of another "
        "population, correct the population type" +
        line + ").");
  }
  return warnings;
}

void data::CheckChromosomeRatios(const std::string& data_path) {
  if (_pop_type == PopCode::F2 || _pop_type == PopCode::IF2RI) return;
  for (const std::string& warning : ChromosomeRatioWarnings(data_path)) {
    _load_warnings.push_back(warning);
  }
}
