// The classes of the two-parent family: single-locus models of subsystem mcim/ and the
// two-locus epistasis models of epistasis/, with their selectors.
#include "epistasis/mcim_d_i.h"
#include "epistasis/mcim_d_i_ge.h"
#include "epistasis/mcim_d_if.h"
#include "epistasis/mcim_d_if_ge.h"
#include "epistasis/mcim_i.h"
#include "epistasis/mcim_i_ge.h"
#include "factory/model_registry.h"
#include "mcim/mcim.h"
#include "mcim/mcim_d.h"
#include "mcim/mcim_d_ge.h"
#include "mcim/mcim_ge.h"
#include "mcim/mcim_h.h"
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

// Each class is registered under a key spelled exactly like its class name, so a name chosen
// elsewhere must match these spellings. The eleven selectors and eleven models pair one to one by
// suffix: intv_slct_X goes with MCIM_X.
void register_two_parent_models(ModelRegistry& registry) {
  registry.AddSelector<intv_slct>("intv_slct");
  registry.AddSelector<intv_slct_D>("intv_slct_D");
  registry.AddSelector<intv_slct_H>("intv_slct_H");
  registry.AddSelector<intv_slct_GE>("intv_slct_GE");
  registry.AddSelector<intv_slct_D_GE>("intv_slct_D_GE");
  registry.AddSelector<intv_slct_I>("intv_slct_I");
  registry.AddSelector<intv_slct_D_I>("intv_slct_D_I");
  registry.AddSelector<intv_slct_D_IF>("intv_slct_D_IF");
  registry.AddSelector<intv_slct_I_GE>("intv_slct_I_GE");
  registry.AddSelector<intv_slct_D_I_GE>("intv_slct_D_I_GE");
  registry.AddSelector<intv_slct_D_IF_GE>("intv_slct_D_IF_GE");

  // The model suffixes repeat those of the selectors above. For example, MCIM_D_IF_GE sits beside
  // intv_slct_D_IF_GE, and plain MCIM beside intv_slct. Adding a class to one list without its
  // partner in the other breaks that pairing.
  registry.AddModel<MCIM>("MCIM");
  registry.AddModel<MCIM_D>("MCIM_D");
  registry.AddModel<MCIM_H>("MCIM_H");
  registry.AddModel<MCIM_GE>("MCIM_GE");
  registry.AddModel<MCIM_D_GE>("MCIM_D_GE");
  registry.AddModel<MCIM_I>("MCIM_I");
  registry.AddModel<MCIM_D_I>("MCIM_D_I");
  registry.AddModel<MCIM_D_IF>("MCIM_D_IF");
  registry.AddModel<MCIM_I_GE>("MCIM_I_GE");
  registry.AddModel<MCIM_D_I_GE>("MCIM_D_I_GE");
  registry.AddModel<MCIM_D_IF_GE>("MCIM_D_IF_GE");
}
