// The choice of the model and selector classes from the population facts and run options.
#include <string>

#include "factory/model_factory.h"
#include "numerics/error.h"

namespace {

// The selector of an epistasis model: the pair-capable class with the two-dimensional scan,
// else the one-dimensional class of the same family.
ModelChoice Epistatic(const AnalysisSettings& settings, const char* model,
                      const char* pair_selector, const char* selector) {
  // With scan_2d set the pair selector is returned, else the one-dimensional one; the model name
  // is the same either way. For example, scan_2d false with "MCIM_I", "intv_slct_I", "intv_slct"
  // gives {"MCIM_I", "intv_slct"}.
  return {model, settings.scan_2d ? pair_selector : selector};
}

// Chooses the class without epistasis. Two-parent crosses split on whether the code is additive or
// dominance, four- and eight-parent crosses split on the code pairs DH/RI and IF2RI/RIX, and any
// other parent count or code yields a default ModelChoice with both names empty. More than one
// environment picks the _GE pair, e.g. parent_num 2, an additive code and env_num 3 give
// {"MCIM_GE", "intv_slct_GE"}.
ModelChoice SingleLocus(const PopulationFacts& pop) {
  const PopCode code = pop.pop_type;
  // An env_num of 1 or less, 0 included, takes the single-environment classes.
  const bool several_env = pop.env_num > 1;
  if (pop.parent_num == 2) {
    if (IsAdditiveCode(code)) {
      return several_env ? ModelChoice{"MCIM_GE", "intv_slct_GE"}
                         : ModelChoice{"MCIM", "intv_slct"};
    }
    if (IsDominanceCode(code)) {
      return several_env ? ModelChoice{"MCIM_D_GE", "intv_slct_D_GE"}
                         : ModelChoice{"MCIM_D", "intv_slct_D"};
    }
    return {};
  }
  // The additive and dominance code tests are not used for multiway crosses; only the four named
  // codes match, and any other code falls through to the empty choice below.
  if (pop.parent_num == 4 || pop.parent_num == 8) {
    if (code == PopCode::DH || code == PopCode::RI) {
      return several_env ? ModelChoice{"MCIM_MT_GE", "intv_slct_MT_GE"}
                         : ModelChoice{"MCIM_MT", "intv_slct_MT"};
    }
    if (code == PopCode::IF2RI || code == PopCode::RIX) {
      return several_env ? ModelChoice{"MCIM_MT_D_GE", "intv_slct_MT_D_GE"}
                         : ModelChoice{"MCIM_MT_D", "intv_slct_MT_D"};
    }
  }
  return {};
}

// Makes the same split as SingleLocus but picks interaction models. The selector still follows
// scan_2d through Epistatic, so without a two-dimensional scan an epistasis model runs with the
// one-dimensional selector of its family.
ModelChoice WithEpistasis(const PopulationFacts& pop, const AnalysisSettings& settings) {
  const PopCode code = pop.pop_type;
  const bool several_env = pop.env_num > 1;
  if (pop.parent_num == 2) {
    if (IsAdditiveCode(code)) {
      return several_env ? Epistatic(settings, "MCIM_I_GE", "intv_slct_I_GE", "intv_slct_GE")
                         : Epistatic(settings, "MCIM_I", "intv_slct_I", "intv_slct");
    }
    if (IsDominanceCode(code)) {
      // high_order_epistasis changes the class only for two-parent dominance codes; additive codes
      // and multiway crosses ignore it here.
      if (settings.high_order_epistasis) {
        return several_env
                   ? Epistatic(settings, "MCIM_D_IF_GE", "intv_slct_D_IF_GE", "intv_slct_D_GE")
                   : Epistatic(settings, "MCIM_D_IF", "intv_slct_D_IF", "intv_slct_D");
      }
      return several_env ? Epistatic(settings, "MCIM_D_I_GE", "intv_slct_D_I_GE", "intv_slct_D_GE")
                         : Epistatic(settings, "MCIM_D_I", "intv_slct_D_I", "intv_slct_D");
    }
    return {};
  }
  if (pop.parent_num == 4 || pop.parent_num == 8) {
    if (code == PopCode::DH || code == PopCode::RI) {
      return several_env
                 ? Epistatic(settings, "MCIM_MT_I_GE", "intv_slct_MT_I_GE", "intv_slct_MT_GE")
                 : Epistatic(settings, "MCIM_MT_I", "intv_slct_MT_I", "intv_slct_MT");
    }
    if (code == PopCode::IF2RI || code == PopCode::RIX) {
      return several_env
                 ? Epistatic(settings, "MCIM_MT_D_I_GE", "intv_slct_MT_D_I_GE", "intv_slct_MT_D_GE")
                 : Epistatic(settings, "MCIM_MT_D_I", "intv_slct_MT_D_I", "intv_slct_MT_D");
    }
  }
  return {};
}

ModelChoice MultiTrait(const PopulationFacts& pop, const AnalysisSettings& settings) {
  const PopCode code = pop.pop_type;
  const bool several_env = pop.env_num > 1;
  // Populations with four or eight parents get no multi-trait class, whatever the settings.
  if (pop.parent_num != 2) return {};
  // Without epistasis the scan and high-order flags play no part, and triplet is never consulted
  // anywhere in this function.
  if (!settings.epistasis) {
    if (IsAdditiveCode(code)) {
      return several_env ? ModelChoice{"MCIM_MV_GE", "intv_slct_MV_GE"}
                         : ModelChoice{"MCIM_MV", "intv_slct_MV"};
    }
    if (IsDominanceCode(code)) {
      return several_env ? ModelChoice{"MCIM_MV_D_GE", "intv_slct_MV_D_GE"}
                         : ModelChoice{"MCIM_MV_D", "intv_slct_MV_D"};
    }
    return {};
  }
  if (IsAdditiveCode(code)) {
    return several_env ? Epistatic(settings, "MCIM_MV_I_GE", "intv_slct_MV_I_GE", "intv_slct_MV_GE")
                       : Epistatic(settings, "MCIM_MV_I", "intv_slct_MV_I", "intv_slct_MV");
  }
  if (IsDominanceCode(code)) {
    if (settings.high_order_epistasis) {
      return several_env
                 ? Epistatic(settings, "MCIM_MV_D_IF_GE", "intv_slct_MV_D_IF_GE",
                             "intv_slct_MV_D_GE")
                 : Epistatic(settings, "MCIM_MV_D_IF", "intv_slct_MV_D_IF", "intv_slct_MV_D");
    }
    return several_env
               ? Epistatic(settings, "MCIM_MV_D_I_GE", "intv_slct_MV_D_I_GE", "intv_slct_MV_D_GE")
               : Epistatic(settings, "MCIM_MV_D_I", "intv_slct_MV_D_I", "intv_slct_MV_D");
  }
  return {};
}

ModelChoice Triplet(const PopulationFacts& pop, const AnalysisSettings& settings) {
  const bool several_env = pop.env_num > 1;
  // A triplet run for anything but a two-parent additive code throws instead of returning an empty
  // choice, so callers of choose_model must be ready for the exception.
  if (pop.parent_num != 2 || !IsAdditiveCode(pop.pop_type)) {
    throw Error("Invalid triplet interaction model selection!");
  }
  const char* model = several_env ? "MCIM_T_GE" : "MCIM_T";
  // scan_3d wins over scan_2d: with both set the triplet selector is used, while the model stays
  // MCIM_T or MCIM_T_GE whatever the scan.
  if (settings.scan_3d) return {model, several_env ? "intv_slct_T_GE" : "intv_slct_T"};
  if (settings.scan_2d) return {model, several_env ? "intv_slct_I_GE" : "intv_slct_I"};
  return {model, several_env ? "intv_slct_GE" : "intv_slct"};
}

}  // namespace

// The checks run in priority order. Heterosis data always gets the H pair, whatever the other
// facts and settings. Multi-trait data goes to MultiTrait even when triplet is set, and triplet
// applies only with epistasis also on.
ModelChoice choose_model(const PopulationFacts& pop, const AnalysisSettings& settings) {
  if (pop.heterosis_qtl) return {"MCIM_H", "intv_slct_H"};
  if (pop.multi_trait) return MultiTrait(pop, settings);
  if (settings.epistasis && settings.triplet) return Triplet(pop, settings);
  if (settings.epistasis) return WithEpistasis(pop, settings);
  return SingleLocus(pop);
}
