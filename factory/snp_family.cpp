// The classes of the SNP mapping family and the builder of the SNP route.
#include "factory/snp_factory.h"

#include "numerics/error.h"
#include "population/data.h"
#include "snp/mk_slct.h"
#include "snp/mk_slct_d.h"
#include "snp/mk_slct_d_ge.h"
#include "snp/mk_slct_d_i.h"
#include "snp/mk_slct_d_i_ge.h"
#include "snp/mk_slct_ge.h"
#include "snp/mk_slct_i.h"
#include "snp/mk_slct_i_ge.h"
#include "snp/mk_slct_t.h"
#include "snp/mk_slct_t_ge.h"

// The checks run in a fixed order, so a cross of other than two parents is refused before trait
// groups, and both before any setting is read. Then settings.epistasis and settings.triplet pick
// one of three groups of names, and within a group the _GE name is taken when env_num exceeds 1.
std::string choose_snp_model(const PopulationFacts& facts, const AnalysisSettings& settings) {
  if (facts.parent_num != 2) throw Error("Invalid marker type for SNP mapping!");
  if (facts.multi_trait) throw Error("Invalid QTL mapping model selection!");
  const bool several_env = facts.env_num > 1;
  const PopCode code = facts.pop_type;
  if (!settings.epistasis) {
    if (IsAdditiveCode(code)) return several_env ? "mk_slct_GE" : "mk_slct";
    if (IsDominanceCode(code)) return several_env ? "mk_slct_D_GE" : "mk_slct_D";
    // A code that is neither additive nor dominance gets the empty name, which create_snp_model
    // turns into null.
    return "";
  }
  if (!settings.triplet) {
    if (IsAdditiveCode(code)) return several_env ? "mk_slct_I_GE" : "mk_slct_I";
    if (IsDominanceCode(code)) return several_env ? "mk_slct_D_I_GE" : "mk_slct_D_I";
    return "";
  }
  // Triplet names exist only for additive codes. Any other code raises here instead of returning
  // empty as the two branches above do. Example: epistasis and triplet set, env_num 3 and an
  // additive code give "mk_slct_T_GE".
  if (IsAdditiveCode(code)) return several_env ? "mk_slct_T_GE" : "mk_slct_T";
  throw Error("Invalid triplet interaction model selection!");
}

std::unique_ptr<mk_slct> create_snp_model(const data* pop, const AnalysisSettings& settings) {
  // The facts are taken from *pop, so pop must not be null. Each name that choose_snp_model can
  // return has one branch below, and every class gets the same pop and settings.
  const std::string model = choose_snp_model(population_facts(*pop), settings);
  if (model == "mk_slct") return std::make_unique<mk_slct>(pop, settings);
  if (model == "mk_slct_I") return std::make_unique<mk_slct_I>(pop, settings);
  if (model == "mk_slct_GE") return std::make_unique<mk_slct_GE>(pop, settings);
  if (model == "mk_slct_D") return std::make_unique<mk_slct_D>(pop, settings);
  if (model == "mk_slct_D_GE") return std::make_unique<mk_slct_D_GE>(pop, settings);
  if (model == "mk_slct_I_GE") return std::make_unique<mk_slct_I_GE>(pop, settings);
  if (model == "mk_slct_D_I") return std::make_unique<mk_slct_D_I>(pop, settings);
  if (model == "mk_slct_D_I_GE") return std::make_unique<mk_slct_D_I_GE>(pop, settings);
  if (model == "mk_slct_T") return std::make_unique<mk_slct_T>(pop, settings);
  if (model == "mk_slct_T_GE") return std::make_unique<mk_slct_T_GE>(pop, settings);
  // Reached only for the empty name.
  return nullptr;
}
