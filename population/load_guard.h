// Keeps what a load of population files may change (the population object itself, the map
// function and the data-file options of AnalysisSettings) and puts it back when the load fails.
#pragma once

#include "mcim/analysis_settings.h"
#include "numerics/genetic_map.h"
#include "population/data.h"

class LoadGuard {
 public:
  explicit LoadGuard(data& population) : population_(population), saved_(population) {}
  LoadGuard(const LoadGuard&) = delete;
  LoadGuard& operator=(const LoadGuard&) = delete;
  ~LoadGuard() {
    if (committed_) return;
    population_.data::operator=(saved_);
    g_map_function = map_function_;
    AnalysisSettings::interval_mapping = interval_mapping_;
    AnalysisSettings::snp_mapping = snp_mapping_;
    AnalysisSettings::triplet = triplet_;
    AnalysisSettings::scan_3d = scan_3d_;
    AnalysisSettings::rep_as_block = rep_as_block_;
    AnalysisSettings::individual_genotype = individual_genotype_;
    AnalysisSettings::display_scale = display_scale_;
  }
  // The load succeeded: keep what it wrote.
  void Commit() { committed_ = true; }

 private:
  data& population_;
  const data saved_;
  bool committed_ = false;
  int map_function_ = g_map_function;
  bool interval_mapping_ = AnalysisSettings::interval_mapping;
  bool snp_mapping_ = AnalysisSettings::snp_mapping;
  bool triplet_ = AnalysisSettings::triplet;
  bool scan_3d_ = AnalysisSettings::scan_3d;
  bool rep_as_block_ = AnalysisSettings::rep_as_block;
  bool individual_genotype_ = AnalysisSettings::individual_genotype;
  double display_scale_ = AnalysisSettings::display_scale;
};
