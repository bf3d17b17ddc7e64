// Helpers of the file-format tests: a population whose members the tests can inspect, a
// scratch folder, the fixtures and variants of them with one line changed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/error.h"
#include "population/data.h"
#include "tests/common/scratch_folder.h"
#include "tests/population/place_test_util.h"

// A population of any dialect with its members open to the tests.
class Probe : public data {
 public:
  explicit Probe(int format, int pop_type = 5, const std::vector<int>& cross = {0})
      : data(static_cast<FileDialect>(format), static_cast<PopCode>(pop_type), cross) {}
  using data::_chr_names;
  using data::_chr_num;
  using data::_dist_factor;
  using data::_dist_unit;
  using data::_env_num;
  using data::_genotypes;
  using data::_has_env;
  using data::_has_rep;
  using data::_ind_index;
  using data::_ind_labels;
  using data::_ind_names;
  using data::_ind_num;
  using data::_map_func;
  using data::_miss_obs;
  using data::_mk_code;
  using data::_mk_dst;
  using data::_mk_names;
  using data::_mk_num;
  using data::_obs_num;
  using data::_pop_name;
  using data::_rep_num;
  using data::_total_mk;
  using data::_trait_names;
  using data::_trait_num;
  using data::_trait_vals;
};

inline std::string Fixture(const std::string& relative) {
  return std::string(CORAVEL_TEST_DATA) + "/population/" + relative;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// text with its first occurrence of from replaced by to; the test fails when from is absent.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "fixture lacks \"" << from << "\"";
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

using ScratchDir = test_support::ScratchFolder;

// The message of the Error that call throws; "(no error)" when it throws none.
template <typename Call>
std::string ErrorOf(Call call) {
  try {
    call();
  } catch (const Error& error) {
    return error.what();
  }
  return "(no error)";
}

// Whether text holds part, with both shown when it does not.
inline ::testing::AssertionResult Contains(const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "\"" << text << "\"\n  does not contain\n\"" << part << "\"";
}

inline ::testing::AssertionResult EndsWith(const std::string& text, const std::string& end) {
  if (text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "\"" << text << "\"\n  does not end with \"" << end << "\"";
}

// A message matches an expectation: exact text, or with a leading '~' a part of it.
inline ::testing::AssertionResult MessageMatches(const std::string& message,
                                                 const std::string& expected) {
  if (!expected.empty() && expected[0] == '~') return Contains(message, expected.substr(1));
  if (message == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "message \"" << message << "\"\n  expected \"" << expected << "\"";
}

// The message names the file at path (in its place, or in its own text).
inline ::testing::AssertionResult NamesFile(const std::string& message, const std::string& path) {
  return Contains(message, "\"" + path + "\"");
}
