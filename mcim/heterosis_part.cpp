// Heterosis of the dominance models: the mid-parent heterosis HMP(q) = d/2 and the better-parent
// heterosis HBP(q) = d/2 - a of every QTL, their sums over a trait, and the "_QTL_heterosis"
// and "_heterosis" texts. The bodies belong to MCIM_D, which supplies the heterosis interface.
#include "mcim/heterosis_part.h"

#include <cassert>
#include <iomanip>
#include <sstream>
#include <string>

#include "mcim/mcim_d.h"
#include "numerics/error.h"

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

void SetNumberFormat(std::ostream& os, int precision) {
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.setf(std::ios::left, std::ios::adjustfield);
  os.precision(precision);
}

}  // namespace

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
  for (int i = 0; i < _qtl_num[trait]; ++i) {
    sum_mp += _hmp_q[trait][i];
    sum_bp += _hbp_q[trait][i];
  }
  _hmp_sum[trait] = sum_mp;
  _hmp_general[trait] = sum_mp;
  _hbp_sum[trait] = sum_bp;
  _hbp_general[trait] = sum_bp;
}

// HMP(q) = d/2: the heterozygote's deviation from the mean of the two homozygotes. HBP(q) =
// d/2 - a: its deviation from the first parent's homozygote, a - d/2 above the mid-parent.
void MCIM_D::CalcuQtlHeterosis(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  if (static_cast<int>(_hmp_q.size()) < _trait_num) SizeHeterosisLists();
  const int qtl_num = _qtl_num[trait];
  assert(static_cast<int>(_qtl_a[trait].size()) >= qtl_num &&
         static_cast<int>(_qtl_d[trait].size()) >= qtl_num);
  dvector& hmp = _hmp_q[trait];
  dvector& hbp = _hbp_q[trait];
  hmp.assign(qtl_num, 0.0);
  hbp.assign(qtl_num, 0.0);
  for (int i = 0; i < qtl_num; ++i) {
    const double a = _qtl_a[trait][i];
    const double d = _qtl_d[trait][i];
    hmp[i] = 0.5 * d;
    hbp[i] = 0.5 * d - a;
  }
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
    assert(t < static_cast<int>(_effect_rows.size()) && t < static_cast<int>(_qtl_sig.size()));
    if (_effect_rows[t].size() >= 2) {
      os << "_QTL_heterosis\n" << std::setw(10) << "QTL";
      heading(os, "HMP");
      heading(os, "HBP");
      os << "\n";
      const ivector& sig = _qtl_sig[t];
      for (int i = 0; i < static_cast<int>(sig.size()); ++i) {
        if (sig[i] != 1) continue;
        OutputInterval(os, 10, _qtl_interval[t][i]);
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
      for (int k = 1; k <= env_num; ++k) os << std::setw(width) << "e" + std::to_string(k);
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
