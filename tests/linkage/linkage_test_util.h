// Helpers of the linkage-grouping tests: a scratch folder, marker data files written from
// text, and analyses set up directly from genotype rows.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/data_creator.h"
#include "linkage/linkage.h"
#include "settings/analysis_settings.h"
#include "settings/linkage_settings.h"
#include "tests/common/scratch_folder.h"

namespace linkage_test {

using Scratch = test_support::ScratchFolder;
using test_support::ReadWhole;

// Codes A (P1), B (P2), H (F1), C (F1P1, P2 excluded), D (F1P2, P1 excluded).
inline std::vector<char> FiveCodes() { return {'A', 'B', 'H', 'C', 'D'}; }

// Gives the analysis genotype rows (one string per marker, one character per individual),
// markers named M1, M2, ... and the five codes.
inline void SetRows(linkage& analysis, const std::vector<std::string>& rows) {
  analysis.genotypes.clear();
  analysis.marker_names.clear();
  for (std::size_t m = 0; m < rows.size(); ++m) {
    analysis.genotypes.emplace_back(rows[m].begin(), rows[m].end());
    analysis.marker_names.push_back("M" + std::to_string(m + 1));
  }
  analysis.marker_codes = FiveCodes();
  analysis.marker_count = static_cast<int>(rows.size());
  analysis.individual_names.clear();
  if (!rows.empty()) {
    for (std::size_t k = 0; k < rows[0].size(); ++k) {
      analysis.individual_names.push_back("I" + std::to_string(k + 1));
    }
  }
}

// Sets the recombination fraction of the pair (a, b) to the one whose distance under the
// analysis's map function is cm (r_matrix must have its size).
inline void SetDistance(linkage& analysis, int a, int b, double cm) {
  const double r =
      analysis.map_function == 0 ? (1.0 - std::exp(-cm / 50.0)) / 2.0 : 0.5 * std::tanh(cm / 50.0);
  analysis.r_matrix.set(a, b, static_cast<float>(r));
}

// A distance table as the ordering takes it.
inline linkage::DistanceOf DistancesOf(const std::vector<std::vector<double>>& d) {
  return [&d](int a, int b) { return d[a][b]; };
}

// A row of count copies of each of the given characters, in turn.
inline std::string Repeat(const std::vector<std::pair<char, int>>& runs) {
  std::string row;
  for (const auto& [code, count] : runs) row.append(static_cast<std::size_t>(count), code);
  return row;
}

// Groups a simulated marker data file with the settings and checks what a lab needs of it:
// every written group holds markers of one chromosome (names C<chromosome>M<number>), each of
// the given number of chromosomes has a group of its own, and the grouped map and marker data
// load in a mapping run. Returns the analysis for further checks.
inline std::unique_ptr<linkage> GroupIntoChromosomes(const std::string& marker_file,
                                                     const LinkageSettings& settings,
                                                     std::size_t chromosomes,
                                                     const std::string& context) {
  const linkage_data reader(marker_file);
  std::unique_ptr<linkage> analysis = create_linkage(reader);
  const std::string map = marker_file + ".grouped.map";
  const std::string data = marker_file + ".grouped.txt";
  analysis->init(reader, map, data, settings);
  analysis->run();
  std::set<std::string> seen;
  for (const linkage::WrittenGroup& group : analysis->written_groups()) {
    const std::string chromosome = group.markers[0].name->substr(0, 2);
    EXPECT_TRUE(seen.insert(chromosome).second) << context << ": " << chromosome << " twice";
    for (const linkage::WrittenMarker& marker : group.markers) {
      EXPECT_EQ(marker.name->substr(0, 2), chromosome) << context << ": " << *marker.name;
    }
  }
  EXPECT_EQ(seen.size(), chromosomes) << context;
  analysis->output();
  AnalysisSettings mapping;
  EXPECT_NE(data_creator::create(FileDialect::own, map, data, mapping), nullptr) << context;
  return analysis;
}

}  // namespace linkage_test
