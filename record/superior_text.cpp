/*
 * Formats the superior-genotype text into a string stream. First comes a value table with one row
 * per genotype: the general value, then one value per environment. Then comes a genotype table
 * with one row per prediction locus. Every list is read through Item, which throws instead of
 * reading past the end, so a short list stops the text with an Error and no string is returned.
 */
#include "record/superior_text.h"

#include <iterator>
#include <sstream>

#include "numerics/error.h"
#include "result_text/table_heads.h"
#include "result_text/text_format.h"

namespace {

// Entry i of a list of the record; a list shorter than the loci or environments the text shows
// is a fault of the stage that filled it.
template <typename T>
const T& Item(const std::vector<T>& list, std::size_t i, const std::string& who) {
  // The message names the writer from layout.who, so the failing stage can be found.
  if (i >= list.size()) {
    throw Error("A prediction list does not cover every trait or locus! " + who);
  }
  return list[i];
}

}  // namespace

const char* GenoClassName(int code) {
  static const char* const kLabels[] = {"QQ", "qq", "Qq", "QQ/qq", "Qq/qq", "QQ/Qq"};
  // Codes 0 to 5 index the labels; a negative code or one of 6 or more gives "ALL".
  const bool named = code >= 0 && code < static_cast<int>(std::size(kLabels));
  return named ? kLabels[code] : "ALL";
}

std::string SuperiorText(const SuperiorGenotypes& superior, const SuperiorLayout& layout) {
  using S = SuperiorGenotypes;
  const int width = layout.width;
  const int envs = layout.envs;
  const bool with_f1 = layout.with_hybrids;
  const std::string& who = layout.who;
  std::ostringstream os;
  SetNumberFormat(os, layout.precision);

  os << "_genotype_value\n";
  // "Entry" in the cell of the entries, the values' labels in cells of the width.
  const std::vector<std::string> value_head = GenotypeValueHead(envs);
  // The first head cell matches the 20-wide label column of the rows below, so the value columns
  // line up.
  for (std::size_t c = 0; c < value_head.size(); ++c)
    os << Cell(value_head[c], c == 0 ? 20 : width);
  os << "\n";
  auto value_line = [&](const char* label, double S::*general, dvector S::*per_env) {
    os << Cell(label, 20) << Cell(superior.*general, width);
    // Each per-environment value list must hold at least envs entries; with envs 0 only the
    // general value is written.
    for (int e = 0; e < envs; ++e) os << Cell(Item(superior.*per_env, e, who), width);
    os << "\n";
  };
  value_line("P1", &S::p1_value, &S::p1_value_env);
  value_line("P2", &S::p2_value, &S::p2_value_env);
  value_line("SuperiorLine(+)", &S::sl_plus_value, &S::sl_plus_value_env);
  value_line("SuperiorLine(-)", &S::sl_minus_value, &S::sl_minus_value_env);
  if (with_f1) {
    value_line("F1", &S::f1_value, &S::f1_value_env);
    value_line("SuperiorHybrid(+)", &S::sh_plus_value, &S::sh_plus_value_env);
    value_line("SuperiorHybrid(-)", &S::sh_minus_value, &S::sh_minus_value_env);
  }

  os << "\n_superior_genotype\n";
  for (const std::string& label : SuperiorHead(envs, with_f1)) os << Cell(label, 10);
  os << "\n";
  // The genotype of locus k in a general genotype, and in every environment's.
  auto label = [&](std::size_t k, ivector S::*general) {
    os << Cell(GenoClassName(Item(superior.*general, k, who)), 10);
  };
  auto env_labels = [&](std::size_t k, std::vector<ivector> S::*per_env) {
    for (int e = 0; e < envs; ++e) {
      // Item is applied twice: the outer list must reach environment e, and that environment's
      // genotype list must reach locus k.
      os << Cell(GenoClassName(Item(Item(superior.*per_env, e, who), k, who)), 10);
    }
  };
  const ivector& loci = superior.pred_interval;
  // Every general genotype list must hold at least one entry per prediction locus. Columns go:
  // SL(+), SL(-), their environment columns, then the same for the hybrids.
  for (std::size_t k = 0; k < loci.size(); ++k) {
    // interval_label must be set; an empty std::function throws std::bad_function_call.
    layout.interval_label(os, 10, loci[k]);
    label(k, &S::sl_plus_code);
    label(k, &S::sl_minus_code);
    env_labels(k, &S::sl_plus_code_env);
    env_labels(k, &S::sl_minus_code_env);
    if (with_f1) {
      label(k, &S::sh_plus_code);
      label(k, &S::sh_minus_code);
      env_labels(k, &S::sh_plus_code_env);
      env_labels(k, &S::sh_minus_code_env);
    }
    os << "\n";
  }
  return os.str();
}
