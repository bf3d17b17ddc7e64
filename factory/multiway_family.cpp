// The classes of the multiway-cross family: the single-marker and marker-pair selectors of
// selection/ and the models of multiway/, with and without environment interactions.
#include "factory/model_registry.h"
#include "multiway/mcim_mt.h"
#include "multiway/mcim_mt_d.h"
#include "multiway/mcim_mt_d_ge.h"
#include "multiway/mcim_mt_d_i.h"
#include "multiway/mcim_mt_d_i_ge.h"
#include "multiway/mcim_mt_ge.h"
#include "multiway/mcim_mt_i.h"
#include "multiway/mcim_mt_i_ge.h"
#include "selection/intv_slct_mt.h"
#include "selection/intv_slct_mt_d.h"
#include "selection/intv_slct_mt_d_ge.h"
#include "selection/intv_slct_mt_d_i.h"
#include "selection/intv_slct_mt_d_i_ge.h"
#include "selection/intv_slct_mt_ge.h"
#include "selection/intv_slct_mt_i.h"
#include "selection/intv_slct_mt_i_ge.h"

// Registers every selector and model name that SingleLocus and WithEpistasis return for four- and
// eight-parent crosses. Each string must match those literals exactly, or create_model finds no
// builder and returns null. The maps are filled by operator[] assignment, so a name registered
// again later replaces the earlier builder; model_registry calls this family after the two-parent
// and triplet ones and before the multi-trait one.
void register_multiway_models(ModelRegistry& registry) {
  registry.AddSelector<intv_slct_MT>("intv_slct_MT");
  registry.AddSelector<intv_slct_MT_D>("intv_slct_MT_D");
  registry.AddSelector<intv_slct_MT_GE>("intv_slct_MT_GE");
  registry.AddSelector<intv_slct_MT_D_GE>("intv_slct_MT_D_GE");
  registry.AddSelector<intv_slct_MT_I>("intv_slct_MT_I");
  registry.AddSelector<intv_slct_MT_D_I>("intv_slct_MT_D_I");
  registry.AddSelector<intv_slct_MT_I_GE>("intv_slct_MT_I_GE");
  registry.AddSelector<intv_slct_MT_D_I_GE>("intv_slct_MT_D_I_GE");

  // Only builders are stored here; no model or selector object exists until create_model looks its
  // name up and calls the builder.
  registry.AddModel<MCIM_MT>("MCIM_MT");
  registry.AddModel<MCIM_MT_D>("MCIM_MT_D");
  registry.AddModel<MCIM_MT_I>("MCIM_MT_I");
  registry.AddModel<MCIM_MT_D_I>("MCIM_MT_D_I");
  registry.AddModel<MCIM_MT_GE>("MCIM_MT_GE");
  registry.AddModel<MCIM_MT_D_GE>("MCIM_MT_D_GE");
  registry.AddModel<MCIM_MT_I_GE>("MCIM_MT_I_GE");
  registry.AddModel<MCIM_MT_D_I_GE>("MCIM_MT_D_I_GE");
}
