// The builders of the model and selector classes by class name. Each model family lists its
// classes in a registration function of its own; the factory looks names up here.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

class data;
class intv_slct;
class MCIM;
struct AnalysisSettings;

using SelectorBuilder = std::unique_ptr<intv_slct> (*)(const data*, const AnalysisSettings&);
using ModelBuilder = std::unique_ptr<MCIM> (*)(const data*, std::unique_ptr<intv_slct>,
                                               const AnalysisSettings&);

struct ModelRegistry {
  std::map<std::string, SelectorBuilder> selectors;
  std::map<std::string, ModelBuilder> models;

  template <typename Selector>
  void AddSelector(const std::string& name) {
    selectors[name] = [](const data* pop,
                         const AnalysisSettings& settings) -> std::unique_ptr<intv_slct> {
      return std::make_unique<Selector>(pop, settings);
    };
  }
  template <typename Model>
  void AddModel(const std::string& name) {
    models[name] = [](const data* pop, std::unique_ptr<intv_slct> slct,
                      const AnalysisSettings& settings) -> std::unique_ptr<MCIM> {
      return std::make_unique<Model>(pop, std::move(slct), settings);
    };
  }
};

// The registry with the classes of every family built into this program.
const ModelRegistry& model_registry();

// Registration of each family's classes.
void register_two_parent_models(ModelRegistry& registry);
void register_triplet_models(ModelRegistry& registry);
void register_multiway_models(ModelRegistry& registry);
void register_multitrait_models(ModelRegistry& registry);
