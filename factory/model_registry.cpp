// The registry of every model family built into this program.
#include "factory/model_registry.h"

const ModelRegistry& model_registry() {
  static const ModelRegistry registry = [] {
    ModelRegistry r;
    register_two_parent_models(r);
    register_triplet_models(r);
    register_multiway_models(r);
    register_multitrait_models(r);
    return r;
  }();
  return registry;
}
