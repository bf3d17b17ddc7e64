// The numbers of a trait's variance-component text, read from its record.
#pragma once

#include "record/trait_record.h"
#include "result_text/variance_text.h"

inline VarianceComponents VarianceComponentsOf(const TraitRecord& record) {
  VarianceComponents shares;
  shares.pop_mean = record.effects.pop_mean;
  shares.var_p = record.herit.var_p;
  shares.g = record.herit.var_g_ratio;
  shares.ge = record.herit.var_ge_ratio;
  shares.e = record.herit.var_e_ratio;
  return shares;
}
