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

// The forty four-way lines of the fixture's loader, named, after ten generations of selfing.
struct Lines : MultiwayFixture<data_RI4> {
  Lines() : data(FileDialect::own, PopCode::RI, {}), MultiwayFixture<data_RI4>(true, "ABCD", "") {
    _cross_info.assign(10, 0);
    LoadFortyFourWayLines();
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
