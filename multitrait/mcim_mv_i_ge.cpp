// The epistasis-by-environment model of trait groups: the pair block by environment, the fit of
// A, AE, AA and AAE of every trait, the environment shares of the heritabilities and the
// "_epistasis_heritability" texts of the epistasis-by-environment models.
#include "multitrait/mcim_mv_i_ge.h"

#include <cassert>
#include <sstream>
#include <utility>

#include "epistasis/mcim_i_ge.h"
#include "result_text/herit_table.h"
#include "result_text/text_format.h"

// Only the MCIM base is named because every base of this family is virtual, and a virtual base is
// built by the most-derived object; the protected default constructor below leaves that to a
// subclass.
MCIM_MV_I_GE::MCIM_MV_I_GE(const data* pop, std::unique_ptr<intv_slct> slct,
                           const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_MV_I_GE::MCIM_MV_I_GE() = default;

MCIM_MV_I_GE::~MCIM_MV_I_GE() = default;

// The dominance vectors stay unnamed because this model builds only the AA column. X gets one row
// per entry of the group's environment design, X[0] receives a_i times a_j element by element, and
// CrossWithEnvironments then works on X with that design.
void MCIM_MV_I_GE::CalcuEpiCoeff(int group, const dvector& a_i, const dvector&, const dvector& a_j,
                                 const dvector&, matrix& X) const {
  // Precondition: group indexes a built environment design.
  assert(group >= 0 && group < static_cast<int>(_x_env.size()));
  X.resize(_x_env[group].size());
  MatFunc::comp_product(a_i, a_j, X[0]);
  CrossWithEnvironments(_x_env[group], X);
}

// Runs the shared fit with dominance off, AA only and no per-trait hook. The heritability,
// variance-component and correlation texts follow it because they read what the fit leaves in the
// trait records, and they use _settings.precision and width 15 rather than the precision argument.
void MCIM_MV_I_GE::EstimateEffect(int precision) {
  EstimatePairEffectsByEnv(precision, false, false, nullptr);
  OutputHeritability(_settings.precision, 15);
  OutputVarComp(_settings.precision, 15);
  OutputCorrelation(_settings.precision, 15);
}

// Variance components come first, then the QTL heritabilities, then their environment shares.
void MCIM_MV_I_GE::CalcuTraitHeritability(int group, int trait) {
  CalcuTraitVarComp(group, trait);
  CalcuTraitQtlHerit(group, trait);
  CalcuTraitQtlHeritGE(group, trait);
}

void MCIM_MV_I_GE::OutputTraitEpiHead(int group, int trait, int name_width, int value_width) {
  InsertEpiHeadByEnv(group, trait, name_width, value_width, false);
}

// The header goes to the front so that it precedes effect rows already in the table.
// ComposeEpiHeritTextByEnv relies on this when it treats a table of one row as having no pairs.
void MCIM_MV_I_GE::InsertEpiHeadByEnv(int group, int trait, int name_width, int value_width,
                                      bool full_epistasis) {
  std::vector<std::string> labels;
  for (const PairKind& kind : PairKinds(full_epistasis)) labels.push_back(kind.label);
  std::vector<std::string>& rows = _records_mv[group][trait].pairs.epi_rows;
  rows.insert(rows.begin(), EpiEffectHead(name_width, value_width, labels, true));
}

void MCIM_MV_I_GE::OutputHeritability(int precision, int width) {
  MCIM_MV_GE::OutputHeritability(precision, width);
  ComposeEpiHeritTextByEnv(precision, width, false);
}

// AA is always the first kind, and AD, DA, DD follow in that order only for full epistasis. The
// member pointers let callers walk estimates and P-values of every kind with one loop.
std::vector<MCIM_MV_I_GE::PairKind> MCIM_MV_I_GE::PairKinds(bool full_epistasis) {
  using P = PairEffects;
  std::vector<PairKind> kinds{{"AA", &P::epi_aa, &P::epi_aa_p, &P::epi_aae, &P::epi_aae_p}};
  if (full_epistasis) {
    kinds.push_back({"AD", &P::epi_ad, &P::epi_ad_p, &P::epi_ade, &P::epi_ade_p});
    kinds.push_back({"DA", &P::epi_da, &P::epi_da_p, &P::epi_dae, &P::epi_dae_p});
    kinds.push_back({"DD", &P::epi_dd, &P::epi_dd_p, &P::epi_dde, &P::epi_dde_p});
  }
  return kinds;
}

// The pair heritabilities q^2(aa) (q^2(ad), q^2(da), q^2(dd)) of CalcuTraitQtlHerit and the
// interaction shares of CalcuTraitQtlHeritGE of every pair kept for the trait.
void MCIM_MV_I_GE::ComposeEpiHeritTextByEnv(int precision, int width, bool full_epistasis) {
  // One or four kinds, and their order indexes the herit and shares arrays below.
  const std::vector<std::string> kinds = full_epistasis
                                             ? std::vector<std::string>{"aa", "ad", "da", "dd"}
                                             : std::vector<std::string>{"aa"};
  using H = Heritabilities;
  dvector H::*const herit[4] = {&H::epi_herit_aa, &H::epi_herit_ad, &H::epi_herit_da,
                                &H::epi_herit_dd};
  std::vector<dvector> H::*const shares[4] = {&H::epi_herit_aae, &H::epi_herit_ade,
                                              &H::epi_herit_dae, &H::epi_herit_dde};
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    const std::vector<LocusPair>& pairs = _records[g].pairs.epi_pair;
    // Every trait's text is cleared first, so a trait skipped below ends with an empty text
    // instead of one from an earlier call.
    for (int t = 0; t < k; ++t) _records_mv[g][t].texts.epi_herit_text.clear();
    for (int t = 0; t < k; ++t) {
      TraitRecord& record = _records_mv[g][t];
      // A trait is skipped when its group has no pairs, or when its epistasis table holds only the
      // header row.
      if (EpiNum(g) <= 0 || record.pairs.epi_rows.size() < 2) continue;
      std::ostringstream os;
      SetNumberFormat(os, precision);
      WriteHeritHead(os, "_epistasis_heritability", {"QTL_i", "QTL_j"}, 10,
                     PairHeritLabels(kinds, true), width);
      const ivector& sig = record.pairs.epi_sig;
      // sig runs parallel to the group's pair list, and only pairs the trait keeps get a row. For
      // example, sig {1, 0, 1} writes rows for pairs 0 and 2.
      for (std::size_t z = 0; z < sig.size(); ++z) {
        if (sig[z] == 0) continue;
        OutputInterval(os, 10, pairs[z][0].interval);
        OutputInterval(os, 10, pairs[z][1].interval);
        for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
          os << Cell((record.herit.*herit[kind])[z], width);
        }
        // After one q^2 per kind, each kind's interaction vector for the pair is written in full,
        // so the row's width follows that vector's length.
        for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
          for (double h : (record.herit.*shares[kind])[z]) os << Cell(h, width);
        }
        os << "\n";
      }
      record.texts.epi_herit_text = os.str();
    }
  }
}
