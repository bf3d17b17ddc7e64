// Dominance and epistatic effects planted in a simulated multiway cross.
#include "tools/sim_multiway_effects.h"

#include <cstdlib>
#include <sstream>

#include "numerics/error.h"
#include "tools/sim_text.h"

namespace sim {

// Counts the pairs whose first founder is below i, which is i*n - i(i+1)/2, then adds the offset
// of j after i. It needs i < j. For example, with 4 founders (0,1) gives 0, (1,2) gives 4 - 1 + 0
// = 3, and (2,3) gives 8 - 3 + 0 = 5, the last of the six pairs.
int FounderPairIndex(int i, int j, int founders) {
  return i * founders - i * (i + 1) / 2 + (j - i - 1);
}

// Founders 0 to n/2-1 get +1 and the rest get -1. With 4 founders, P1 and P2 are +1 and P3 and P4
// are -1.
double EpiSign(int founder, int founders) { return founder < founders / 2 ? 1.0 : -1.0; }

double MultiwayGenotypicValue(const std::vector<double>& additive, const MultiwayEffects& effects,
                              int founders, const FounderPair& qtl, const FounderPair& epi_i,
                              const FounderPair& epi_j) {
  // Each homologue adds its founder's effect. In a line both homologues carry the same founder, so
  // that effect counts twice.
  double value = additive[qtl.first] + additive[qtl.second];
  // Dominance applies only to a heterozygous pair, so inbred lines never get it. The pair is
  // ordered lo < hi because FounderPairIndex requires i < j.
  if (qtl.first != qtl.second && !effects.dominance.empty()) {
    const int lo = qtl.first < qtl.second ? qtl.first : qtl.second;
    const int hi = qtl.first < qtl.second ? qtl.second : qtl.first;
    value += effects.dominance[FounderPairIndex(lo, hi, founders)];
  }
  if (effects.epistasis) {
    const int at_i[2] = {epi_i.first, epi_i.second};
    const int at_j[2] = {epi_j.first, epi_j.second};
    // Sums the four homologue combinations and then divides by 4. A line that is P1 at both loci
    // gets 4/4, so it gains aa. With 4 founders, (P1,P3) at i and (P2,P2) at j gives (+1-1)(+1+1)
    // = 0.
    double cells = 0.0;
    for (int k : at_i) {
      for (int l : at_j) cells += EpiSign(k, founders) * EpiSign(l, founders);
    }
    value += effects.aa * cells / 4.0;
  }
  return value;
}

namespace {

// The whole text must be consumed and empty text is rejected, so "1x" and "" both throw.
double Number(const std::string& text, const std::string& option) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') throw Error(option + ": \"" + text + "\" is not a number");
  return value;
}

// Splitting with getline drops a trailing empty item and returns nothing for an empty value. Inner
// empty items such as "1//2" stay and then fail in Number.
std::vector<std::string> Items(const std::string& value, char separator) {
  std::vector<std::string> items;
  std::stringstream in(value);
  std::string item;
  while (std::getline(in, item, separator)) items.push_back(item);
  return items;
}

}  // namespace

bool ReadMultiwayEffectOption(const std::string& option, const std::string& value,
                              MultiwayEffects& effects) {
  // Each use replaces the earlier list. Its length is not checked against the founder count here.
  if (option == "--dom-effects") {
    effects.dominance.clear();
    for (const std::string& item : Items(value, '/')) {
      effects.dominance.push_back(Number(item, option));
    }
    return true;
  }
  if (option == "--epi") {
    const std::vector<std::string> items = Items(value, ',');
    if (items.size() != 5) throw Error(option + ": chr_i,pos_i,chr_j,pos_j,aa");
    // Chromosomes are parsed as numbers and must be whole and at least 1. They are then turned
    // from 1-based into 0-based.
    const double chr_i = Number(items[0], option), chr_j = Number(items[2], option);
    if (chr_i < 1 || chr_j < 1 || chr_i != static_cast<int>(chr_i) ||
        chr_j != static_cast<int>(chr_j))
      throw Error(option + ": chromosomes are whole numbers from 1");
    effects.epistasis = true;
    effects.epi_chr_i = static_cast<int>(chr_i) - 1;
    effects.epi_pos_i = Number(items[1], option);
    effects.epi_chr_j = static_cast<int>(chr_j) - 1;
    effects.epi_pos_j = Number(items[3], option);
    effects.aa = Number(items[4], option);
    return true;
  }
  return false;
}

std::string MultiwayEffectTruth(const MultiwayEffects& effects, int founders,
                                const std::vector<std::string>& chr_names) {
  std::ostringstream out;
  if (!effects.dominance.empty()) {
    out << "\nQTL";
    // The header columns D12, D13, ... follow the FounderPairIndex order. The values are written
    // as given, without matching their count to the columns.
    for (int i = 0; i + 1 < founders; ++i) {
      for (int j = i + 1; j < founders; ++j) out << "\tD" << i + 1 << j + 1;
    }
    out << "\nQ1";
    for (double d : effects.dominance) out << "\t" << ValueText(d);
    out << "\n";
  }
  if (effects.epistasis) {
    out << "\nepistatic_pair\tchromosome_i\tposition_i_cM\tchromosome_j\tposition_j_cM\taa\n";
    out << "E1\t" << chr_names[effects.epi_chr_i] << "\t" << ValueText(effects.epi_pos_i) << "\t"
        << chr_names[effects.epi_chr_j] << "\t" << ValueText(effects.epi_pos_j) << "\t"
        << ValueText(effects.aa) << "\n";
    out << "coding_epistasis\tcell (k, l) = aa * s(k) * s(l), s = +1 for P1..P" << founders / 2
        << ", -1 for P" << founders / 2 + 1 << "..P" << founders
        << "; y gains the mean of the cells of the two homologues at each locus\n";
  }
  return out.str();
}

}  // namespace sim
