// Variance components and heritabilities of every trait of a trait group: V(P) and its shares
// from the trait's raw records, q^2 of each QTL effect from the variance of its genotype
// coefficient, and the texts of the result file.
#include <cassert>
#include <sstream>
#include <string>

#include "multitrait/mcim_mv.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "result_text/herit_table.h"
#include "result_text/text_format.h"
#include "scan/trait_variance.h"

void MCIM_MV::CalcuTraitHeritability(int group, int trait) {
  CalcuTraitVarComp(group, trait);
  CalcuTraitQtlHerit(group, trait);
}

// The trait's raw records with the group's labels: genotype (individuals), gene-by-environment
// and residual components as in the single-trait model; a genotype component confounded with the
// residual (one record per individual) leaves its share not estimable (NaN, printed "NA").
void MCIM_MV::CalcuTraitVarComp(int group, int trait) {
  TraitRecord& record = _records_mv[group][trait];
  assert(group >= 0 && group < _trait_num);
  RecordLabels labels;
  _data->PopLabelRaw(group, labels.population);
  labels.replication = _data->RepLabelRaw(group);
  labels.environment = _data->EnvLabelRaw(group);
  labels.individual = _data->IndLabelRaw(group);
  const VarianceShares shares =
      VarianceSharesOf(_y_raw[group][trait], labels, _data->RepNum(), _data->EnvNum());
  record.herit.var_p = shares.var_p;
  record.herit.var_g_ratio = shares.g_ratio;
  record.herit.var_ge_ratio = shares.ge_ratio;
  record.herit.var_e_ratio = shares.e_ratio;
}

void MCIM_MV::CalcuTraitQtlHerit(int group, int trait) {
  CalcuCoeff();
  TraitRecord& record = _records_mv[group][trait];
  Heritabilities& herit = record.herit;
  const double var_p = herit.var_p;
  const double ca = _coeff_var_a;
  const double cd = _coeff_var_d;
  const dvector& a = record.effects.qtl_a;
  herit.qtl_herit_a.assign(a.size(), 0.0);
  for (std::size_t q = 0; q < a.size(); ++q) {
    herit.qtl_herit_a[q] = ShareOf(ca * Sqr(a[q]), var_p);
    herit.sum_herit_a += herit.qtl_herit_a[q];
  }
  const dvector& d = record.effects.qtl_d;
  if (!d.empty()) {
    herit.qtl_herit_d.assign(d.size(), 0.0);
    for (std::size_t q = 0; q < d.size(); ++q) {
      herit.qtl_herit_d[q] = ShareOf(cd * Sqr(d[q]), var_p);
      herit.sum_herit_d += herit.qtl_herit_d[q];
    }
  }
  // The two-locus effects join in the epistasis classes, whose records hold their estimates.
  if (EpiNum(group) <= 0) return;
  herit.sum_herit_a_aa = herit.sum_herit_a;
  // q^2 of every pair effect the class fits, for the heritability lines of the pairs
  // significant for the trait, and their sums.
  const PairEffects& pairs = record.pairs;
  const struct {
    const dvector& effects;
    dvector& shares;
    double coeff_var;
    bool with_a;
  } terms[] = {{pairs.epi_aa, herit.epi_herit_aa, ca * ca, true},
               {pairs.epi_ad, herit.epi_herit_ad, ca * cd, false},
               {pairs.epi_da, herit.epi_herit_da, ca * cd, false},
               {pairs.epi_dd, herit.epi_herit_dd, cd * cd, false}};
  for (const auto& term : terms) {
    for (double effect : term.effects) {
      const double share = ShareOf(term.coeff_var * Sqr(effect), var_p);
      herit.sum_herit_i += share;
      if (term.with_a) herit.sum_herit_a_aa += share;
    }
  }
  for (const auto& term : terms) {
    if (term.effects.empty()) continue;
    term.shares.assign(term.effects.size(), 0.0);
    for (std::size_t z = 0; z < term.effects.size(); ++z) {
      term.shares[z] = ShareOf(term.coeff_var * Sqr(term.effects[z]), var_p);
    }
  }
}

void MCIM_MV::OutputHeritability(int precision, int width) {
  ComposeHeritText(precision, width, {"q^2(a)"},
                   [this, width](std::ostream& os, int g, int t, int q) {
                     os << Cell(_records_mv[g][t].herit.qtl_herit_a[q], width);
                   });
}

void MCIM_MV::ComposeHeritText(int precision, int width, const std::vector<std::string>& labels,
                               const std::function<void(std::ostream&, int, int, int)>& values) {
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) {
      TraitRecord& record = _records_mv[g][t];
      std::ostringstream os;
      os.setf(std::ios::fixed, std::ios::floatfield);
      os.setf(std::ios::left, std::ios::adjustfield);
      os.precision(precision);
      if (QtlNum(g) > 0 && record.effects.effect_rows.size() > 1) {
        WriteHeritHead(os, "_QTL_heritability", {"QTL"}, 10, labels, width);
        const std::vector<Locus>& qtl = QtlLoci(g);
        for (std::size_t q = 0; q < qtl.size(); ++q) {
          if (record.effects.qtl_sig[q] == 0) continue;
          OutputInterval(os, 10, qtl[q].interval);
          values(os, g, t, static_cast<int>(q));
          os << "\n";
        }
      }
      record.texts.herit_text = os.str();
    }
  }
}

void MCIM_MV::OutputVarComp(int precision, int width) { ComposeVarComp(precision, width, false); }

void MCIM_MV::ComposeVarComp(int precision, int width, bool with_dominance) {
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    for (int t = 0; t < k; ++t) {
      TraitRecord& record = _records_mv[g][t];
      record.texts.var_comp_text = QtlVarCompText(record, precision, width, with_dominance);
    }
  }
}
