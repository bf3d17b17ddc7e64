// The additive epistasis model: construction, effect estimation with the pairs' epistatic
// columns (shared with the dominance forms), the epistasis heritability and variance-component
// texts, the prediction loci of the pairs and the result file of the epistasis models.
#include "epistasis/mcim_i.h"

#include <cassert>
#include <sstream>
#include <utility>

#include "numerics/mixed_model.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "record/variance_components.h"
#include "result_text/effect_head.h"
#include "result_text/herit_table.h"
#include "result_text/text_format.h"
#include "settings/analysis_settings.h"

MCIM_I::MCIM_I(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_I::MCIM_I() = default;

MCIM_I::~MCIM_I() = default;

// Fills X with one column, the AA product of the two additive columns; the trait and both
// dominance columns are ignored. The resize drops any wider block left in X from earlier use.
void MCIM_I::CalcuEpiCoeff(int, const dvector& a_i, const dvector&, const dvector& a_j,
                           const dvector&, matrix& X) const {
  X.resize(1);
  MatFunc::comp_product(a_i, a_j, X[0]);
}

void MCIM_I::OutputEpiEffectHead(int trait, int name_width, int value_width) {
  // One effect kind, AA, and no environment cells, so the header has the two locus groups and one
  // AA group.
  InsertEpiEffectHead(trait, name_width, value_width, {"AA"}, false);
}

// Inserting at the front puts the header row first even when the pair rows were filled before this
// call. The assert keeps the trait inside _records.
void MCIM_I::InsertEpiEffectHead(int trait, int name_width, int value_width,
                                 const std::vector<std::string>& effects, bool environment) {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  _records[trait].pairs.epi_rows.insert(
      _records[trait].pairs.epi_rows.begin(),
      EpiEffectHead(name_width, value_width, effects, environment));
}

// Cells come in a fixed order: locus cells of i, locus cells of j, one cell group per effect,
// then, with environments, the E groups in the same effect order. For example, {"AA", "AD"} with
// environments gives AA, AD, AAE, ADE.
std::string MCIM_I::EpiEffectHead(int name_width, int value_width,
                                  const std::vector<std::string>& effects, bool environment) const {
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  WriteLocusHeadCells(head, name_width, "_i");
  WriteLocusHeadCells(head, name_width, "_j");
  for (const std::string& effect : effects) WriteEffectHeadCells(head, effect, value_width);
  for (const std::string& effect : effects) {
    if (environment) OutputEffectHeadEnv(effect + "E", head, value_width);
  }
  return head.str();
}

// A trait outside _records counts as having no pairs, so callers can loop up to _trait_num without
// reading past the vector.
int MCIM_I::EpiNum(int trait) const {
  return trait >= 0 && trait < static_cast<int>(_records.size()) ? _records[trait].pairs.epi_num
                                                                 : 0;
}

// The additive form has no dominance, one pair kind and no environments. The heritability and
// variance-component texts are composed right after the fit, at width 15.
void MCIM_I::EstimateEffect(int precision) {
  FitEffects(precision, EpiDesign(false, false, false));
  OutputHeritability(precision, 15);
  OutputVarComp(precision, 15);
}

// Additive stays on, effects stay fixed columns and triplets stay off. The header hook calls the
// virtual OutputEpiEffectHead through the captured this, so a four-kind model writes its own
// header. The design must not outlive the model.
MCIM::EffectDesign MCIM_I::EpiDesign(bool dominance, bool full_epistasis, bool environment) {
  EffectDesign design;
  design.dominance = dominance;
  design.pair_kinds = full_epistasis ? 4 : 1;
  design.environment = environment;
  design.pair_head = [this](int trait, int name_width, int value_width) {
    OutputEpiEffectHead(trait, name_width, value_width);
  };
  return design;
}

// The QTL heritability text comes first, then the additive-only pair text without environments.
void MCIM_I::OutputHeritability(int precision, int width) {
  MCIM::OutputHeritability(precision, width);
  ComposeEpiHeritText(precision, width, false, false);
}

// Every record's text is cleared first, so a trait without pairs ends with an empty text. The
// header needs pairs and at least two epistasis rows: the header row plus one pair. Only pairs
// with a nonzero epi_sig entry get a row. The fixed arrays list aa, ad, da and dd in that order,
// so with kinds {"aa"} only index 0 is read.
void MCIM_I::ComposeEpiHeritText(int precision, int width, bool full_epistasis, bool environment) {
  const std::vector<std::string> kinds = full_epistasis
                                             ? std::vector<std::string>{"aa", "ad", "da", "dd"}
                                             : std::vector<std::string>{"aa"};
  for (TraitRecord& record : _records) record.texts.epi_herit_text = std::string();
  for (int t = 0; t < _trait_num; ++t) {
    std::ostringstream os;
    SetNumberFormat(os, precision);
    if (EpiNum(t) > 0 && _records[t].pairs.epi_rows.size() >= 2) {
      WriteHeritHead(os, "_epistasis_heritability", {"QTL_i", "QTL_j"}, 10,
                     PairHeritLabels(kinds, environment), width);
    }
    const Heritabilities& herit = _records[t].herit;
    const dvector* general[4] = {&herit.epi_herit_aa, &herit.epi_herit_ad, &herit.epi_herit_da,
                                 &herit.epi_herit_dd};
    const std::vector<dvector>* by_env[4] = {&herit.epi_herit_aae, &herit.epi_herit_ade,
                                             &herit.epi_herit_dae, &herit.epi_herit_dde};
    const ivector& sig = _records[t].pairs.epi_sig;
    for (std::size_t k = 0; k < sig.size(); ++k) {
      if (sig[k] == 0) continue;
      OutputInterval(os, 10, _records[t].pairs.epi_pair[k][0].interval);
      OutputInterval(os, 10, _records[t].pairs.epi_pair[k][1].interval);
      for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        os << Cell((*general[kind])[k], width);
      }
      for (std::size_t kind = 0; environment && kind < kinds.size(); ++kind) {
        for (double h : (*by_env[kind])[k]) os << Cell(h, width);
      }
      os << "\n";
    }
    _records[t].texts.epi_herit_text = os.str();
  }
}

// The additive model leaves out the D and DE totals.
void MCIM_I::OutputVarComp(int precision, int width) { ComposeEpiVarComp(precision, width, false); }

// The environment totals enter only when there is more than one environment.
void MCIM_I::ComposeEpiVarComp(int precision, int width, bool dominance) {
  const bool by_env = _env_num > 1;
  ComposeVarCompText(precision, width,
                     [&](int t) { return EpiHeritTotals(_records[t], dominance, by_env); });
}

// The general labels come first, then each kind's environment labels, in the same order the rows
// write their cells. For example, {"aa"} with environments gives "q^2(aa)" and then the labels
// EnvHeritLabels builds from "aae".
std::vector<std::string> MCIM_I::PairHeritLabels(const std::vector<std::string>& kinds,
                                                 bool environment) const {
  std::vector<std::string> labels;
  for (const std::string& kind : kinds) labels.push_back("q^2(" + kind + ")");
  for (std::size_t kind = 0; environment && kind < kinds.size(); ++kind) {
    const std::vector<std::string> env = EnvHeritLabels(kinds[kind] + "e");
    labels.insert(labels.end(), env.begin(), env.end());
  }
  return labels;
}

// Two rows means a header plus at least one effect row. For example, with dominance, both row
// kinds and by_env false, the list is Q^2(A), Q^2(D), Q^2(I), Q^2(A+AA).
HeritTotals MCIM_I::EpiHeritTotals(const TraitRecord& record, bool dominance, bool by_env) {
  const bool qtl_rows = record.effects.effect_rows.size() >= 2;
  const bool pair_rows = record.pairs.epi_rows.size() >= 2;
  HeritTotals totals;
  if (qtl_rows) {
    totals.emplace_back("Q^2(A)", record.herit.sum_herit_a);
    if (dominance) totals.emplace_back("Q^2(D)", record.herit.sum_herit_d);
  }
  if (pair_rows) {
    totals.emplace_back("Q^2(I)", record.herit.sum_herit_i);
    totals.emplace_back("Q^2(A+AA)", record.herit.sum_herit_a_aa);
  }
  if (qtl_rows && by_env) {
    totals.emplace_back("Q^2(AE)", record.herit.sum_herit_ae);
    if (dominance) totals.emplace_back("Q^2(DE)", record.herit.sum_herit_de);
  }
  if (pair_rows && by_env) {
    totals.emplace_back("Q^2(IE)", record.herit.sum_herit_ie);
    totals.emplace_back("Q^2(AE+AAE)", record.herit.sum_herit_ae_aae);
  }
  return totals;
}

// The layout depends only on the replicate and environment counts, so it is built once for all
// traits. The totals are asked for per trait.
void MCIM_I::ComposeVarCompText(int precision, int width,
                                const std::function<HeritTotals(int trait)>& totals_of) {
  for (TraitRecord& record : _records) record.texts.var_comp_text = std::string();
  const VarianceLayout layout = VarianceLayoutFor(_rep_num, _env_num);
  for (int t = 0; t < _trait_num; ++t) {
    _records[t].texts.var_comp_text =
        VarCompText(_records[t], precision, width, layout, totals_of(t));
  }
}

// The variance shares are written before the heritability totals.
std::string MCIM_I::VarCompText(const TraitRecord& record, int precision, int width,
                                VarianceLayout layout, const HeritTotals& totals) {
  std::ostringstream os;
  SetNumberFormat(os, precision);
  WriteVarianceShares(os, VarianceComponentsOf(record), layout, width);
  WriteHeritTotals(os, totals, width);
  return os.str();
}

// Collects each trait's prediction loci: all QTL first, then every pair side not already among
// them. A side matches when its interval is equal and its position is equal by IsEqual.
// pred_pair[side][k] indexes into those loci. For example, QTL (3, 12.0) and pair ((3, 12.0), (7,
// 40.0)) give loci (3, 12.0) and (7, 40.0), with pred_pair {0} and {1}.
void MCIM_I::PrepPredictQtl() {
  for (int t = 0; t < _trait_num; ++t) {
    SuperiorGenotypes& superior = _records[t].superior;
    superior = SuperiorGenotypes();
    superior.pred_pair.assign(2, ivector());
    ivector& loci = superior.pred_interval;
    dvector& positions = superior.pred_position;
    ivector& p1 = superior.pred_code_p1;
    for (const Locus& qtl : _records[t].loci.qtl) {
      loci.push_back(qtl.interval);
      positions.push_back(qtl.position);
    }
    // p1 is sized here after the QTL and then grows with every appended locus, so its size always
    // equals the number of loci.
    p1.assign(loci.size(), 0);
    for (int k = 0; k < EpiNum(t); ++k) {
      for (int side = 0; side < 2; ++side) {
        const int interval = _records[t].pairs.epi_pair[k][side].interval;
        const double position = _records[t].pairs.epi_pair[k][side].position;
        int found = -1;
        for (std::size_t q = 0; q < loci.size() && found < 0; ++q) {
          if (loci[q] == interval && IsEqual(positions[q], position)) found = static_cast<int>(q);
        }
        if (found < 0) {
          found = static_cast<int>(p1.size());
          p1.push_back(0);
          loci.push_back(interval);
          positions.push_back(position);
        }
        superior.pred_pair[side].push_back(found);
      }
    }
    // Every locus gets code 0 for P1, 1 for P2 and 2 for F1.
    superior.pred_code_p2.assign(p1.size(), 1);
    superior.pred_code_f1.assign(p1.size(), 2);
  }
}

// This model has no triplets, so it writes nothing here; the hook lets a triplet model add its
// plot.
void MCIM_I::OutputTripletPlot(int, std::ostream&) {}

// The epistasis plot appears only when the 2D scan setting is on; the triplet hook is called
// either way.
void MCIM_I::OutputInteractionPlots(int trait, std::ostream& os) {
  if (_settings.scan_2d) OutputPlotEpistasis(trait, os);
  OutputTripletPlot(trait, os);
}

// The width is unused. Both heterosis flags are false, where the dominance forms pass true and
// their pair-heterosis flag.
void MCIM_I::OutputResult(std::ostream& os, int precision, int, bool plot_interval, bool plot_qtl) {
  WriteResult(os, precision, plot_interval, plot_qtl, false, false);
}
