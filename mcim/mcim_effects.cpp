// Effect estimation of the single-locus additive model: all QTL of a trait fitted together in
// one mixed linear model, and the rows of the trait's QTL effect table shared by every family.
#include <cassert>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

#include "mcim/mcim.h"
#include "numerics/error.h"
#include "numerics/mixed_model.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "settings/analysis_settings.h"

namespace {

// The locus label "c-j" of the j-th interval (0-based) of chromosome c (0-based).
std::string ChrIntervalLabel(int chr, int j) {
  return std::to_string(chr + 1) + "-" + std::to_string(j + 1);
}

// The trait's entry of a per-trait list, or an empty entry when the list holds none.
template <typename T>
const T& TraitEntry(const std::vector<T>& table, int trait) {
  static const T kNone;
  return trait < static_cast<int>(table.size()) ? table[trait] : kNone;
}

// The jackknife of the effect tests of trait t; when the trait has too few records for it,
// the message gains the trait and the number of records the tests need.
void JackknifeOfTrait(mixed_model& model, bool env, int env_num, const data& pop, int t) {
  try {
    model.jackknife(false, true, env, env_num);
  } catch (const Error& error) {
    std::vector<double> values;
    pop.TraitVal(t, values);
    throw Error(std::string(error.what()) + "\n" +
                input_checks::TooFewRecordsText(pop.TraitName(t), values.size(), env_num));
  }
}

}  // namespace

void MCIM::EstimateEffect(int precision) {
  const int name_width = NameWidth();
  const int value_width = ValueWidth(precision);

  _qtl_num.assign(_trait_num, 0);
  _pop_mean.assign(_trait_num, 0.0);
  _qtl_a.assign(_trait_num, dvector());
  _qtl_a_p.assign(_trait_num, dvector());
  _qtl_sig.assign(_trait_num, ivector());
  _effect_rows.assign(_trait_num, std::vector<std::string>());
  _effect_tables.assign(1, std::vector<std::vector<std::string>>(_trait_num));
  SizeHeritLists();

  std::ostringstream row;
  row.setf(std::ios::fixed, std::ios::floatfield);
  row.setf(std::ios::left, std::ios::adjustfield);
  row.precision(precision);

  dvector column;
  for (int t = 0; t < _trait_num; ++t) {
    const int qtl_num = QtlNum(t);
    _qtl_num[t] = qtl_num;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));

    std::unique_ptr<mixed_model> model = CreateMixedModel(t);
    const std::vector<Locus>& qtl = TraitEntry(_qtl, t);
    assert(static_cast<int>(qtl.size()) == qtl_num);
    for (int k = 0; k < qtl_num; ++k) {
      CalcuPosCoeffA(column, t, qtl[k].interval, qtl[k].position);
      model->push_back_X(column);
    }
    if (_settings.gibbs_size != 0) {
      model->gibbs_sampling(false, _settings.gibbs_size);
    } else {
      JackknifeOfTrait(*model, false, _env_num, *_data, t);
    }
    _pop_mean[t] = model->output_b0();
    if (qtl_num > 0) OutputEffectHead(t, name_width, value_width);

    _qtl_a[t].assign(qtl_num, 0.0);
    _qtl_a_p[t].assign(qtl_num, 0.0);
    for (int k = 0; k < qtl_num; ++k) {
      OutputQtlPos(qtl[k].interval, qtl[k].position, qtl[k].range[0], qtl[k].range[1], row,
                   name_width, value_width, true);
      double se = 0.0;
      model->output_b(&_qtl_a[t][k], &se, &_qtl_a_p[t][k], qtl_num - 1 - k);
      KeepEffectRow(t, row,
                    OutputEffect(_qtl_a[t][k], se, _qtl_a_p[t][k], row, precision, value_width));
    }
    _effect_tables[0][t] = _effect_rows[t];
    CalcuHeritability(t);
  }
  OutputHeritability(precision, 15);
  OutputVarComp(precision, 15);
}

void MCIM::OutputEffectHeadA(std::ostream& head, int name_width, int value_width) {
  head << std::setw(10) << "QTL" << std::setw(name_width) << "interval" << std::setw(12)
       << "position" << std::setw(15) << "range" << std::setw(value_width) << "A" << std::setw(12)
       << "SE" << std::setw(12) << "P-Value";
}

void MCIM::KeepEffectRow(int trait, std::ostringstream& row, bool significant) {
  assert(trait >= 0 && trait < static_cast<int>(_effect_rows.size()));
  if (significant) _effect_rows[trait].push_back(row.str());
  _qtl_sig[trait].push_back(significant ? 1 : 0);
  row.str(std::string());
}

void MCIM::OutputEffectHead(int trait, int name_width, int value_width) {
  assert(trait >= 0 && trait < static_cast<int>(_effect_rows.size()));
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  std::vector<std::string>& rows = _effect_rows[trait];
  rows.insert(rows.begin(), head.str());
}

void MCIM::OutputQtlPos(int interval, double position, double left, double right, std::ostream& os,
                        int name_width, int, bool with_range) const {
  const int chr = _data->MkChr(interval);
  const int j = _data->MkIndexChr(interval);
  const std::string label = _data->ChrNum() > 1 ? ChrIntervalLabel(chr, j) : std::to_string(j + 1);
  std::string left_name, right_name;
  _data->IntvlMkNames(chr, j, left_name, right_name);

  const std::ios::fmtflags flags = os.flags();
  const std::streamsize precision = os.precision();
  os << std::setw(10) << label << std::setw(name_width) << left_name + "-" + right_name;
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.precision(1);
  os << std::setw(12) << _data->MkPosChr(chr, j) + position;
  if (with_range) {
    std::ostringstream range;
    range.setf(std::ios::fixed, std::ios::floatfield);
    range.precision(1);
    range << left << "-" << right;
    os << std::setw(15) << range.str();
  }
  os.flags(flags);
  os.precision(precision);
}

bool MCIM::OutputEffect(double estimate, double se, double p, std::ostream& os, int precision,
                        int width) const {
  os.precision(precision);
  os << std::setw(width) << estimate << std::setw(width) << se;
  os.precision(6);
  os << std::setw(width) << p;
  os.precision(precision);
  return p < _settings.sl_effect;
}

bool MCIM::OutputEffectEnv(const dvector& estimates, const dvector& se, const dvector& p,
                           std::ostream& os, int precision, int width) const {
  bool significant = false;
  for (std::size_t k = 0; k < estimates.size(); ++k) {
    const double se_k = k < se.size() ? se[k] : 0.0;
    const double p_k = k < p.size() ? p[k] : 1.0;
    os.precision(precision);
    os << std::setw(width) << estimates[k] << std::setw(width) << se_k;
    os.precision(6);
    os << std::setw(width) << p_k;
    os.precision(precision);
    significant = significant || p_k < _settings.sl_effect;
  }
  return significant;
}

void MCIM::OutputInterval(std::ostream& os, int width, int interval) const {
  os << std::setw(width) << ChrIntervalLabel(_data->MkChr(interval), _data->MkIndexChr(interval));
}

int MCIM::NameWidth() const {
  const int width = 2 * _data->MaxMkNameLen() + 5;
  return width < 12 ? 12 : width;
}

int MCIM::ValueWidth(int precision) { return precision + 8 < 12 ? 12 : precision + 8; }

void MCIM::OutputEffectHeadEnv(const std::string& label, std::ostream& head,
                               int value_width) const {
  for (int k = 1; k <= _env_num; ++k) {
    OutputLabelNum(label, head, value_width, k);
    head << std::setw(12) << "SE" << std::setw(12) << "P-Value";
  }
}

void MCIM::FitEffects(int precision, const EffectDesign& design) {
  assert(design.pair_kinds == 0 || design.pair_kinds == 1 || design.pair_kinds == 4);
  assert(design.additive || !design.environment);
  const int name_width = NameWidth();
  const int value_width = ValueWidth(precision);
  const bool env = design.environment;
  const int kinds = design.pair_kinds;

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
  _epi_pair.resize(_trait_num);
  // The interaction lists the design fills; the others stay empty, which tells the heritability
  // and prediction stages that the model has no such effect.
  using EnvList = std::vector<std::vector<dvector>>;
  EnvList* qtl_env[2][2] = {{&_qtl_ae, &_qtl_ae_p}, {&_qtl_de, &_qtl_de_p}};
  EnvList* pair_env[4][2] = {{&_epi_aae, &_epi_aae_p},
                             {&_epi_ade, &_epi_ade_p},
                             {&_epi_dae, &_epi_dae_p},
                             {&_epi_dde, &_epi_dde_p}};
  const int qtl_kinds = design.dominance ? 2 : 1;
  for (int kind = 0; env && kind < qtl_kinds; ++kind) {
    for (EnvList* list : qtl_env[kind]) list->assign(_trait_num, std::vector<dvector>());
  }
  for (int kind = 0; env && kind < kinds; ++kind) {
    for (EnvList* list : pair_env[kind]) list->assign(_trait_num, std::vector<dvector>());
  }
  SizeHeritLists();

  std::ostringstream row;
  row.setf(std::ios::fixed, std::ios::floatfield);
  row.setf(std::ios::left, std::ios::adjustfield);
  row.precision(precision);
  auto keep_row = [&row](bool significant, std::vector<std::string>& rows, ivector& marks) {
    if (significant) rows.push_back(row.str());
    marks.push_back(significant ? 1 : 0);
    row.str(std::string());
  };

  dvector column, se_env;
  std::vector<dvector> loci;
  matrix interaction;
  for (int t = 0; t < _trait_num; ++t) {
    const std::vector<Locus>& qtl = _qtl[t];
    const int m = static_cast<int>(qtl.size());
    const int pairs = kinds > 0 ? static_cast<int>(_epi_pair[t].size()) : 0;
    const int pair_columns = kinds * pairs;
    _qtl_num[t] = m;
    _epi_num[t] = pairs;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));

    std::unique_ptr<mixed_model> model = CreateMixedModel(t);
    auto push_effect = [&] {
      model->push_back_X(column);
      if (env) {
        MatFunc::coeff_interaction(column, _x_env[t], interaction);
        model->push_back_U(interaction);
      }
    };
    for (int k = 0; design.additive && k < m; ++k) {
      CalcuPosCoeffA(column, t, qtl[k].interval, qtl[k].position);
      push_effect();
    }
    for (int k = 0; design.dominance && k < m; ++k) {
      CalcuPosCoeffD(column, t, qtl[k].interval, qtl[k].position);
      push_effect();
    }
    // The coefficient columns of every pair's two loci, once: a_i, a_j and, with the
    // dominance forms, d_i, d_j.
    const int locus_columns = kinds > 1 ? 4 : 2;
    loci.resize(static_cast<std::size_t>(pairs) * locus_columns);
    for (int k = 0; k < pairs; ++k) {
      dvector* columns = &loci[static_cast<std::size_t>(k) * locus_columns];
      for (int side = 0; side < 2; ++side) {
        const int interval = _epi_pair[t][k][side].interval;
        const double position = _epi_pair[t][k][side].position;
        CalcuPosCoeffA(columns[side], t, interval, position);
        if (kinds > 1) CalcuPosCoeffD(columns[2 + side], t, interval, position);
      }
    }
    // The pair columns: AA of every pair, then AD, DA and DD of every pair; factor indices
    // into a pair's loci columns a_i, a_j, d_i, d_j.
    static constexpr int kFactors[4][2] = {{0, 1}, {0, 3}, {2, 1}, {2, 3}};
    for (int kind = 0; kind < kinds; ++kind) {
      for (int k = 0; k < pairs; ++k) {
        const dvector* columns = &loci[static_cast<std::size_t>(k) * locus_columns];
        MatFunc::comp_product(columns[kFactors[kind][0]], columns[kFactors[kind][1]], column);
        push_effect();
      }
    }
    if (_settings.gibbs_size != 0) {
      model->gibbs_sampling(false, _settings.gibbs_size);
    } else {
      JackknifeOfTrait(*model, env, _env_num, *_data, t);
    }
    _pop_mean[t] = model->output_b0();

    // The interaction predictions of one effect, read one place behind its fixed column.
    auto env_effect = [&](EnvList* lists[2], int k, int fixed_position) {
      dvector& estimates = (*lists[0])[t][k];
      dvector& p_values = (*lists[1])[t][k];
      model->output_e(estimates, se_env, p_values, fixed_position + 1);
    };

    if (m > 0) OutputEffectHead(t, name_width, value_width);
    _qtl_a[t].assign(m, 0.0);
    _qtl_a_p[t].assign(m, 0.0);
    if (design.dominance) {
      _qtl_d[t].assign(m, 0.0);
      _qtl_d_p[t].assign(m, 0.0);
    }
    for (int kind = 0; env && kind < qtl_kinds; ++kind) {
      for (EnvList* list : qtl_env[kind]) (*list)[t].assign(m, dvector());
    }
    const int qtl_columns = (design.additive ? m : 0) + (design.dominance ? m : 0);
    double se = 0.0;
    for (int k = 0; k < m; ++k) {
      OutputQtlPos(qtl[k].interval, qtl[k].position, qtl[k].range[0], qtl[k].range[1], row,
                   name_width, value_width, true);
      const int a_position = qtl_columns + pair_columns - 1 - k;
      const int d_position = m + pair_columns - 1 - k;
      bool significant = false;
      if (design.additive) {
        model->output_b(&_qtl_a[t][k], &se, &_qtl_a_p[t][k], a_position);
        significant = OutputEffect(_qtl_a[t][k], se, _qtl_a_p[t][k], row, precision, value_width);
      }
      if (design.dominance) {
        model->output_b(&_qtl_d[t][k], &se, &_qtl_d_p[t][k], d_position);
        significant = OutputEffect(_qtl_d[t][k], se, _qtl_d_p[t][k], row, precision, value_width) ||
                      significant;
      }
      for (int kind = 0; env && kind < qtl_kinds; ++kind) {
        env_effect(qtl_env[kind], k, kind == 0 ? a_position : d_position);
        significant = OutputEffectEnv((*qtl_env[kind][0])[t][k], se_env, (*qtl_env[kind][1])[t][k],
                                      row, precision, value_width) ||
                      significant;
      }
      keep_row(significant, _effect_rows[t], _qtl_sig[t]);
    }

    if (pairs > 0 && design.pair_head) design.pair_head(t, name_width, value_width);
    std::vector<dvector>* estimates[4] = {&_epi_aa, &_epi_ad, &_epi_da, &_epi_dd};
    std::vector<dvector>* p_values[4] = {&_epi_aa_p, &_epi_ad_p, &_epi_da_p, &_epi_dd_p};
    for (int kind = 0; kind < kinds; ++kind) {
      (*estimates[kind])[t].assign(pairs, 0.0);
      (*p_values[kind])[t].assign(pairs, 0.0);
      for (EnvList* list : pair_env[kind]) {
        if (env) (*list)[t].assign(pairs, dvector());
      }
    }
    for (int k = 0; k < pairs; ++k) {
      for (int side = 0; side < 2; ++side) {
        const Locus& locus = _epi_pair[t][k][side];
        OutputQtlPos(locus.interval, locus.position, locus.range[0], locus.range[1], row,
                     name_width, value_width, true);
      }
      bool significant = false;
      for (int kind = 0; kind < kinds; ++kind) {
        double& estimate = (*estimates[kind])[t][k];
        double& p = (*p_values[kind])[t][k];
        model->output_b(&estimate, &se, &p, (kinds - kind) * pairs - 1 - k);
        significant = OutputEffect(estimate, se, p, row, precision, value_width) || significant;
      }
      for (int kind = 0; env && kind < kinds; ++kind) {
        env_effect(pair_env[kind], k, (kinds - kind) * pairs - 1 - k);
        significant = OutputEffectEnv((*pair_env[kind][0])[t][k], se_env,
                                      (*pair_env[kind][1])[t][k], row, precision, value_width) ||
                      significant;
      }
      keep_row(significant, _epi_rows[t], _epi_sig[t]);
    }
    _effect_tables[0][t] = _effect_rows[t];
    _epi_effect_tables[0][t] = _epi_rows[t];
    CalcuHeritability(t);
  }
}
