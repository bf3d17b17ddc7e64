// The classes of the triplet family: the interval-triplet selectors of triplet/ models. The
// triplet models themselves join the registry once they estimate their AAA effects; until then
// the factory names them as not part of this program.
#include "factory/model_registry.h"
#include "selection/intv_slct_t.h"
#include "selection/intv_slct_t_ge.h"

void register_triplet_models(ModelRegistry& registry) {
  registry.AddSelector<intv_slct_T>("intv_slct_T");
  registry.AddSelector<intv_slct_T_GE>("intv_slct_T_GE");
}
