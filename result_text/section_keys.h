// The keys of the result file: the first words, beginning with "_", of the lines that open its
// sections and of the keyed lines inside them, as the writers write them and the readers look
// for them. One table for both, so that a key a writer gains is a key every reader knows.
#pragma once

#include <string_view>

struct SectionKey {
  std::string_view key;
  // A section that a trait block holds at most once (the plot sections of the triplet scan,
  // the keyed lines inside the plot sections and the parts of the configuration aside).
  bool once_per_trait;
  // Whether words follow the key on its line (the number and name of a trait, the values of
  // the keyed lines inside the plot sections, the mean and variance of the variance
  // components, the sentence of "_General"); every other key stands alone on its line.
  bool words_after = false;
};

// Every key a run writes, and the keys of the sections other builds write ("_F_plot_for_R"),
// in the order of the file.
inline constexpr SectionKey kSectionKeys[] = {
    {"_trait", false, true},
    {"_plot_interval", true},
    {"_plot_marker", true},
    {"_critical_value", false, true},
    {"_interval", false, true},
    {"_marker", false, true},
    {"_distance", false, true},
    {"_plot_interval_interaction", true},
    {"_plot_marker_interaction", true},
    {"_plot_interval_triplet_interaction", true},
    {"_plot_QTL", true},
    {"_plot_epistasis", false},
    {"_interval_x", false, true},
    {"_interval_y", false, true},
    {"_interval_z", false, true},
    {"_distance_x", false, true},
    {"_distance_y", false, true},
    {"_distance_z", false, true},
    {"_plot_triplet", false},
    {"_F_plot_for_R", false, true},
    {"_variance_components", true, true},
    {"_heterosis", true},
    {"_all_peaks_1D", true},
    {"_all_peaks_2D", true},
    {"_all_peaks_3D", true},
    {"_QTL_effect", true},
    {"_QTL_heritability", true},
    {"_QTL_heterosis", true},
    {"_epistasis_effect", true},
    {"_epistasis_heritability", true},
    {"_epistasis_heterosis", true},
    {"_triplet_interaction_effect", true},
    {"_triplet_heritability", true},
    {"_three_SNP_interaction_heritability", true},
    {"_genotype_value", true},
    {"_superior_genotype", true},
    {"_individual_genotype_value", false},
    {"_general", false},
    {"_Phenomenon_correlation_coefficient:", false},
    {"_Genetic_effects_correlation_coefficient:", false},
    {"_Gene_by_Environment_effects_correlation_coefficient:", false},
    {"_Configuration_setting_in_computation", false},
    {"_General", false, true},
    {"_Significance_Level_Configuration", false},
    {"_Genome_Scan_Configuration", false},
};

// The sections of a trait block in the order the writers give them (the scans, the variance
// components and heterosis, then each effect table after the peak list of its scan and before
// the tables of its loci, then the predictions). Sections of a trait stand in this order; the
// grids of the three-locus scans may follow each other. Not listed: the keyed lines inside the
// sections, the sections that other builds write, and those that open the correlations of a
// trait group or the configuration, which stand between trait blocks.
inline constexpr std::string_view kBlockOrder[] = {
    "_plot_interval",
    "_plot_marker",
    "_plot_interval_interaction",
    "_plot_marker_interaction",
    "_plot_interval_triplet_interaction",
    "_plot_QTL",
    "_plot_epistasis",
    "_plot_triplet",
    "_variance_components",
    "_heterosis",
    "_all_peaks_1D",
    "_QTL_effect",
    "_QTL_heritability",
    "_QTL_heterosis",
    "_all_peaks_2D",
    "_epistasis_effect",
    "_epistasis_heritability",
    "_epistasis_heterosis",
    "_all_peaks_3D",
    "_triplet_interaction_effect",
    "_triplet_heritability",
    "_three_SNP_interaction_heritability",
    "_genotype_value",
    "_superior_genotype",
    "_individual_genotype_value",
};

// The numbered keys: a fixed start, a whole number, a fixed end ("_environment_2",
// "_for_50%_highest_value").
struct NumberedKey {
  std::string_view start;
  std::string_view end;
};

inline constexpr NumberedKey kNumberedKeys[] = {
    {"_environment_", ""},
    {"_for_", "%_highest_value"},
    {"_for_", "%_lowest_value"},
};
