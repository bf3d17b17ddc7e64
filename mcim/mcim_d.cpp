// The dominance model: construction, the coefficient columns of a putative QTL, effect
// estimation with additive and dominance effects, its texts, the result file with the
// heterosis texts, and superior genotypes with the F1 value and the superior hybrids.
#include "mcim/mcim_d.h"

#include <cassert>
#include <iomanip>
#include <sstream>
#include <utility>

#include "mcim/analysis_settings.h"
#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/mixed_model.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"
#include "population/data.h"

namespace {

// Genotype codes of one locus used by the hybrid search: the homozygotes, the heterozygote and
// the tie codes "QQ/qq", "Qq/qq", "QQ/Qq" and "ALL".
constexpr int kQQ = 0;
constexpr int kqq = 1;
constexpr int kQq = 2;
constexpr int kTieHomozygotes = 3;
constexpr int kTieQqqq = 4;
constexpr int kTieQQQq = 5;
constexpr int kTieAll = 6;
constexpr int kSweeps = 10;

// The trait's entry of a per-trait text list; empty when the list does not reach the trait.
const std::string& TraitText(const std::vector<std::string>& texts, int trait) {
  static const std::string kEmpty;
  return trait < static_cast<int>(texts.size()) ? texts[trait] : kEmpty;
}

}  // namespace

MCIM_D::MCIM_D(data* pop, std::unique_ptr<intv_slct> slct) : MCIM(pop, std::move(slct)) {}

MCIM_D::MCIM_D() = default;

MCIM_D::~MCIM_D() = default;

void MCIM_D::CalcuPosCoeff(int trait, int interval, double position, matrix& out) const {
  out.resize(2);
  CalcuPosCoeffA(out[0], trait, interval, position);
  CalcuPosCoeffD(out[1], trait, interval, position);
}

void MCIM_D::CalcuPosCoeffD(dvector& out, int trait, int interval, double position) const {
  const int chr = _data->MkChr(interval);
  const int left = _data->MkIndexChr(interval);
  const double length = _data->IntvlDst(chr, left + 1);
  const double r_left = GenetFunc::r(position);
  const double r_right = GenetFunc::r(length - position);
  _data->PosCoeffD(out, trait, chr, left, r_left, r_right);
}

void MCIM_D::EstimateEffect(int precision) {
  SizeHeterosisLists();
  FitQtlEffects(precision, true);
  for (int t = 0; t < _trait_num; ++t) CalcuHeterosis(t);
  OutputQtlHeterosis(AnalysisSettings::precision, 15);
  OutputHeterosis(AnalysisSettings::precision, 15);
}

// One mixed model per trait with the trait's QTL as fixed effects: the additive columns of all
// QTL, then their dominance columns, so that, counted back from the last fixed column, the
// dominance effect of QTL i of n sits at n - 1 - i and its additive effect at 2n - 1 - i.
void MCIM_D::FitQtlEffects(int precision, bool with_additive) {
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
  SizeHeritLists();

  std::ostringstream row;
  row.setf(std::ios::fixed, std::ios::floatfield);
  row.setf(std::ios::left, std::ios::adjustfield);
  row.precision(precision);

  dvector column;
  for (int t = 0; t < _trait_num; ++t) {
    assert(t < static_cast<int>(_qtl_interval.size()) && t < static_cast<int>(_qtl_range.size()));
    const ivector& intervals = _qtl_interval[t];
    const dvector& positions = _qtl_position[t];
    const int qtl_num = static_cast<int>(intervals.size());
    assert(static_cast<int>(positions.size()) == qtl_num);
    _qtl_num[t] = qtl_num;
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));

    std::unique_ptr<mixed_model> model = CreateMixedModel(t);
    if (with_additive) {
      for (int k = 0; k < qtl_num; ++k) {
        CalcuPosCoeffA(column, t, intervals[k], positions[k]);
        model->push_back_X(column);
      }
    }
    for (int k = 0; k < qtl_num; ++k) {
      CalcuPosCoeffD(column, t, intervals[k], positions[k]);
      model->push_back_X(column);
    }
    if (AnalysisSettings::gibbs_size != 0) {
      model->gibbs_sampling(false, AnalysisSettings::gibbs_size);
    } else {
      model->jackknife(false, true, false, _env_num);
    }
    _pop_mean[t] = model->output_b0();
    if (qtl_num > 0) OutputEffectHead(t, name_width, value_width);

    _qtl_a[t].assign(qtl_num, 0.0);
    _qtl_a_p[t].assign(qtl_num, 0.0);
    _qtl_d[t].assign(qtl_num, 0.0);
    _qtl_d_p[t].assign(qtl_num, 0.0);
    const dvector& range_left = _qtl_range[t][0];
    const dvector& range_right = _qtl_range[t][1];
    assert(static_cast<int>(range_left.size()) == qtl_num &&
           static_cast<int>(range_right.size()) == qtl_num);
    for (int k = 0; k < qtl_num; ++k) {
      OutputQtlPos(intervals[k], positions[k], range_left[k], range_right[k], row, name_width,
                   value_width, true);
      double se = 0.0;
      bool a_significant = false;
      if (with_additive) {
        model->output_b(&_qtl_a[t][k], &se, &_qtl_a_p[t][k], 2 * qtl_num - 1 - k);
        a_significant = OutputEffect(_qtl_a[t][k], se, _qtl_a_p[t][k], row, precision, value_width);
      }
      model->output_b(&_qtl_d[t][k], &se, &_qtl_d_p[t][k], qtl_num - 1 - k);
      const bool d_significant =
          OutputEffect(_qtl_d[t][k], se, _qtl_d_p[t][k], row, precision, value_width);
      KeepEffectRow(t, row, a_significant || d_significant);
    }
    _effect_tables[0][t] = _effect_rows[t];
    CalcuHeritability(t);
  }
  OutputHeritability(AnalysisSettings::precision, 15);
  OutputVarComp(AnalysisSettings::precision, 15);
}

void MCIM_D::OutputEffectHead(int trait, int name_width, int value_width) {
  assert(trait >= 0 && trait < static_cast<int>(_effect_rows.size()));
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  head << std::setw(value_width) << "D" << std::setw(12) << "SE" << std::setw(12) << "P-Value";
  std::vector<std::string>& rows = _effect_rows[trait];
  rows.insert(rows.begin(), head.str());
}

void MCIM_D::OutputHeritability(int precision, int width) {
  _herit_text.assign(_trait_num, std::string());
  for (int t = 0; t < _trait_num; ++t) {
    std::ostringstream os;
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.setf(std::ios::left, std::ios::adjustfield);
    os.precision(precision);
    if (_qtl_num[t] > 0 && _effect_rows[t].size() >= 2) {
      os << "_QTL_heritability\n";
      os << std::setw(10) << "QTL" << std::setw(width) << "q^2(a)" << std::setw(width) << "q^2(d)"
         << "\n";
      const ivector& sig = _qtl_sig[t];
      for (std::size_t k = 0; k < sig.size(); ++k) {
        if (sig[k] == 0) continue;
        OutputInterval(os, 10, _qtl_interval[t][k]);
        os << std::setw(width) << _qtl_herit_a[t][k] << std::setw(width) << _qtl_herit_d[t][k]
           << "\n";
      }
    }
    _herit_text[t] = os.str();
  }
}

void MCIM_D::OutputVarComp(int precision, int width) { ComposeVarComp(precision, width, true); }

// The root writes, per trait, the variance-components text and a line end (for a trait with
// effect rows) and the heritability text and a line end; the heterosis texts go right after
// each of them with their own line ends. They are joined to those two texts for the root's
// pass, and the texts are put back afterwards.
void MCIM_D::OutputResult(std::ostream& os, int precision, int width, bool plot_interval,
                          bool plot_qtl) {
  struct KeepTexts {
    std::vector<std::string>& list;
    const std::vector<std::string> kept;
    explicit KeepTexts(std::vector<std::string>& texts) : list(texts), kept(texts) {}
    ~KeepTexts() { list = kept; }
  } keep_var_comp(_var_comp_text), keep_herit(_herit_text);

  _var_comp_text.resize(_trait_num);
  _herit_text.resize(_trait_num);
  for (int t = 0; t < _trait_num; ++t) {
    _var_comp_text[t] += "\n" + TraitText(_heterosis_text, t);
    _herit_text[t] += "\n" + TraitText(_qtl_heterosis_text, t);
  }
  MCIM::OutputResult(os, precision, width, plot_interval, plot_qtl);
}

void MCIM_D::PredictSuperior() {
  PrepPredictQtl();
  PrepEffectTables();
  FilterEffects();
  PredictGeneral();
  OutputSuperior(AnalysisSettings::precision, 15);
}

void MCIM_D::PredictGeneral() {
  CalcuParentValue(_pred_code_p1, _qtl_a, _qtl_d, _epi_aa, _epi_ad, _epi_da, _epi_dd, _pred_pair,
                   _p1_value);
  CalcuParentValue(_pred_code_p2, _qtl_a, _qtl_d, _epi_aa, _epi_ad, _epi_da, _epi_dd, _pred_pair,
                   _p2_value);
  SearchSuperiorLine(_pred_code_p1, _qtl_a, _qtl_d, _epi_aa, _epi_ad, _epi_da, _epi_dd, _pred_pair,
                     _sl_plus_value, _sl_plus_code, true);
  SearchSuperiorLine(_pred_code_p1, _qtl_a, _qtl_d, _epi_aa, _epi_ad, _epi_da, _epi_dd, _pred_pair,
                     _sl_minus_value, _sl_minus_code, false);
  CalcuF1Value(_pred_code_f1, _qtl_a, _qtl_d, _epi_aa, _epi_ad, _epi_da, _epi_dd, _pred_pair,
               _f1_value);
  SearchSuperiorHybrid(_sl_plus_code, _qtl_a, _qtl_d, _epi_aa, _epi_ad, _epi_da, _epi_dd,
                       _pred_pair, _sh_plus_value, _sh_plus_code, true);
  SearchSuperiorHybrid(_sl_minus_code, _qtl_a, _qtl_d, _epi_aa, _epi_ad, _epi_da, _epi_dd,
                       _pred_pair, _sh_minus_value, _sh_minus_code, false);
}

void MCIM_D::CalcuF1Value(const std::vector<ivector>& patterns, const std::vector<dvector>& A,
                          const std::vector<dvector>& D, const std::vector<dvector>& AA,
                          const std::vector<dvector>& AD, const std::vector<dvector>& DA,
                          const std::vector<dvector>& DD,
                          const std::vector<std::vector<ivector>>& pair_index, dvector& out) const {
  CalcuParentValue(patterns, A, D, AA, AD, DA, DD, pair_index, out);
}

// A coordinate search over the loci: ten sweeps, each trying the heterozygote at every locus
// in turn. The tie codes enter the value function with the mean coefficients of the genotypes
// they stand for, which give the common value of those genotypes.
void MCIM_D::SearchSuperiorHybrid(const std::vector<ivector>& start, const std::vector<dvector>& A,
                                  const std::vector<dvector>& D, const std::vector<dvector>& AA,
                                  const std::vector<dvector>& AD, const std::vector<dvector>& DA,
                                  const std::vector<dvector>& DD,
                                  const std::vector<std::vector<ivector>>& pair_index,
                                  dvector& values, std::vector<ivector>& genotypes,
                                  bool highest) const {
  if (static_cast<int>(start.size()) < _trait_num || static_cast<int>(A.size()) < _trait_num ||
      static_cast<int>(D.size()) < _trait_num || static_cast<int>(AA.size()) < _trait_num ||
      static_cast<int>(AD.size()) < _trait_num || static_cast<int>(DA.size()) < _trait_num ||
      static_cast<int>(DD.size()) < _trait_num ||
      static_cast<int>(pair_index.size()) < _trait_num) {
    throw Error("The effect tables do not cover every trait! MCIM_D::SearchSuperiorHybrid");
  }
  values.assign(_trait_num, 0.0);
  genotypes.assign(start.begin(), start.begin() + _trait_num);
  for (int t = 0; t < _trait_num; ++t) {
    ivector& codes = genotypes[t];
    auto value_of = [&] {
      return CalcuGenoValue(codes, A[t], D[t], AA[t], AD[t], DA[t], DD[t], pair_index[t]);
    };
    double value = 0.0;
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
      for (int& code : codes) {
        const int old_code = code;
        const double old_value = value_of();
        code = kQq;
        value = value_of();
        code = CmpGenoValue(old_code, old_value, value, highest);
      }
    }
    values[t] = value;
  }
}

int MCIM_D::CmpGenoValue(int old_code, double old_value, double& new_value, bool highest) const {
  assert(old_code >= kQQ && old_code <= kTieAll);
  const bool equal = IsEqual(old_value, new_value);
  if (equal && old_code == kTieHomozygotes) return kTieAll;
  if (equal && old_code == kQQ) return kTieQQQq;
  if (equal && old_code == kqq) return kTieQqqq;
  if (old_code != kQQ && old_code != kqq && old_code != kTieHomozygotes) {
    // The heterozygote, or a locus already found tied with it: it keeps its code and value.
    new_value = old_value;
    return old_code;
  }
  const bool better = highest ? new_value > old_value : new_value < old_value;
  if (better) return kQq;
  new_value = old_value;
  return old_code;
}
