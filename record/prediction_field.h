// One field of a trait's superior-genotype record as the prediction steps write it: the general
// entry and, where the field has one, its list of one entry per environment. The steps that
// run in general and in every environment name the field once and the environment they fill.
#pragma once

#include <cassert>
#include <vector>

#include "record/trait_record.h"

template <typename T>
struct PredictionField {
  T SuperiorGenotypes::*general;
  std::vector<T> SuperiorGenotypes::*by_env = nullptr;
};

// The general entry of a field (env < 0, or a field without environments) or the entry of
// environment env, which the list must hold.
template <typename T>
T& EnvSlot(SuperiorGenotypes& superior, const PredictionField<T>& field, int env) {
  if (env < 0 || field.by_env == nullptr) return superior.*field.general;
  assert(env < static_cast<int>((superior.*field.by_env).size()));
  return (superior.*field.by_env)[env];
}
