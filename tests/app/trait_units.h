// The units property of the model families, shared by its tests: every number of a trait's record
// with the way it follows the trait's units, a data file with the trait in other units (factor *
// y + shift), a run of a family's model on it, and the comparison of two runs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../common/scratch_folder.h"
#include "factory/model_factory.h"
#include "factory/snp_factory.h"
#include "formats/data_creator.h"
#include "mcim/mcim.h"
#include "multitrait/mcim_mv.h"
#include "numerics/parallel.h"
#include "population/data.h"
#include "settings/analysis_settings.h"
#include "snp/mk_slct.h"

namespace trait_units {

inline const std::string kExamples = CORAVEL_EXAMPLES "/";

// A file of the examples, or the file itself when its path is absolute.
inline std::string ExampleFile(const std::string& name) {
  return !name.empty() && name[0] == '/' ? name : kExamples + name;
}

// How a result follows the units of the trait when y becomes factor * y + shift.
enum class Units {
  none,         // F values, critical values, loci, shares, genotype codes
  probability,  // P values
  effect,       // times factor: effects and the contributions of loci to a value
  level,        // factor * value + shift: the population mean, genotypic and superior values
  variance,     // times factor squared
};

struct Value {
  std::string name;
  double value;
  Units units;
};
using Values = std::vector<Value>;

inline void Add(Values& out, const std::string& name, double value, Units units) {
  out.push_back({name, value, units});
}

inline void Add(Values& out, const std::string& name, const dvector& values, Units units) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    Add(out, name + "[" + std::to_string(i) + "]", values[i], units);
  }
}

inline void Add(Values& out, const std::string& name, const ivector& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    Add(out, name + "[" + std::to_string(i) + "]", values[i], Units::none);
  }
}

template <typename List>
inline void AddEach(Values& out, const std::string& name, const std::vector<List>& lists,
                    Units units) {
  for (std::size_t i = 0; i < lists.size(); ++i) {
    Add(out, name + "[" + std::to_string(i) + "]", lists[i], units);
  }
}

inline void AddLocus(Values& out, const std::string& name, const Locus& locus) {
  Add(out, name + ".interval", locus.interval, Units::none);
  Add(out, name + ".position", locus.position, Units::none);
  Add(out, name + ".range0", locus.range[0], Units::none);
  Add(out, name + ".range1", locus.range[1], Units::none);
}

template <std::size_t N>
inline void AddLoci(Values& out, const std::string& name,
                    const std::vector<std::array<Locus, N>>& sets) {
  for (std::size_t i = 0; i < sets.size(); ++i) {
    for (std::size_t k = 0; k < N; ++k) {
      AddLocus(out, name + "[" + std::to_string(i) + "][" + std::to_string(k) + "]", sets[i][k]);
    }
  }
}

// The records of a table of individual values in the order its text lists them (the display
// order): which individuals are listed among the highest and the lowest values.
inline void AddListed(Values& out, const std::string& name, const std::vector<ivector>& lists) {
  if (lists.size() < 2) return;
  const ivector& records = lists[0];
  const ivector& display = lists[1];
  for (std::size_t pos = 0; pos < display.size(); ++pos) {
    Add(out, name + "[" + std::to_string(pos) + "]", records.at(display[pos]), Units::none);
  }
}

// Every number of a trait's record, with the way it follows the trait's units.
inline void Describe(const TraitRecord& r, const std::string& trait, Values& out) {
  const std::string t = trait + ".";
  Add(out, t + "F", r.scan.f_value, Units::none);
  Add(out, t + "crit_f", r.scan.crit_f, Units::none);
  for (std::size_t q = 0; q < r.loci.qtl.size(); ++q) {
    AddLocus(out, t + "qtl[" + std::to_string(q) + "]", r.loci.qtl[q]);
  }
  const QtlEffects& e = r.effects;
  Add(out, t + "pop_mean", e.pop_mean, Units::level);
  Add(out, t + "A", e.qtl_a, Units::effect);
  Add(out, t + "A_p", e.qtl_a_p, Units::probability);
  Add(out, t + "D", e.qtl_d, Units::effect);
  Add(out, t + "D_p", e.qtl_d_p, Units::probability);
  AddEach(out, t + "AE", e.qtl_ae, Units::effect);
  AddEach(out, t + "AE_p", e.qtl_ae_p, Units::probability);
  AddEach(out, t + "DE", e.qtl_de, Units::effect);
  AddEach(out, t + "DE_p", e.qtl_de_p, Units::probability);
  Add(out, t + "qtl_sig", e.qtl_sig);
  Add(out, t + "A_se", r.qtl_a_se, Units::effect);
  Add(out, t + "D_se", r.qtl_d_se, Units::effect);
  AddEach(out, t + "AE_se", r.qtl_ae_se, Units::effect);
  AddEach(out, t + "DE_se", r.qtl_de_se, Units::effect);
  Add(out, t + "AA_se", r.epi_aa_se, Units::effect);
  Add(out, t + "DD_se", r.epi_dd_se, Units::effect);
  AddEach(out, t + "AAE_se", r.epi_aae_se, Units::effect);

  Add(out, t + "epi_crit_f", r.pair_scan.epi_crit_f, Units::none);
  AddLoci(out, t + "pair", r.pairs.epi_pair);
  const PairEffects& p = r.pairs;
  Add(out, t + "AA", p.epi_aa, Units::effect);
  Add(out, t + "AA_p", p.epi_aa_p, Units::probability);
  Add(out, t + "AD", p.epi_ad, Units::effect);
  Add(out, t + "AD_p", p.epi_ad_p, Units::probability);
  Add(out, t + "DA", p.epi_da, Units::effect);
  Add(out, t + "DA_p", p.epi_da_p, Units::probability);
  Add(out, t + "DD", p.epi_dd, Units::effect);
  Add(out, t + "DD_p", p.epi_dd_p, Units::probability);
  AddEach(out, t + "AAE", p.epi_aae, Units::effect);
  AddEach(out, t + "AAE_p", p.epi_aae_p, Units::probability);
  Add(out, t + "epi_sig", p.epi_sig);

  Add(out, t + "tri_crit_f", r.tri_scan.tri_crit_f, Units::none);
  AddLoci(out, t + "triplet", r.triplets.triplets);
  Add(out, t + "AAA", r.triplets.tri_aaa, Units::effect);
  Add(out, t + "AAA_p", r.triplets.tri_aaa_p, Units::probability);
  AddEach(out, t + "AAAE", r.triplets.tri_aaae, Units::effect);
  Add(out, t + "tri_sig", r.triplets.tri_sig);

  const Heritabilities& h = r.herit;
  Add(out, t + "var_p", h.var_p, Units::variance);
  Add(out, t + "var_g_ratio", h.var_g_ratio, Units::none);
  Add(out, t + "var_ge_ratio", h.var_ge_ratio, Units::none);
  Add(out, t + "Q2(A)", h.sum_herit_a, Units::none);
  Add(out, t + "Q2(AE)", h.sum_herit_ae, Units::none);
  Add(out, t + "Q2(D)", h.sum_herit_d, Units::none);
  Add(out, t + "Q2(I)", h.sum_herit_i, Units::none);
  Add(out, t + "Q2(T)", h.sum_herit_t, Units::none);
  Add(out, t + "q2(A)", h.qtl_herit_a, Units::none);
  Add(out, t + "q2(D)", h.qtl_herit_d, Units::none);
  AddEach(out, t + "q2(AE)", h.qtl_herit_ae, Units::none);
  Add(out, t + "q2(AA)", h.epi_herit_aa, Units::none);
  Add(out, t + "q2(AAA)", h.tri_herit_aaa, Units::none);

  const SuperiorGenotypes& s = r.superior;
  Add(out, t + "P1", s.p1_value, Units::level);
  Add(out, t + "P2", s.p2_value, Units::level);
  Add(out, t + "SL+", s.sl_plus_value, Units::level);
  Add(out, t + "SL-", s.sl_minus_value, Units::level);
  Add(out, t + "F1", s.f1_value, Units::level);
  Add(out, t + "SH+", s.sh_plus_value, Units::level);
  Add(out, t + "SH-", s.sh_minus_value, Units::level);
  Add(out, t + "SL+code", s.sl_plus_code);
  Add(out, t + "SL-code", s.sl_minus_code);
  Add(out, t + "P1_env", s.p1_value_env, Units::level);
  Add(out, t + "SL+_env", s.sl_plus_value_env, Units::level);

  const IndividualValues& v = r.individuals;
  Add(out, t + "ind_value", v.ind_value, Units::level);
  AddEach(out, t + "ind_qtl_part", v.ind_qtl_part, Units::effect);
  AddEach(out, t + "ind_value_env", v.ind_value_env, Units::level);
  AddListed(out, t + "ind_listed", v.ind_records);
  for (std::size_t e = 0; e < v.ind_records_env.size(); ++e) {
    AddListed(out, t + "ind_listed_env" + std::to_string(e), v.ind_records_env[e]);
  }
}

// The example's data file with every trait value v written as factor * v + shift (in full
// precision) and, with individual values, the display scale added to its `_Genotypes` line.
inline std::string ScaledData(const std::string& source, double factor, double shift,
                              const std::filesystem::path& folder) {
  std::ifstream in(ExampleFile(source));
  std::ostringstream text;
  std::string line;
  bool traits = false;
  int labels = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string w; words >> w;) tokens.push_back(w);
    if (!tokens.empty() && tokens[0] == "_Genotypes" && tokens.size() == 2) {
      text << line << "\t0.1\n";
      continue;
    }
    if (!tokens.empty() && tokens[0] == "*TraitBegin*") traits = true;
    if (!tokens.empty() && tokens[0] == "*TraitEnd*") traits = false;
    if (!traits || tokens.empty() || tokens[0][0] == '*') {
      text << line << "\n";
      continue;
    }
    if (tokens[0].back() == '#' || tokens[0][0] == '_') {
      labels = 0;
      for (const std::string& w : tokens) labels += w.back() == '#' || w[0] == '_' ? 1 : 0;
      text << line << "\n";
      continue;
    }
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      std::string word = tokens[k];
      char* end = nullptr;
      const double v = std::strtod(word.c_str(), &end);
      if (static_cast<int>(k) >= labels && end != word.c_str() && *end == '\0') {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", factor * v + shift);
        word = buffer;
      }
      text << word << (k + 1 < tokens.size() ? "\t" : "\n");
    }
  }
  const std::filesystem::path path =
      folder / ("scaled_" + std::filesystem::path(source).filename().string());
  std::ofstream(path) << text.str();
  return path.string();
}

struct Family {
  const char* name;
  const char* map;
  const char* data;
  int gibbs;  // Gibbs sample size, 0 for the jackknife
  bool epistasis;
};

// What a run leaves besides its numbers, when asked for: its data file, kept in folder, and its
// result file as the run writes it (with the configuration section), with precision decimals.
struct RunFiles {
  std::filesystem::path folder;
  int precision = 4;
  std::string data_path;
  std::string result;
};

// Runs the family's model on its example with the trait in other units and describes what every
// trait's record holds.
inline Values Run(const Family& family, double factor, double shift, RunFiles* files = nullptr) {
  test_support::ScratchFolder folder;
  AnalysisSettings settings;
  settings.permutation_times = 0;
  settings.gibbs_size = family.gibbs;
  settings.epistasis = family.epistasis;
  settings.high_order_epistasis = family.epistasis;
  settings.scan_2d = family.epistasis;
  settings.write_config = files != nullptr;
  settings.walk_speed = 4.0;  // a test point every 4 cM keeps the table quick
  if (files != nullptr) settings.precision = files->precision;
  const std::string data_path =
      ScaledData(family.data, factor, shift, files != nullptr ? files->folder : folder.path());
  if (files != nullptr) files->data_path = data_path;
  std::unique_ptr<data> pop =
      data_creator::create(FileDialect::own, ExampleFile(family.map), data_path, settings);
  settings.permutation_times = 0;
  pop->CheckMappable();
  Values out;
  std::ostringstream sink;
  if (!settings.interval_mapping && settings.snp_mapping) {
    std::unique_ptr<mk_slct> model = create_snp_model(pop.get(), settings);
    model->Run(0);
    model->OutputResult(sink, settings.precision, 15, true, true);
    if (files != nullptr) files->result = sink.str();
    for (std::size_t t = 0; t < model->Records().size(); ++t) {
      Describe(model->Records()[t], "trait" + std::to_string(t), out);
    }
    return out;
  }
  std::unique_ptr<MCIM> model = create_model(pop.get(), settings);
  model->Run(0);
  model->OutputResult(sink, settings.precision, 15, true, true);
  if (files != nullptr) files->result = sink.str();
  if (const auto* groups = dynamic_cast<const MCIM_MV*>(model.get())) {
    for (int g = 0; g < pop->TraitNum(); ++g) {
      const TraitGroupRecord& group = groups->TraitGroup(g);
      const std::string name = "group" + std::to_string(g);
      Add(out, name + ".corr_phen", group.corr_phen, Units::none);
      Add(out, name + ".corr_gene", group.corr_gene, Units::none);
      Add(out, name + ".corr_ge", group.corr_ge, Units::none);
      for (int t = 0; t < group.trait_num; ++t) {
        Describe(groups->GroupRecord(g, t), name + ".trait" + std::to_string(t), out);
      }
    }
    return out;
  }
  for (std::size_t t = 0; t < model->Records().size(); ++t) {
    Describe(model->Records()[t], "trait" + std::to_string(t), out);
  }
  return out;
}

// The largest magnitude of the effects: the scale below which an effect counts as zero.
inline double EffectScale(const Values& values) {
  double largest = 0.0;
  for (const Value& v : values) {
    if (v.units == Units::effect) largest = std::max(largest, std::fabs(v.value));
  }
  return largest;
}

// Whether a value is one of the genome scans': an F value, a critical value or a locus.
inline bool ScanValue(const std::string& name) {
  for (const char* part : {".F[", "crit_f", ".qtl[", ".pair[", ".triplet["}) {
    if (name.find(part) != std::string::npos) return true;
  }
  return false;
}

// Compares a run with the trait in other units with the run of the example: each number equal
// within the relative precision, transformed as its units say; only the scans' values when
// scan_only.
inline void ExpectUnitsFollowed(const Values& base, const Values& run, double factor, double shift,
                                double precision, const std::string& what, bool scan_only = false) {
  ASSERT_EQ(base.size(), run.size()) << what << ": the runs found other loci or effects";
  // Genotypic values and small effects are sums and differences of effects: their digits are
  // counted against the largest effect.
  const double zero = 1e-7 * EffectScale(base);
  int failures = 0;
  for (std::size_t i = 0; i < base.size() && failures < 10; ++i) {
    const Value& b = base[i];
    const Value& r = run[i];
    ASSERT_EQ(b.name, r.name) << what;
    if (std::isnan(b.value) && std::isnan(r.value)) continue;
    if (shift != 0.0 && b.units == Units::level) continue;
    // Which individuals are listed follows a change of units; an added constant costs the
    // genotypic values digits that decide the order of values closer than those digits.
    if (shift != 0.0 && b.name.find(".ind_listed") != std::string::npos) continue;
    if (scan_only && !ScanValue(b.name)) continue;
    double expected = b.value;
    double tolerance = precision * std::fabs(b.value) + 1e-9;
    switch (b.units) {
      case Units::none:
        tolerance = precision * (std::fabs(b.value) + 1.0);
        break;
      case Units::probability:
        // The jackknife's pseudo-values m v - (m - 1) mean cancel: P is compared to the
        // digits of the result file.
        tolerance = 1e-6 + 1e-4 * b.value;
        break;
      case Units::effect:
        expected = factor * b.value;
        tolerance = factor * (precision * std::fabs(b.value) + zero);
        break;
      case Units::level:
        expected = factor * b.value + shift;
        tolerance = precision * (factor * std::fabs(b.value) + std::fabs(shift)) + factor * zero;
        break;
      case Units::variance:
        expected = factor * factor * b.value;
        tolerance = factor * factor * precision * std::fabs(b.value);
        break;
    }
    if (std::fabs(r.value - expected) <= tolerance) continue;
    ++failures;
    ADD_FAILURE() << what << ": " << b.name << " is " << r.value << " where " << expected
                  << " follows from " << b.value;
  }
}

inline const double kFactors[] = {1e-8, 1e-3, 1e3, 1e6, 1e8};

}  // namespace trait_units
