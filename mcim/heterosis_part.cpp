// Heterosis of the dominance models: the mid-parent heterosis HMP(q) = d and the better-parent
// heterosis HBP(q) = d - |a| of every QTL, Hr(qq) = -AA of every epistatic pair, the heterosis
// of the whole trait, and the "_QTL_heterosis", "_epistasis_heterosis" and "_heterosis" texts,
// by the shared heterosis step (mcim/heterosis.h) with the design of the two-parent models:
// every QTL and pair counts, with its effects filtered at the level of the effects. The bodies
// belong to MCIM_D, which supplies the heterosis interface.
#include "mcim/heterosis_part.h"

#include <cassert>

#include "mcim/heterosis.h"
#include "mcim/mcim_d.h"

HeterosisPart::~HeterosisPart() = default;

HeterosisDesign MCIM_D::HeterosisDesignOf(bool environment) const {
  HeterosisDesign design;
  design.env_num = _env_num;
  design.environment = environment;
  return design;
}

void MCIM_D::ResetHeterosis() {
  for (TraitRecord& record : _records) record.heterosis = Heterosis();
}

// Every QTL counts, significant or not, with its estimates as they came from the mixed model.
void MCIM_D::CalcuHeterosis(int trait) { HeterosisOfTrait(trait, false); }

void MCIM_D::HeterosisOfTrait(int trait, bool environment) {
  assert(trait >= 0 && trait < _trait_num && trait < static_cast<int>(_records.size()));
  CalcuQtlHeterosis(trait);
  if (environment) CalcuQtlHeterosisGE(trait);
  TraitRecord& record = _records[trait];
  HeterosisStep::TraitHeterosis(record, record.effects.qtl_num, HeterosisDesignOf(environment),
                                record.heterosis);
}

void MCIM_D::CalcuQtlHeterosis(int trait) {
  assert(trait >= 0 && trait < _trait_num && trait < static_cast<int>(_records.size()));
  TraitRecord& record = _records[trait];
  HeterosisStep::QtlComponents(record, record.effects.qtl_num, HeterosisDesignOf(false),
                               record.heterosis);
}

void MCIM_D::CalcuQtlHeterosisGE(int) {}

void MCIM_D::OutputQtlHeterosis(int precision, int width) {
  for (TraitRecord& record : _records) {
    record.heterosis.qtl_heterosis_text = HeterosisStep::QtlText(
        record, record.loci.qtl, *this, _env_num, precision, width, "MCIM_D::OutputQtlHeterosis");
  }
}

void MCIM_D::OutputHeterosis(int precision, int width) {
  for (TraitRecord& record : _records) {
    record.heterosis.heterosis_text = HeterosisStep::TraitText(
        record.heterosis, _env_num, precision, width, "MCIM_D::OutputHeterosis");
  }
}

void MCIM_D::CalcuPairHeterosis(int trait) {
  assert(trait >= 0 && trait < _trait_num && trait < static_cast<int>(_records.size()));
  TraitRecord& record = _records[trait];
  HeterosisStep::PairComponents(record, EpiNum(trait), HeterosisDesignOf(false), record.heterosis);
}

void MCIM_D::CalcuPairHeterosisGE(int trait) {
  assert(trait >= 0 && trait < _trait_num && trait < static_cast<int>(_records.size()));
  TraitRecord& record = _records[trait];
  HeterosisStep::PairComponentsByEnv(record, EpiNum(trait), HeterosisDesignOf(true),
                                     record.heterosis, "MCIM_D::CalcuPairHeterosisGE");
}

void MCIM_D::ComposeEpiHeterosis(int precision, int width) {
  _with_pair_heterosis = true;
  for (TraitRecord& record : _records) {
    record.heterosis.epi_heterosis_text =
        HeterosisStep::EpiText(record, record.pairs.epi_pair, *this, _env_num, precision, width,
                               "MCIM_D::ComposeEpiHeterosis");
  }
}
