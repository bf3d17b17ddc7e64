// The effects of every trait of a trait group: one mixed model per trait, fitted by the shared
// effect fit with the group's coefficients, with the group's QTL as fixed additive (and
// dominance) columns, its epistatic pairs as fixed two-locus columns and, with several
// environments, the interaction of every column with the environments as one random component
// whose levels are the environments of the data file in its order; then the trait's effect and
// epistasis rows and heritabilities, and the group's correlations after its last trait.
#include <cassert>
#include <sstream>
#include <string>

#include "effects/effect_fit.h"
#include "multitrait/mcim_mv.h"
#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "result_text/text_format.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "record/shown_interactions.h"

namespace {

// The lists of a two-locus effect in a trait's record (the engine's order: AA, AD, DA, DD).
struct PairEffectLists {
  const char* label;
  dvector PairEffects::*effect;
  dvector TraitRecord::*se;
  dvector PairEffects::*p_value;
  std::vector<dvector> PairEffects::*by_env;
  std::vector<dvector> TraitRecord::*by_env_se;
  std::vector<dvector> PairEffects::*by_env_p;
};

const PairEffectLists kPairEffectLists[] = {
    {"AA", &PairEffects::epi_aa, &TraitRecord::epi_aa_se, &PairEffects::epi_aa_p,
     &PairEffects::epi_aae, &TraitRecord::epi_aae_se, &PairEffects::epi_aae_p},
    {"AD", &PairEffects::epi_ad, &TraitRecord::epi_ad_se, &PairEffects::epi_ad_p,
     &PairEffects::epi_ade, &TraitRecord::epi_ade_se, &PairEffects::epi_ade_p},
    {"DA", &PairEffects::epi_da, &TraitRecord::epi_da_se, &PairEffects::epi_da_p,
     &PairEffects::epi_dae, &TraitRecord::epi_dae_se, &PairEffects::epi_dae_p},
    {"DD", &PairEffects::epi_dd, &TraitRecord::epi_dd_se, &PairEffects::epi_dd_p,
     &PairEffects::epi_dde, &TraitRecord::epi_dde_se, &PairEffects::epi_dde_p},
};

}  // namespace

void MCIM_MV::EstimateGroupEffects(int precision, const TraitEffectKinds& kinds,
                                   const std::function<void(int, int)>& after_trait) {
  std::ostringstream row;
  SetNumberFormat(row, precision);
  const int name_width = NameWidth();
  const int value_width = ValueWidth(precision);
  const bool dom = kinds.dominance;
  const bool env = kinds.environment;
  assert(!env || _env_num > 1);
  const int K = static_cast<int>(kinds.pair_effects.size());
  for (int e = 0; e < K; ++e) {
    if (K > 4 || kinds.pair_effects[e] != kPairEffectLists[e].label) {
      throw Error("Two-locus effects out of order! MCIM_MV::EstimateGroupEffects");
    }
  }
  EffectDesign design;
  design.dominance = dom;
  design.pair_kinds = K;
  design.environment = env;

  SizeGroupTables();
  const int G = _trait_num;
  if (K > 0) {
    for (TraitRecord& record : _records) record.pairs.epi_num = 0;
  }
  const std::vector<LocusPair> no_pairs;
  for (int g = 0; g < G; ++g) {
    const std::vector<Locus>& qtl = QtlLoci(g);
    const std::vector<LocusPair>& pairs = K > 0 ? _records[g].pairs.epi_pair : no_pairs;
    const int Q = static_cast<int>(qtl.size());
    const int P = static_cast<int>(pairs.size());
    _records[g].effects.qtl_num = Q;
    if (K > 0) _records[g].pairs.epi_num = P;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(g));

    // The group's coefficients, the same for every trait of the group.
    EffectColumns columns;
    columns.additive = [this, g](const Locus& locus, dvector& out) {
      CalcuPosCoeffA(out, g, locus.interval, locus.position);
    };
    columns.dominance = [this, g](const Locus& locus, dvector& out) {
      CalcuPosCoeffD(out, g, locus.interval, locus.position);
    };
    if (env) columns.environments = &_x_env[g];
    const FitRoad road = EffectRoad(g, env);

    const int k = static_cast<int>(GroupTraitNames(g).size());
    assert(k == static_cast<int>(_y_mv[g].size()));
    _groups_mv[g].trait_num = k;
    _records_mv[g].assign(k, TraitRecord());
    ivector qtl_kept_by(Q, 0), pair_kept_by(P, 0);

    for (int t = 0; t < k; ++t) {
      std::unique_ptr<mixed_model> model = CreateTraitModel(g, t);
      TraitRecord& record = _records_mv[g][t];
      record.loci.qtl = qtl;
      record.pairs.epi_pair = pairs;
      FitTraitEffects(design, columns, road, *model, record);

      // Pairs first: a QTL at a locus of a shown pair keeps its row.
      PairEffects& pair_effects = record.pairs;
      if (P > 0) pair_effects.epi_rows.insert(pair_effects.epi_rows.begin(), kinds.pair_head);
      for (int z = 0; z < P; ++z) {
        for (const Locus& locus : pairs[z]) {
          OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row,
                       name_width, value_width, true);
        }
        bool significant = false;
        for (int e = 0; e < K; ++e) {
          const PairEffectLists& lists = kPairEffectLists[e];
          significant = OutputEffect((pair_effects.*lists.effect)[z], (record.*lists.se)[z],
                                     (pair_effects.*lists.p_value)[z], row, precision,
                                     value_width) ||
                        significant;
        }
        for (int e = 0; e < K && env; ++e) {
          const PairEffectLists& lists = kPairEffectLists[e];
          significant = OutputEffectEnv((pair_effects.*lists.by_env)[z], (record.*lists.by_env_se)[z],
                                        (pair_effects.*lists.by_env_p)[z], row, precision,
                                        value_width) ||
                        significant;
        }
        if (significant) {
          pair_effects.epi_rows.push_back(row.str());
          ++pair_kept_by[z];
        }
        pair_effects.epi_sig.push_back(significant ? 1 : 0);
        row.str("");
      }

      if (Q > 0) OutputTraitEffectHead(g, t, name_width, value_width);
      const QtlEffects& effects = record.effects;
      for (int q = 0; q < Q; ++q) {
        OutputQtlPos(qtl[q].interval, qtl[q].position, qtl[q].range[0], qtl[q].range[1], row,
                     name_width, value_width, true);
        bool significant = OutputEffect(effects.qtl_a[q], record.qtl_a_se[q], effects.qtl_a_p[q],
                                        row, precision, value_width);
        if (dom) {
          significant = OutputEffect(effects.qtl_d[q], record.qtl_d_se[q], effects.qtl_d_p[q],
                                     row, precision, value_width) ||
                        significant;
        }
        if (env) {
          // An interaction counts at the effect level in one of the environments, as in the
          // environment models of one trait and in the readers of the result file.
          significant = OutputEffectEnv(effects.qtl_ae[q], record.qtl_ae_se[q],
                                        effects.qtl_ae_p[q], row, precision, value_width) ||
                        significant;
          if (dom) {
            significant = OutputEffectEnv(effects.qtl_de[q], record.qtl_de_se[q],
                                          effects.qtl_de_p[q], row, precision, value_width) ||
                          significant;
          }
        }
        significant = significant || StandsInShownInteraction(record, q);
        if (significant) {
          record.effects.effect_rows.push_back(row.str());
          ++qtl_kept_by[q];
        }
        record.effects.qtl_sig.push_back(significant ? 1 : 0);
        row.str("");
      }
      CalcuTraitHeritability(g, t);
      if (after_trait) after_trait(g, t);
    }
    if (k > 1) CalcuTraitCorr(g);
    for (int q = 0; q < Q; ++q) {
      if (qtl_kept_by[q] == 0) _groups_mv[g].qtl_unreported.push_back(q);
    }
    for (int z = 0; z < P; ++z) {
      if (pair_kept_by[z] == 0) _groups_mv[g].pair_unreported.push_back(z);
    }
  }
}
