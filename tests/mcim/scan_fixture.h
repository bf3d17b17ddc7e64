// Test doubles for the model tests: a simulated two-parent population held in memory, a
// selector that only lists the intervals (with optional fixed cofactor markers), and a model
// whose per-trait lists the tests can read and set.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "mcim/mcim.h"
#include "numerics/matrix.h"
#include "population/data.h"
#include "selection/intv_slct.h"

namespace scan_test {

// A population of individuals with marker coefficients +1 / -1 (the two homozygotes of a
// doubled-haploid-like cross) on a map given by marker positions per chromosome, and traits
// held as plain value lists. The coefficient of a putative QTL interpolates linearly between
// the flanking markers by the recombination fractions, which is all the scan needs.
class FakeCross : public data {
 public:
  explicit FakeCross(std::vector<dvector> positions) : pos_(std::move(positions)) {
    for (std::size_t c = 0; c < pos_.size(); ++c) {
      for (std::size_t j = 0; j < pos_[c].size(); ++j) {
        chr_of_.push_back(static_cast<int>(c));
        index_of_.push_back(static_cast<int>(j));
        names_.push_back("M" + std::to_string(names_.size() + 1));
      }
    }
  }

  // Simulates n individuals: marker states along each chromosome with Haldane recombination,
  // and one trait y = 10 + effect * x(QTL marker) + N(0, 1) noise per QTL marker given.
  void Simulate(int n, const std::vector<std::pair<int, double>>& qtl_markers,
                std::uint32_t seed = 20261214u) {
    std::mt19937 gen(seed);
    auto uniform = [&gen] { return (static_cast<double>(gen()) + 0.5) / 4294967296.0; };
    codes_.assign(TotalMkNum(), dvector(n, 0.0));
    for (int ind = 0; ind < n; ++ind) {
      int global = 0;
      for (const dvector& chr : pos_) {
        double state = uniform() < 0.5 ? 1.0 : -1.0;
        for (std::size_t j = 0; j < chr.size(); ++j) {
          if (j > 0) {
            const double r = 0.5 * (1.0 - std::exp(-2.0 * (chr[j] - chr[j - 1]) / 100.0));
            if (uniform() < r) state = -state;
          }
          codes_[global++][ind] = state;
        }
      }
    }
    dvector y(n, 10.0);
    for (int ind = 0; ind < n; ++ind) {
      for (const auto& [marker, effect] : qtl_markers) y[ind] += effect * codes_[marker - 1][ind];
      const double u1 = uniform(), u2 = uniform();
      y[ind] += std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }
    traits_.assign(1, y);
    trait_names_.assign(1, "yield");
  }
  void SetTraits(std::vector<dvector> values) {
    traits_ = std::move(values);
    trait_names_.clear();
    for (std::size_t t = 0; t < traits_.size(); ++t)
      trait_names_.push_back("T" + std::to_string(t + 1));
  }

  // Population description read by the factory.
  int pop_type = 0;
  int parents = 2;
  int envs = 1;
  int reps = 1;
  bool heterosis = false;
  bool multi_trait = false;
  // Backcross-like coefficients 1 / 0 in place of +1 / -1: not centred.
  bool zero_one = false;

  double IntvlDst(int chr, int j) const override { return pos_[chr][j] - pos_[chr][j - 1]; }
  double MkPos(int n) const override { return pos_[chr_of_[n - 1]][index_of_[n - 1]]; }
  double MkPosChr(int chr, int j) const override { return pos_[chr][j]; }
  double MkMkDstChr(int chr, int a, int b) const override {
    return std::fabs(pos_[chr][a] - pos_[chr][b]);
  }
  int ChrNum() const override { return static_cast<int>(pos_.size()); }
  int MkNumChr(int chr) const override { return static_cast<int>(pos_[chr].size()); }
  int MkChr(int n) const override { return chr_of_[n - 1]; }
  int MkIndexChr(int n) const override { return index_of_[n - 1]; }
  bool IsChrFirstMk(int n) const override { return index_of_[n - 1] == 0; }
  bool IsChrLastMk(int n) const override {
    return index_of_[n - 1] + 1 == static_cast<int>(pos_[chr_of_[n - 1]].size());
  }
  void IntvlMkNames(int chr, int k, std::string& left, std::string& right) const override {
    int first = 0;
    for (int c = 0; c < chr; ++c) first += static_cast<int>(pos_[c].size());
    left = names_[first + k];
    right = names_[first + k + 1];
  }
  int TotalMkNum() const override { return static_cast<int>(chr_of_.size()); }
  int MaxMkNameLen() const override { return 3; }
  int TraitNum() const override { return static_cast<int>(traits_.size()); }
  const std::string& TraitName(int trait) const override { return trait_names_[trait]; }
  int PopType() const override { return pop_type; }
  int ParentNum() const override { return parents; }
  int EnvNum() const override { return envs; }
  int RepNum() const override { return reps; }
  bool IsMultiTrait() const override { return multi_trait; }
  bool IsHeterosisQTL() const override { return heterosis; }
  void TraitVal(int trait, std::vector<double>& out) const override { out = traits_[trait]; }
  void PopLabel(int trait, std::vector<std::string>& out) const override {
    out.assign(traits_[trait].size(), "P");
  }
  std::vector<std::string> RepLabel(int trait) const override { return Cycle(trait, reps); }
  std::vector<std::string> EnvLabel(int trait) const override { return Cycle(trait, envs); }
  void GenertPermuSeq(int trait, std::vector<std::vector<int>>& out, int count) const override {
    std::vector<int> seq(traits_[trait].size());
    for (std::size_t k = 0; k < seq.size(); ++k) seq[k] = static_cast<int>(k);
    MatFunc::ShuffleVec(seq, count, out);
  }
  void PosCoeffA(std::vector<double>& out, int, int chr, int left, double rL,
                 double rR) const override {
    int first = 0;
    for (int c = 0; c < chr; ++c) first += static_cast<int>(pos_[c].size());
    const dvector& cl = codes_[first + left];
    const dvector& cr = codes_[first + left + 1];
    const double w = rL + rR > 0.0 ? rL / (rL + rR) : 0.0;
    out.resize(cl.size());
    for (std::size_t i = 0; i < cl.size(); ++i) out[i] = (1.0 - w) * cl[i] + w * cr[i];
    if (zero_one) {
      for (double& value : out) value = (value + 1.0) / 2.0;
    }
  }

  // The coefficients of a marker (1-based global number) over the individuals.
  const dvector& MarkerCodes(int marker) const { return codes_[marker - 1]; }

 private:
  std::vector<std::string> Cycle(int trait, int levels) const {
    std::vector<std::string> out(traits_[trait].size());
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = "L" + std::to_string(k % levels + 1);
    return out;
  }

  std::vector<dvector> pos_;
  ivector chr_of_;
  ivector index_of_;
  std::vector<std::string> names_;
  std::vector<dvector> codes_;
  std::vector<dvector> traits_;
  std::vector<std::string> trait_names_;
};

// A selector that lists the intervals of the map and, when cofactor markers are given, offers
// each as a one-column cofactor block to intervals of other chromosomes.
class ListingSelector : public intv_slct {
 public:
  explicit ListingSelector(FakeCross* pop, ivector cofactor_markers = {})
      : intv_slct(pop, AnalysisSettings()),
        pop_(pop),
        cofactor_markers_(std::move(cofactor_markers)) {
    for (int m : cofactor_markers_) blocks_.push_back(matrix{pop->MarkerCodes(m)});
  }
  void Prepare(int permutations) override {
    _permu_num = permutations;
    _mk_num = pop_->TotalMkNum();
    for (int m = 1; m <= _mk_num; ++m) {
      if (!pop_->IsChrLastMk(m)) _intervals.push_back(m);
    }
    _intv_num = static_cast<int>(_intervals.size());
  }
  void Scan1D() override {}
  void CalcuCriticalF() override {}
  void SearchPeak() override {}
  void IntervalModelSlct() override {}
  bool GetCofactors(int, int interval, matrix& out) const override {
    out.clear();
    if (cofactor_markers_.empty()) return false;
    for (std::size_t k = 0; k < cofactor_markers_.size(); ++k) {
      if (pop_->MkChr(cofactor_markers_[k]) == pop_->MkChr(interval)) continue;
      out.push_back(blocks_[k][0]);
    }
    return true;
  }

 private:
  FakeCross* pop_;
  ivector cofactor_markers_;
  std::vector<matrix> blocks_;
};

// The root model with its lists open to the tests.
class OpenModel : public MCIM {
 public:
  using MCIM::_env_num;
  using MCIM::_intervals;
  using MCIM::_obs_num;
  using MCIM::_permu_num;
  using MCIM::_records;
  using MCIM::_rep_num;
  using MCIM::_settings;
  using MCIM::_trait_num;
  using MCIM::_x_env;
  using MCIM::_x_pop;
  using MCIM::_x_rep;
  using MCIM::_y;
  using MCIM::AllPeakLoci;
  using MCIM::QtlLoci;
  using MCIM::SetAllPeakLoci;
  using MCIM::SetQtlLoci;
  OpenModel(data* pop, std::unique_ptr<intv_slct> slct,
            const AnalysisSettings& settings = AnalysisSettings())
      : MCIM(pop, std::move(slct), settings) {}
};

}  // namespace scan_test
