// The factory of the interval-mapping route: chooses the model class and the matching
// marker-interval selector for a loaded population and the run options, and builds both.
// It sits above every model folder; each model family hands it the builders of its classes.
#pragma once

#include <memory>
#include <string>

#include "population/population_codes.h"
#include "settings/analysis_settings.h"

class data;
class MCIM;

// The facts of a loaded population that decide the model class.
struct PopulationFacts {
  bool heterosis_qtl = false;      // heterosis-QTL data
  bool multi_trait = false;        // trait groups analysed together
  int parent_num = 2;              // parents of the cross: 2, 4 or 8
  PopCode pop_type = PopCode::DH;  // population code
  int env_num = 1;                 // environments
};

// The facts of a population object.
PopulationFacts population_facts(const data& pop);

// The classes create_model builds for a population and the run options: model and
// selector class names, both empty when no class fits the population.
struct ModelChoice {
  std::string model;
  std::string selector;
};

// The model and selector classes for the population facts under the given settings; a pure
// function of its arguments. Raises "Invalid triplet interaction model selection!" for
// triplet models of a population other than a two-parent cross of codes 0 to 4.
ModelChoice choose_model(const PopulationFacts& facts, const AnalysisSettings& settings);

// The choice for a population object under the given settings.
ModelChoice choose_model(const data& pop, const AnalysisSettings& settings);

// Builds the selector and the model of a run with the run's settings (both keep a copy) and
// returns the model, which owns the selector; the population stays the caller's and must
// outlive the model. Returns null when no model class fits the population (choose_model then
// names none).
std::unique_ptr<MCIM> create_model(const data* pop, const AnalysisSettings& settings);
