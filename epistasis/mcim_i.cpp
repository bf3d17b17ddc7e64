// The additive epistasis model: construction, effect estimation with the pairs' epistatic
// columns (shared with the dominance forms), the epistasis heritability and variance-component
// texts, the prediction loci of the pairs and the result file of the epistasis models.
#include "epistasis/mcim_i.h"

#include <cassert>
#include <iomanip>
#include <sstream>
#include <utility>

#include "mcim/analysis_settings.h"
#include "numerics/mixed_model.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"
#include "population/data.h"

namespace {

// The trait's entry of a per-trait list; empty when the list does not reach the trait (the
// stage that fills it did not run).
template <typename T>
const T& TraitEntry(const std::vector<T>& list, int trait) {
  static const T kEmpty{};
  return trait < static_cast<int>(list.size()) ? list[trait] : kEmpty;
}

void SetNumberFormat(std::ostream& os, int precision) {
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.setf(std::ios::left, std::ios::adjustfield);
  os.precision(precision);
}

}  // namespace

MCIM_I::MCIM_I(data* pop, std::unique_ptr<intv_slct> slct) : MCIM(pop, std::move(slct)) {}

MCIM_I::MCIM_I() = default;

MCIM_I::~MCIM_I() = default;

void MCIM_I::CalcuEpiCoeff(int, const dvector& a_i, const dvector&, const dvector& a_j,
                           const dvector&, matrix& X) const {
  X.resize(1);
  MatFunc::comp_product(a_i, a_j, X[0]);
}

void MCIM_I::OutputEpiEffectHead(int trait, int name_width, int value_width) {
  assert(trait >= 0 && trait < static_cast<int>(_epi_rows.size()));
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  head << std::setw(10) << "QTL_i" << std::setw(name_width) << "interval_i" << std::setw(12)
       << "position_i" << std::setw(15) << "range_i" << std::setw(10) << "QTL_j"
       << std::setw(name_width) << "interval_j" << std::setw(12) << "position_j" << std::setw(15)
       << "range_j" << std::setw(value_width) << "AA" << std::setw(12) << "SE" << std::setw(12)
       << "P-Value";
  _epi_rows[trait].insert(_epi_rows[trait].begin(), head.str());
}

int MCIM_I::EpiNum(int trait) const {
  return trait >= 0 && trait < static_cast<int>(_epi_num.size()) ? _epi_num[trait] : 0;
}

void MCIM_I::EstimateEffect(int precision) {
  FitEpiEffects(precision, false, false);
  OutputHeritability(AnalysisSettings::precision, 15);
  OutputVarComp(AnalysisSettings::precision, 15);
}

// Fixed columns after the base design: A of every QTL, then (with dominance) D of every QTL,
// then AA of every pair and (full epistasis) AD, DA and DD of every pair, so that, counted back
// from the last fixed column, with m QTL, P pairs and K = P or 4P pair columns, A of QTL k
// sits at m + K - 1 - k (2m + K - 1 - k with dominance), D at m + K - 1 - k, AA of pair k at
// K - 1 - k and AD, DA, DD at 3P - 1 - k, 2P - 1 - k, P - 1 - k.
void MCIM_I::FitEpiEffects(int precision, bool dominance, bool full_epistasis) {
  const int name_width = NameWidth();
  const int value_width = precision + 8;

  _qtl_num.assign(_trait_num, 0);
  _pop_mean.assign(_trait_num, 0.0);
  _qtl_a.assign(_trait_num, dvector());
  _qtl_a_p.assign(_trait_num, dvector());
  _qtl_d.assign(_trait_num, dvector());
  _qtl_d_p.assign(_trait_num, dvector());
  _qtl_sig.assign(_trait_num, ivector());
  _effect_rows.assign(_trait_num, std::vector<std::string>());
  _effect_tables.assign(1, std::vector<std::vector<std::string>>(_trait_num));
  _epi_num.assign(_trait_num, 0);
  for (std::vector<dvector>* list :
       {&_epi_aa, &_epi_aa_p, &_epi_ad, &_epi_ad_p, &_epi_da, &_epi_da_p, &_epi_dd, &_epi_dd_p}) {
    list->assign(_trait_num, dvector());
  }
  _epi_sig.assign(_trait_num, ivector());
  _epi_rows.assign(_trait_num, std::vector<std::string>());
  _epi_effect_tables.assign(1, std::vector<std::vector<std::string>>(_trait_num));
  _epi_interval.resize(_trait_num, std::vector<ivector>(2));
  _epi_position.resize(_trait_num, std::vector<dvector>(2));
  _epi_range.resize(_trait_num, std::vector<dvector>(4));
  SizeHeritLists();

  std::ostringstream row;
  SetNumberFormat(row, precision);
  auto keep_row = [&row](bool significant, std::vector<std::string>& rows, ivector& marks) {
    if (significant) rows.push_back(row.str());
    marks.push_back(significant ? 1 : 0);
    row.str(std::string());
  };

  dvector a_i, d_i, a_j, d_j, column;
  for (int t = 0; t < _trait_num; ++t) {
    const ivector& intervals = _qtl_interval[t];
    const dvector& positions = _qtl_position[t];
    const int m = static_cast<int>(intervals.size());
    const int pairs = static_cast<int>(_epi_interval[t][0].size());
    assert(static_cast<int>(_epi_interval[t][1].size()) == pairs &&
           static_cast<int>(_epi_position[t][0].size()) == pairs &&
           static_cast<int>(_epi_range[t][3].size()) == pairs);
    const int pair_columns = full_epistasis ? 4 * pairs : pairs;
    _qtl_num[t] = m;
    _epi_num[t] = pairs;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));

    std::unique_ptr<mixed_model> model = CreateMixedModel(t);
    for (int k = 0; k < m; ++k) {
      CalcuPosCoeffA(column, t, intervals[k], positions[k]);
      model->push_back_X(column);
    }
    for (int k = 0; dominance && k < m; ++k) {
      CalcuPosCoeffD(column, t, intervals[k], positions[k]);
      model->push_back_X(column);
    }
    // The pair columns: AA of every pair, then AD, DA and DD of every pair.
    const int kinds = full_epistasis ? 4 : 1;
    for (int kind = 0; kind < kinds; ++kind) {
      for (int k = 0; k < pairs; ++k) {
        CalcuPosCoeffA(a_i, t, _epi_interval[t][0][k], _epi_position[t][0][k]);
        CalcuPosCoeffA(a_j, t, _epi_interval[t][1][k], _epi_position[t][1][k]);
        if (kind > 0) {
          CalcuPosCoeffD(d_i, t, _epi_interval[t][0][k], _epi_position[t][0][k]);
          CalcuPosCoeffD(d_j, t, _epi_interval[t][1][k], _epi_position[t][1][k]);
        }
        const dvector* factors[4][2] = {{&a_i, &a_j}, {&a_i, &d_j}, {&d_i, &a_j}, {&d_i, &d_j}};
        MatFunc::comp_product(*factors[kind][0], *factors[kind][1], column);
        model->push_back_X(column);
      }
    }
    if (AnalysisSettings::gibbs_size != 0) {
      model->gibbs_sampling(false, AnalysisSettings::gibbs_size);
    } else {
      model->jackknife(false, true, false, _env_num);
    }
    _pop_mean[t] = model->output_b0();

    if (m > 0) OutputEffectHead(t, name_width, value_width);
    _qtl_a[t].assign(m, 0.0);
    _qtl_a_p[t].assign(m, 0.0);
    if (dominance) {
      _qtl_d[t].assign(m, 0.0);
      _qtl_d_p[t].assign(m, 0.0);
    }
    const int qtl_columns = dominance ? 2 * m : m;
    double se = 0.0;
    for (int k = 0; k < m; ++k) {
      OutputQtlPos(intervals[k], positions[k], _qtl_range[t][0][k], _qtl_range[t][1][k], row,
                   name_width, value_width, true);
      model->output_b(&_qtl_a[t][k], &se, &_qtl_a_p[t][k], qtl_columns + pair_columns - 1 - k);
      bool significant =
          OutputEffect(_qtl_a[t][k], se, _qtl_a_p[t][k], row, precision, value_width);
      if (dominance) {
        model->output_b(&_qtl_d[t][k], &se, &_qtl_d_p[t][k], m + pair_columns - 1 - k);
        significant = OutputEffect(_qtl_d[t][k], se, _qtl_d_p[t][k], row, precision, value_width) ||
                      significant;
      }
      keep_row(significant, _effect_rows[t], _qtl_sig[t]);
    }

    if (pairs > 0) OutputEpiEffectHead(t, name_width, value_width);
    std::vector<dvector>* estimates[4] = {&_epi_aa, &_epi_ad, &_epi_da, &_epi_dd};
    std::vector<dvector>* p_values[4] = {&_epi_aa_p, &_epi_ad_p, &_epi_da_p, &_epi_dd_p};
    for (int kind = 0; kind < kinds; ++kind) {
      (*estimates[kind])[t].assign(pairs, 0.0);
      (*p_values[kind])[t].assign(pairs, 0.0);
    }
    for (int k = 0; k < pairs; ++k) {
      for (int side = 0; side < 2; ++side) {
        OutputQtlPos(_epi_interval[t][side][k], _epi_position[t][side][k],
                     _epi_range[t][2 * side][k], _epi_range[t][2 * side + 1][k], row, name_width,
                     value_width, true);
      }
      bool significant = false;
      for (int kind = 0; kind < kinds; ++kind) {
        double& estimate = (*estimates[kind])[t][k];
        double& p = (*p_values[kind])[t][k];
        model->output_b(&estimate, &se, &p, (kinds - kind) * pairs - 1 - k);
        significant = OutputEffect(estimate, se, p, row, precision, value_width) || significant;
      }
      keep_row(significant, _epi_rows[t], _epi_sig[t]);
    }
    _effect_tables[0][t] = _effect_rows[t];
    _epi_effect_tables[0][t] = _epi_rows[t];
    CalcuHeritability(t);
  }
}

void MCIM_I::OutputHeritability(int precision, int width) {
  MCIM::OutputHeritability(precision, width);
  ComposeEpiHeritText(precision, width, false);
}

void MCIM_I::ComposeEpiHeritText(int precision, int width, bool full_epistasis) {
  _epi_herit_text.assign(_trait_num, std::string());
  for (int t = 0; t < _trait_num; ++t) {
    std::ostringstream os;
    SetNumberFormat(os, precision);
    if (EpiNum(t) > 0 && _epi_rows[t].size() >= 2) {
      os << "_epistasis_heritability\n";
      os << std::setw(10) << "QTL_i" << std::setw(10) << "QTL_j" << std::setw(width) << "q^2(aa)";
      if (full_epistasis) {
        os << std::setw(width) << "q^2(ad)" << std::setw(width) << "q^2(da)" << std::setw(width)
           << "q^2(dd)";
      }
      os << "\n";
    }
    const ivector& sig = _epi_sig[t];
    for (std::size_t k = 0; k < sig.size(); ++k) {
      if (sig[k] == 0) continue;
      OutputInterval(os, 10, _epi_interval[t][0][k]);
      OutputInterval(os, 10, _epi_interval[t][1][k]);
      os << std::setw(width) << TraitEntry(_epi_herit_aa, t)[k];
      if (full_epistasis) {
        os << std::setw(width) << TraitEntry(_epi_herit_ad, t)[k] << std::setw(width)
           << TraitEntry(_epi_herit_da, t)[k] << std::setw(width)
           << TraitEntry(_epi_herit_dd, t)[k];
      }
      os << "\n";
    }
    _epi_herit_text[t] = os.str();
  }
}

void MCIM_I::OutputVarComp(int precision, int width) { ComposeEpiVarComp(precision, width, false); }

void MCIM_I::ComposeEpiVarComp(int precision, int width, bool dominance) {
  _var_comp_text.assign(_trait_num, std::string());
  const bool with_ge = !dominance && _rep_num > 1 && _env_num > 1;
  for (int t = 0; t < _trait_num; ++t) {
    std::ostringstream os;
    SetNumberFormat(os, precision);
    os << "_variance_components (population mean: " << _pop_mean[t]
       << "\tphenotypic variance: " << _var_p[t] << ")\n";
    os << std::setw(width) << "V(G)/V(P)";
    if (with_ge) {
      os << std::setw(width) << "V(GE)/V(P)" << std::setw(width) << "V(e)/V(P)";
    } else if (!dominance && _rep_num == 1 && _env_num > 1) {
      os << std::setw(width) << "V(GE+e)/V(P)";
    } else {
      os << std::setw(width) << "V(e)/V(P)";
    }
    os << "\n" << std::setw(width) << _var_g_ratio[t];
    if (with_ge) os << std::setw(width) << _var_ge_ratio[t];
    os << std::setw(width) << _var_e_ratio[t] << "\n";
    const bool qtl_rows = _effect_rows[t].size() >= 2;
    const bool pair_rows = _epi_rows[t].size() >= 2;
    if (qtl_rows) {
      os << std::setw(width) << "Q^2(A)";
      if (dominance) os << std::setw(width) << "Q^2(D)";
    }
    if (pair_rows) os << std::setw(width) << "Q^2(I)" << std::setw(width) << "Q^2(A+AA)";
    os << "\n";
    if (qtl_rows) {
      os << std::setw(width) << _sum_herit_a[t];
      if (dominance) os << std::setw(width) << _sum_herit_d[t];
    }
    if (pair_rows)
      os << std::setw(width) << _sum_herit_i[t] << std::setw(width) << _sum_herit_a_aa[t];
    os << "\n";
    _var_comp_text[t] = os.str();
  }
}

void MCIM_I::PrepPredictQtl() {
  _pred_interval.assign(_trait_num, ivector());
  _pred_position.assign(_trait_num, dvector());
  _pred_code_p1.assign(_trait_num, ivector());
  _pred_code_p2.assign(_trait_num, ivector());
  _pred_code_f1.assign(_trait_num, ivector());
  _pred_pair.assign(_trait_num, std::vector<ivector>(2));
  for (int t = 0; t < _trait_num; ++t) {
    ivector& loci = _pred_interval[t];
    dvector& positions = _pred_position[t];
    ivector& p1 = _pred_code_p1[t];
    loci = _qtl_interval[t];
    positions = _qtl_position[t];
    p1.assign(loci.size(), 0);
    for (int k = 0; k < EpiNum(t); ++k) {
      for (int side = 0; side < 2; ++side) {
        const int interval = _epi_interval[t][side][k];
        const double position = _epi_position[t][side][k];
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
        _pred_pair[t][side].push_back(found);
      }
    }
    _pred_code_p2[t].assign(p1.size(), 1);
    _pred_code_f1[t].assign(p1.size(), 2);
  }
}

void MCIM_I::OutputResult(std::ostream& os, int precision, int, bool plot_interval, bool plot_qtl) {
  WriteEpiResult(os, precision, plot_interval, plot_qtl, nullptr, nullptr, nullptr);
}

void MCIM_I::WriteEpiResult(std::ostream& os, int precision, bool plot_interval, bool plot_qtl,
                            const std::vector<std::string>* heterosis,
                            const std::vector<std::string>* qtl_heterosis,
                            const std::vector<std::string>* epi_heterosis) {
  SetNumberFormat(os, precision);
  os << "// Result file of Coravel" << std::endl << std::endl << std::endl;
  for (int t = 0; t < _trait_num; ++t) {
    os << "_trait " << t + 1 << " " << _data->TraitName(t) << std::endl << std::endl;
    if (plot_interval && _slct != nullptr) _slct->OutputResult(t, os, 2);
    if (plot_qtl) {
      OutputPlotQtl(t, os, 2);
      if (AnalysisSettings::scan_2d) OutputPlotEpistasis(t, os);
    }
    const std::vector<std::string>& rows = TraitEntry(_effect_rows, t);
    const std::vector<std::string>& pair_rows = TraitEntry(_epi_rows, t);
    if (!rows.empty() || !pair_rows.empty()) {
      os << TraitEntry(_var_comp_text, t) << std::endl;
      if (heterosis != nullptr) os << TraitEntry(*heterosis, t) << std::endl;
    }
    if (AnalysisSettings::show_all_peaks) os << TraitEntry(_all_peaks_text, t);
    if (rows.size() >= 2) {
      os << "_QTL_effect" << std::endl;
      for (const std::string& row : rows) os << row << ";" << std::endl;
    }
    os << std::endl << TraitEntry(_herit_text, t) << std::endl;
    if (qtl_heterosis != nullptr) os << TraitEntry(*qtl_heterosis, t) << std::endl;
    if (EpiNum(t) > 0) {
      if (AnalysisSettings::show_all_peaks && AnalysisSettings::scan_2d) {
        os << TraitEntry(_all_peaks_text_2d, t);
      }
      if (pair_rows.size() >= 2) {
        os << "_epistasis_effect" << std::endl;
        for (const std::string& row : pair_rows) os << row << ";" << std::endl;
      }
      os << std::endl << TraitEntry(_epi_herit_text, t) << std::endl;
      if (epi_heterosis != nullptr) os << TraitEntry(*epi_heterosis, t) << std::endl;
    }
    if (AnalysisSettings::superior_prediction) os << TraitEntry(_superior_text, t) << std::endl;
    if (AnalysisSettings::individual_genotype) os << TraitEntry(_ind_text, t) << std::endl;
  }
  OutputConfig(os, 2);
}
