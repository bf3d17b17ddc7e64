// The F1 and the superior hybrids of every trait of a trait group in the dominance models: the
// genotype over the group's loci, heterozygous where that helps, of highest and of lowest
// genotypic value, searched from the superior lines.
#include "multitrait/mcim_mv_d.h"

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
  CalcuParentValue(_f1_geno, effects, _pair_loci, EnvSlot(_f1_value_mv, _f1_value_env_mv, env));
  SearchSuperiorHybrid(EnvSlot(_sl_high_geno, _sl_high_geno_env, env), effects, _pair_loci,
                       EnvSlot(_sh_high_value, _sh_high_value_env, env),
                       EnvSlot(_sh_high_geno, _sh_high_geno_env, env), true);
  SearchSuperiorHybrid(EnvSlot(_sl_low_geno, _sl_low_geno_env, env), effects, _pair_loci,
                       EnvSlot(_sh_low_value, _sh_low_value_env, env),
                       EnvSlot(_sh_low_geno, _sh_low_geno_env, env), false);
}

// The search of the two-parent dominance models: QQ, qq or Qq at every locus, a tie code where
// another genotype of the locus gives the same value.
void MCIM_MV_D::SearchSuperiorHybrid(
    const std::vector<std::vector<ivector>>& start, const GroupEffects& effects,
    const std::vector<std::vector<std::vector<ivector>>>& pair_loci, std::vector<dvector>& values,
    std::vector<std::vector<ivector>>& genotypes, bool highest) const {
  SearchGenotype(start, effects, pair_loci, values, genotypes,
                 [highest](const SuperiorSearch::GenotypeValue& value_of, ivector& codes) {
                   return SuperiorSearch::BestHybrid(value_of, codes, highest);
                 });
}
