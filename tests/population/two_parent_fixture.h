// In-memory two-parent populations for the tests: a map and the marker codes of every
// individual set directly, one trait whose records are all individuals in order.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "population/data.h"

// One chromosome: distances (entry 0 for the first marker, normally 0) and, per individual,
// a string with one code character per marker.
struct TestChromosome {
  std::vector<double> dst;
  std::vector<std::string> codes;
};

// The frequencies of a test population, whatever its class.
class FreqView {
 public:
  virtual ~FreqView() = default;
  virtual const std::vector<double>& Freq() const = 0;
};

template <typename Pop>
class TestPop : public Pop, public FreqView {
 public:
  explicit TestPop(int pop_type, const std::vector<int>& cross_info = {0})
      : Pop(FileDialect::own, static_cast<PopCode>(pop_type), cross_info) {
    this->_mk_code = {'1', '2', '3', '4', '5'};
    this->_pop_name = "TEST";
  }

  using data::_geno_freq;
  const std::vector<double>& Freq() const override { return this->_geno_freq; }
  using data::_ind_index;
  using data::_mk_code;
  using data::_pop_name;

  // Map, individuals, genotypes and one trait over all individuals; the frequencies are
  // left to AddCoeff.
  void Load(const std::vector<TestChromosome>& chromosomes) {
    this->_chr_num = static_cast<int>(chromosomes.size());
    this->_mk_num.clear();
    this->_mk_dst.clear();
    this->_mk_names.clear();
    this->_genotypes.clear();
    this->_total_mk = 0;
    std::size_t longest = 0;
    for (const TestChromosome& chr : chromosomes) longest = std::max(longest, chr.dst.size());
    const std::size_t ind_num = chromosomes.empty() ? 0 : chromosomes[0].codes.size();
    for (std::size_t c = 0; c < chromosomes.size(); ++c) {
      const TestChromosome& chr = chromosomes[c];
      const int mk_num = static_cast<int>(chr.dst.size());
      this->_mk_num.push_back(mk_num);
      std::vector<double> dst = chr.dst;
      dst.resize(longest, -10.0);
      this->_mk_dst.push_back(dst);
      std::vector<std::string> names;
      for (int j = 0; j < mk_num; ++j) {
        names.push_back("C" + std::to_string(c + 1) + "M" + std::to_string(j + 1));
      }
      this->_mk_names.push_back(names);
      std::vector<std::vector<char>> genotypes;
      for (const std::string& codes : chr.codes) genotypes.emplace_back(codes.begin(), codes.end());
      this->_genotypes.push_back(genotypes);
      this->_total_mk += mk_num;
    }
    this->_ind_num = static_cast<int>(ind_num);
    this->_ind_names.clear();
    std::vector<int> all;
    for (std::size_t i = 0; i < ind_num; ++i) {
      this->_ind_names.push_back("IND" + std::to_string(i + 1));
      all.push_back(static_cast<int>(i));
    }
    this->_trait_num = 1;
    this->_ind_index = {all};
  }
};
