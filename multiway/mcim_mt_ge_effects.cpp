// Effect estimation of the multiway environment model: one mixed model per trait with, for every
// QTL, its parent-allele block and the block of its products with the environment indicators;
// the QTL rows with the parent cells and the cells of every environment; the split tables of the
// subclasses with dominance or pairs; the environment shares of the heritabilities and the
// "_QTL_heritability" text.
#include <cassert>
#include <sstream>
#include <string>

#include "multiway/mcim_mt_ge.h"
#include "result_text/effect_head.h"
#include "result_text/text_format.h"

// Only the environment switch of the design is set; the shared FitParentAlleleEffects does the
// fitting and builds the tables for that design.
void MCIM_MT_GE::EstimateEffect(int precision) {
  MultiwayDesign design;
  design.environment = true;
  FitParentAlleleEffects(precision, design);
}

MCIM_MT_GE::SplitTables MCIM_MT_GE::TraitSplitTables(
    int t, std::vector<std::vector<std::string>>& genetic,
    std::vector<std::vector<std::string>>& environment, std::vector<std::string>& both) const {
  assert(t >= 0 && t < _trait_num);
  // Both per-trait tables are resized to the trait count, and only trait t's entry is emptied, so
  // the other traits' tables survive. The returned references point into these vectors, so a later
  // resize of genetic or environment leaves them dangling.
  for (std::vector<std::vector<std::string>>* table : {&genetic, &environment}) {
    table->resize(_trait_num);
    (*table)[t].clear();
  }
  return {genetic[t], environment[t], both};
}

void MCIM_MT_GE::InsertSplitHead(const SplitTables& tables, const std::string& position,
                                 const std::string& genetic, const std::string& environment) {
  // The head goes in front, so it can be inserted after the rows are kept. The combined table
  // carries the genetic cells before the environment cells, as every kept row does.
  tables.genetic.insert(tables.genetic.begin(), position + genetic);
  tables.environment.insert(tables.environment.begin(), position + environment);
  tables.both.insert(tables.both.begin(), position + genetic + environment);
}

void MCIM_MT_GE::KeepSplitRow(const SplitTables& tables, const std::string& position,
                              const std::string& genetic, const std::string& environment,
                              bool significant, ivector& flags) {
  // A row that is not significant is left out of all three tables, but its 0 still goes to flags.
  // For example, rows offered as significant, not, significant give flags 1, 0, 1 and two rows in
  // each table.
  if (significant) {
    tables.genetic.push_back(position + genetic);
    tables.environment.push_back(position + environment);
    tables.both.push_back(position + genetic + environment);
  }
  flags.push_back(significant ? 1 : 0);
}

void MCIM_MT_GE::OutputEffectHead(int trait, int name_width, int value_width) {
  // The base writes the head row first; the environment cells are then appended to
  // effect_rows.front(), which needs that row to be in place.
  MCIM_MT::OutputEffectHead(trait, name_width, value_width);
  std::ostringstream env;
  env.setf(std::ios::left, std::ios::adjustfield);
  WriteEnvBlockHeadCells(env, ParentLabels(), _env_num, value_width, value_width);
  _records[trait].effects.effect_rows.front() += env.str();
}

// The order matters: CalcuVarComp supplies var_p, and CalcuQtlHerit rebuilds the coefficients
// through CalcuCoeff. CalcuQtlHeritGE reads both.
void MCIM_MT_GE::CalcuHeritability(int trait) {
  CalcuVarComp(trait);
  CalcuQtlHerit(trait);
  CalcuQtlHeritGE(trait);
}

dvector MCIM_MT_GE::EnvShares(const dvector& x, int groups,
                              const std::function<double(int)>& weight, double var_p) const {
  const int m = _env_num;
  dvector cells(m + 1, 0.0);
  // As an example, take m = 2, groups = 3 and var_p = 4, which give a denominator of 20. With x =
  // [1,2,0, 1,0,0] and every weight 0.5, environment 0 has (1+4)·0.5/20 = 0.125 and environment 1
  // has 0.025. The cells are then [0.15, 0.125, 0.025].
  const double denominator = (m * groups - 1.0) * var_p;
  // The negated test also catches a NaN var_p. With no groups, or a denominator that is zero or
  // negative (m·groups = 1, or var_p ≤ 0), every cell stays 0.
  if (groups <= 0 || !(denominator > 0.0)) return cells;
  for (int k = 0; k < m; ++k) {
    double s = 0.0;
    for (int i = 0; i < groups; ++i) {
      const std::size_t v = static_cast<std::size_t>(k) * groups + i;
      // Index k·groups + i places group i of environment k. Indices past the end of a short x are
      // skipped, so they count as 0.
      if (v < x.size()) s += x[v] * x[v] * weight(i);
    }
    cells[k + 1] = s / denominator;
    cells[0] += cells[k + 1];
  }
  return cells;
}

void MCIM_MT_GE::CalcuQtlHeritGE(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  if (!HeritListsSized()) SizeHeritLists();
  const double var_p = _records[trait].herit.var_p;

  // Additive effects by environment: the coefficient of the effect group of every parent group.
  const std::vector<dvector>& ae = _records[trait].effects.qtl_ae;
  const int qtl_num = static_cast<int>(QtlLoci(trait).size());
  // Every QTL starts with m+1 zero cells. The loop stops at the shortest of ae, _A_grp and A_eff,
  // so QTL past that point keep zeros.
  _records[trait].herit.qtl_herit_ae.assign(qtl_num, dvector(_env_num + 1, 0.0));
  _records[trait].herit.sum_herit_ae = 0.0;
  const std::vector<dvector>& a_eff = _records[trait].A_eff;
  for (int q = 0; q < qtl_num && q < static_cast<int>(ae.size()) &&
                  q < static_cast<int>(_A_grp.size()) && q < static_cast<int>(a_eff.size());
       ++q) {
    const ParentGroups& groups = _A_grp[q];
    // The group count comes from the number of additive estimates of the QTL, not from the size of
    // _A_grp[q].
    const int G = static_cast<int>(a_eff[q].size());
    _records[trait].herit.qtl_herit_ae[q] = EnvShares(
        ae[q], G,
        [&](int i) {
          // The weight is the frequency coefficient (_A_coeff_freq, before any dominance scaling)
          // of the group that holds the group's first parent. A missing or empty group weighs 0.
          return i < static_cast<int>(groups.size()) && !groups[i].empty()
                     ? ParentGroupCoeff(q, groups[i][0])
                     : 0.0;
        },
        var_p);
    _records[trait].herit.sum_herit_ae += _records[trait].herit.qtl_herit_ae[q][0];
  }

  // Dominance effects by environment (classes with dominance).
  const std::vector<dvector>& de = _records[trait].effects.qtl_de;
  // Without dominance estimates, qtl_herit_de and sum_herit_de are not touched and keep whatever
  // they held before.
  if (!de.empty()) {
    _records[trait].herit.qtl_herit_de.assign(qtl_num, dvector(_env_num + 1, 0.0));
    _records[trait].herit.sum_herit_de = 0.0;
    const std::vector<dvector>& d_eff = _records[trait].D_eff;
    for (int q = 0; q < qtl_num && q < static_cast<int>(de.size()) &&
                    q < static_cast<int>(d_eff.size()) && q < static_cast<int>(_D_coeff.size());
         ++q) {
      const dvector& c = _D_coeff[q];
      _records[trait].herit.qtl_herit_de[q] = EnvShares(
          de[q], static_cast<int>(d_eff[q].size()),
          [&](int i) { return i < static_cast<int>(c.size()) ? c[i] : 0.0; }, var_p);
      _records[trait].herit.sum_herit_de += _records[trait].herit.qtl_herit_de[q][0];
    }
  }

  // Epistasis by environment: the squared weight of the second locus's parent of each cell group.
  const int pair_num = EpiNum(trait);
  const std::vector<dvector>& aae = _records[trait].pairs.epi_aae;
  const std::vector<dvector>& aa_eff = _records[trait].AA_eff;
  // With no pairs, the function returns before the epistasis totals are reset, so they keep their
  // earlier values.
  if (pair_num <= 0) return;
  _records[trait].herit.sum_herit_ie = 0.0;
  // This total starts from the additive environment total, and each pair's general share is added
  // to it below.
  _records[trait].herit.sum_herit_ae_aae = _records[trait].herit.sum_herit_ae;
  _records[trait].herit.epi_herit_aae.assign(pair_num, dvector(_env_num + 1, 0.0));
  for (int p = 0; p < pair_num && p < static_cast<int>(aae.size()) &&
                  p < static_cast<int>(aa_eff.size()) && p < static_cast<int>(_AA_grp.size());
       ++p) {
    // b is the trait's QTL on the second locus's interval within the testing window, or -1 when
    // there is none.
    const int b = SecondLocusQtl(trait, _records[trait].pairs.epi_pair[p][1]);
    const ParentGroups& cells = _AA_grp[p];
    _records[trait].herit.epi_herit_aae[p] = EnvShares(
        aae[p], static_cast<int>(aa_eff[p].size()),
        [&](int i) {
          if (i >= static_cast<int>(cells.size()) || cells[i].empty()) return 0.0;
          // A cell is k·n + l, so % n gives the second-locus parent l; for example, with n = 4,
          // cell 9 gives l = 1. CellWeight returns 1/(2n) when b is -1.
          const double h = CellWeight(b, cells[i][0] % _parent_num);
          return h * h;
        },
        var_p);
    _records[trait].herit.sum_herit_ie += _records[trait].herit.epi_herit_aae[p][0];
    _records[trait].herit.sum_herit_ae_aae += _records[trait].herit.epi_herit_aae[p][0];
  }
}

void MCIM_MT_GE::OutputHeritability(int precision, int width) {
  std::vector<std::string> labels{"q^2(a)"};
  for (const std::string& label : EnvHeritLabels("ae")) labels.push_back(label);
  ComposeQtlHeritText(precision, width, labels, [this, width](std::ostream& os, int t, int k) {
    os << Cell(_records[t].herit.qtl_herit_a[k], width);
    // The cells of qtl_herit_ae follow q^2(a): the sum over environments first, then environment 1
    // to m.
    for (double share : _records[t].herit.qtl_herit_ae[k]) os << Cell(share, width);
  });
}
