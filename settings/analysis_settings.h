// The options of a mapping run with their built-in defaults, as a plain value. The command line
// or the desktop shell edits the program-wide instance; a run copies it at its start, the data
// file of the run's population sets its own options in that copy, and the factory, the
// selectors and the model stages read the copy they were given.
#pragma once

#include <string>

struct AnalysisSettings {
  bool interval_mapping = true;      // interval-mapping route (create_model)
  bool epistasis = true;             // "Map Epistasis"
  bool high_order_epistasis = true;  // AA, AD, DA, DD for dominance populations
  bool scan_2d = true;               // "Do 2D Genome Scan"
  double filtration_window = 10.0;   // cM on each side of a peak
  double sl_candidate = 0.05;        // candidate interval selection
  double testing_window = 10.0;      // cM between tested interval and cofactor
  double walk_speed = 1.0;           // cM between test points
  int permutation_times = 1000;      // 0: false-discovery-rate rule
  bool superior_prediction = true;   // superior genotype prediction
  double display_scale = 0.1;        // share of individuals listed high and low
  double sl_putative = 0.05;         // putative QTL and epistasis detection
  int range_factor = 10;             // factor on a peak's P value for support ranges
  int gibbs_size = 20000;            // 0: jackknife
  double sl_effect = 0.05;           // effects presented and kept for prediction
  int precision = 4;                 // decimals of the result tables
  bool snp_mapping = false;          // SNP route (create_snp_model)
  bool triplet = false;              // triplet interaction models
  bool rep_as_block = false;         // replications as blocks
  bool scan_3d = false;              // three-dimensional scan for triplets
  bool individual_genotype = false;  // genotypic value of every individual
  bool show_all_peaks = false;       // list every peak whatever the critical value
  bool write_config = true;          // write the configuration section
  bool f_plot_for_r = false;         // plot sections in the form read by R scripts
  bool show_f_values = true;         // F values in the scan profiles

  // Sets the data-file options (the fields a data file may switch) to their defaults, as
  // every load of a population does before the data reader runs.
  void ResetDataFileOptions();
  // Checks the values that would hang a scan or index out of range; returns an empty text
  // when all are usable, else the message naming the first bad field.
  std::string Validate() const;
};

// The program-wide instance that the command line and the settings dialogs edit; runs take
// a copy of it at their start and never read it afterwards.
AnalysisSettings& program_settings();
