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
  // The integer from PopType is cast straight to PopCode, so the code tests in choose_model depend
  // on both using the same numbering.
  facts.pop_type = static_cast<PopCode>(pop.PopType());
  facts.env_num = pop.EnvNum();
  return facts;
}

ModelChoice choose_model(const data& pop, const AnalysisSettings& settings) {
  return choose_model(population_facts(pop), settings);
}

namespace {

bool Registered(const ModelRegistry& registry, const ModelChoice& choice) {
  return registry.selectors.count(choice.selector) != 0 && registry.models.count(choice.model) != 0;
}

}  // namespace

// pop is dereferenced at once, so it must not be null. The selector is built first and moved into
// the model builder, so the model owns it. A choice whose model or selector name is missing from
// the registry gives null, and the triplet exception from choose_model passes through.
std::unique_ptr<MCIM> create_model(const data* pop, const AnalysisSettings& settings) {
  const ModelRegistry& registry = model_registry();
  const PopulationFacts facts = population_facts(*pop);
  const ModelChoice choice = choose_model(facts, settings);
  if (Registered(registry, choice)) {
    return registry.models.at(choice.model)(
        pop, registry.selectors.at(choice.selector)(pop, settings), settings);
  }
  return nullptr;
}
