// A population class that opens the members of the data object to the tests, and helpers
// that write small population files into a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "numerics/error.h"
#include "population/data.h"
#include "tests/common/scratch_folder.h"
#include "tests/population/place_test_util.h"

class TestPopulation : public data {
 public:
  using data::data;
  TestPopulation() : data(FileDialect::own, PopCode::F2, {0}) {}
  // Dialect and population code by their numbers.
  TestPopulation(int format, int pop_type, const std::vector<int>& cross_info)
      : data(static_cast<FileDialect>(format), static_cast<PopCode>(pop_type), cross_info) {}
  using data::_chr_labels;
  using data::_chr_names;
  using data::_chr_num;
  using data::_cross_info;
  using data::_dist_factor;
  using data::_dist_unit;
  using data::_env_labels;
  using data::_env_labels_raw;
  using data::_env_names;
  using data::_env_num;
  using data::_genotypes;
  using data::_genotypes_file;
  using data::_has_env;
  using data::_has_rep;
  using data::_heterosis_qtl;
  using data::_ind_index;
  using data::_ind_labels;
  using data::_ind_labels_raw;
  using data::_ind_names;
  using data::_ind_names_file;
  using data::_ind_num;
  using data::_ind_num_file;
  using data::_long_intvl;
  using data::_map_func;
  using data::_map_length;
  using data::_maternal;
  using data::_miss_obs;
  using data::_miss_obs_raw;
  using data::_mk_code;
  using data::_mk_dst;
  using data::_mk_names;
  using data::_mk_num;
  using data::_obs_num;
  using data::_obs_num_raw;
  using data::_parent_num;
  using data::_paternal;
  using data::_pop_name;
  using data::_pop_type;
  using data::_rep_labels;
  using data::_rep_names;
  using data::_rep_num;
  using data::_total_mk;
  using data::_trait_names;
  using data::_trait_num;
  using data::_trait_vals;
  using data::_trait_vals_raw;
};

// A map of two chromosomes with 3 and 4 markers: a1 a2 a3 at 0, 10 and 30 cM, b1 dup dup b4long
// at 0, 5, 12.5 and 15 cM; the distance lists are padded with -10 and 2.5.
inline TestPopulation SevenMarkers() {
  TestPopulation pop;
  pop._chr_num = 2;
  pop._mk_num = {3, 4};
  pop._total_mk = 7;
  pop._mk_dst = {{0, 10, 20, -10}, {0, 5, 7.5, 2.5}};
  pop._mk_names = {{"a1", "a2", "a3"}, {"b1", "dup", "dup", "b4long"}};
  pop.CalcuMapLength();
  return pop;
}

// Path of a fixture under tests/data/population.
inline std::string Fixture(const std::string& name) {
  return std::string(CORAVEL_TEST_DATA) + "/population/" + name;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using ScratchFolder = test_support::ScratchFolder;

// The message of the Error that call throws; fails the test when it throws none.
template <typename Call>
std::string ErrorText(Call call) {
  try {
    call();
  } catch (const Error& e) {
    return e.what();
  }
  ADD_FAILURE() << "no error raised";
  return std::string();
}

// Replaces the first occurrence of from in text by to; the text must hold it.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t pos = text.find(from);
  EXPECT_NE(pos, std::string::npos) << from;
  if (pos != std::string::npos) text.replace(pos, from.size(), to);
  return text;
}
