// The linkage-grouping analysis: segregation filter, pairwise recombination fractions with
// the linkage test, map distances, grouping, ordering within groups, removal of small groups
// and the grouped map and marker data. The root class carries the run; each population class
// supplies its one- and two-marker probability models.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "linkage/linkage_data.h"
#include "linkage/two_point_tables.h"
#include "settings/linkage_settings.h"

class linkage {
 public:
  virtual ~linkage() = default;

  // Copies the reader's data and the checked settings; the output paths are those of output().
  void init(const linkage_data& reader, const std::string& map_file, const std::string& data_file,
            const LinkageSettings& settings);
  // Checks the settings and copies them in (called by init).
  void check_setting(const linkage_data& reader, const LinkageSettings& settings);

  // The whole analysis in memory.
  virtual void run();
  // Writes the grouped marker data and map: both files appear only when both are complete.
  virtual void output();
  // The two files' texts.
  void write_grouped_data(std::ostream& out) const;
  // The linkage groups the two files show, in their order: each marker's name and genotype
  // row, and its distance in cM from the marker before it (0 for the first).
  struct WrittenMarker {
    const std::string* name;
    const std::vector<char>* genotypes;
  };
  struct WrittenGroup {
    std::vector<WrittenMarker> markers;
    std::vector<double> gaps;
  };
  virtual std::vector<WrittenGroup> written_groups() const;
  void write_grouped_map(std::ostream& out) const;

  // Expected shares of the classes of one marker.
  virtual void init_prob_table(MarkerShares& shares) const = 0;
  // Probabilities (and recombinant shares) of the joint classes of two markers at r.
  virtual void set_prob_table(double r, TwoPointTables& tables) const = 0;
  void init_prob_table() { init_prob_table(shares); }
  void set_prob_table(double r) { set_prob_table(r, tables); }

  // Steps of the run, in their order.
  void set_marker_type();
  void filter_markers();
  bool chi2_test_1df(double statistic) const;
  bool chi2_test_2df(double statistic) const;
  void calcu_pairwise_r(const std::vector<std::vector<char>>& rows);
  std::vector<std::vector<double>> calcu_distance(const std::vector<std::vector<double>>& r) const;
  void grouping();
  std::vector<std::vector<int>> order_markers(const std::vector<std::vector<int>>& group_list,
                                              const std::vector<std::vector<double>>& d) const;
  std::vector<std::vector<int>> order_permutation(const std::vector<std::vector<int>>& group_list,
                                                  const std::vector<std::vector<double>>& d) const;
  void remove_small_group();

  // Pieces of the pairwise step.
  double search_r(double lo, double hi, int pair_case, const PairCounts& counts);
  double log_likelihood(double r, int pair_case, const PairCounts& counts);
  double estimate_r_em(const PairCounts& counts, int pair_case);
  bool linkage_test(const PairCounts& counts, int pair_case, double r);
  // The likelihood-ratio statistic of r against free recombination, 2 ln(L(r) / L(0.5)):
  // 2 ln 10 times the LOD score, chi-square with one degree of freedom.
  double linkage_statistic(const PairCounts& counts, int pair_case, double r);
  // Critical value of the linkage test at grouping_level.
  double linkage_critical_value() const;

  std::string map_path;
  std::string data_path;
  bool unsexed = true;
  int pop_code = 0;
  std::vector<std::vector<char>> genotypes;
  std::vector<std::string> marker_names;
  std::vector<char> sex_codes;
  std::vector<int> marker_types;
  TwoPointTables tables;
  std::vector<std::vector<int>> linked;
  int marker_count = 0;
  std::vector<std::string> individual_names;
  std::vector<char> marker_codes;
  std::vector<std::vector<double>> r_matrix;
  std::vector<std::vector<int>> groups;
  std::vector<std::vector<int>> ordered_groups;
  std::vector<std::vector<double>> distances;
  double tolerance = 1e-6;
  double search_tolerance = 1e-3;
  int map_function = 1;
  int grouping_criterion = 0;
  double grouping_level = 0.05;
  double critical_distance = 50.0;
  int estimation_method = 0;
  int ordering_method = 0;
  double join_share = 0.1;
  double filter_level = 0.05;
  int min_group_size = 3;
  std::vector<std::vector<int>> generations;
  MarkerShares shares;
  // Notes on markers the run left out (every individual missing), for standard error.
  std::vector<std::string> notes;
  // Markers the segregation filter removed (those without a genotype of their classes
  // included); the sex-linked markers of sexed data are set apart, not removed.
  int filtered_count = 0;

  // Passed on to the grouped data file so that mapping can read it.
  std::string population_name;
  std::vector<std::string> other_header_lines;
  std::string text_after_markers;
};

// The analysis class for the data file's population and sex status; the caller owns it.
std::unique_ptr<linkage> create_linkage(const linkage_data& reader);

// The map distance in cM of a recombination fraction: 120 cM (the cap of unlinked pairs) above
// r = 0.499, 0 below 1e-6, else Haldane (map_function 0) or Kosambi (1), never above the cap.
double linkage_distance(double r, int map_function);
