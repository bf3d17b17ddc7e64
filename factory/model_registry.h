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

using SelectorBuilder = std::unique_ptr<intv_slct> (*)(data*);
using ModelBuilder = std::unique_ptr<MCIM> (*)(data*, std::unique_ptr<intv_slct>);

struct ModelRegistry {
  std::map<std::string, SelectorBuilder> selectors;
  std::map<std::string, ModelBuilder> models;

  template <typename Selector>
  void AddSelector(const std::string& name) {
    selectors[name] = [](data* pop) -> std::unique_ptr<intv_slct> {
      return std::make_unique<Selector>(pop);
    };
  }
  template <typename Model>
  void AddModel(const std::string& name) {
    models[name] = [](data* pop, std::unique_ptr<intv_slct> slct) -> std::unique_ptr<MCIM> {
      return std::make_unique<Model>(pop, std::move(slct));
    };
  }
};

// The registry with the classes of every family built into this program.
const ModelRegistry& model_registry();

// Registration of each family's classes.
void register_two_parent_models(ModelRegistry& registry);
