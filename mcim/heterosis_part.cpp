// Heterosis of the dominance models: the mid-parent heterosis HMP(q) = d and the better-parent
// heterosis HBP(q) = d - |a| of every QTL, Hr(qq) = -AA of every epistatic pair, the heterosis
// of the whole trait, and the "_QTL_heterosis", "_epistasis_heterosis" and "_heterosis" texts.
// The bodies belong to MCIM_D, which supplies the heterosis interface.
#include "mcim/heterosis_part.h"

#include <cassert>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

#include "mcim/mcim_d.h"
#include "numerics/error.h"
#include "numerics/result_text.h"
#include "population/data.h"

namespace {

// Entry i of a heterosis list. A list that does not reach a trait, QTL or environment it must
// cover is a fault of the model class that fills it: reported instead of read past the end.
template <typename T>
const T& Entry(const std::vector<T>& list, int i, const char* where) {
  if (i < 0 || i >= static_cast<int>(list.size())) {
    throw Error(std::string("A heterosis list does not cover every trait, QTL or environment! ") +
                where);
  }
  return list[i];
}

}  // namespace

QtlHeterosis HeterosisOfQtl(double a, double d) { return {d, d - std::fabs(a)}; }

QtlHeterosis HeterosisOfQtlInEnv(double a, double ae, double de) {
  const QtlHeterosis general = HeterosisOfQtl(a, 0.0);
  const QtlHeterosis in_env = HeterosisOfQtl(a + ae, de);
  return {in_env.mid_parent, in_env.better_parent - general.better_parent};
}

HeterosisPart::~HeterosisPart() = default;

void MCIM_D::SizeHeterosisLists() {
  _hmp_sum.assign(_trait_num, 0.0);
  _hr_sum.assign(_trait_num, 0.0);
  _hmp_general.assign(_trait_num, 0.0);
  _hbp_sum.assign(_trait_num, 0.0);
  _hbp_general.assign(_trait_num, 0.0);
  _hmp_sum_env.assign(_trait_num, dvector());
  _hr_sum_env.assign(_trait_num, dvector());
  _hmp_env.assign(_trait_num, dvector());
  _hbp_sum_env.assign(_trait_num, dvector());
  _hbp_env.assign(_trait_num, dvector());
  _hmp_q.assign(_trait_num, dvector());
  _hbp_q.assign(_trait_num, dvector());
  _hr_qq.assign(_trait_num, dvector());
  _hmp_qe.assign(_trait_num, std::vector<dvector>());
  _hbp_qe.assign(_trait_num, std::vector<dvector>());
  _hr_qqe.assign(_trait_num, std::vector<dvector>());
}

// Every QTL counts, significant or not, with its estimates as they came from the mixed model.
void MCIM_D::CalcuHeterosis(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  if (static_cast<int>(_hmp_sum.size()) < _trait_num) SizeHeterosisLists();
  CalcuQtlHeterosis(trait);
  double sum_mp = 0.0;
  double sum_bp = 0.0;
  for (int i = 0; i < _records[trait].effects.qtl_num; ++i) {
    sum_mp += _hmp_q[trait][i];
    sum_bp += _hbp_q[trait][i];
  }
  _hmp_sum[trait] = sum_mp;
  _hmp_general[trait] = sum_mp;
  _hbp_sum[trait] = sum_bp;
  _hbp_general[trait] = sum_mp - ParentHalfGap(trait, -1);
}

// HMP(q) = d and HBP(q) = d - |a| of every QTL (HeterosisOfQtl).
void MCIM_D::CalcuQtlHeterosis(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  if (static_cast<int>(_hmp_q.size()) < _trait_num) SizeHeterosisLists();
  const int qtl_num = _records[trait].effects.qtl_num;
  assert(static_cast<int>(_records[trait].effects.qtl_a.size()) >= qtl_num &&
         static_cast<int>(_records[trait].effects.qtl_d.size()) >= qtl_num);
  dvector& hmp = _hmp_q[trait];
  dvector& hbp = _hbp_q[trait];
  hmp.assign(qtl_num, 0.0);
  hbp.assign(qtl_num, 0.0);
  for (int i = 0; i < qtl_num; ++i) {
    const QtlHeterosis h =
        HeterosisOfQtl(_records[trait].effects.qtl_a[i], _records[trait].effects.qtl_d[i]);
    hmp[i] = h.mid_parent;
    hbp[i] = h.better_parent;
  }
}

// Half the difference between the genotypic values of the two parents, |P1 - P2| / 2, over all
// QTL and pairs of the trait: the parents differ by 2a at every QTL and by -AD and -DA at every
// pair (AA and DD add the same to both). With env >= 0 the interaction predictions of that
// environment are added to the effects. The better-parent heterosis of the trait is its
// mid-parent heterosis less this gap.
double MCIM_D::ParentHalfGap(int trait, int env) const {
  assert(trait >= 0 && trait < _trait_num);
  // Effect k of the trait, with its prediction in the environment when the model has it.
  auto effect = [&](const dvector& general, const std::vector<dvector>& by_env, int k) {
    double value = general[k];
    if (env >= 0 && k < static_cast<int>(by_env.size()) &&
        env < static_cast<int>(by_env[k].size())) {
      value += by_env[k][env];
    }
    return value;
  };
  double gap = 0.0;
  for (int i = 0; i < _records[trait].effects.qtl_num &&
                  i < static_cast<int>(_records[trait].effects.qtl_a.size());
       ++i) {
    gap += effect(_records[trait].effects.qtl_a, _records[trait].effects.qtl_ae, i);
  }
  const PairEffects& pairs = _records[trait].pairs;
  const struct {
    const dvector& general;
    const std::vector<dvector>& by_env;
  } pair_terms[] = {{pairs.epi_ad, pairs.epi_ade}, {pairs.epi_da, pairs.epi_dae}};
  for (const auto& term : pair_terms) {
    for (int k = 0; k < static_cast<int>(term.general.size()); ++k) {
      gap -= 0.5 * effect(term.general, term.by_env, k);
    }
  }
  return std::fabs(gap);
}

void MCIM_D::CalcuQtlHeterosisGE(int) {}

void MCIM_D::OutputQtlHeterosis(int precision, int width) {
  static const char* const kWhere = "MCIM_D::OutputQtlHeterosis";
  _qtl_heterosis_text.assign(_trait_num, std::string());
  const int env_num = _env_num;
  // The labels of one kind of heterosis: general, then one per environment with several.
  auto heading = [&](std::ostream& os, const std::string& kind) {
    os << std::setw(width) << kind + "(q)";
    for (int k = 1; env_num >= 2 && k <= env_num; ++k) {
      os << std::setw(width) << kind + "(qe" + std::to_string(k) + ")";
    }
  };
  for (int t = 0; t < _trait_num; ++t) {
    std::ostringstream os;
    SetNumberFormat(os, precision);
    assert(t < static_cast<int>(_records.size()) && t < static_cast<int>(_records.size()));
    if (_records[t].effects.effect_rows.size() >= 2) {
      os << "_QTL_heterosis\n" << std::setw(10) << "QTL";
      heading(os, "HMP");
      heading(os, "HBP");
      os << "\n";
      const ivector& sig = _records[t].effects.qtl_sig;
      for (int i = 0; i < static_cast<int>(sig.size()); ++i) {
        if (sig[i] != 1) continue;
        OutputInterval(os, 10, _records[t].loci.qtl[i].interval);
        os << std::setw(width) << Entry(Entry(_hmp_q, t, kWhere), i, kWhere);
        for (int k = 0; env_num >= 2 && k < env_num; ++k) {
          os << std::setw(width) << Entry(Entry(Entry(_hmp_qe, t, kWhere), i, kWhere), k, kWhere);
        }
        os << std::setw(width) << Entry(Entry(_hbp_q, t, kWhere), i, kWhere);
        for (int k = 0; env_num >= 2 && k < env_num; ++k) {
          os << std::setw(width) << Entry(Entry(Entry(_hbp_qe, t, kWhere), i, kWhere), k, kWhere);
        }
        os << "\n";
      }
    }
    _qtl_heterosis_text[t] = os.str();
  }
}

void MCIM_D::OutputHeterosis(int precision, int width) {
  static const char* const kWhere = "MCIM_D::OutputHeterosis";
  _heterosis_text.assign(_trait_num, std::string());
  const int env_num = _env_num;
  for (int t = 0; t < _trait_num; ++t) {
    std::ostringstream os;
    SetNumberFormat(os, precision);
    os << "_heterosis\n";
    if (env_num < 2) {
      os << std::setw(width) << "Hr" << std::setw(width) << "general"
         << "\n";
      os << std::setw(width) << "mid-parent" << std::setw(width) << Entry(_hmp_general, t, kWhere)
         << "\n";
      os << std::setw(width) << "better parent" << std::setw(width)
         << Entry(_hbp_general, t, kWhere) << "\n";
    } else {
      os << std::setw(width) << "Hr";
      for (int k = 1; k <= env_num; ++k) OutputLabelNum("e", os, width, k);
      os << "\n" << std::setw(width) << "mid-parent";
      for (int k = 0; k < env_num; ++k) {
        os << std::setw(width) << Entry(Entry(_hmp_env, t, kWhere), k, kWhere);
      }
      os << "\n" << std::setw(width) << "better parent";
      for (int k = 0; k < env_num; ++k) {
        os << std::setw(width) << Entry(Entry(_hbp_env, t, kWhere), k, kWhere);
      }
      os << "\n";
    }
    _heterosis_text[t] = os.str();
  }
}

// The pair's share of F1 - (P1 + P2)/2. With the pair columns AA = x_i x_j, AD = x_i z_j,
// DA = z_i x_j and DD = z_i z_j of the locus coefficients x (+1 QQ, 0 Qq, -1 qq) and z (+0.5 Qq,
// -0.5 QQ and qq), the pair adds AA - AD/2 - DA/2 + DD/4 to P1 (QQ at both loci),
// AA + AD/2 + DA/2 + DD/4 to P2 and DD/4 to F1: its mid-parent heterosis is -AA, whatever the
// recombination between its loci (the parents' difference -AD - DA enters the better-parent
// heterosis through ParentHalfGap).
void MCIM_D::CalcuPairHeterosis(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  dvector& hr = _hr_qq[trait];
  hr.clear();
  for (int k = 0; k < EpiNum(trait); ++k) hr.push_back(-_records[trait].pairs.epi_aa[k]);
}

// In environment e the pair has AA + AAE; Hr(qqe) is its heterosis there less the general
// Hr(qq) = -AA.
void MCIM_D::CalcuPairHeterosisGE(int trait) {
  static const char* const kWhere = "MCIM_D::CalcuPairHeterosisGE";
  assert(trait >= 0 && trait < _trait_num);
  std::vector<dvector>& hr = _hr_qqe[trait];
  hr.assign(EpiNum(trait), dvector(_env_num, 0.0));
  for (int k = 0; k < EpiNum(trait); ++k) {
    const dvector& aae = Entry(_records[trait].pairs.epi_aae, k, kWhere);
    for (int e = 0; e < _env_num; ++e) hr[k][e] = -Entry(aae, e, kWhere);
  }
}

void MCIM_D::ComposeEpiHeterosis(int precision, int width) {
  static const char* const kWhere = "MCIM_D::ComposeEpiHeterosis";
  _epi_heterosis_text.assign(_trait_num, std::string());
  for (int t = 0; t < _trait_num; ++t) {
    // Hr(qqe) columns where the model predicts the pairs' interaction with the environments.
    const int envs =
        _env_num >= 2 && t < static_cast<int>(_hr_qqe.size()) && !_hr_qqe[t].empty() ? _env_num : 0;
    std::ostringstream os;
    SetNumberFormat(os, precision);
    if (_records[t].pairs.epi_rows.size() >= 2) {
      os << "_epistasis_heterosis\n"
         << std::setw(10) << "QTL_i" << std::setw(10) << "QTL_j" << std::setw(width) << "Hr(qq)";
      for (int e = 1; e <= envs; ++e) {
        os << std::setw(width) << "Hr(qqe" + std::to_string(e) + ")";
      }
      os << "\n";
    }
    const ivector& sig = _records[t].pairs.epi_sig;
    for (int k = 0; k < static_cast<int>(sig.size()); ++k) {
      if (sig[k] != 1) continue;
      OutputInterval(os, 10, _records[t].pairs.epi_pair[k][0].interval);
      OutputInterval(os, 10, _records[t].pairs.epi_pair[k][1].interval);
      os << std::setw(width) << Entry(Entry(_hr_qq, t, kWhere), k, kWhere);
      for (int e = 0; e < envs; ++e) {
        os << std::setw(width) << Entry(Entry(Entry(_hr_qqe, t, kWhere), k, kWhere), e, kWhere);
      }
      os << "\n";
    }
    _epi_heterosis_text[t] = os.str();
  }
}
