// The additive model of trait groups with its lists open to the tests, and the trait-group
// populations the tests load.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "multitrait/mcim_mv.h"
#include "formats/data_creator.h"
#include "selection/intv_slct_mv.h"
#include "settings/analysis_settings.h"

namespace mv_test {

class OpenMV : public MCIM_MV {
 public:
  OpenMV(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV>(pop, settings), settings) {}

  using MCIM::_env_num;
  using MCIM::_intervals;
  using MCIM::_records;
  using MCIM::_rep_num;
  using MCIM::_slct;
  using MCIM::_trait_num;
  using MCIM::QtlLoci;
  using MCIM_MV::_a;
  using MCIM_MV::_a_p;
  using MCIM_MV::_corr_gene;
  using MCIM_MV::_corr_phen;
  using MCIM_MV::_effect_rows_mv;
  using MCIM_MV::_herit_a;
  using MCIM_MV::_herit_ae;
  using MCIM_MV::_mean;
  using MCIM_MV::_p1_value_mv;
  using MCIM_MV::_p2_value_mv;
  using MCIM_MV::_qa;
  using MCIM_MV::_qtl_sig_mv;
  using MCIM_MV::_qtl_unreported;
  using MCIM_MV::_sl_high_geno;
  using MCIM_MV::_sl_high_value;
  using MCIM_MV::_sl_low_geno;
  using MCIM_MV::_sl_low_value;
  using MCIM_MV::_trait_num_mv;
  using MCIM_MV::_var_p_mv;
  using MCIM_MV::_ve;
  using MCIM_MV::_vg;
  using MCIM_MV::_vge;
  using MCIM_MV::_y_raw;
};

// The trait-group example: an F2 with groups (trait1, trait2, trait3), (trait1, trait2),
// (trait3).
inline std::unique_ptr<data> LoadTraitGroups(const std::string& map, const std::string& txt,
                                             AnalysisSettings& settings) {
  return data_creator::create(FileDialect::own, map, txt, settings);
}

// Settings of a quick run: no epistasis, the critical value by the false-discovery-rate rule,
// a short Gibbs chain.
inline AnalysisSettings QuickSettings() {
  AnalysisSettings settings;
  settings.epistasis = false;
  settings.high_order_epistasis = false;
  settings.scan_2d = false;
  settings.permutation_times = 0;
  settings.gibbs_size = 1000;
  return settings;
}

}  // namespace mv_test
