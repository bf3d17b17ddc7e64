// The model root: construction, the run driver, the import of the trait values and base
// designs, the Henderson III and mixed-model builders and the coefficient of a putative QTL.
#include "mcim/mcim.h"

#include <algorithm>
#include <cassert>
#include <iostream>
#include <string>
#include <utility>

#include "mcim/analysis_settings.h"
#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/hend3.h"
#include "numerics/hend3_permu.h"
#include "numerics/mixed_model.h"
#include "population/data.h"

namespace {

// The settings check for the run's permutation count, which may differ from the stored one.
std::string ValidateRunSettings(int permutations) {
  const int stored = AnalysisSettings::permutation_times;
  AnalysisSettings::permutation_times = permutations;
  std::string message = AnalysisSettings::Validate();
  AnalysisSettings::permutation_times = stored;
  return message;
}

}  // namespace

MCIM::MCIM(data* pop, std::unique_ptr<intv_slct> slct) : _data(pop), _slct(std::move(slct)) {}

MCIM::MCIM() = default;

void MCIM::StageText(const char* text) { std::cout << text << "\n\n" << std::flush; }

MCIM::~MCIM() = default;

void MCIM::Run(int permutations) {
  const std::string problem = ValidateRunSettings(permutations);
  if (!problem.empty()) throw Error(problem);
  if (_data == nullptr || _slct == nullptr) {
    throw Error("The model has no population data or no selector! MCIM::Run");
  }
  ImportData(permutations);
  GenomeScan();
  StageText("Now perform genetic effect estimation ......");
  EstimateEffect(AnalysisSettings::precision);
  if (AnalysisSettings::superior_prediction) {
    StageText("Predicting superior genotypes by QTL efffects!");
    PredictSuperior();
  }
  if (AnalysisSettings::individual_genotype) {
    StageText("Estimating individual genotypes by QTL effects!");
    EstimateIndGeno();
  }
  StageText("Computation complete, have fun!");
}

void MCIM::ImportData(int permutations) {
  _trait_num = _data->TraitNum();
  _rep_num = _data->RepNum();
  _env_num = _data->EnvNum();
  _permu_num = permutations;

  _y.assign(_trait_num, dvector());
  _obs_num.assign(_trait_num, 0);
  for (int t = 0; t < _trait_num; ++t) {
    _data->TraitVal(t, _y[t]);
    _obs_num[t] = static_cast<int>(_y[t].size());
  }
  _x_pop.assign(_trait_num, matrix());
  _x_rep.assign(_trait_num, matrix());
  _x_env.assign(_trait_num, matrix());
  std::vector<std::string> labels;
  for (int t = 0; t < _trait_num; ++t) {
    _data->PopLabel(t, labels);
    MatFunc::coeff_X(labels, _x_pop[t]);
    if (AnalysisSettings::rep_as_block && _rep_num > 1) {
      MatFunc::coeff_X(_data->RepLabel(t), _x_rep[t]);
    }
    if (_env_num > 1) MatFunc::coeff_X(_data->EnvLabel(t), _x_env[t]);
  }
}

std::unique_ptr<Hend3_ST> MCIM::CreateHend3(int trait, int permutations) const {
  assert(trait >= 0 && trait < _trait_num);
  std::unique_ptr<Hend3_ST> test;
  if (permutations <= 0) {
    test = std::make_unique<Hend3_ST>();
  } else {
    test = std::make_unique<Hend3_Permu_ST>(permutations);
  }
  test->init(_y[trait]);
  test->CalcuYtY();
  test->PushBackX(_x_pop[trait]);
  if (AnalysisSettings::rep_as_block && _rep_num > 1) test->PushBackX(_x_rep[trait]);
  if (_env_num > 1) test->PushBackX(_x_env[trait]);
  return test;
}

std::unique_ptr<mixed_model> MCIM::CreateMixedModel(int trait) const {
  assert(trait >= 0 && trait < _trait_num);
  auto model = std::make_unique<mixed_model>();
  model->import(_y[trait]);
  model->push_back_X(_x_pop[trait]);
  if (AnalysisSettings::rep_as_block && _rep_num > 1) model->push_back_U(_x_rep[trait]);
  if (_env_num > 1) model->push_back_U(_x_env[trait]);
  model->set_method_option(1, 1, 1);
  return model;
}

void MCIM::CalcuPosCoeff(int trait, int interval, double position, matrix& out) const {
  out.resize(1);
  CalcuPosCoeffA(out[0], trait, interval, position);
}

void MCIM::CalcuPosCoeffD(dvector& out, int, int, double) const { out.clear(); }

void MCIM::CalcuPosCoeffA(dvector& out, int trait, int interval, double position) const {
  const int chr = _data->MkChr(interval);
  const int left = _data->MkIndexChr(interval);
  const double length = _data->IntvlDst(chr, left + 1);
  const double r_left = GenetFunc::r(position);
  const double r_right = GenetFunc::r(length - position);
  _data->PosCoeffA(out, trait, chr, left, r_left, r_right);
}

void MCIM::GenomeScan() { GenomeScan1D(); }

int MCIM::EpiNum(int) const { return 0; }

int MCIM::TriNum(int) const { return 0; }

std::vector<Locus> MCIM::QtlLoci(int trait) const {
  std::vector<Locus> loci;
  if (trait >= static_cast<int>(_qtl_interval.size())) return loci;
  for (std::size_t k = 0; k < _qtl_interval[trait].size(); ++k) {
    Locus locus;
    if (trait < static_cast<int>(_qtl_point.size()) && k < _qtl_point[trait].size()) {
      locus.point = _qtl_point[trait][k];
    }
    locus.interval = _qtl_interval[trait][k];
    locus.position = _qtl_position[trait][k];
    if (trait < static_cast<int>(_qtl_range.size()) && k < _qtl_range[trait][0].size()) {
      locus.range = {_qtl_range[trait][0][k], _qtl_range[trait][1][k]};
    }
    loci.push_back(locus);
  }
  return loci;
}

void MCIM::SetQtlLoci(int trait, const std::vector<Locus>& loci) {
  const std::size_t traits = std::max<std::size_t>(trait + 1, _qtl_interval.size());
  _qtl_point.resize(traits);
  _qtl_interval.resize(traits);
  _qtl_position.resize(traits);
  _qtl_range.resize(traits, std::vector<dvector>(2));
  _qtl_point[trait].clear();
  _qtl_interval[trait].clear();
  _qtl_position[trait].clear();
  for (dvector& ends : _qtl_range[trait]) ends.clear();
  for (const Locus& locus : loci) {
    _qtl_point[trait].push_back(locus.point);
    _qtl_interval[trait].push_back(locus.interval);
    _qtl_position[trait].push_back(locus.position);
    _qtl_range[trait][0].push_back(locus.range[0]);
    _qtl_range[trait][1].push_back(locus.range[1]);
  }
}

std::vector<Locus> MCIM::AllPeakLoci(int trait) const {
  std::vector<Locus> loci;
  if (trait >= static_cast<int>(_all_peak_point.size())) return loci;
  for (std::size_t k = 0; k < _all_peak_point[trait].size(); ++k) {
    Locus locus;
    locus.point = _all_peak_point[trait][k];
    locus.interval = _all_peak_interval[trait][k];
    locus.position = _all_peak_position[trait][k];
    loci.push_back(locus);
  }
  return loci;
}

void MCIM::SetAllPeakLoci(int trait, const std::vector<Locus>& loci) {
  const std::size_t traits = std::max<std::size_t>(trait + 1, _all_peak_point.size());
  _all_peak_point.resize(traits);
  _all_peak_interval.resize(traits);
  _all_peak_position.resize(traits);
  _all_peak_point[trait].clear();
  _all_peak_interval[trait].clear();
  _all_peak_position[trait].clear();
  for (const Locus& locus : loci) {
    _all_peak_point[trait].push_back(locus.point);
    _all_peak_interval[trait].push_back(locus.interval);
    _all_peak_position[trait].push_back(locus.position);
  }
}

std::vector<LocusPair> MCIM::EpiPairs(int trait) const {
  std::vector<LocusPair> pairs;
  if (trait >= static_cast<int>(_epi_interval.size())) return pairs;
  for (std::size_t k = 0; k < _epi_interval[trait][0].size(); ++k) {
    LocusPair pair;
    for (int side = 0; side < 2; ++side) {
      Locus& locus = pair[side];
      if (trait < static_cast<int>(_epi_point.size()) && k < _epi_point[trait][side].size()) {
        locus.point = _epi_point[trait][side][k];
      }
      locus.interval = _epi_interval[trait][side][k];
      locus.position = _epi_position[trait][side][k];
      if (trait < static_cast<int>(_epi_range.size()) && k < _epi_range[trait][0].size()) {
        locus.range = {_epi_range[trait][2 * side][k], _epi_range[trait][2 * side + 1][k]};
      }
    }
    pairs.push_back(pair);
  }
  return pairs;
}

void MCIM::SetEpiPairs(int trait, const std::vector<LocusPair>& pairs) {
  const std::size_t traits = std::max<std::size_t>(trait + 1, _epi_interval.size());
  _epi_point.resize(traits, std::vector<ivector>(2));
  _epi_interval.resize(traits, std::vector<ivector>(2));
  _epi_position.resize(traits, std::vector<dvector>(2));
  _epi_range.resize(traits, std::vector<dvector>(4));
  for (ivector& list : _epi_point[trait]) list.clear();
  for (ivector& list : _epi_interval[trait]) list.clear();
  for (dvector& list : _epi_position[trait]) list.clear();
  for (dvector& list : _epi_range[trait]) list.clear();
  for (const LocusPair& pair : pairs) {
    for (int side = 0; side < 2; ++side) {
      _epi_point[trait][side].push_back(pair[side].point);
      _epi_interval[trait][side].push_back(pair[side].interval);
      _epi_position[trait][side].push_back(pair[side].position);
      _epi_range[trait][2 * side].push_back(pair[side].range[0]);
      _epi_range[trait][2 * side + 1].push_back(pair[side].range[1]);
    }
  }
}
