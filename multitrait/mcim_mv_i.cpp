// The additive epistasis model of trait groups: construction, effect estimation of every trait
// with the group's A and AA columns, the epistasis table header, the epistasis heritabilities,
// the variance components with the epistasis shares and the prediction loci of the pairs.
#include "multitrait/mcim_mv_i.h"

#include <cassert>
#include <sstream>
#include <utility>

#include "numerics/tolerance.h"
#include "population/data.h"
#include "result_text/herit_table.h"
#include "result_text/text_format.h"

MCIM_MV_I::MCIM_MV_I(const data* pop, std::unique_ptr<intv_slct> slct,
                     const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_MV_I::MCIM_MV_I() = default;

MCIM_MV_I::~MCIM_MV_I() = default;

// The columns of a trait's mixed model: the additive column of every QTL of the group in list
// order, then the additive-by-additive column (product of the two loci's additive columns) of
// every pair in list order.
void MCIM_MV_I::EstimateEffect(int precision) {
  TraitEffectKinds kinds;
  kinds.pair_effects = {"AA"};
  kinds.pair_head = EpiEffectHead(NameWidth(), ValueWidth(precision), kinds.pair_effects, false);
  EstimateGroupEffects(precision, kinds, nullptr);
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
  OutputCorrelation(_settings.precision, 15);
}

void MCIM_MV_I::OutputTraitEpiHead(int group, int trait, int name_width, int value_width) {
  std::vector<std::string>& rows = _records_mv[group][trait].pairs.epi_rows;
  rows.insert(rows.begin(), EpiEffectHead(name_width, value_width, {"AA"}, false));
}

// q^2(aa) = cA^2 aa^2 / V(P) of every pair joins the QTL shares: Q^2(I) and Q^2(A+AA).
void MCIM_MV_I::CalcuTraitHeritability(int group, int trait) {
  CalcuTraitVarComp(group, trait);
  CalcuTraitQtlHerit(group, trait);
}

void MCIM_MV_I::OutputHeritability(int precision, int width) {
  MCIM_MV::OutputHeritability(precision, width);
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    const std::vector<LocusPair>& pairs = _records[g].pairs.epi_pair;
    for (int t = 0; t < k; ++t) _records_mv[g][t].texts.epi_herit_text.clear();
    for (int t = 0; t < k; ++t) {
      TraitRecord& record = _records_mv[g][t];
      std::ostringstream os;
      SetNumberFormat(os, precision);
      if (EpiNum(g) > 0 && record.pairs.epi_rows.size() >= 2) {
        WriteHeritHead(os, "_epistasis_heritability", {"QTL_i", "QTL_j"}, 10, {"q^2(aa)"}, width);
      }
      const ivector& sig = record.pairs.epi_sig;
      for (std::size_t z = 0; z < sig.size(); ++z) {
        if (sig[z] == 0) continue;
        OutputInterval(os, 10, pairs[z][0].interval);
        OutputInterval(os, 10, pairs[z][1].interval);
        os << Cell(record.herit.epi_herit_aa[z], width) << "\n";
      }
      record.texts.epi_herit_text = os.str();
    }
  }
}

// The shares of V(P), then the heritability totals of the QTL and of the pairs that have rows
// for the trait (with several environments also their interaction totals); the heading and the
// value lines are always ended, empty when no total applies.
void MCIM_MV_I::OutputVarComp(int precision, int width) {
  const VarianceLayout layout = VarianceLayoutFor(_rep_num, _env_num);
  const bool by_env = _env_num > 1;
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) _records_mv[g][t].texts.var_comp_text.clear();
    for (int t = 0; t < k; ++t) {
      TraitRecord& record = _records_mv[g][t];
      record.texts.var_comp_text =
          VarCompText(record, precision, width, layout, EpiHeritTotals(record, false, by_env));
    }
  }
}

// The loci of a group's prediction: its QTL, then each pair locus (first locus, then second, in
// pair order) that matches no locus listed so far by interval and position; the pair index
// table names every pair's two loci in that list. All traits of a group share it.
void MCIM_MV_I::PrepPredictQtl() {
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    ivector loci;
    dvector positions;
    for (const Locus& qtl : QtlLoci(g)) {
      loci.push_back(qtl.interval);
      positions.push_back(qtl.position);
    }
    std::vector<ivector> index(2);
    for (const LocusPair& pair : _records[g].pairs.epi_pair) {
      for (int side = 0; side < 2; ++side) {
        int found = -1;
        for (std::size_t l = 0; l < loci.size() && found < 0; ++l) {
          if (loci[l] == pair[side].interval && IsEqual(positions[l], pair[side].position)) {
            found = static_cast<int>(l);
          }
        }
        if (found < 0) {
          found = static_cast<int>(loci.size());
          loci.push_back(pair[side].interval);
          positions.push_back(pair[side].position);
        }
        index[side].push_back(found);
      }
    }
    const int n = static_cast<int>(loci.size());
    for (int t = 0; t < k; ++t) {
      SuperiorGenotypes& superior = _records_mv[g][t].superior;
      superior.pred_interval = loci;
      superior.pred_pair = index;
      superior.pred_code_p1.assign(n, 0);
      superior.pred_code_p2.assign(n, 1);
      superior.pred_code_f1.assign(n, 2);
    }
  }
}
