// The factory of the interval-mapping route.
#include "mcim/model_factory.h"

#include "epistasis/mcim_d_i.h"
#include "epistasis/mcim_d_if.h"
#include "epistasis/mcim_i.h"
#include "mcim/analysis_settings.h"
#include "mcim/mcim.h"
#include "mcim/mcim_d.h"
#include "mcim/mcim_ge.h"
#include "mcim/mcim_h.h"
#include "numerics/error.h"
#include "population/data.h"
#include "selection/intv_slct.h"
#include "selection/intv_slct_d.h"
#include "selection/intv_slct_d_i.h"
#include "selection/intv_slct_d_if.h"
#include "selection/intv_slct_ge.h"
#include "selection/intv_slct_h.h"
#include "selection/intv_slct_i.h"

namespace {

// Population codes of two-parent crosses with additive genotypes (DH, RI, BC1, BC2, BxFy) and
// with dominance (F2, IF2RI, RIX).
bool IsAdditiveCode(int code) { return code >= 0 && code <= 4; }
bool IsDominanceCode(int code) { return code == 5 || code == 6 || code == 9; }

// The selector of an epistasis model: the pair-capable class with the two-dimensional scan,
// else the one-dimensional class of the same family.
ModelChoice Epistatic(const char* model, const char* pair_selector, const char* selector) {
  return {model, AnalysisSettings::scan_2d ? pair_selector : selector};
}

ModelChoice SingleLocus(const data& pop, bool several_env) {
  const int code = pop.PopType();
  if (pop.ParentNum() == 2) {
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
  if (pop.ParentNum() == 4 || pop.ParentNum() == 8) {
    if (code == 0 || code == 1) {
      return several_env ? ModelChoice{"MCIM_MT_GE", "intv_slct_MT_GE"}
                         : ModelChoice{"MCIM_MT", "intv_slct_MT"};
    }
    if (code == 6 || code == 9) {
      return several_env ? ModelChoice{"MCIM_MT_D_GE", "intv_slct_MT_D_GE"}
                         : ModelChoice{"MCIM_MT_D", "intv_slct_MT_D"};
    }
  }
  return {};
}

ModelChoice WithEpistasis(const data& pop, bool several_env) {
  const int code = pop.PopType();
  if (pop.ParentNum() == 2) {
    if (IsAdditiveCode(code)) {
      return several_env ? Epistatic("MCIM_I_GE", "intv_slct_I_GE", "intv_slct_GE")
                         : Epistatic("MCIM_I", "intv_slct_I", "intv_slct");
    }
    if (IsDominanceCode(code)) {
      if (AnalysisSettings::high_order_epistasis) {
        return several_env ? Epistatic("MCIM_D_IF_GE", "intv_slct_D_IF_GE", "intv_slct_D_GE")
                           : Epistatic("MCIM_D_IF", "intv_slct_D_IF", "intv_slct_D");
      }
      return several_env ? Epistatic("MCIM_D_I_GE", "intv_slct_D_I_GE", "intv_slct_D_GE")
                         : Epistatic("MCIM_D_I", "intv_slct_D_I", "intv_slct_D");
    }
    return {};
  }
  if (pop.ParentNum() == 4 || pop.ParentNum() == 8) {
    if (code == 0 || code == 1) {
      return several_env ? Epistatic("MCIM_MT_I_GE", "intv_slct_MT_I_GE", "intv_slct_MT_GE")
                         : Epistatic("MCIM_MT_I", "intv_slct_MT_I", "intv_slct_MT");
    }
    if (code == 6 || code == 9) {
      return several_env ? Epistatic("MCIM_MT_D_I_GE", "intv_slct_MT_D_I_GE", "intv_slct_MT_D_GE")
                         : Epistatic("MCIM_MT_D_I", "intv_slct_MT_D_I", "intv_slct_MT_D");
    }
  }
  return {};
}

ModelChoice MultiTrait(const data& pop, bool several_env) {
  const int code = pop.PopType();
  if (pop.ParentNum() != 2) return {};
  if (!AnalysisSettings::epistasis) {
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
    return several_env ? Epistatic("MCIM_MV_I_GE", "intv_slct_MV_I_GE", "intv_slct_MV_GE")
                       : Epistatic("MCIM_MV_I", "intv_slct_MV_I", "intv_slct_MV");
  }
  if (IsDominanceCode(code)) {
    if (AnalysisSettings::high_order_epistasis) {
      return several_env ? Epistatic("MCIM_MV_D_IF_GE", "intv_slct_MV_D_IF_GE", "intv_slct_MV_D_GE")
                         : Epistatic("MCIM_MV_D_IF", "intv_slct_MV_D_IF", "intv_slct_MV_D");
    }
    return several_env ? Epistatic("MCIM_MV_D_I_GE", "intv_slct_MV_D_I_GE", "intv_slct_MV_D_GE")
                       : Epistatic("MCIM_MV_D_I", "intv_slct_MV_D_I", "intv_slct_MV_D");
  }
  return {};
}

ModelChoice Triplet(const data& pop, bool several_env) {
  if (pop.ParentNum() != 2 || !IsAdditiveCode(pop.PopType())) {
    throw Error("Invalid triplet interaction model selection!");
  }
  const char* model = several_env ? "MCIM_T_GE" : "MCIM_T";
  if (AnalysisSettings::scan_3d) return {model, several_env ? "intv_slct_T_GE" : "intv_slct_T"};
  if (AnalysisSettings::scan_2d) return {model, several_env ? "intv_slct_I_GE" : "intv_slct_I"};
  return {model, several_env ? "intv_slct_GE" : "intv_slct"};
}

}  // namespace

ModelChoice choose_model(const data& pop) {
  const bool several_env = pop.EnvNum() > 1;
  if (pop.IsHeterosisQTL()) return {"MCIM_H", "intv_slct_H"};
  if (pop.IsMultiTrait()) return MultiTrait(pop, several_env);
  if (AnalysisSettings::epistasis && AnalysisSettings::triplet) return Triplet(pop, several_env);
  if (AnalysisSettings::epistasis) return WithEpistasis(pop, several_env);
  return SingleLocus(pop, several_env);
}

std::unique_ptr<MCIM> create_model(data* pop) {
  const ModelChoice choice = choose_model(*pop);
  if (choice.model == "MCIM" && choice.selector == "intv_slct") {
    auto selector = std::make_unique<intv_slct>(pop);
    return std::make_unique<MCIM>(pop, std::move(selector));
  }
  if (choice.model == "MCIM_D" && choice.selector == "intv_slct_D") {
    return std::make_unique<MCIM_D>(pop, std::make_unique<intv_slct_D>(pop));
  }
  if (choice.model == "MCIM_I" && choice.selector == "intv_slct_I") {
    return std::make_unique<MCIM_I>(pop, std::make_unique<intv_slct_I>(pop));
  }
  if (choice.model == "MCIM_D_I" && choice.selector == "intv_slct_D_I") {
    return std::make_unique<MCIM_D_I>(pop, std::make_unique<intv_slct_D_I>(pop));
  }
  if (choice.model == "MCIM_D_IF" && choice.selector == "intv_slct_D_IF") {
    return std::make_unique<MCIM_D_IF>(pop, std::make_unique<intv_slct_D_IF>(pop));
  }
  if (choice.model == "MCIM_I" && choice.selector == "intv_slct") {
    return std::make_unique<MCIM_I>(pop, std::make_unique<intv_slct>(pop));
  }
  if (choice.model == "MCIM_D_I" && choice.selector == "intv_slct_D") {
    return std::make_unique<MCIM_D_I>(pop, std::make_unique<intv_slct_D>(pop));
  }
  if (choice.model == "MCIM_D_IF" && choice.selector == "intv_slct_D") {
    return std::make_unique<MCIM_D_IF>(pop, std::make_unique<intv_slct_D>(pop));
  }
  if (choice.model == "MCIM_H" && choice.selector == "intv_slct_H") {
    return std::make_unique<MCIM_H>(pop, std::make_unique<intv_slct_H>(pop));
  }
  if (choice.model == "MCIM_GE" && choice.selector == "intv_slct_GE") {
    return std::make_unique<MCIM_GE>(pop, std::make_unique<intv_slct_GE>(pop));
  }
  return nullptr;
}
