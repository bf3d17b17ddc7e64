// The heads of the tables of the result file.
#include "result_text/table_heads.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "result_text/herit_table.h"

namespace {

// The most environments a head is compared with: far beyond any trial, and a bound on the
// heads a damaged line of many cells is compared with.
constexpr std::size_t kMostEnvironments = 200;
// The most cells of a head: four kinds of effect in every environment and in general, and the
// labels of three loci.
constexpr std::size_t kMostCells = 4 * (kMostEnvironments + 2) + 12;

// "label", then "label" with the infix and the environment's number, for environments 1 to
// env_num: HMP(q), HMP(qe1) ...
void WithEnvironments(std::vector<std::string>& head, const std::string& label,
                      const std::string& numbered_start, const std::string& numbered_end,
                      int env_num) {
  head.push_back(label);
  for (int env = 1; env <= env_num; ++env) {
    head.push_back(numbered_start + std::to_string(env) + numbered_end);
  }
}

void Numbered(std::vector<std::string>& head, const std::string& label, int env_num) {
  for (int env = 1; env <= env_num; ++env) head.push_back(label + std::to_string(env));
}

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

const char* const kLocusSuffixes[] = {"_i", "_j", "_k"};

std::string Suffix(int loci, int locus) { return loci == 1 ? "" : kLocusSuffixes[locus]; }

// The share kinds of the heritability tables, one list per model family that writes the key.
struct HeritKinds {
  std::string_view key;
  std::vector<std::string> locus_heads;
  std::vector<std::vector<std::string>> kinds;
};

const std::vector<HeritKinds>& HeritTables() {
  static const std::vector<HeritKinds> tables = {
      {"_QTL_heritability", {"QTL"}, {{"a"}, {"a", "d"}}},
      {"_epistasis_heritability", {"QTL_i", "QTL_j"}, {{"aa"}, {"aa", "ad", "da", "dd"}}},
      {"_triplet_heritability", {"QTL_i", "QTL_j", "QTL_k"}, {{"aaa"}}},
      {"_three_SNP_interaction_heritability", {"SNP_i", "SNP_j", "SNP_k"}, {{"aaa"}}},
  };
  return tables;
}

// The heritability of the dominance of a heterosis QTL model, in one environment.
const std::vector<std::string> kHeterosisQtlHerit = {"QTL", "h^2(d)"};

constexpr std::string_view kEffectKeys[] = {"_QTL_effect", "_epistasis_effect",
                                            "_triplet_interaction_effect"};
constexpr std::string_view kPeakKeys[] = {"_all_peaks_1D", "_all_peaks_2D", "_all_peaks_3D"};

}  // namespace

std::vector<std::string> QtlHeterosisLabels(int env_num) {
  std::vector<std::string> labels;
  WithEnvironments(labels, "HMP(q)", "HMP(qe", ")", env_num);
  WithEnvironments(labels, "HBP(q)", "HBP(qe", ")", env_num);
  return labels;
}

std::vector<std::string> EpiHeterosisLabels(int env_num) {
  std::vector<std::string> labels;
  WithEnvironments(labels, "Hr(qq)", "Hr(qqe", ")", env_num);
  return labels;
}

std::vector<std::string> HeterosisHead(int env_num) {
  std::vector<std::string> head = {"Hr"};
  if (env_num < 2) {
    head.push_back("general");
  } else {
    Numbered(head, "e", env_num);
  }
  return head;
}

std::vector<std::string> GenotypeValueHead(int env_num) {
  std::vector<std::string> head = {"Entry", "G"};
  Numbered(head, "G+GE", env_num);
  return head;
}

std::vector<std::string> IndividualValueHead(int env) {
  return {"Entry", env == 0 ? std::string("G") : "G+GE" + std::to_string(env)};
}

std::vector<std::string> SuperiorHead(int env_num, bool hybrids) {
  std::vector<std::string> head = {"QTL", "GSL(+)", "GSL(-)"};
  Numbered(head, "SL(+)", env_num);
  Numbered(head, "SL(-)", env_num);
  if (hybrids) {
    head.push_back("GSH(+)");
    head.push_back("GSH(-)");
    Numbered(head, "SH(+)", env_num);
    Numbered(head, "SH(-)", env_num);
  }
  return head;
}

std::vector<std::string> PeakHead(int loci) {
  std::vector<std::string> head;
  for (int locus = 0; locus < loci; ++locus) {
    const std::string suffix = Suffix(loci, locus);
    head.push_back("QTL" + suffix);
    head.push_back("interval" + suffix);
    head.push_back("position" + suffix);
  }
  if (loci == 1) head.push_back("F");
  return head;
}

std::vector<std::string> EffectLocusHead(int loci) {
  std::vector<std::string> head;
  for (int locus = 0; locus < loci; ++locus) {
    const std::string suffix = Suffix(loci, locus);
    for (const char* cell : {"QTL", "interval", "position", "range"}) head.push_back(cell + suffix);
  }
  return head;
}

const CorrelationTable* CorrelationTableOf(std::string_view key) {
  for (const CorrelationTable& table : kCorrelationTables) {
    if (table.key == key) return &table;
  }
  return nullptr;
}

std::string CorrelationNote(int count) {
  return "Note: " + std::to_string(count) + (count == 1 ? " correlation" : " correlations") +
         " estimated beyond -1 or 1 from the (co)variance components " +
         (count == 1 ? "is" : "are") + " written as 1 or -1.";
}

bool HasWrittenHeads(std::string_view key) {
  for (const HeritKinds& table : HeritTables()) {
    if (table.key == key) return true;
  }
  for (const std::string_view known : kEffectKeys) {
    if (known == key) return true;
  }
  for (const std::string_view known : kPeakKeys) {
    if (known == key) return true;
  }
  return key == "_QTL_heterosis" || key == "_epistasis_heterosis" || key == "_heterosis" ||
         key == "_genotype_value" || key == "_superior_genotype";
}

namespace {

std::vector<std::vector<std::string>> BuiltHeads(std::string_view key, std::size_t cells) {
  std::vector<std::vector<std::string>> heads;
  if (cells > kMostCells) return heads;
  const auto add = [&heads, cells](const std::vector<std::string>& head) {
    if (head.size() == cells) heads.push_back(head);
  };
  // Environment counts from 0 (none) to as many as the cells could hold: every head has a
  // cell per environment at least.
  const int most = static_cast<int>(std::min<std::size_t>(cells, kMostEnvironments));
  for (const HeritKinds& table : HeritTables()) {
    if (table.key != key) continue;
    for (const std::vector<std::string>& kinds : table.kinds) {
      for (int env = 0; env <= most; ++env) add(Joined(table.locus_heads, HeritLabels(kinds, env)));
    }
    if (key == "_QTL_heritability") add(kHeterosisQtlHerit);
  }
  for (int loci = 1; loci <= 3; ++loci) {
    if (key == kEffectKeys[loci - 1]) add(EffectLocusHead(loci));
    if (key == kPeakKeys[loci - 1]) add(PeakHead(loci));
  }
  for (int env = 0; env <= most; ++env) {
    if (key == "_QTL_heterosis") add(Joined({"QTL"}, QtlHeterosisLabels(env)));
    if (key == "_epistasis_heterosis") add(Joined({"QTL_i", "QTL_j"}, EpiHeterosisLabels(env)));
    if (key == "_heterosis" && env != 1) add(HeterosisHead(env));
    if (key == "_genotype_value") add(GenotypeValueHead(env));
    if (key == "_superior_genotype") {
      add(SuperiorHead(env, false));
      add(SuperiorHead(env, true));
    }
  }
  return heads;
}

}  // namespace

const std::vector<std::vector<std::string>>& WrittenHeads(std::string_view key, std::size_t cells) {
  // The readers ask for the heads of every line that could open a table, and the same few
  // counts of cells over and over: each list is built once and kept. The lists of one key and
  // count never change, and the counts are bounded, so the store stays small.
  static std::mutex guard;
  static std::map<std::string, std::map<std::size_t, std::vector<std::vector<std::string>>>,
                  std::less<>>
      built;
  static const std::vector<std::vector<std::string>> none;
  if (cells > kMostCells || !HasWrittenHeads(key)) return none;
  const std::lock_guard<std::mutex> lock(guard);
  auto of_key = built.find(key);
  if (of_key == built.end()) of_key = built.try_emplace(std::string(key)).first;
  auto found = of_key->second.find(cells);
  if (found == of_key->second.end()) {
    found = of_key->second.emplace(cells, BuiltHeads(key, cells)).first;
  }
  return found->second;
}
