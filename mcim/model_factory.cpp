// The factory of the interval-mapping route.
#include "mcim/model_factory.h"

#include <map>
#include <string>
#include <utility>

#include "epistasis/mcim_d_i.h"
#include "epistasis/mcim_d_i_ge.h"
#include "epistasis/mcim_d_if.h"
#include "epistasis/mcim_d_if_ge.h"
#include "epistasis/mcim_i.h"
#include "epistasis/mcim_i_ge.h"
#include "mcim/analysis_settings.h"
#include "mcim/mcim.h"
#include "mcim/mcim_d.h"
#include "mcim/mcim_d_ge.h"
#include "mcim/mcim_ge.h"
#include "mcim/mcim_h.h"
#include "numerics/error.h"
#include "population/data.h"
#include "selection/intv_slct.h"
#include "selection/intv_slct_d.h"
#include "selection/intv_slct_d_ge.h"
#include "selection/intv_slct_d_i.h"
#include "selection/intv_slct_d_i_ge.h"
#include "selection/intv_slct_d_if.h"
#include "selection/intv_slct_d_if_ge.h"
#include "selection/intv_slct_ge.h"
#include "selection/intv_slct_h.h"
#include "selection/intv_slct_i.h"
#include "selection/intv_slct_i_ge.h"

namespace {

// Population codes of two-parent crosses with additive genotypes (DH, RI, BC1, BC2, BxFy) and
// with dominance (F2, IF2RI, RIX).
bool IsAdditiveCode(int code) { return code >= 0 && code <= 4; }
// Codes 7 and 8 are in neither set, so for a two-parent population with either code every chooser
// below returns a default ModelChoice.
bool IsDominanceCode(int code) { return code == 5 || code == 6 || code == 9; }

// The selector of an epistasis model: the pair-capable class with the two-dimensional scan,
// else the one-dimensional class of the same family.
ModelChoice Epistatic(const char* model, const char* pair_selector, const char* selector) {
  // The global scan_2d flag is read on each call. For example, Epistatic("MCIM_I", "intv_slct_I",
  // "intv_slct") gives the selector "intv_slct_I" when scan_2d is set and "intv_slct" when it is
  // not.
  return {model, AnalysisSettings::scan_2d ? pair_selector : selector};
}

// The choice when no epistasis is asked for. Two-parent populations are split by the code sets
// above. Four- and eight-parent populations are split by codes 0 or 1 and 6 or 9. Any other parent
// count or code gets a default ModelChoice. several_env swaps each name for its _GE counterpart.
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

// Branches the same way as SingleLocus, but every name goes through Epistatic, so the selector
// also depends on scan_2d.
ModelChoice WithEpistasis(const data& pop, bool several_env) {
  const int code = pop.PopType();
  if (pop.ParentNum() == 2) {
    if (IsAdditiveCode(code)) {
      return several_env ? Epistatic("MCIM_I_GE", "intv_slct_I_GE", "intv_slct_GE")
                         : Epistatic("MCIM_I", "intv_slct_I", "intv_slct");
    }
    if (IsDominanceCode(code)) {
      // For dominance codes only, this flag chooses the _D_IF family over the _D_I family.
      // Additive codes ignore it.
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

// Only two-parent populations are handled, so any other parent count gets a default choice. The
// epistasis flag decides between fixed pairs and the Epistatic choice; high_order_epistasis
// matters only for dominance codes.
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

// Unlike the other choosers, an unsupported population throws instead of returning a default
// choice. The model name depends only on several_env.
ModelChoice Triplet(const data& pop, bool several_env) {
  if (pop.ParentNum() != 2 || !IsAdditiveCode(pop.PopType())) {
    throw Error("Invalid triplet interaction model selection!");
  }
  const char* model = several_env ? "MCIM_T_GE" : "MCIM_T";
  // The selector follows the deepest scan that is enabled: scan_3d, then scan_2d, then
  // one-dimensional. For example, with one environment, scan_3d off and scan_2d on, the result is
  // {"MCIM_T", "intv_slct_I"}.
  if (AnalysisSettings::scan_3d) return {model, several_env ? "intv_slct_T_GE" : "intv_slct_T"};
  if (AnalysisSettings::scan_2d) return {model, several_env ? "intv_slct_I_GE" : "intv_slct_I"};
  return {model, several_env ? "intv_slct_GE" : "intv_slct"};
}

}  // namespace

// The checks run in order of precedence. Heterosis comes first and ignores the environment count.
// Multi-trait comes next, then triplet (only when epistasis is also set), then epistasis, then
// single-locus. Two or more environments set several_env, which selects the _GE names.
ModelChoice choose_model(const data& pop) {
  const bool several_env = pop.EnvNum() > 1;
  if (pop.IsHeterosisQTL()) return {"MCIM_H", "intv_slct_H"};
  if (pop.IsMultiTrait()) return MultiTrait(pop, several_env);
  if (AnalysisSettings::epistasis && AnalysisSettings::triplet) return Triplet(pop, several_env);
  if (AnalysisSettings::epistasis) return WithEpistasis(pop, several_env);
  return SingleLocus(pop, several_env);
}

namespace {

// Builders of the selector classes and of the model classes by name.
using SelectorBuilder = std::unique_ptr<intv_slct> (*)(data*);
using ModelBuilder = std::unique_ptr<MCIM> (*)(data*, std::unique_ptr<intv_slct>);

// Each instantiation matches the SelectorBuilder signature, so it can be stored in the name map
// below.
template <typename Selector>
std::unique_ptr<intv_slct> BuildSelector(data* pop) {
  return std::make_unique<Selector>(pop);
}

// The model takes ownership of the selector: it is moved into the model's constructor.
template <typename Model>
std::unique_ptr<MCIM> BuildModel(data* pop, std::unique_ptr<intv_slct> slct) {
  return std::make_unique<Model>(pop, std::move(slct));
}

// Function-local static, so the map is built once, on the first call. Its keys must match the
// selector strings returned by the choosers.
const std::map<std::string, SelectorBuilder>& Selectors() {
  static const std::map<std::string, SelectorBuilder> selectors = {
      {"intv_slct", BuildSelector<intv_slct>},
      {"intv_slct_D", BuildSelector<intv_slct_D>},
      {"intv_slct_H", BuildSelector<intv_slct_H>},
      {"intv_slct_GE", BuildSelector<intv_slct_GE>},
      {"intv_slct_D_GE", BuildSelector<intv_slct_D_GE>},
      {"intv_slct_I", BuildSelector<intv_slct_I>},
      {"intv_slct_D_I", BuildSelector<intv_slct_D_I>},
      {"intv_slct_D_IF", BuildSelector<intv_slct_D_IF>},
      {"intv_slct_I_GE", BuildSelector<intv_slct_I_GE>},
      {"intv_slct_D_I_GE", BuildSelector<intv_slct_D_I_GE>},
      {"intv_slct_D_IF_GE", BuildSelector<intv_slct_D_IF_GE>},
  };
  return selectors;
}

// Built once, like the selector map. Its keys must match the model strings returned by the
// choosers.
const std::map<std::string, ModelBuilder>& Models() {
  static const std::map<std::string, ModelBuilder> models = {
      {"MCIM", BuildModel<MCIM>},
      {"MCIM_D", BuildModel<MCIM_D>},
      {"MCIM_H", BuildModel<MCIM_H>},
      {"MCIM_GE", BuildModel<MCIM_GE>},
      {"MCIM_D_GE", BuildModel<MCIM_D_GE>},
      {"MCIM_I", BuildModel<MCIM_I>},
      {"MCIM_D_I", BuildModel<MCIM_D_I>},
      {"MCIM_D_IF", BuildModel<MCIM_D_IF>},
      {"MCIM_I_GE", BuildModel<MCIM_I_GE>},
      {"MCIM_D_I_GE", BuildModel<MCIM_D_I_GE>},
      {"MCIM_D_IF_GE", BuildModel<MCIM_D_IF_GE>},
  };
  return models;
}

}  // namespace

// Turns the chosen pair of names into objects. The same pop pointer goes to both the selector and
// the model.
std::unique_ptr<MCIM> create_model(data* pop) {
  const ModelChoice choice = choose_model(*pop);
  const auto selector = Selectors().find(choice.selector);
  const auto model = Models().find(choice.model);
  // Any name missing from either map, including the names of a default ModelChoice, makes the
  // function return nullptr without building anything.
  if (selector == Selectors().end() || model == Models().end()) return nullptr;
  // The selector is built first and its ownership passes into the new model, which is returned as
  // an MCIM pointer.
  return model->second(pop, selector->second(pop));
}
