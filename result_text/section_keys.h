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
};

// Every key a run writes, and the keys of the sections other builds write ("_F_plot_for_R"),
// in the order of the file.
inline constexpr SectionKey kSectionKeys[] = {
    {"_trait", false},
    {"_plot_interval", true},
    {"_plot_marker", true},
    {"_critical_value", false},
    {"_interval", false},
    {"_marker", false},
    {"_distance", false},
    {"_plot_interval_interaction", true},
    {"_plot_marker_interaction", true},
    {"_plot_interval_triplet_interaction", true},
    {"_plot_QTL", true},
    {"_plot_epistasis", false},
    {"_interval_x", false},
    {"_interval_y", false},
    {"_interval_z", false},
    {"_distance_x", false},
    {"_distance_y", false},
    {"_distance_z", false},
    {"_plot_triplet", false},
    {"_F_plot_for_R", false},
    {"_variance_components", true},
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
    {"_General", false},
    {"_Significance_Level_Configuration", false},
    {"_Genome_Scan_Configuration", false},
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
