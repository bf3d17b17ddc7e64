// Heterosis of the dominance models of trait groups: for every trait of a group the mid-parent
// heterosis HMP(q) = d and the better-parent heterosis HBP(q) = d - |a| of each QTL kept in the
// trait's effect table (and their forms in every environment), Hr(qq) = -AA of each pair kept in
// its epistasis table (full two-locus models), the heterosis of the whole trait, and the
// "_QTL_heterosis", "_epistasis_heterosis" and "_heterosis" texts, by the shared heterosis step
// (mcim/heterosis.h) with the design of the trait groups: only the QTL and pairs with a row count,
// with their estimates as fitted.
#include <cassert>

#include "mcim/heterosis.h"
#include "multitrait/mcim_mv_d.h"

HeterosisPartMV::~HeterosisPartMV() = default;

HeterosisDesign MCIM_MV_D::HeterosisDesignOf(bool environment) const {
  HeterosisDesign design;
  design.env_num = _env_num;
  design.environment = environment;
  design.kept_only = true;
  return design;
}

void MCIM_MV_D::ResetHeterosis() {
  for (std::vector<TraitRecord>& group : _records_mv) {
    for (TraitRecord& record : group) record.heterosis = Heterosis();
  }
}

void MCIM_MV_D::CalcuHeterosis(int group, int trait) { HeterosisOfTrait(group, trait, false); }

void MCIM_MV_D::HeterosisOfTrait(int group, int trait, bool environment) {
  CalcuQtlHeterosis(group, trait);
  if (environment) CalcuQtlHeterosisGE(group, trait);
  TraitRecord& record = _records_mv[group][trait];
  HeterosisStep::TraitHeterosis(record, static_cast<int>(record.effects.qtl_sig.size()),
                                HeterosisDesignOf(environment), record.heterosis);
}

// The components of the QTL kept for the trait; a QTL without a row keeps 0.0 in both lists.
void MCIM_MV_D::CalcuQtlHeterosis(int group, int trait) {
  TraitRecord& record = _records_mv[group][trait];
  const int Q = static_cast<int>(record.effects.qtl_sig.size());
  assert(static_cast<int>(record.effects.qtl_a.size()) == Q &&
         static_cast<int>(record.effects.qtl_d.size()) == Q);
  HeterosisStep::QtlComponents(record, Q, HeterosisDesignOf(false), record.heterosis);
}

void MCIM_MV_D::CalcuQtlHeterosisGE(int, int) {}

void MCIM_MV_D::OutputQtlHeterosis(int precision, int width) {
  for (int g = 0; g < _trait_num; ++g) {
    const std::vector<Locus>& qtl = QtlLoci(g);
    for (TraitRecord& record : _records_mv[g]) {
      record.heterosis.qtl_heterosis_text = HeterosisStep::QtlText(
          record, qtl, *this, _env_num, precision, width, "MCIM_MV_D::OutputQtlHeterosis");
    }
  }
}

void MCIM_MV_D::ComposeEpiHeterosis(int precision, int width) {
  _with_pair_heterosis = true;
  for (int g = 0; g < _trait_num; ++g) {
    const std::vector<LocusPair>& pairs = _records[g].pairs.epi_pair;
    for (TraitRecord& record : _records_mv[g]) {
      record.heterosis.epi_heterosis_text = HeterosisStep::EpiText(
          record, pairs, *this, _env_num, precision, width, "MCIM_MV_D::ComposeEpiHeterosis");
    }
  }
}

void MCIM_MV_D::OutputHeterosis(int precision, int width) {
  for (int g = 0; g < _trait_num; ++g) {
    for (TraitRecord& record : _records_mv[g]) {
      record.heterosis.heterosis_text = HeterosisStep::TraitText(
          record.heterosis, _env_num, precision, width, "MCIM_MV_D::OutputHeterosis");
    }
  }
}
