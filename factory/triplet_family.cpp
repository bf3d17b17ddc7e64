// The classes of the triplet family: the triplet interaction models of triplet/ and their
// interval-triplet selectors.
#include "factory/model_registry.h"
#include "selection/intv_slct_t.h"
#include "selection/intv_slct_t_ge.h"
#include "triplet/mcim_t.h"
#include "triplet/mcim_t_ge.h"

void register_triplet_models(ModelRegistry& registry) {
  registry.AddSelector<intv_slct_T>("intv_slct_T");
  registry.AddSelector<intv_slct_T_GE>("intv_slct_T_GE");

  registry.AddModel<MCIM_T>("MCIM_T");
  registry.AddModel<MCIM_T_GE>("MCIM_T_GE");
}
