// The F1 and the superior hybrids of every trait of a trait group in the dominance models: the
// genotype over the group's loci, heterozygous where that helps, of highest and of lowest
// genotypic value, searched from the superior lines.
#include "multitrait/mcim_mv_d.h"
#include "record/superior_lines.h"

void MCIM_MV_D::PredictSuperior() {
  PrepPredictQtl();
  PrepEffectTables();
  FilterEffects();
  const GroupEffects main = MainEffects();
  PredictLines(main, -1);
  PredictHybrids(main, -1);
  OutputSuperior(_settings.precision, 15);
}

void MCIM_MV_D::PredictHybrids(const GroupEffects& effects, int env) {
  if (env < 0) _with_hybrids = true;
  PredictSuperiorHybrids(*this, &MCIM_MV_D::CalcuParentValue, &MCIM_MV_D::SearchSuperiorHybrid,
                         effects, env);
}

// The search of the two-parent dominance models: QQ, qq or Qq at every locus, a tie code where
// another genotype of the locus gives the same value.
void MCIM_MV_D::SearchSuperiorHybrid(const PredictionField<ivector>& start,
                                     const GroupEffects& effects,
                                     const PredictionField<double>& value,
                                     const PredictionField<ivector>& genotype, int env,
                                     bool highest) {
  SearchGenotype(start, effects, value, genotype, env,
                 [highest](const SuperiorSearch::GenotypeValue& value_of, ivector& codes) {
                   return SuperiorSearch::BestHybrid(value_of, codes, highest);
                 });
}
