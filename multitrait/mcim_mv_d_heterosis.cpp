// Heterosis of the dominance models of trait groups: for every trait of a group the mid-parent
// heterosis HMP(q) = d and the better-parent heterosis HBP(q) = d - |a| of each QTL kept in the
// trait's effect table (and their forms in every environment), the heterosis of the whole trait,
// and the "_QTL_heterosis" and "_heterosis" texts.
#include <cassert>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

#include "mcim/heterosis_part.h"
#include "multitrait/mcim_mv_d.h"
#include "numerics/result_text.h"

HeterosisPartMV::~HeterosisPartMV() = default;

namespace {

double SumOf(const dvector& values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum;
}

}  // namespace

void MCIM_MV_D::SizeHeterosisTables() {
  const int G = _trait_num;
  for (auto* table : {&_hmp_sum, &_hr_sum, &_hmp_total, &_hbp_sum, &_hbp_total}) {
    table->assign(G, dvector());
  }
  for (auto* table : {&_hmp_env_sum, &_hr_env_sum, &_hmp_env_total, &_hbp_env_sum, &_hbp_env_total,
                      &_hmp, &_hr, &_hbp}) {
    table->assign(G, std::vector<dvector>());
  }
  for (EnvTable* table : {&_hmp_env, &_hr_env, &_hbp_env}) table->assign(G, {});
}

// The components of the QTL kept for the trait; a QTL without a row keeps 0.0 in both lists.
void MCIM_MV_D::CalcuQtlHeterosis(int group, int trait) {
  const TraitRecord& record = _records_mv[group][trait];
  const ivector& sig = record.effects.qtl_sig;
  const dvector& a = record.effects.qtl_a;
  const dvector& d = record.effects.qtl_d;
  const int Q = static_cast<int>(sig.size());
  assert(static_cast<int>(a.size()) == Q && static_cast<int>(d.size()) == Q);
  _hmp[group][trait].assign(Q, 0.0);
  _hbp[group][trait].assign(Q, 0.0);
  for (int q = 0; q < Q; ++q) {
    if (sig[q] != 1) continue;
    const QtlHeterosis h = HeterosisOfQtl(a[q], d[q]);
    _hmp[group][trait][q] = h.mid_parent;
    _hbp[group][trait][q] = h.better_parent;
  }
}

void MCIM_MV_D::CalcuQtlHeterosisGE(int, int) {}

double MCIM_MV_D::ParentHalfGap(int group, int trait, int env) const {
  const TraitRecord& record = _records_mv[group][trait];
  const ivector& sig = record.effects.qtl_sig;
  const dvector& a = record.effects.qtl_a;
  double gap = 0.0;
  for (std::size_t q = 0; q < sig.size(); ++q) {
    if (sig[q] != 1) continue;
    gap += a[q];
    if (env < 0) continue;
    assert(env < static_cast<int>(record.effects.qtl_ae[q].size()));
    gap += record.effects.qtl_ae[q][env];
  }
  return std::fabs(gap);
}

void MCIM_MV_D::CalcuHeterosis(int group, int trait) {
  assert(group >= 0 && group < _trait_num && group < static_cast<int>(_hmp_sum.size()));
  const int k = _groups_mv[group].trait_num;
  if (static_cast<int>(_hmp_sum[group].size()) != k) {
    for (auto* table : {&_hmp_sum, &_hr_sum, &_hmp_total, &_hbp_sum, &_hbp_total}) {
      (*table)[group].assign(k, 0.0);
    }
    for (auto* table : {&_hmp_env_sum, &_hr_env_sum, &_hmp_env_total, &_hbp_env_sum,
                        &_hbp_env_total, &_hmp, &_hr, &_hbp}) {
      (*table)[group].assign(k, dvector());
    }
    for (EnvTable* table : {&_hmp_env, &_hr_env, &_hbp_env}) (*table)[group].assign(k, {});
  }
  CalcuQtlHeterosis(group, trait);
  _hmp_sum[group][trait] = SumOf(_hmp[group][trait]);
  _hbp_sum[group][trait] = SumOf(_hbp[group][trait]);
  _hmp_total[group][trait] = _hmp_sum[group][trait];
  _hbp_total[group][trait] = _hmp_total[group][trait] - ParentHalfGap(group, trait, -1);
}

void MCIM_MV_D::OutputQtlHeterosis(int precision, int width) {
  const int env_num = _env_num;
  // The labels of one kind of heterosis: general, then one per environment with several.
  auto heading = [&](std::ostream& os, const std::string& kind) {
    os << std::setw(width) << kind + "(q)";
    for (int e = 1; env_num >= 2 && e <= env_num; ++e) {
      os << std::setw(width) << kind + "(qe" + std::to_string(e) + ")";
    }
  };
  // The general value of a QTL, then its values by environment with several.
  auto values = [&](std::ostream& os, const dvector& general, const EnvTable& by_env, int g, int t,
                    int q) {
    os << std::setw(width) << general[q];
    for (int e = 0; env_num >= 2 && e < env_num; ++e) {
      os << std::setw(width) << by_env[g][t][q][e];
    }
  };
  _qtl_heterosis_text.assign(_trait_num, std::vector<std::string>());
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    _qtl_heterosis_text[g].assign(k, std::string());
    const std::vector<Locus>& qtl = QtlLoci(g);
    for (int t = 0; t < k; ++t) {
      if (_records_mv[g][t].effects.effect_rows.size() < 2) continue;
      std::ostringstream os;
      SetNumberFormat(os, precision);
      os << "_QTL_heterosis\n" << std::setw(10) << "QTL";
      heading(os, "HMP");
      heading(os, "HBP");
      os << "\n";
      const ivector& sig = _records_mv[g][t].effects.qtl_sig;
      for (int q = 0; q < static_cast<int>(sig.size()); ++q) {
        if (sig[q] != 1) continue;
        OutputInterval(os, 10, qtl[q].interval);
        values(os, _hmp[g][t], _hmp_env, g, t, q);
        values(os, _hbp[g][t], _hbp_env, g, t, q);
        os << "\n";
      }
      _qtl_heterosis_text[g][t] = os.str();
    }
  }
}

void MCIM_MV_D::OutputHeterosis(int precision, int width) {
  const int env_num = _env_num;
  _heterosis_text.assign(_trait_num, std::vector<std::string>());
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _groups_mv[g].trait_num;
    _heterosis_text[g].assign(k, std::string());
    for (int t = 0; t < k; ++t) {
      std::ostringstream os;
      SetNumberFormat(os, precision);
      os << "_heterosis\n";
      if (env_num < 2) {
        os << std::setw(width) << "Hr" << std::setw(width) << "general"
           << "\n";
        os << std::setw(width) << "mid-parent" << std::setw(width) << _hmp_total[g][t] << "\n";
        os << std::setw(width) << "better parent" << std::setw(width) << _hbp_total[g][t] << "\n";
      } else {
        os << std::setw(width) << "Hr";
        for (int e = 1; e <= env_num; ++e) OutputLabelNum("e", os, width, e);
        os << "\n" << std::setw(width) << "mid-parent";
        for (int e = 0; e < env_num; ++e) os << std::setw(width) << _hmp_env_total[g][t][e];
        os << "\n" << std::setw(width) << "better parent";
        for (int e = 0; e < env_num; ++e) os << std::setw(width) << _hbp_env_total[g][t][e];
        os << "\n";
      }
      _heterosis_text[g][t] = os.str();
    }
  }
}
