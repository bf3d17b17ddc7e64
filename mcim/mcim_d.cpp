// The dominance model: construction, the coefficient columns of a putative QTL, effect
// estimation with additive and dominance effects, its texts, the result file with the
// heterosis texts, and superior genotypes with the F1 value and the superior hybrids.
#include "mcim/mcim_d.h"

#include <cassert>
#include <sstream>
#include <utility>

#include "mcim/environment_part.h"
#include "numerics/error.h"
#include "population/data.h"
#include "record/superior_lines.h"
#include "result_text/effect_head.h"
#include "result_text/text_format.h"
#include "settings/analysis_settings.h"

MCIM_D::MCIM_D(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_D::MCIM_D() = default;

MCIM_D::~MCIM_D() = default;

void MCIM_D::CalcuPosCoeff(int trait, int interval, double position, matrix& out) const {
  QtlTestColumns(trait, interval, position, true, false, out);
}

void MCIM_D::CalcuPosCoeffD(dvector& out, int trait, int interval, double position) const {
  DominanceCoeff(out, trait, interval, position);
}

void MCIM_D::EstimateEffect(int precision) {
  EffectDesign design;
  design.dominance = true;
  EstimateWithHeterosis(precision, design);
}

void MCIM_D::EstimateWithHeterosis(int precision, const EffectDesign& design) {
  ResetHeterosis();
  FitEffects(precision, design);
  CalcuHeterosisOfSignificantEffects();
  OutputHeritability(precision, 15);
  OutputVarComp(precision, 15);
  OutputQtlHeterosis(precision, 15);
  OutputHeterosis(precision, 15);
}

// The heterosis is computed from the same effects as the genotypic values of the parents and the
// F1 that the file prints: an effect not significant at the level of the effects counts as 0.
// The effect tables are put back afterwards; later steps filter them again where they need it.
void MCIM_D::CalcuHeterosisOfSignificantEffects() {
  struct Estimates {
    dvector a, d, aa, ad, da, dd;
    std::vector<dvector> ae, de, aae, ade, dae, dde;
  };
  std::vector<Estimates> kept;
  for (const TraitRecord& record : _records) {
    const QtlEffects& q = record.effects;
    const PairEffects& p = record.pairs;
    kept.push_back({q.qtl_a, q.qtl_d, p.epi_aa, p.epi_ad, p.epi_da, p.epi_dd, q.qtl_ae, q.qtl_de,
                    p.epi_aae, p.epi_ade, p.epi_dae, p.epi_dde});
  }
  PrepEffectTables();
  FilterEffects();
  if (auto* env = dynamic_cast<EnvironmentPart*>(this)) {
    env->PrepEffectTablesGE();
    env->FilterEffectsGE();
  }
  for (int t = 0; t < _trait_num; ++t) CalcuHeterosis(t);
  for (std::size_t t = 0; t < kept.size(); ++t) {
    QtlEffects& q = _records[t].effects;
    PairEffects& p = _records[t].pairs;
    Estimates& e = kept[t];
    q.qtl_a = std::move(e.a);
    q.qtl_d = std::move(e.d);
    p.epi_aa = std::move(e.aa);
    p.epi_ad = std::move(e.ad);
    p.epi_da = std::move(e.da);
    p.epi_dd = std::move(e.dd);
    q.qtl_ae = std::move(e.ae);
    q.qtl_de = std::move(e.de);
    p.epi_aae = std::move(e.aae);
    p.epi_ade = std::move(e.ade);
    p.epi_dae = std::move(e.dae);
    p.epi_dde = std::move(e.dde);
  }
}

void MCIM_D::OutputEffectHead(int trait, int name_width, int value_width) {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  WriteEffectHeadCells(head, "D", value_width);
  std::vector<std::string>& rows = _records[trait].effects.effect_rows;
  rows.insert(rows.begin(), head.str());
}

void MCIM_D::OutputHeritability(int precision, int width) {
  ComposeQtlHeritText(precision, width, {"q^2(a)", "q^2(d)"},
                      [this, width](std::ostream& os, int t, int k) {
                        os << Cell(_records[t].herit.qtl_herit_a[k], width)
                           << Cell(_records[t].herit.qtl_herit_d[k], width);
                      });
}

void MCIM_D::OutputVarComp(int precision, int width) { ComposeVarComp(precision, width, true); }

// The root's result file with the heterosis texts: the whole genotype's after the variance
// components, the QTL's after the heritability table.
void MCIM_D::OutputResult(std::ostream& os, int precision, int, bool plot_interval, bool plot_qtl) {
  WriteResult(os, precision, plot_interval, plot_qtl, true, false);
}

void MCIM_D::PredictSuperior() {
  PrepPredictQtl();
  PrepEffectTables();
  FilterEffects();
  PredictGeneral();
  OutputSuperior(_settings.precision, 15);
}

void MCIM_D::PredictGeneral() {
  const GeneralColumns g = GeneralEffectColumns();
  PredictLines(g, -1);
  PredictHybrids(g, -1);
}

void MCIM_D::PredictHybrids(const GeneralColumns& effects, int env) {
  PredictSuperiorHybrids(*this, &MCIM_D::CalcuF1Value, &MCIM_D::SearchSuperiorHybrid, effects, env);
  for (TraitRecord& record : _records) record.superior.with_hybrids = true;
}

void MCIM_D::CalcuF1Value(const PredictionField<ivector>& pattern, const GeneralColumns& effects,
                          const PredictionField<double>& value, int env) {
  CalcuParentValue(pattern, effects, value, env);
}

// The genotype of highest (lowest) value of every trait with heterozygotes allowed, by the
// shared search: every genotype when the loci allow it, else climbs that start from the
// superior line among others.
void MCIM_D::SearchSuperiorHybrid(const PredictionField<ivector>& start,
                                  const GeneralColumns& effects,
                                  const PredictionField<double>& value,
                                  const PredictionField<ivector>& genotype, int env, bool highest) {
  SearchGenotype(
      start, effects, value, genotype, env,
      [highest](const SuperiorSearch::GenotypeValue& value_of, ivector& codes) {
        return SuperiorSearch::BestHybrid(value_of, codes, highest);
      },
      "MCIM_D::SearchSuperiorHybrid");
}

int MCIM_D::CmpGenoValue(int old_code, double old_value, double& new_value, bool highest) {
  return SuperiorSearch::AcceptHybrid(old_code, old_value, new_value, highest);
}
