// A multiway-cross population built in memory: one class of founder alleles with a small map
// and marker tokens given per individual, for the tests of genotype classes and coefficients.
#pragma once

#include <string>
#include <vector>

#include "numerics/random.h"
#include "population/data_mt_allele.h"

template <class Pop>
struct MultiwayFixture : Pop {
  // codes: the parents' code characters; conjunction: "" or one character.
  MultiwayFixture(bool inbred, const std::string& codes, const std::string& conjunction)
      : data(FileDialect::own, PopCode::RI, {}), Pop(FileDialect::own, PopCode::RI, {}) {
    this->_inbred = inbred;
    std::vector<std::string> items;
    for (size_t p = 0; p < codes.size(); ++p)
      items.push_back("P" + std::to_string(p + 1) + "=" + codes[p]);
    if (!conjunction.empty()) items.push_back("Conjunction=" + conjunction);
    this->ReadParentCodes(items);
  }

  // distances[c]: per marker the distance from the previous one (cM, 0 for the first);
  // tokens[i][g]: individual i at the g-th marker of the genome.
  void Load(const std::vector<std::vector<double>>& distances,
            const std::vector<std::vector<std::string>>& tokens) {
    this->_chr_num = static_cast<int>(distances.size());
    this->_mk_num.clear();
    this->_mk_dst = distances;
    this->_total_mk = 0;
    for (const auto& d : distances) {
      this->_mk_num.push_back(static_cast<int>(d.size()));
      this->_total_mk += static_cast<int>(d.size());
    }
    const int inds = static_cast<int>(tokens.size());
    this->_ind_num = inds;
    this->_mk_tokens.assign(this->_chr_num, std::vector<std::vector<std::string>>(inds));
    this->_mk_genos = this->_mk_tokens;
    for (int i = 0; i < inds; ++i) {
      int g = 0;
      for (int c = 0; c < this->_chr_num; ++c) {
        for (int m = 0; m < this->_mk_num[c]; ++m, ++g) {
          this->_mk_tokens[c][i].push_back(tokens[i][g]);
          this->_mk_genos[c][i].push_back(this->GenotypeCode(tokens[i][g]));
        }
      }
    }
    this->CheckMkData();
    this->_ind_index.assign(1, {});
    for (int i = 0; i < inds; ++i) this->_ind_index[0].push_back(i);
    this->_obs_num = inds;
  }

  // Forty lines of a four-way cross (parent codes "ABCD") on two chromosomes of four markers
  // 10 cM apart, from the fixed seed: each line's founder changes between markers with
  // probability 0.15 and always between the chromosomes, 5% of the tokens are missing, and the
  // trait follows the founder at the third marker of the first chromosome (effects 2, 0, -1,
  // -1 on a mean of 10, residual SD 0.5).
  void LoadFortyFourWayLines() {
    int seed = -5251949;
    const std::string codes = "ABCD";
    std::vector<std::vector<std::string>> tokens;
    std::vector<double> y;
    const double effect[] = {2.0, 0.0, -1.0, -1.0};
    for (int i = 0; i < 40; ++i) {
      std::vector<std::string> row;
      int founder = static_cast<int>(StatFunc::UniformRan(&seed) * 4) % 4;
      int at_qtl = 0;
      for (int g = 0; g < 8; ++g) {
        if (g == 4 || StatFunc::UniformRan(&seed) < 0.15)
          founder = static_cast<int>(StatFunc::UniformRan(&seed) * 4) % 4;
        if (g == 2) at_qtl = founder;
        row.push_back(StatFunc::UniformRan(&seed) < 0.05 ? "." : std::string(1, codes[founder]));
      }
      tokens.push_back(row);
      y.push_back(10.0 + effect[at_qtl] + 0.5 * StatFunc::NormalDev(&seed));
    }
    Load({{0.0, 10.0, 10.0, 10.0}, {0.0, 10.0, 10.0, 10.0}}, tokens);
    SetTrait(y);
  }

  // One trait with a value per individual, one environment, no replications.
  void SetTrait(const std::vector<double>& values) {
    this->_pop_name = "RIL";
    this->_trait_num = 1;
    this->_trait_names = {"y"};
    this->_trait_vals.assign(1, {});
    for (double v : values) this->_trait_vals[0].push_back(std::to_string(v));
    this->_miss_obs.assign(1, {});
    this->_env_num = 1;
    this->_rep_num = 1;
  }
};
