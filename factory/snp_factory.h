// The factory of the SNP route: the class of the SNP mapping family for a loaded population
// and the run options, and the model built from it.
#pragma once

#include <memory>
#include <string>

#include "factory/model_factory.h"
#include "settings/analysis_settings.h"

class data;
class mk_slct;

// The SNP model class for the population facts under the given settings; a pure function of
// its arguments, empty when no class fits. Raises "Invalid marker type for SNP mapping!" for a
// cross of other than two parents, "Invalid QTL mapping model selection!" for trait groups and
// "Invalid triplet interaction model selection!" for triplet models of codes other than 0 to 4.
std::string choose_snp_model(const PopulationFacts& facts, const AnalysisSettings& settings);

// Builds the SNP model of a run with the run's settings (it keeps a copy); the population
// stays the caller's and must outlive the model. Returns null when no class fits (choose_snp_model
// then names none).
std::unique_ptr<mk_slct> create_snp_model(const data* pop, const AnalysisSettings& settings);
