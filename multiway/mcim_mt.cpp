// The additive multiway model: construction and the mixed model of one trait.
#include "multiway/mcim_mt.h"

#include <utility>

#include "numerics/error.h"
#include "numerics/mixed_model_mt.h"
#include "population/data.h"

MCIM_MT::MCIM_MT(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {
  SetUpMultiway();
}

MCIM_MT::MCIM_MT() = default;

MCIM_MT::~MCIM_MT() = default;

void MCIM_MT::SetUpMultiway() {
  if (_settings.individual_genotype) {
    throw Error(
        "Individual genotypic values of multiway crosses are not available: switch their "
        "estimation off.");
  }
  _parent_num = _data != nullptr ? _data->ParentNum() : 0;
  _block_size.clear();
  // Superior genotypes of parent-allele effects are not predicted; only this run's copy of
  // the settings changes.
  _settings.superior_prediction = false;
}

// The trait's observations, the population design as fixed effects, and replications (as
// blocks) and environments as random components; the QTL blocks follow as random components.
std::unique_ptr<mixed_model> MCIM_MT::CreateMixedModel(int trait) const {
  return NewMixedModelMT(trait);
}

std::unique_ptr<mixed_model_MT> MCIM_MT::NewMixedModelMT(int trait) const {
  auto model = std::make_unique<mixed_model_MT>(_settings.sl_putative);
  model->import(_y[trait]);
  model->set_parent_num(_parent_num);
  // The group tables count the replication block only when it enters the model.
  model->set_levels(RepBlocks() ? _rep_num : 1, _env_num);
  model->push_back_X(_x_pop[trait]);
  if (RepBlocks()) model->push_back_U(_x_rep[trait]);
  if (_env_num > 1) model->push_back_U(_x_env[trait]);
  model->set_method_option(1, 1, 1);
  return model;
}
