// A small population held in memory (map, trait records and the additive coefficient column of
// every putative QTL given by the test) and a model class that opens the model's lists, for
// the tests of effect estimation, heritabilities and superior genotypes.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mcim/mcim.h"
#include "numerics/error.h"
#include "population/data.h"
#include "selection/intv_slct.h"
#include "settings/analysis_settings.h"

namespace effects_fixture {

// One trait's records. The working records feed the effect model, the raw records (every
// replication on its own) the variance components; an empty raw list repeats the working one.
struct TraitRecords {
  std::string name;
  dvector values;
  std::vector<std::string> pop, rep, env, ind;
  dvector raw_values;
  std::vector<std::string> raw_pop, raw_rep, raw_env, raw_ind;
  // Additive coefficient column of a putative QTL in the interval with this left marker,
  // keyed by (chromosome, marker index within the chromosome); the position is not consulted.
  std::map<std::pair<int, int>, dvector> coeff;
};

class FakePopulation : public data {
 public:
  explicit FakePopulation(const std::vector<int>& cross_info = {-1})
      : data(FileDialect::own, PopCode::DH, cross_info) {}

  // Marker names and positions (cM) of every chromosome.
  void SetMap(const std::vector<std::vector<std::string>>& names,
              const std::vector<std::vector<double>>& positions) {
    _chr_num = static_cast<int>(names.size());
    _mk_names = names;
    _mk_num.clear();
    _mk_dst.clear();
    _total_mk = 0;
    for (std::size_t c = 0; c < names.size(); ++c) {
      _mk_num.push_back(static_cast<int>(names[c].size()));
      _total_mk += static_cast<int>(names[c].size());
      dvector dst(positions[c].size(), 0.0);
      for (std::size_t j = 1; j < dst.size(); ++j) dst[j] = positions[c][j] - positions[c][j - 1];
      _mk_dst.push_back(dst);
    }
  }

  std::vector<TraitRecords> traits;
  int reps = 1;
  int envs = 1;

  int TraitNum() const override { return static_cast<int>(traits.size()); }
  const std::string& TraitName(int t) const override { return traits.at(t).name; }
  int RepNum() const override { return reps; }
  int EnvNum() const override { return envs; }
  void TraitVal(int t, dvector& out) const override { out = traits.at(t).values; }
  void PopLabel(int t, std::vector<std::string>& out) const override {
    out = Filled(traits.at(t).pop, traits.at(t).values.size());
  }
  std::vector<std::string> RepLabel(int t) const override { return traits.at(t).rep; }
  std::vector<std::string> EnvLabel(int t) const override { return traits.at(t).env; }
  std::vector<std::string> IndLabel(int t) const override { return traits.at(t).ind; }
  void TraitValRaw(int t, dvector& out) const override {
    const TraitRecords& r = traits.at(t);
    out = r.raw_values.empty() ? r.values : r.raw_values;
  }
  void PopLabelRaw(int t, std::vector<std::string>& out) const override {
    const TraitRecords& r = traits.at(t);
    if (r.raw_values.empty()) {
      PopLabel(t, out);
    } else {
      out = Filled(r.raw_pop, r.raw_values.size());
    }
  }
  std::vector<std::string> RepLabelRaw(int t) const override {
    const TraitRecords& r = traits.at(t);
    return r.raw_values.empty() ? r.rep : r.raw_rep;
  }
  std::vector<std::string> EnvLabelRaw(int t) const override {
    const TraitRecords& r = traits.at(t);
    return r.raw_values.empty() ? r.env : r.raw_env;
  }
  std::vector<std::string> IndLabelRaw(int t) const override {
    const TraitRecords& r = traits.at(t);
    return r.raw_values.empty() ? r.ind : r.raw_ind;
  }
  void PosCoeffA(dvector& out, int t, int chr, int left, double, double) const override {
    Column(traits.at(t).coeff, "coefficient", out, t, chr, left);
  }
  // Dominance coefficient columns of putative QTL, keyed like the additive ones.
  std::map<std::pair<int, int>, dvector> dominance;
  void PosCoeffD(dvector& out, int t, int chr, int left, double, double) const override {
    Column(dominance, "dominance", out, t, chr, left);
  }

 private:
  // The column given for the interval, or a failed test and zeros when the test gave none.
  void Column(const std::map<std::pair<int, int>, dvector>& columns, const char* kind, dvector& out,
              int t, int chr, int left) const {
    const auto found = columns.find({chr, left});
    if (found == columns.end()) {
      ADD_FAILURE() << "no " << kind << " column for chromosome " << chr << " marker " << left;
      out.assign(traits.at(t).values.size(), 0.0);
      return;
    }
    out = found->second;
  }
  // Labels of one population when the test gives none.
  static std::vector<std::string> Filled(const std::vector<std::string>& labels, std::size_t n) {
    return labels.empty() ? std::vector<std::string>(n, "pop") : labels;
  }
};

// The model root with its lists opened to the tests, with or without a selector.
class TestModel : public MCIM {
 public:
  explicit TestModel(data* pop, const AnalysisSettings& settings = AnalysisSettings())
      : MCIM(pop, nullptr, settings) {}
  TestModel(data* pop, std::unique_ptr<intv_slct> selector,
            const AnalysisSettings& settings = AnalysisSettings())
      : MCIM(pop, std::move(selector), settings) {}

  using MCIM::_coeff_var_a;
  using MCIM::_coeff_var_d;
  using MCIM::_env_num;
  using MCIM::_records;
  using MCIM::_rep_num;
  using MCIM::_settings;
  using MCIM::_trait_num;
  using MCIM::_y;
  using MCIM::QtlLoci;
  using MCIM::SetQtlLoci;

  // Imports the population's traits and gives every trait an empty QTL list.
  void Import() {
    ImportData(0);
    for (int t = 0; t < _trait_num; ++t) SetQtlLoci(t, {});
  }

  // Appends a QTL to a trait: interval number, position from its left marker, support range.
  void AddQtl(int t, int interval, double position, double low, double high) {
    std::vector<Locus> loci = QtlLoci(t);
    loci.push_back({.interval = interval, .position = position, .range = {low, high}});
    SetQtlLoci(t, loci);
  }
};

// Tests whose models take the settings the test sets up.
class RunSettings : public ::testing::Test {
 protected:
  AnalysisSettings settings;
};

// The message of the Error that call throws; fails the test when it throws none.
template <typename Call>
std::string ErrorText(Call call) {
  try {
    call();
  } catch (const Error& e) {
    return e.what();
  }
  ADD_FAILURE() << "no error raised";
  return std::string();
}

// Pads a cell on the right with blanks to the width.
inline std::string Cell(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A model class with the root's lists opened to the tests; it has no selector.
template <typename Model>
class OpenMcim : public Model {
 public:
  explicit OpenMcim(data* pop, const AnalysisSettings& settings = AnalysisSettings())
      : MCIM(pop, nullptr, settings) {}
  using MCIM::_coeff_var_a;
  using MCIM::_coeff_var_d;
  using MCIM::_env_num;
  using MCIM::_records;
  using MCIM::_rep_num;
  using MCIM::_settings;
  using MCIM::_trait_num;
  using MCIM::_x_env;
  using MCIM::SetEpiPairs;
  using MCIM::SetQtlLoci;
};

}  // namespace effects_fixture
