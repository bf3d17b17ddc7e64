// Keeps what a load of population files may change (the population object itself, the map
// function and, for the data readers, the data-file options of the settings the load writes)
// and puts it back when the load fails.
#pragma once

#include "numerics/genetic_map.h"
#include "population/data.h"
#include "settings/analysis_settings.h"

class LoadGuard {
 public:
  // settings: the settings value the load writes its data-file options into, or null when
  // the load writes none (the map readers).
  explicit LoadGuard(data& population, AnalysisSettings* settings = nullptr)
      : population_(population),
        saved_(population),
        settings_(settings),
        saved_settings_(settings != nullptr ? *settings : AnalysisSettings()) {}
  LoadGuard(const LoadGuard&) = delete;
  LoadGuard& operator=(const LoadGuard&) = delete;
  ~LoadGuard() {
    if (committed_) return;
    population_.data::operator=(saved_);
    g_map_function = map_function_;
    if (settings_ != nullptr) *settings_ = saved_settings_;
  }
  // The load succeeded: keep what it wrote.
  void Commit() { committed_ = true; }

 private:
  data& population_;
  const data saved_;
  bool committed_ = false;
  AnalysisSettings* const settings_;
  const AnalysisSettings saved_settings_;
  int map_function_ = g_map_function;
};
