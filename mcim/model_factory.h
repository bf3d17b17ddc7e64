// The factory of the interval-mapping route: chooses the model class and the matching
// marker-interval selector for a loaded population and the run options, and builds both.
#pragma once

#include <memory>
#include <string>

class data;
class MCIM;

// The classes create_model builds for a population and the current options: model and
// selector class names, both empty when no class fits the population.
struct ModelChoice {
  std::string model;
  std::string selector;
};

// The model and selector classes for the population under the current AnalysisSettings.
// Raises "Invalid triplet interaction model selection!" for triplet models of a population
// other than a two-parent cross of codes 0 to 4.
ModelChoice choose_model(const data& pop);

// Builds the selector and the model of a run and returns the model, which owns the selector;
// the population stays the caller's and must outlive the model. Returns null when no class
// fits the population, or when the chosen class is not part of this program yet
// (choose_model names it).
std::unique_ptr<MCIM> create_model(data* pop);
