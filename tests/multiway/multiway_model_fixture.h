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
// With hide_cd, founders C and D are never observed on chromosome 1 (see the loader).
struct Lines : MultiwayFixture<data_RI4> {
  explicit Lines(bool hide_cd = false)
      : data(FileDialect::own, PopCode::RI, {}), MultiwayFixture<data_RI4>(true, "ABCD", "") {
    _cross_info.assign(10, 0);
    LoadFortyFourWayLines(hide_cd);
    _chr_names = {"Chr1", "Chr2"};
    _mk_names.assign(2, {});
    for (int c = 0; c < 2; ++c) {
      for (int m = 1; m <= 4; ++m)
        _mk_names[c].push_back("C" + std::to_string(c + 1) + "M" + std::to_string(m));
    }
  }
};

// The forty lines observed in two environments, E1 and E2: in E1 the trait of the loader, in E2
// its mirror image 20 - y, so that every parent's effect changes its sign between the
// environments. With e2_missing, the trait has no records in E2.
struct TwoEnvLines : Lines {
  explicit TwoEnvLines(bool e2_missing = false) {
    const std::vector<std::string> e1 = _trait_vals[0];
    const int lines = static_cast<int>(e1.size());
    _has_env = true;
    _env_names = {"E1", "E2"};
    _env_labels.clear();
    _ind_labels.clear();
    _ind_index.assign(1, {});
    _miss_obs.assign(1, {});
    _trait_vals.assign(1, {});
    for (int env = 0; env < 2; ++env) {
      for (int i = 0; i < lines; ++i) {
        const int rec = env * lines + i;
        _env_labels.push_back(_env_names[env]);
        _ind_labels.push_back("L" + std::to_string(i + 1));
        const bool missing = env == 1 && e2_missing;
        _trait_vals[0].push_back(missing    ? "."
                                 : env == 0 ? e1[i]
                                            : std::to_string(20.0 - std::stod(e1[i])));
        if (missing) {
          _miss_obs[0].push_back(rec);
        } else {
          _ind_index[0].push_back(i);
        }
      }
    }
    _obs_num = 2 * lines;
    _env_num = 2;
  }
};

// The additive model with its working lists in reach.
struct OpenModel : MCIM_MT {
  OpenModel(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MT>(pop, settings), settings), MCIM_MT() {
    SetUpMultiway();
  }
  using MCIM::_env_num;
  using MCIM::_records;
  using MCIM::_settings;
  using MCIM::_trait_num;
  using MCIM_MT::_A_grp;
  using MCIM_MT::_A_sn;
};

}  // namespace multiway_test
