// The program-wide options of a mapping run with their built-in defaults. Written by the run
// options of the command line or the desktop shell and by the data-file reader before a run;
// read by the factories, selectors and model stages while the run executes.
#pragma once

#include <string>

struct AnalysisSettings {
  static inline bool interval_mapping = true;     // interval-mapping route (create_model)
  static inline bool epistasis = true;            // "Map Epistasis"
  static inline bool high_order_epistasis = true; // AA, AD, DA, DD for dominance populations
  static inline bool scan_2d = true;              // "Do 2D Genome Scan"
  static inline double filtration_window = 10.0;  // cM on each side of a peak
  static inline double sl_candidate = 0.05;       // candidate interval selection
  static inline double testing_window = 10.0;     // cM between tested interval and cofactor
  static inline double walk_speed = 1.0;          // cM between test points
  static inline int permutation_times = 1000;     // 0: false-discovery-rate rule
  static inline bool superior_prediction = true;  // superior genotype prediction
  static inline double display_scale = 0.1;       // share of individuals listed high and low
  static inline double sl_putative = 0.05;        // putative QTL and epistasis detection
  static inline int range_factor = 10;            // factor on a peak's P value for support ranges
  static inline int gibbs_size = 20000;           // 0: jackknife
  static inline double sl_effect = 0.05;          // effects presented and kept for prediction
  static inline int precision = 4;                // decimals of the result tables
  static inline bool snp_mapping = false;         // SNP route (create_snp_model)
  static inline bool triplet = false;             // triplet interaction models
  static inline bool rep_as_block = false;        // replications as blocks
  static inline bool scan_3d = false;             // three-dimensional scan for triplets
  static inline bool individual_genotype = false; // genotypic value of every individual
  static inline bool show_all_peaks = false;      // list every peak whatever the critical value
  static inline bool write_config = true;         // write the configuration section
  static inline bool f_plot_for_r = false;        // plot sections in the form read by R scripts
  static inline bool show_f_values = true;        // F values in the scan profiles

  // Puts every field back to its built-in default.
  static void RestoreDefaults();
  // Sets the data-file options (the fields a data file may switch) to their defaults, as
  // every load of a population does before the data reader runs.
  static void ResetDataFileOptions();
  // Checks the values that would hang a scan or index out of range; returns an empty text
  // when all are usable, else the message naming the first bad field.
  static std::string Validate();
};
