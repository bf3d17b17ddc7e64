// The full epistasis model of trait groups: the four-column pair block, the fit with A, D, AA,
// AD, DA and DD, the four pair heritabilities, and the heterosis Hr(qq) = -AA of every pair kept
// for a trait with its "_epistasis_heterosis" text.
#include "multitrait/mcim_mv_d_if.h"

#include <cassert>
#include <sstream>
#include <utility>

#include "result_text/herit_table.h"
#include "result_text/text_format.h"

MCIM_MV_D_IF::MCIM_MV_D_IF(const data* pop, std::unique_ptr<intv_slct> slct,
                           const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_MV_D_IF::~MCIM_MV_D_IF() = default;

// The two-dimensional search tests a pair with the effects the estimator fits.
void MCIM_MV_D_IF::CalcuEpiCoeff(int, const dvector& a_i, const dvector& d_i, const dvector& a_j,
                                 const dvector& d_j, matrix& X) const {
  X.resize(4);
  MatFunc::comp_product(a_i, a_j, X[0]);
  MatFunc::comp_product(a_i, d_j, X[1]);
  MatFunc::comp_product(d_i, a_j, X[2]);
  MatFunc::comp_product(d_i, d_j, X[3]);
}

void MCIM_MV_D_IF::EstimateEffect(int precision) {
  EstimatePairEffects(precision, {"AA", "AD", "DA", "DD"});
}

void MCIM_MV_D_IF::OutputHeritability(int precision, int width) {
  MCIM_MV_D::OutputHeritability(precision, width);
  using H = Heritabilities;
  dvector H::*const shares[] = {&H::epi_herit_aa, &H::epi_herit_ad, &H::epi_herit_da,
                                &H::epi_herit_dd};
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    const std::vector<LocusPair>& pairs = _records[g].pairs.epi_pair;
    for (int t = 0; t < k; ++t) _records_mv[g][t].texts.epi_herit_text.clear();
    for (int t = 0; t < k; ++t) {
      TraitRecord& record = _records_mv[g][t];
      std::ostringstream os;
      SetNumberFormat(os, precision);
      if (EpiNum(g) > 0 && record.pairs.epi_rows.size() >= 2) {
        WriteHeritHead(os, "_epistasis_heritability", {"QTL_i", "QTL_j"}, 10,
                       {"q^2(aa)", "q^2(ad)", "q^2(da)", "q^2(dd)"}, width);
      }
      const ivector& sig = record.pairs.epi_sig;
      for (std::size_t z = 0; z < sig.size(); ++z) {
        if (sig[z] == 0) continue;
        OutputInterval(os, 10, pairs[z][0].interval);
        OutputInterval(os, 10, pairs[z][1].interval);
        for (dvector H::*share : shares) {
          os << Cell((record.herit.*share)[z], width);
        }
        os << "\n";
      }
      record.texts.epi_herit_text = os.str();
    }
  }
}

// Under the coding of the effects (additive +1, 0, -1; dominance -0.5 homozygotes, +0.5
// heterozygote) the two parents both carry +AA and +DD/4 of a pair, and the F1 only DD/4: the
// pair's share of F1 less the mid-parent is -AA.
void MCIM_MV_D_IF::CalcuQtlHeterosis(int group, int trait) {
  MCIM_MV_D::CalcuQtlHeterosis(group, trait);
  TraitRecord& record = _records_mv[group][trait];
  HeterosisStep::PairComponents(record, static_cast<int>(record.pairs.epi_sig.size()),
                                HeterosisDesignOf(false), record.heterosis);
}

void MCIM_MV_D_IF::OutputQtlHeterosis(int precision, int width) {
  MCIM_MV_D::OutputQtlHeterosis(precision, width);
  ComposeEpiHeterosis(precision, width);
}
