// The full two-locus epistasis model: the four-column pair block, effect estimation with A, D,
// AA, AD, DA and DD, the four pair heritabilities, and the heterosis Hr(qq) of every pair with
// its "_epistasis_heterosis" text.
#include "epistasis/mcim_d_if.h"

#include <cassert>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <utility>

#include "mcim/analysis_settings.h"
#include "numerics/genetic_map.h"
#include "population/data.h"

MCIM_D_IF::MCIM_D_IF(data* pop, std::unique_ptr<intv_slct> slct) : MCIM(pop, std::move(slct)) {}

MCIM_D_IF::MCIM_D_IF() = default;

MCIM_D_IF::~MCIM_D_IF() = default;

void MCIM_D_IF::CalcuEpiCoeff(int, const dvector& a_i, const dvector& d_i, const dvector& a_j,
                              const dvector& d_j, matrix& X) const {
  X.resize(4);
  MatFunc::comp_product(a_i, a_j, X[0]);
  MatFunc::comp_product(a_i, d_j, X[1]);
  MatFunc::comp_product(a_j, d_i, X[2]);
  MatFunc::comp_product(d_i, d_j, X[3]);
}

void MCIM_D_IF::OutputEpiEffectHead(int trait, int name_width, int value_width) {
  assert(trait >= 0 && trait < static_cast<int>(_epi_rows.size()));
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  head << std::setw(10) << "QTL_i" << std::setw(name_width) << "interval_i" << std::setw(12)
       << "position_i" << std::setw(15) << "range_i" << std::setw(10) << "QTL_j"
       << std::setw(name_width) << "interval_j" << std::setw(12) << "position_j" << std::setw(15)
       << "range_j";
  for (const char* label : {"AA", "AD", "DA", "DD"}) {
    head << std::setw(value_width) << label << std::setw(12) << "SE" << std::setw(12) << "P-Value";
  }
  _epi_rows[trait].insert(_epi_rows[trait].begin(), head.str());
}

void MCIM_D_IF::EstimateEffect(int precision) {
  SizeHeterosisLists();
  FitEpiEffects(precision, true, true);
  for (int t = 0; t < _trait_num; ++t) CalcuHeterosis(t);
  OutputHeritability(AnalysisSettings::precision, 15);
  OutputVarComp(AnalysisSettings::precision, 15);
  OutputQtlHeterosis(AnalysisSettings::precision, 15);
  OutputHeterosis(AnalysisSettings::precision, 15);
}

void MCIM_D_IF::OutputHeritability(int precision, int width) {
  MCIM_D::OutputHeritability(precision, width);
  ComposeEpiHeritText(precision, width, true);
}

double MCIM_D_IF::PairRecombination(int interval_i, double position_i, int interval_j,
                                    double position_j) const {
  if (_data->MkChr(interval_i) != _data->MkChr(interval_j)) return 0.5;
  const int x_i = _data->MkIndexChr(interval_i);
  const int x_j = _data->MkIndexChr(interval_j);
  const double markers = std::trunc(_data->M_M_dst(interval_i, interval_j));
  double delta = 0.0;
  if (x_i > x_j) {
    delta = position_i - position_j;
  } else if (x_i < x_j) {
    delta = position_j - position_i;
  } else {
    delta = std::fabs(position_i - position_j);
  }
  // Toward zero: the cut marker distance plus a negative offset lies above -1, and a floor
  // would hand the map function a negative distance.
  const double d = std::trunc(markers + delta);
  const double r = GenetFunc::r(d);
  return r > 0.5 ? 0.5 : r;
}

void MCIM_D_IF::CalcuQtlHeterosis(int trait) {
  MCIM_D::CalcuQtlHeterosis(trait);
  dvector& hr = _hr_qq[trait];
  hr.clear();
  for (int k = 0; k < EpiNum(trait); ++k) {
    const double r = PairRecombination(_epi_interval[trait][0][k], _epi_position[trait][0][k],
                                       _epi_interval[trait][1][k], _epi_position[trait][1][k]);
    const double u = 1.0 - 2.0 * r;
    hr.push_back((1.0 + u * u) / 4.0 * _epi_dd[trait][k] + (u / 2.0 - 1.0) * _epi_aa[trait][k]);
  }
}

void MCIM_D_IF::CalcuHeterosis(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  CalcuQtlHeterosis(trait);
  double sum_mp = 0.0, sum_bp = 0.0, sum_i = 0.0;
  for (double h : _hmp_q[trait]) sum_mp += h;
  for (double h : _hbp_q[trait]) sum_bp += h;
  for (double h : _hr_qq[trait]) sum_i += h;
  _hmp_sum[trait] = sum_mp;
  _hbp_sum[trait] = sum_bp;
  _hr_sum[trait] = sum_i;
  _hmp_general[trait] = sum_mp + sum_i;
  _hbp_general[trait] = sum_bp + sum_i;
}

void MCIM_D_IF::OutputQtlHeterosis(int precision, int width) {
  MCIM_D::OutputQtlHeterosis(precision, width);
  _epi_heterosis_text.assign(_trait_num, std::string());
  for (int t = 0; t < _trait_num; ++t) {
    std::ostringstream os;
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.setf(std::ios::left, std::ios::adjustfield);
    os.precision(precision);
    if (_epi_rows[t].size() >= 2) {
      os << "_epistasis_heterosis\n"
         << std::setw(10) << "QTL_i" << std::setw(10) << "QTL_j" << std::setw(width) << "Hr(qq)"
         << "\n";
    }
    const ivector& sig = _epi_sig[t];
    for (std::size_t k = 0; k < sig.size(); ++k) {
      if (sig[k] != 1) continue;
      OutputInterval(os, 10, _epi_interval[t][0][k]);
      OutputInterval(os, 10, _epi_interval[t][1][k]);
      os << std::setw(width) << _hr_qq[t][k] << "\n";
    }
    _epi_heterosis_text[t] = os.str();
  }
}
