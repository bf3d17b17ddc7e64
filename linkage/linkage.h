// The linkage-grouping analysis: segregation filter, pairwise recombination fractions with
// the linkage test, map distances, grouping, ordering within groups, removal of small groups
// and the grouped map and marker data. The root class carries the run; each population class
// supplies its one- and two-marker probability models.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "linkage/linkage_data.h"
#include "linkage/pair_matrix.h"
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
  // The two files' texts. input_lines, when given, receives for every line of the data file
  // the line (0-based) of the marker data file it repeats (a header line of the trait section,
  // a line after the marker section), or kNoInputLine for a line of the grouping's own.
  // placeholder_traits: a trait section of one trait, 0 in every individual, and its header
  // keywords in place of the file's own, for a marker data file without a trait section (so
  // that the rest of the file can be read as a mapping run reads it).
  static constexpr std::size_t kNoInputLine = static_cast<std::size_t>(-1);
  void write_grouped_data(std::ostream& out, std::vector<std::size_t>* input_lines = nullptr,
                          bool placeholder_traits = false) const;
  // Whether the marker data file has a trait part to carry on: text after its marker section.
  bool has_trait_part() const;
  // Reads the grouped map and data files, finished beside their targets (at map_file and
  // data_file), as a mapping run reads them; when they do not read, throws the run's message
  // told in the files the user has (the marker data file's line where the fault stands in a
  // line it gave the grouped data file) and that nothing is written.
  void read_back(const std::string& map_file, const std::string& data_file,
                 const std::vector<std::size_t>& input_lines) const;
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
  // The pairwise step of a run: calcu_pairwise_r over the kept marker rows and, after them,
  // the rows the segregation filter set aside (so r_matrix and marker_types cover both), and
  // strong_link_lod from the number of rows paired.
  void pair_kept_and_set_aside();
  // The genotypes of a marker row: a kept row, or a set-aside one after them.
  const std::vector<char>& row_genotypes(int row) const;
  // The map distance in cM of two marker rows, from their recombination fraction.
  double distance(int a, int b) const;
  void grouping();
  // Whether two marker rows count as linked for grouping (by the test or by distance).
  bool is_linked(int a, int b) const;
  // The LOD score of two marker rows at their estimated recombination fraction, from their
  // genotypes (r_matrix filled).
  virtual double pair_lod(int a, int b);
  // The counts of the joint classes of two marker rows, in the order of their pair case.
  PairCounts pair_counts(int a, int b) const;
  // Settling of the groups after the pass by shares: move_markers puts each marker into the
  // group with which it shares the largest share of links; join_groups joins every two groups
  // with a linked pair of LOD strong_link_lod or more between them, or else the two groups with
  // the largest share of linked pairs between them; each says whether it changed anything.
  bool move_markers();
  bool join_groups();
  // Markers joined through markers the segregation filter set aside: for each marker row
  // (kept, then set aside), the lowest row it is joined with (itself when none). A kept and a
  // set-aside marker are joined when their pair is linked with a LOD score of strong_link_lod or
  // more; two set-aside markers when their classes depart from independence as far (a test that
  // leaves each marker's own segregation free, since theirs is distorted).
  std::vector<int> bridge_leads();
  // Whether two linked set-aside marker rows join (bridge_leads): by the test of independence.
  virtual bool set_aside_pair_joined(int f, int g);
  void settle_groups();
  // Distance in cM of two marker rows, for the ordering.
  using DistanceOf = std::function<double(int, int)>;
  std::vector<std::vector<int>> order_markers(const std::vector<std::vector<int>>& group_list,
                                              const DistanceOf& d) const;
  // The groups in map order by the run's ordering method; each group ordered by nearest-end
  // insertion is ordered together with the set-aside markers joined to it, which then leave
  // the order.
  std::vector<std::vector<int>> order_groups(const DistanceOf& d) const;
  std::vector<std::vector<int>> order_permutation(const std::vector<std::vector<int>>& group_list,
                                                  const DistanceOf& d) const;
  void remove_small_group();
  // The smallest group written: min_group_size, but never below the two markers every
  // chromosome of a map needs.
  std::size_t smallest_written_group() const;
  // The number of markers of the written groups.
  int written_marker_count() const;
  // The size of the largest group the run formed (for the message of a run that writes none).
  virtual std::size_t largest_group() const;
  // Ends a run in which no marker passed the segregation filter, with the reason: the marker
  // code line gives no class of the population a code, no genotype is one of its codes, or the
  // counts of every marker depart from the population's ratios.
  void refuse_empty_filter() const;

  // The probabilities of the joint classes of two markers on different chromosomes (free in
  // both parents' meioses), when the pair model at r = 0.5 is not that: in a cross whose parent
  // of one sex passes on whole chromosomes, two markers of one chromosome share that parent's
  // chromosome however far apart they lie. Fills `free` and returns true for such a cross; the
  // linkage test then measures the pair against `free` (whole_chromosome_lod). False (and
  // `free` untouched) for the others, whose model at r = 0.5 is two unlinked markers.
  virtual bool other_chromosome_table(PairTable& /*free*/) const { return false; }

  // Pieces of the pairwise step.
  double search_r(double lo, double hi, int pair_case, const PairCounts& counts);
  double log_likelihood(double r, int pair_case, const PairCounts& counts);
  double estimate_r_em(const PairCounts& counts, int pair_case);
  bool linkage_test(const PairCounts& counts, int pair_case, double r);
  // The LOD score of r against free recombination, log10(L(r) / L(0.5)).
  double lod_score(const PairCounts& counts, int pair_case, double r);
  // The LOD threshold of the linkage test at grouping_level (lod_threshold).
  double linkage_critical_value() const;

  std::string map_path;
  std::string data_path;
  bool unsexed = true;
  int pop_code = 0;
  std::vector<std::vector<char>> genotypes;
  std::vector<std::string> marker_names;
  std::vector<char> sex_codes;
  // Per marker row: 1 codominant, 2 P1-dominant, 3 P2-dominant; the kept rows first, then,
  // once the pairwise step has run, the set-aside rows.
  std::vector<int> marker_types;
  // Markers the segregation filter removed for distorted counts, in their order in the file:
  // never grouped nor written, but their links join the two ends of a chromosome whose
  // markers between them the filter removed.
  std::vector<std::vector<char>> set_aside_genotypes;
  std::vector<int> set_aside_types;
  std::vector<std::string> set_aside_names;
  // For each marker row, the lowest row it is joined with through set-aside markers
  // (bridge_leads), filled by grouping().
  std::vector<int> bridge_lead;
  TwoPointTables tables;
  // 1 for the pairs of marker rows that the linkage test links: at grouping_level under
  // grouping criterion 0, at kDistanceCriterionLevel under criterion 1.
  PairMatrix<std::uint8_t> linked;
  // 1 for the linked pairs closer than critical_distance (grouping criterion 1), filled by
  // grouping().
  PairMatrix<std::uint8_t> close_pairs;
  int marker_count = 0;
  std::vector<std::string> individual_names;
  std::vector<char> marker_codes;
  // Recombination fraction of every pair of marker rows. Every estimate of the tournament,
  // (2k + 1) / 2048, is exact in a float; the distances follow from it when they are needed.
  PairMatrix<float> r_matrix;
  std::vector<std::vector<int>> groups;
  std::vector<std::vector<int>> ordered_groups;
  double tolerance = 1e-6;
  double search_tolerance = 1e-3;
  int map_function = 1;
  int grouping_criterion = 0;
  double grouping_level = 0.05;
  double critical_distance = 50.0;
  int estimation_method = 0;
  int ordering_method = 0;
  double join_share = 0.1;
  // LOD score of a pair linked far beyond chance, with which two groups join; the run sets it
  // from the number of marker rows paired (strong_link_threshold).
  double strong_link_lod = 10.0;
  double filter_level = 0.05;
  int min_group_size = 3;
  std::vector<std::vector<int>> generations;
  MarkerShares shares;
  // Notes on markers the run left out (every individual missing), for standard error.
  std::vector<std::string> notes;
  // Markers the segregation filter removed, by reason: counts that depart from the expected
  // ratios, and markers without one genotype of their classes (left out with a note). The
  // sex-linked markers of sexed data are set apart, not removed.
  int filtered_distorted = 0;
  int filtered_without_genotypes = 0;

  // Passed on to the grouped data file so that mapping can read it, with the lines of the
  // marker data file (at input_path) they come from.
  std::string population_name;
  std::vector<std::string> other_header_lines;
  std::string text_after_markers;
  std::string input_path;
  std::vector<std::size_t> other_header_line_numbers;
  std::size_t text_after_markers_line = 0;
};

// The fewest markers of a written linkage group: a chromosome of the map that a mapping run
// reads needs two.
inline constexpr std::size_t kSmallestChromosome = 2;

// Refuses grouped outputs that cannot be written, with the reason, and a map and data path
// that name the same file; the caller checks them before the run, output() once more.
void check_grouped_outputs(const std::string& map_path, const std::string& data_path);

// The analysis class for the data file's population and sex status; the caller owns it.
std::unique_ptr<linkage> create_linkage(const linkage_data& reader);

// Under the distance criterion two markers are linked when they are closer than the critical
// distance and their pair passes the linkage test at this level (LOD 3.841), a largest distance
// and a smallest LOD together: by distance alone, unlinked pairs whose estimate falls below the
// critical distance by chance (often, in a small population) join chromosomes.
inline constexpr double kDistanceCriterionLevel = 0.05;

// The LOD score a pair must pass to count as linked, by grouping level: 0.05 LOD 3.841,
// 0.025 LOD 5.024, 0.01 LOD 6.635, 0.005 (and any other level) LOD 7.879.
double lod_threshold(double grouping_level);

// The LOD score from which a pair of markers counts as linked far beyond chance in a run of the
// given number of markers: at least the threshold of the strictest grouping level (7.879), and
// high enough that all unlinked pairs of the run together reach it by chance less than once in
// 10,000 runs. An unlinked pair passes LOD t with probability erfc(sqrt(t ln 10)) / 2 (twice
// the log-likelihood ratio, 2 t ln 10, is chi-square with one degree of freedom, and r is
// estimated at 0.5 or above half of the time). 7.879 up to about 480 markers, 9.9 at 5,000.
double strong_link_threshold(int markers);

// The map distance in cM of a recombination fraction: 120 cM (the cap of unlinked pairs) above
// r = 0.499, 0 below 1e-6, else Haldane (map_function 0) or Kosambi (1), never above the cap.
double linkage_distance(double r, int map_function);

// The LOD score of two markers of one chromosome, whose joint classes have the probabilities
// `linked` (the pair model at the estimated r), against two markers on different chromosomes
// (probabilities `free`): log10 of the likelihood of the mixture (1 - e) linked + e free at its
// best share e in [0, 1], over that of `free`. The share e takes up the individuals in classes
// the pair model rules out (genotyping errors), so that a few of them do not cut the two markers
// apart; at e = 1 the mixture is `free`, so the score is never below 0. Classes that `free`
// rules out add nothing. classes: the number of classes of the pair case.
double whole_chromosome_lod(const PairCounts& counts, int classes,
                            const std::array<double, kMaxPairClasses>& linked,
                            const std::array<double, kMaxPairClasses>& free);

// The chance that two markers whose classes are independent show a table of joint class
// counts as far from independence as the given one, or farther: the likelihood-ratio test
// against the product of the table's own margins (the markers' segregation left free), over
// the classes that occur. rows and columns: the classes of the two markers (2 or 3).
double independence_p(const PairCounts& counts, int rows, int columns);
