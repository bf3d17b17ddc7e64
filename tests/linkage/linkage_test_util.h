// Helpers of the linkage-grouping tests: a scratch folder, marker data files written from
// text, and analyses set up directly from genotype rows.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "linkage/linkage.h"

namespace linkage_test {

// A new empty folder for the running test, removed at its end.
class Scratch {
 public:
  Scratch() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() /
            ("coravel_linkage_test_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream out(File(name), std::ios::binary);
    out << text;
    return File(name);
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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

// A row of count copies of each of the given characters, in turn.
inline std::string Repeat(const std::vector<std::pair<char, int>>& runs) {
  std::string row;
  for (const auto& [code, count] : runs) row.append(static_cast<std::size_t>(count), code);
  return row;
}

}  // namespace linkage_test
