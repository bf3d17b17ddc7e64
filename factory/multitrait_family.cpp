// The classes of the several-traits family: the joint selectors of selection/ and the models of
// multitrait/. The models with epistasis effects join the registry as they are built; until
// then the factory names them as not part of this program.
#include "factory/model_registry.h"
#include "multitrait/mcim_mv.h"
#include "multitrait/mcim_mv_d.h"
#include "multitrait/mcim_mv_d_ge.h"
#include "multitrait/mcim_mv_d_i.h"
#include "multitrait/mcim_mv_d_if.h"
#include "multitrait/mcim_mv_ge.h"
#include "multitrait/mcim_mv_i.h"
#include "selection/intv_slct_mv.h"
#include "selection/intv_slct_mv_d.h"
#include "selection/intv_slct_mv_d_ge.h"
#include "selection/intv_slct_mv_d_i.h"
#include "selection/intv_slct_mv_d_i_ge.h"
#include "selection/intv_slct_mv_d_if.h"
#include "selection/intv_slct_mv_d_if_ge.h"
#include "selection/intv_slct_mv_ge.h"
#include "selection/intv_slct_mv_i.h"
#include "selection/intv_slct_mv_i_ge.h"

void register_multitrait_models(ModelRegistry& registry) {
  registry.AddSelector<intv_slct_MV>("intv_slct_MV");
  registry.AddSelector<intv_slct_MV_D>("intv_slct_MV_D");
  registry.AddSelector<intv_slct_MV_GE>("intv_slct_MV_GE");
  registry.AddSelector<intv_slct_MV_D_GE>("intv_slct_MV_D_GE");
  registry.AddSelector<intv_slct_MV_I>("intv_slct_MV_I");
  registry.AddSelector<intv_slct_MV_I_GE>("intv_slct_MV_I_GE");
  registry.AddSelector<intv_slct_MV_D_I>("intv_slct_MV_D_I");
  registry.AddSelector<intv_slct_MV_D_IF>("intv_slct_MV_D_IF");
  registry.AddSelector<intv_slct_MV_D_I_GE>("intv_slct_MV_D_I_GE");
  registry.AddSelector<intv_slct_MV_D_IF_GE>("intv_slct_MV_D_IF_GE");

  registry.AddModel<MCIM_MV>("MCIM_MV");
  registry.AddModel<MCIM_MV_D>("MCIM_MV_D");
  registry.AddModel<MCIM_MV_GE>("MCIM_MV_GE");
  registry.AddModel<MCIM_MV_D_GE>("MCIM_MV_D_GE");
  registry.AddModel<MCIM_MV_I>("MCIM_MV_I");
  registry.AddModel<MCIM_MV_D_I>("MCIM_MV_D_I");
  registry.AddModel<MCIM_MV_D_IF>("MCIM_MV_D_IF");
}
