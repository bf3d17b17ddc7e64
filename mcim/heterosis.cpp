// The heterosis step of the dominance models: the components of every QTL and pair, the trait's
// heterosis from them and the three heterosis texts.
#include "mcim/heterosis.h"

#include <cassert>
#include <cmath>
#include <sstream>
#include <string>

#include "mcim/mcim.h"
#include "numerics/error.h"
#include "result_text/table_heads.h"
#include "result_text/text_format.h"

namespace {

// Entry i of a heterosis list. A list that does not reach a QTL, pair or environment it must
// cover is a fault of the model class that fills it: reported instead of read past the end.
template <typename T>
const T& Entry(const std::vector<T>& list, int i, const char* where) {
  // Any index below zero or at or past the list's size throws instead of reading, with the
  // caller's name appended to the message; a list of 3 entries asked for entry 3 throws.
  if (i < 0 || i >= static_cast<int>(list.size())) {
    throw Error(std::string("A heterosis list does not cover every trait, QTL or environment! ") +
                where);
  }
  return list[i];
}

// Whether locus i counts: every locus, or only those with a row where the design says so.
bool Counts(const HeterosisDesign& design, const ivector& sig, std::size_t i) {
  // With kept_only off every locus counts; with it on, a locus past the end of sig does not count,
  // and the bounds test comes first so sig is never read out of range.
  return !design.kept_only || (i < sig.size() && sig[i] == 1);
}

// An empty list sums to 0.0.
double Sum(const dvector& values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum;
}

// Element k of out is the sum over the loci of their value in environment k.
void SumByEnv(const std::vector<dvector>& per_locus, int env_num, dvector& out) {
  // The output is reset to env_num zeros first, so an empty per-locus list gives all zeros; the
  // loop's bound on values.size() still holds when asserts are off.
  out.assign(env_num, 0.0);
  for (const dvector& values : per_locus) {
    assert(static_cast<int>(values.size()) == env_num);
    for (int k = 0; k < env_num && k < static_cast<int>(values.size()); ++k) out[k] += values[k];
  }
}

}  // namespace

// Example: a = -2, d = 1 gives mid-parent 1 and better-parent 1 - 2 = -1.
QtlHeterosis HeterosisOfQtl(double a, double d) { return {d, d - std::fabs(a)}; }

// The environment's d drops out of the difference, so only a, ae and de are needed.
QtlHeterosis HeterosisOfQtlInEnv(double a, double ae, double de) {
  const QtlHeterosis general = HeterosisOfQtl(a, 0.0);
  const QtlHeterosis in_env = HeterosisOfQtl(a + ae, de);
  // Mid-parent is de; better-parent is (de - |a + ae|) - (-|a|). Example: a = 2, ae = -3, de = 0.5
  // gives 0.5 - 1 + 2 = 1.5.
  return {in_env.mid_parent, in_env.better_parent - general.better_parent};
}

namespace HeterosisStep {

void QtlComponents(const TraitRecord& record, int qtl_num, const HeterosisDesign& design,
                   Heterosis& out) {
  const QtlEffects& effects = record.effects;
  assert(static_cast<int>(effects.qtl_a.size()) >= qtl_num &&
         static_cast<int>(effects.qtl_d.size()) >= qtl_num);
  // The lists are sized and zeroed before the loop, so a QTL that does not count keeps 0.0 and the
  // lists always have qtl_num entries.
  out.hmp_q.assign(qtl_num, 0.0);
  out.hbp_q.assign(qtl_num, 0.0);
  for (int i = 0; i < qtl_num; ++i) {
    if (!Counts(design, effects.qtl_sig, i)) continue;
    const QtlHeterosis h = HeterosisOfQtl(effects.qtl_a[i], effects.qtl_d[i]);
    out.hmp_q[i] = h.mid_parent;
    out.hbp_q[i] = h.better_parent;
  }
}

void QtlComponentsByEnv(const TraitRecord& record, int qtl_num, const HeterosisDesign& design,
                        Heterosis& out) {
  const QtlEffects& effects = record.effects;
  const int env_num = design.env_num;
  assert(static_cast<int>(effects.qtl_ae.size()) >= qtl_num &&
         static_cast<int>(effects.qtl_de.size()) >= qtl_num);
  // Each QTL gets a row of env_num zeros; a skipped QTL keeps its zero row, so later sums by
  // environment need no test.
  out.hmp_qe.assign(qtl_num, dvector(env_num, 0.0));
  out.hbp_qe.assign(qtl_num, dvector(env_num, 0.0));
  for (int i = 0; i < qtl_num; ++i) {
    if (!Counts(design, effects.qtl_sig, i)) continue;
    const dvector& ae = effects.qtl_ae[i];
    const dvector& de = effects.qtl_de[i];
    assert(static_cast<int>(ae.size()) >= env_num && static_cast<int>(de.size()) >= env_num);
    for (int k = 0; k < env_num; ++k) {
      // The general a is used with the environment's ae and de, since the general d cancels in the
      // difference.
      const QtlHeterosis h = HeterosisOfQtlInEnv(effects.qtl_a[i], ae[k], de[k]);
      out.hmp_qe[i][k] = h.mid_parent;
      out.hbp_qe[i][k] = h.better_parent;
    }
  }
}

void PairComponents(const TraitRecord& record, int pair_num, const HeterosisDesign& design,
                    Heterosis& out) {
  const PairEffects& pairs = record.pairs;
  assert(static_cast<int>(pairs.epi_aa.size()) >= pair_num);
  // A pair that does not count keeps Hr(qq) = 0.0.
  out.hr_qq.assign(pair_num, 0.0);
  for (int k = 0; k < pair_num; ++k) {
    if (Counts(design, pairs.epi_sig, k)) out.hr_qq[k] = -pairs.epi_aa[k];
  }
}

void PairComponentsByEnv(const TraitRecord& record, int pair_num, const HeterosisDesign& design,
                         Heterosis& out, const char* where) {
  const PairEffects& pairs = record.pairs;
  const int env_num = design.env_num;
  out.hr_qqe.assign(pair_num, dvector(env_num, 0.0));
  for (int k = 0; k < pair_num; ++k) {
    if (!Counts(design, pairs.epi_sig, k)) continue;
    // Entry is used rather than an assert, so a model whose AAE list is shorter than pair_num or
    // env_num stops with an error naming the caller.
    const dvector& aae = Entry(pairs.epi_aae, k, where);
    for (int e = 0; e < env_num; ++e) out.hr_qqe[k][e] = -Entry(aae, e, where);
  }
}

double ParentHalfGap(const TraitRecord& record, int qtl_num, const HeterosisDesign& design,
                     int env) {
  // Effect k of a kind, with its prediction in the environment when the model has it.
  auto effect = [env](const dvector& general, const std::vector<dvector>& by_env, std::size_t k) {
    double value = general[k];
    if (env >= 0 && k < by_env.size() && env < static_cast<int>(by_env[k].size())) {
      value += by_env[k][env];
    }
    return value;
  };
  const QtlEffects& effects = record.effects;
  double gap = 0.0;
  // The loop stops at qtl_num or the end of the additive list, whichever comes first.
  for (std::size_t i = 0; i < static_cast<std::size_t>(qtl_num) && i < effects.qtl_a.size(); ++i) {
    if (Counts(design, effects.qtl_sig, i)) gap += effect(effects.qtl_a, effects.qtl_ae, i);
  }
  const PairEffects& pairs = record.pairs;
  // References pair each general list with its interaction list, so one loop handles both AD and
  // DA.
  const struct {
    const dvector& general;
    const std::vector<dvector>& by_env;
  } pair_terms[] = {{pairs.epi_ad, pairs.epi_ade}, {pairs.epi_da, pairs.epi_dae}};
  for (const auto& term : pair_terms) {
    // This loop covers every entry of the AD and DA lists, not a pair_num count.
    for (std::size_t k = 0; k < term.general.size(); ++k) {
      if (Counts(design, pairs.epi_sig, k)) gap -= 0.5 * effect(term.general, term.by_env, k);
    }
  }
  // Example: counted a = {1, -0.5}, AD = {0.4}, DA = {0.2} gives gap = 0.5 - 0.5 x 0.6 = 0.2.
  return std::fabs(gap);
}

void TraitHeterosis(const TraitRecord& record, int qtl_num, const HeterosisDesign& design,
                    Heterosis& out) {
  // The component lists must already be filled by QtlComponents and PairComponents; an unfilled
  // list sums to 0.0.
  out.hmp_sum = Sum(out.hmp_q);
  out.hbp_sum = Sum(out.hbp_q);
  out.hr_sum = Sum(out.hr_qq);
  out.hmp_general = out.hmp_sum + out.hr_sum;
  // Example: hmp_sum 1.2 and hr_sum -0.2 give hmp_general 1.0; with a gap of 0.3, hbp_general is
  // 0.7.
  out.hbp_general = out.hmp_general - ParentHalfGap(record, qtl_num, design, -1);
  // Without environments the by-environment lists are left as they are.
  if (!design.environment) return;
  const int env_num = design.env_num;
  SumByEnv(out.hmp_qe, env_num, out.hmp_sum_env);
  SumByEnv(out.hbp_qe, env_num, out.hbp_sum_env);
  // An empty hr_qqe, from a model that does not predict pair interactions, adds zeros.
  SumByEnv(out.hr_qqe, env_num, out.hr_sum_env);
  out.hmp_env.assign(env_num, 0.0);
  out.hbp_env.assign(env_num, 0.0);
  for (int k = 0; k < env_num; ++k) {
    // The environment's components are differences from the general heterosis, so the general
    // value is added back.
    out.hmp_env[k] = out.hmp_sum_env[k] + out.hr_sum_env[k] + out.hmp_general;
    // The gap is recomputed with that environment's predictions added to the effects.
    out.hbp_env[k] = out.hmp_env[k] - ParentHalfGap(record, qtl_num, design, k);
  }
}

std::string QtlText(const TraitRecord& record, const std::vector<Locus>& qtl, const MCIM& model,
                    int env_num, int precision, int width, const char* where) {
  const Heterosis& h = record.heterosis;
  // The general value of QTL i, then its values by environment with several.
  auto values = [&](std::ostream& os, const dvector& general, const std::vector<dvector>& by_env,
                    int i) {
    os << Cell(Entry(general, i, where), width);
    // Environment columns appear only with two or more environments, matching the labels written
    // for the head.
    for (int k = 0; env_num >= 2 && k < env_num; ++k) {
      os << Cell(Entry(Entry(by_env, i, where), k, where), width);
    }
  };
  std::ostringstream os;
  SetNumberFormat(os, precision);
  // With fewer than two effect rows the text stays empty.
  if (record.effects.effect_rows.size() >= 2) {
    os << "_QTL_heterosis\n" << Cell("QTL", 10);
    // Each kind of heterosis in general, then in every environment with several.
    for (const std::string& label : QtlHeterosisLabels(env_num >= 2 ? env_num : 0)) {
      os << Cell(label, width);
    }
    os << "\n";
    const ivector& sig = record.effects.qtl_sig;
    // Only the QTL marked 1 get a line; their index picks both the interval in qtl and the cells.
    for (int i = 0; i < static_cast<int>(sig.size()); ++i) {
      if (sig[i] != 1) continue;
      assert(i < static_cast<int>(qtl.size()));
      model.OutputInterval(os, 10, qtl[i].interval);
      // On each line all HMP cells come before all HBP cells.
      values(os, h.hmp_q, h.hmp_qe, i);
      values(os, h.hbp_q, h.hbp_qe, i);
      os << "\n";
    }
  }
  return os.str();
}

std::string TraitText(const Heterosis& heterosis, int env_num, int precision, int width,
                      const char* where) {
  std::ostringstream os;
  SetNumberFormat(os, precision);
  os << "_heterosis\n";
  for (const std::string& label : HeterosisHead(env_num)) os << Cell(label, width);
  os << "\n";
  // A single environment writes only the general values; several environments write only the
  // per-environment values, each fetched through Entry so a short list throws.
  if (env_num < 2) {
    os << Cell("mid-parent", width) << Cell(heterosis.hmp_general, width) << "\n";
    os << Cell("better parent", width) << Cell(heterosis.hbp_general, width) << "\n";
  } else {
    os << Cell("mid-parent", width);
    for (int k = 0; k < env_num; ++k) {
      os << Cell(Entry(heterosis.hmp_env, k, where), width);
    }
    os << "\n" << Cell("better parent", width);
    for (int k = 0; k < env_num; ++k) {
      os << Cell(Entry(heterosis.hbp_env, k, where), width);
    }
    os << "\n";
  }
  return os.str();
}

std::string EpiText(const TraitRecord& record, const std::vector<LocusPair>& pairs,
                    const MCIM& model, int env_num, int precision, int width, const char* where) {
  const Heterosis& h = record.heterosis;
  // Hr(qqe) columns where the model predicts the pairs' interaction with the environments.
  const int envs = env_num >= 2 && !h.hr_qqe.empty() ? env_num : 0;
  // With fewer than two pair rows the text is empty.
  if (record.pairs.epi_rows.size() < 2) return std::string();
  std::ostringstream os;
  SetNumberFormat(os, precision);
  os << "_epistasis_heterosis\n" << Cell("QTL_i", 10) << Cell("QTL_j", 10);
  for (const std::string& label : EpiHeterosisLabels(envs)) os << Cell(label, width);
  os << "\n";
  const ivector& sig = record.pairs.epi_sig;
  for (int k = 0; k < static_cast<int>(sig.size()); ++k) {
    if (sig[k] != 1) continue;
    assert(k < static_cast<int>(pairs.size()));
    model.OutputInterval(os, 10, pairs[k][0].interval);
    model.OutputInterval(os, 10, pairs[k][1].interval);
    os << Cell(Entry(h.hr_qq, k, where), width);
    for (int e = 0; e < envs; ++e) {
      os << Cell(Entry(Entry(h.hr_qqe, k, where), e, where), width);
    }
    os << "\n";
  }
  return os.str();
}

}  // namespace HeterosisStep
