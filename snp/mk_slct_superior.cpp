// Superior-genotype prediction of the SNP models: from the significant effects of every
// trait, the genotypic values of the two parental lines and the homozygous lines of highest
// and lowest genotypic value, in general and, with several environments, in each environment.
#include <cassert>
#include <sstream>
#include <string>

#include "numerics/error.h"
#include "numerics/superior_search.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "record/effect_kinds.h"
#include "record/superior_lines.h"
#include "record/superior_text.h"
#include "result_text/text_format.h"
#include "snp/mk_slct.h"

namespace {

using SuperiorSearch::Factor;

// The index of the locus of term k in a row of prediction-locus indices.
int LocusOf(const std::vector<ivector>& rows, std::size_t row, std::size_t k) {
  // Throws when the row or the term index lies outside the table. Each row is one locus slot of a
  // pair or triplet, and each column is one interaction, so a list of AA or AAA estimates longer
  // than the pairs or triplets built for the trait ends here.
  if (row >= rows.size() || k >= rows[row].size()) {
    throw Error("An epistatic effect has no loci! mk_slct::CalcuGenoValue");
  }
  return rows[row][k];
}

// Sets to 0.0 every estimate of one trait whose P-value is above the level; a P-value equal to
// the level keeps its estimate, one that is missing does not.
void FilterList(dvector& estimates, const dvector& p_values, double level) {
  // An estimate past the end of the P-value list counts as missing and is zeroed. For example,
  // estimates {0.5, -0.2, 0.1}, P values {0.01, 0.2} and a level of 0.05 leave {0.5, 0, 0}.
  for (std::size_t i = 0; i < estimates.size(); ++i) {
    const bool has_p = i < p_values.size();
    if (!has_p || p_values[i] > level) estimates[i] = 0.0;
  }
}

// The same for the environment terms of one trait, locus by locus.
void FilterEnvLists(std::vector<dvector>& estimates, const std::vector<dvector>& p_values,
                    double level) {
  static const dvector kNone;
  // An environment row with no matching P-value row gets the empty list, so every estimate in that
  // row is zeroed.
  for (std::size_t j = 0; j < estimates.size(); ++j) {
    FilterList(estimates[j], j < p_values.size() ? p_values[j] : kNone, level);
  }
}

const dvector& TraitList(const std::vector<dvector>& table, int trait) {
  static const dvector kEmpty;
  // A trait outside the table reads as an empty list, so it adds no terms to a genotypic value.
  if (trait < 0 || trait >= static_cast<int>(table.size())) return kEmpty;
  return table[trait];
}

}  // namespace

void mk_slct::PredictSuperior() {
  // The order matters. The prediction loci and the cleared superior records must exist before
  // effects are filtered, and the estimates that do not reach sl_effect are zeroed before any line
  // is valued. The general prediction (env -1) reads the records directly.
  PrepPredictQtl();
  PrepEffectTables();
  FilterEffects();
  PredictLines({&_records, nullptr}, -1);
  // The per-environment slots are sized and by_env is set before any prediction, so each
  // environment's values can be written by index and the output knows to print them.
  if (_env_num > 1) {
    for (TraitRecord& record : _records) {
      SuperiorGenotypes& s = record.superior;
      for (dvector* values :
           {&s.p1_value_env, &s.p2_value_env, &s.sl_plus_value_env, &s.sl_minus_value_env}) {
        values->assign(_env_num, 0.0);
      }
      s.sl_plus_code_env.assign(_env_num, ivector());
      s.sl_minus_code_env.assign(_env_num, ivector());
      s.by_env = true;
    }
    PrepEffectTablesGE();
    FilterEffectsGE();
    EnvEffects effects;
    // The effect set is taken once before the loop; each pass refills the same effects object with
    // the environment's combined lists before the lines are valued.
    const EffectSet in_env = effects.Set();
    for (int e = 0; e < _env_num; ++e) {
      AllEffectsInEnv(e, effects);
      PredictLines(in_env, e);
    }
  }
  // The output uses a cell width of 15.
  OutputSuperior(_settings.precision, 15);
}

void mk_slct::PredictLines(const EffectSet& effects, int env) {
  PredictSuperiorLines(*this, &mk_slct::CalcuLineValue, &mk_slct::SearchSuperiorLine, effects, env);
}

int mk_slct::QtlNum(int trait) const {
  // Counts the trait's estimated QTL from its effect record, not from the list of its peak loci.
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  return _records[trait].effects.qtl_num;
}

// The prediction loci of every trait: its QTL, then each locus of its pairs and triplets that
// is not already a prediction locus (same scan interval and an equal position).
void mk_slct::PrepPredictQtl() {
  for (int t = 0; t < _trait_num; ++t) {
    SuperiorGenotypes& superior = _records[t].superior;
    // Resetting drops any earlier prediction, including the by_env flag and the environment slots.
    superior = SuperiorGenotypes();
    ivector& loci = superior.pred_interval;
    ivector& line_p1 = superior.pred_code_p1;
    loci = LocusIntervals(_records[t].loci.qtl);
    // The first prediction loci are the QTL, in order, each starting with the P1 code 0.
    line_p1.assign(QtlNum(t), 0);
    dvector positions = LocusPositions(_records[t].loci.qtl);
    // Matches a locus by scan interval and an equal position; otherwise appends it as a new
    // prediction locus. With a QTL at (12, 3.0), a pair at (12, 3.0) and (20, 0.0) gets indices 0
    // and 1, and (20, 0.0) is added.
    auto locus_index = [&](int interval, double pos) {
      for (std::size_t k = 0; k < loci.size(); ++k) {
        if (loci[k] == interval && IsEqual(positions[k], pos)) return static_cast<int>(k);
      }
      const int added = static_cast<int>(line_p1.size());
      line_p1.push_back(0);
      loci.push_back(interval);
      positions.push_back(pos);
      return added;
    };
    // locus(row, j): scan interval and position of locus `row` of pair or triplet j.
    auto fill_rows = [&](int count, std::size_t row_num, auto locus, std::vector<ivector>& rows) {
      // Gives rows[row][j] the prediction-locus index of slot row of interaction j, which is the
      // layout LocusOf reads.
      rows.assign(row_num, ivector());
      for (int j = 0; j < count; ++j) {
        for (std::size_t row = 0; row < row_num; ++row) {
          const auto [interval, pos] = locus(row, j);
          rows[row].push_back(locus_index(interval, pos));
        }
      }
    };
    const std::vector<LocusPair>& pairs = _records[t].pairs.epi_pair;
    auto pair_locus = [&pairs](std::size_t row, int j) {
      return std::pair<int, double>(pairs[j][row].interval, pairs[j][row].position);
    };
    auto triplet_locus = [this, t](std::size_t row, int j) {
      return std::pair<int, double>(_records[t].triplets.triplets[j][row].interval,
                                    _records[t].triplets.triplets[j][row].position);
    };
    // Without pairs or triplets, these tables stay empty from the reset.
    if (EpiNum(t) > 0) fill_rows(EpiNum(t), 2, pair_locus, superior.pred_pair);
    if (TriNum(t) > 0) fill_rows(TriNum(t), 3, triplet_locus, superior.pred_triplet);
    // Every prediction locus, added ones included, gets the P2 code 1, against P1's code 0.
    superior.pred_code_p2.assign(line_p1.size(), 1);
  }
}

// Every record holds a list of every effect kind, empty for the kinds the class does not
// estimate: there is nothing to size.
void mk_slct::PrepEffectTables() {}

void mk_slct::PrepEffectTablesGE() {}

void mk_slct::FilterEffects() {
  // Zeroes the main estimates of every effect kind whose P value is above sl_effect.
  const double level = _settings.sl_effect;
  for (TraitRecord& record : _records) {
    ForEachEffectKind(record, [level](int, dvector& estimates, const dvector& p_values, auto&,
                                      auto&) { FilterList(estimates, p_values, level); });
  }
}

void mk_slct::FilterEffectsGE() {
  // Applies the same filter to the environment-specific estimates, one environment row at a time.
  const double level = _settings.sl_effect;
  for (TraitRecord& record : _records) {
    ForEachEffectKind(record, [level](int, auto&, auto&, std::vector<dvector>& estimates,
                                      const std::vector<dvector>& p_values) {
      FilterEnvLists(estimates, p_values, level);
    });
  }
}

// A locus without an environment term for env keeps its main effect.
void mk_slct::AllEffectsInEnv(int env, EnvEffects& out) const {
  // The order of these lists gives the kind indices 0 to 6 and must match the order in
  // EffectSet::List.
  std::vector<dvector>* const lists[kEffectKinds] = {&out.A,  &out.D,  &out.AA, &out.AD,
                                                     &out.DA, &out.DD, &out.AAA};
  for (std::vector<dvector>* list : lists) list->assign(_trait_num, dvector());
  for (int t = 0; t < _trait_num; ++t) {
    // For each kind, the main and environment lists are combined into that environment's list for
    // trait t.
    ForEachEffectKind(_records[t],
                      [&](int kind, const dvector& main, auto&, const std::vector<dvector>& by_env,
                          auto&) { EffectsInEnv(env, main, by_env, (*lists[kind])[t]); });
  }
}

void mk_slct::EffectsInEnv(int env, const dvector& main, const std::vector<dvector>& by_env,
                           dvector& out) {
  AddInteractionInEnv(env, main, by_env, out);
}

const dvector& mk_slct::EffectSet::List(int kind, int t) const {
  static const dvector kEmpty;
  // The general set reads from the records, the environment set from the combined tables, and a
  // set with neither is empty.
  if (records != nullptr) {
    // An out-of-range trait gives an empty list. The kind is used as an index without a check, so
    // it must be 0 to 6.
    if (t < 0 || t >= static_cast<int>(records->size())) return kEmpty;
    const TraitRecord& record = (*records)[t];
    const dvector* lists[] = {&record.effects.qtl_a,   &record.effects.qtl_d, &record.pairs.epi_aa,
                              &record.pairs.epi_ad,    &record.pairs.epi_da,  &record.pairs.epi_dd,
                              &record.triplets.tri_aaa};
    return *lists[kind];
  }
  if (in_env == nullptr) return kEmpty;
  const std::vector<dvector>* tables[] = {&in_env->A,  &in_env->D,  &in_env->AA, &in_env->AD,
                                          &in_env->DA, &in_env->DD, &in_env->AAA};
  return TraitList(*tables[kind], t);
}

// A x and D z of every locus, then AA x x, AD x z, DA z x and DD z z of every pair, then
// AAA x x x of every triplet, added in that order.
SuperiorSearch::GenotypeValue mk_slct::GenoValueTerms(int loci, const dvector& A, const dvector& D,
                                                      const dvector& AA, const dvector& AD,
                                                      const dvector& DA, const dvector& DD,
                                                      const std::vector<ivector>& pairs,
                                                      const dvector& AAA,
                                                      const std::vector<ivector>& triplets) {
  SuperiorSearch::GenotypeValue value(loci);
  auto locus = [loci](int k) {
    // Any term whose locus index lies outside the genotype throws here instead of reading past it.
    if (k < 0 || k >= loci) {
      throw Error("A QTL effect has no locus in the genotype! mk_slct::CalcuGenoValue");
    }
    return k;
  };
  // x is the factor with flag false and z the factor with flag true, matching the A x and D z
  // notation above.
  auto x = [&](int k) { return Factor{locus(k), false}; };
  auto z = [&](int k) { return Factor{locus(k), true}; };
  auto x_of = [&](const std::vector<ivector>& rows, std::size_t row, std::size_t k) {
    return x(LocusOf(rows, row, k));
  };
  auto z_of = [&](const std::vector<ivector>& rows, std::size_t row, std::size_t k) {
    return z(LocusOf(rows, row, k));
  };
  // The i-th A and D estimates belong to prediction locus i, the QTL that come first.
  for (std::size_t i = 0; i < A.size(); ++i) value.AddTerm(A[i], {x(static_cast<int>(i))});
  for (std::size_t i = 0; i < D.size(); ++i) value.AddTerm(D[i], {z(static_cast<int>(i))});
  for (std::size_t k = 0; k < AA.size(); ++k) {
    // AA term k takes the loci of slots 0 and 1 of pair k.
    value.AddTerm(AA[k], {x_of(pairs, 0, k), x_of(pairs, 1, k)});
  }
  for (std::size_t k = 0; k < AD.size(); ++k) {
    value.AddTerm(AD[k], {x_of(pairs, 0, k), z_of(pairs, 1, k)});
  }
  for (std::size_t k = 0; k < DA.size(); ++k) {
    value.AddTerm(DA[k], {z_of(pairs, 0, k), x_of(pairs, 1, k)});
  }
  for (std::size_t k = 0; k < DD.size(); ++k) {
    value.AddTerm(DD[k], {z_of(pairs, 0, k), z_of(pairs, 1, k)});
  }
  for (std::size_t k = 0; k < AAA.size(); ++k) {
    value.AddTerm(AAA[k], {x_of(triplets, 0, k), x_of(triplets, 1, k), x_of(triplets, 2, k)});
  }
  return value;
}

double mk_slct::CalcuGenoValue(const ivector& genotype, const dvector& A, const dvector& D,
                               const dvector& AA, const dvector& AD, const dvector& DA,
                               const dvector& DD, const std::vector<ivector>& pairs,
                               const dvector& AAA, const std::vector<ivector>& triplets) {
  for (int code : genotype) {
    // Every code must lie between 0 and kTieHomozygotes before any term is evaluated.
    if (code < 0 || code > SuperiorSearch::kTieHomozygotes) {
      throw Error("Invalid genotype code! mk_slct::CalcuGenoValue");
    }
  }
  // The genotype's length sets the number of loci that the terms may refer to.
  return GenoValueTerms(static_cast<int>(genotype.size()), A, D, AA, AD, DA, DD, pairs, AAA,
                        triplets)(genotype);
}

namespace {

SuperiorSearch::GenotypeValue ValueTerms(int loci, const mk_slct::EffectSet& effects, int t,
                                         const std::vector<ivector>& pairs,
                                         const std::vector<ivector>& triplets) {
  // The kind numbers 0 to 6 are A, D, AA, AD, DA, DD and AAA, in the order that GenoValueTerms
  // expects.
  return mk_slct::GenoValueTerms(loci, effects.List(0, t), effects.List(1, t), effects.List(2, t),
                                 effects.List(3, t), effects.List(4, t), effects.List(5, t), pairs,
                                 effects.List(6, t), triplets);
}

double ValueOf(const ivector& genotype, const mk_slct::EffectSet& effects, int t,
               const std::vector<ivector>& pairs, const std::vector<ivector>& triplets) {
  return mk_slct::CalcuGenoValue(genotype, effects.List(0, t), effects.List(1, t),
                                 effects.List(2, t), effects.List(3, t), effects.List(4, t),
                                 effects.List(5, t), pairs, effects.List(6, t), triplets);
}

}  // namespace

void mk_slct::CalcuLineValue(const PredictionField<ivector>& line, const EffectSet& effects,
                             const PredictionField<double>& value, int env) {
  for (int t = 0; t < _trait_num; ++t) {
    SuperiorGenotypes& superior = _records[t].superior;
    // Writes to the environment's value slot the value of the line's codes, using the effects of
    // that environment or the general ones.
    EnvSlot(superior, value, env) = ValueOf(EnvSlot(superior, line, env), effects, t,
                                            superior.pred_pair, superior.pred_triplet);
  }
}

void mk_slct::SearchSuperiorLine(const PredictionField<ivector>& start, const EffectSet& effects,
                                 const PredictionField<double>& value,
                                 const PredictionField<ivector>& genotype, int env, bool highest) {
  for (int t = 0; t < _trait_num; ++t) {
    SuperiorGenotypes& superior = _records[t].superior;
    // A copy, so the start line stays as it is. The search starts from these codes, and whatever
    // they hold afterwards becomes the superior genotype.
    ivector codes = EnvSlot(superior, start, env);
    const SuperiorSearch::GenotypeValue value_of = ValueTerms(
        static_cast<int>(codes.size()), effects, t, superior.pred_pair, superior.pred_triplet);
    EnvSlot(superior, value, env) = SuperiorSearch::BestLine(value_of, codes, highest);
    EnvSlot(superior, genotype, env) = std::move(codes);
  }
}

int mk_slct::CmpGenoValue(int code, double old_value, double& new_value, bool highest) {
  // Passes the code, the values and the direction straight to AcceptLine and returns its result.
  return SuperiorSearch::AcceptLine(code, old_value, new_value, highest);
}

void mk_slct::GenoClassLabel(int code, std::ostream& out, int width) {
  // Writes the genotype class name as one cell of the given width.
  out << Cell(GenoClassName(code), width);
}

void mk_slct::OutputLabelNum(const std::string& label, int number, std::ostream& out, int width) {
  // Joins the label and the number into one cell.
  out << Cell(label + std::to_string(number), width);
}

void mk_slct::OutputSuperior(int precision, int width) {
  // Clearing first leaves an empty text for every trait that is skipped below.
  for (TraitRecord& record : _records) record.texts.superior_text.clear();
  SuperiorLayout layout;
  layout.precision = precision;
  layout.width = width;
  layout.interval_label = [this](std::ostream& os, int cell, int interval) {
    OutputInterval(os, cell, interval);
  };
  layout.who = "mk_slct::OutputSuperior";
  for (int t = 0; t < _trait_num; ++t) {
    // A trait with no QTL, pairs or triplets prints nothing.
    if (QtlNum(t) == 0 && EpiNum(t) == 0 && TriNum(t) == 0) continue;
    const SuperiorGenotypes& superior = _records[t].superior;
    // Columns per environment appear only when there are several environments and this trait was
    // predicted by environment.
    layout.envs = _env_num > 1 && superior.by_env ? _env_num : 0;
    _records[t].texts.superior_text = SuperiorText(superior, layout);
  }
}
