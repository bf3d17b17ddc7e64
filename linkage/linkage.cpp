// The grouping analysis object: the class for a data file, its initialisation and the order
// of the run's steps.
#include "linkage/linkage.h"

#include "linkage/linkage_bc.h"
#include "linkage/linkage_dh.h"
#include "linkage/linkage_f2.h"
#include "linkage/linkage_ri.h"
#include "linkage/nocross_linkage.h"
#include "numerics/error.h"

// Sexed data give Nocrosslinkage_F2 for population code 3 and linkage_BC for any other code;
// unsexed data give DH for code 1, RI for code 2 and F2 for every other code.
std::unique_ptr<linkage> create_linkage(const linkage_data& reader) {
  const int code = reader.pop_code();
  if (!reader.is_unsexed()) {
    if (code == 3) return std::make_unique<Nocrosslinkage_F2>();
    return std::make_unique<linkage_BC>();
  }
  if (code == 1) return std::make_unique<linkage_DH>();
  if (code == 2) return std::make_unique<linkage_RI>();
  return std::make_unique<linkage_F2>();
}

void linkage::init(const linkage_data& reader, const std::string& map_file,
                   const std::string& data_file, const LinkageSettings& settings) {
  map_path = map_file;
  data_path = data_file;
  unsexed = reader.is_unsexed();
  pop_code = reader.pop_code();
  // check_setting reads unsexed and pop_code to build the generations, so both must be set before
  // it is called.
  check_setting(reader, settings);
  marker_names = reader.marker_names();
  sex_codes = reader.sex_codes();
  marker_codes = reader.marker_codes();
  individual_names = reader.individual_names();
  genotypes = reader.genotypes();
  // Starts at the number of markers read; remove_small_group subtracts the markers of the groups
  // it drops.
  marker_count = static_cast<int>(genotypes.size());
  tables = TwoPointTables{};
  shares = MarkerShares{};
  population_name = reader.population_name();
  other_header_lines = reader.other_header_lines();
  text_after_markers = reader.text_after_markers();
  input_path = reader.path();
  other_header_line_numbers = reader.other_header_line_numbers();
  text_after_markers_line = reader.text_after_markers_line();
}

void linkage::check_setting(const linkage_data& reader, const LinkageSettings& settings) {
  tolerance = 1e-6;
  search_tolerance = 1e-3;
  generations.clear();
  if (unsexed) {
    if (pop_code == 3) generations = {{1, 1}};
    if (pop_code == 4) generations = {{2, 1}};
    if (pop_code == 5) generations = {{3, 1}};
    if (pop_code == 6) {
      // Runs of equal generation kinds: B1, F, F gives (2, 1), (1, 2).
      std::vector<int> kinds;
      reader.parse_generations(kinds);
      for (const int kind : kinds) {
        if (!generations.empty() && generations.back()[0] == kind) {
          ++generations.back()[1];
        } else {
          generations.push_back({kind, 1});
        }
      }
    }
  }
  // A non-empty problem text ends init before any setting is copied in.
  const std::string problem = settings.Validate();
  if (!problem.empty()) throw Error(problem);
  filter_level = settings.filter_level;
  estimation_method = 0;
  map_function = settings.map_function;
  grouping_criterion = settings.grouping_criterion;
  // Only the parameter of the chosen criterion is copied; the other keeps its default (level 0.05
  // or 50 cM).
  if (grouping_criterion == 0) grouping_level = settings.grouping_level;
  if (grouping_criterion == 1) critical_distance = settings.critical_distance;
  join_share = 0.1;
  ordering_method = 0;
  min_group_size = settings.min_group_size;
}

// The order is required: pairing appends the rows the filter set aside, grouping needs r_matrix
// and strong_link_lod, ordering needs bridge_lead from grouping, and small groups are removed from
// the ordered groups.
void linkage::run() {
  set_marker_type();
  filter_markers();
  if (genotypes.empty()) refuse_empty_filter();
  pair_kept_and_set_aside();
  grouping();
  const DistanceOf d = [this](int a, int b) { return distance(a, b); };
  ordered_groups = order_groups(d);
  remove_small_group();
}

void linkage::pair_kept_and_set_aside() {
  std::vector<std::vector<char>> rows = genotypes;
  rows.insert(rows.end(), set_aside_genotypes.begin(), set_aside_genotypes.end());
  // The resize drops any set-aside types already appended, so the types line up with the rows. For
  // example, 5 kept and 2 set-aside markers give rows 0–4 kept and rows 5–6 set aside.
  marker_types.resize(genotypes.size());
  marker_types.insert(marker_types.end(), set_aside_types.begin(), set_aside_types.end());
  calcu_pairwise_r(rows);
  // The count covers the set-aside rows as well, since bridge links are tested at this threshold.
  strong_link_lod = strong_link_threshold(static_cast<int>(rows.size()));
}

const std::vector<char>& linkage::row_genotypes(int row) const {
  const int kept = static_cast<int>(genotypes.size());
  // Continuing the example, row 6 returns set_aside_genotypes[1].
  return row < kept ? genotypes[row] : set_aside_genotypes[row - kept];
}
