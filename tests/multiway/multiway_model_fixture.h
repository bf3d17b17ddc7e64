// A four-way cross of forty inbred lines in memory and the additive multiway model opened for
// the tests: the scan lists, effect groups and serial numbers can be set directly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../population/multiway_fixture.h"
#include "multiway/mcim_mt.h"
#include "numerics/random.h"
#include "population/data_ri4.h"
#include "selection/intv_slct_mt.h"

namespace multiway_test {

// Forty lines on two chromosomes of four markers 10 cM apart; the trait follows the founder at
// the third marker of chromosome 1 (effects 2, 0, -1, -1), and the lines went through ten
// generations of selfing. With hide_cd, the markers of chromosome 1 show founder A where C or D
// sits (and the first line's genotype at its second marker is missing), so that there C and D
// are never observed and their columns are alike.
struct Lines : MultiwayFixture<data_RI4> {
  explicit Lines(bool hide_cd = false)
      : data(FileDialect::own, PopCode::RI, {}), MultiwayFixture<data_RI4>(true, "ABCD", "") {
    _cross_info.assign(10, 0);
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
        std::string token =
            StatFunc::UniformRan(&seed) < 0.05 ? "." : std::string(1, codes[founder]);
        if (hide_cd && g < 4 && token != ".") token = founder >= 2 ? "A" : token;
        if (hide_cd && g == 1 && i == 0) token = ".";
        row.push_back(token);
      }
      tokens.push_back(row);
      y.push_back(10.0 + effect[at_qtl] + 0.5 * StatFunc::NormalDev(&seed));
    }
    Load({{0.0, 10.0, 10.0, 10.0}, {0.0, 10.0, 10.0, 10.0}}, tokens);
    SetTrait(y);
    _chr_names = {"Chr1", "Chr2"};
    _mk_names.assign(2, {});
    for (int c = 0; c < 2; ++c) {
      for (int m = 1; m <= 4; ++m)
        _mk_names[c].push_back("C" + std::to_string(c + 1) + "M" + std::to_string(m));
    }
  }
};

// The additive model with its working lists in reach.
struct OpenModel : MCIM_MT {
  OpenModel(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MT>(pop, settings), settings), MCIM_MT() {
    SetUpMultiway();
  }
  using MCIM::_crit_f;
  using MCIM::_env_num;
  using MCIM::_f_value;
  using MCIM::_qtl;
  using MCIM::_qtl_herit_a;
  using MCIM::_settings;
  using MCIM::_sum_herit_a;
  using MCIM::_tp_distance;
  using MCIM::_tp_interval;
  using MCIM::_trait_num;
  using MCIM::_var_p;
  using MCIM_MT::_A_eff;
  using MCIM_MT::_A_grp;
  using MCIM_MT::_A_sn;
};

}  // namespace multiway_test
