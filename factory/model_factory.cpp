// Building the model and selector of a run from the chosen class names.
#include "factory/model_factory.h"

#include "factory/model_registry.h"
#include "mcim/mcim.h"
#include "population/data.h"
#include "selection/intv_slct.h"

PopulationFacts population_facts(const data& pop) {
  PopulationFacts facts;
  facts.heterosis_qtl = pop.IsHeterosisQTL();
  facts.multi_trait = pop.IsMultiTrait();
  facts.parent_num = pop.ParentNum();
  facts.pop_type = static_cast<PopCode>(pop.PopType());
  facts.env_num = pop.EnvNum();
  return facts;
}

ModelChoice choose_model(const data& pop, const AnalysisSettings& settings) {
  return choose_model(population_facts(pop), settings);
}

std::unique_ptr<MCIM> create_model(const data* pop, const AnalysisSettings& settings) {
  const ModelChoice choice = choose_model(*pop, settings);
  const ModelRegistry& registry = model_registry();
  const auto selector = registry.selectors.find(choice.selector);
  const auto model = registry.models.find(choice.model);
  if (selector == registry.selectors.end() || model == registry.models.end()) return nullptr;
  return model->second(pop, selector->second(pop, settings), settings);
}
