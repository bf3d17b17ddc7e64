// The multiway-cross mixed model: group lists, the allele-pair index, sum-to-zero restrictions
// on fixed group effects and the access to the per-QTL group tables.
#include "numerics/mixed_model_mt.h"

#include <algorithm>
#include <cassert>

#include "numerics/error.h"
#include "numerics/svd.h"

namespace {
constexpr double kConstrSvdTolerance = 1e-8;
}

mixed_model_MT::mixed_model_MT(double sl_putative) : _sl(sl_putative) {}

void mixed_model_MT::set_levels(int replications, int environments) {
  _reps = replications;
  _envs = environments;
}

void mixed_model_MT::set_parent_num(int parents) { _parent_num = parents; }

// Each call replaces the group list of one type and resets its serial-number rows to empty
// vectors, which number_groups fills later. SN 1 also rebuilds the allele-pair index from
// _parent_num, so set_parent_num must be called before it.
void mixed_model_MT::push_back_HomoEffects(const GroupList& groups, int count, int SN) {
  // The group lists are read per QTL, so they must cover the count given.
  if (count < 0 || static_cast<int>(groups.size()) < count)
    throw Error("The effect groups do not cover every QTL! mixed_model_MT::push_back_HomoEffects");
  switch (SN) {
    case 0:
      _grp_qtl = groups;
      _n_qtl = count;
      _sn_qtl.assign(count, ivector());
      break;
    case 1:
      _grp_pair = groups;
      _n_pair = count;
      _sn_pair.assign(count, ivector());
      _has_pair = true;
      rebuild_pair_index();
      break;
    case 2:
      _grp_epi = groups;
      _n_epi = count;
      _sn_epi.assign(count, ivector());
      _has_epi = true;
      break;
    default:
      throw Error("Illegal SN of fixed effects! mixed_model_MT::push_back_HomoEffects");
  }
}

// Homozygous pairs (i, i) carry the parent's index; the heterozygous pairs are numbered from P
// upward in the order (0,1), (0,2), ..., (P-2,P-1), symmetric in the two parents.
void mixed_model_MT::rebuild_pair_index() {
  const int P = _parent_num;
  _pair_index.assign(P, ivector(P, 0));
  // Heterozygous indices start after the P homozygous ones. With P = 3: (0,0)=0, (1,1)=1, (2,2)=2,
  // (0,1)=3, (0,2)=4, (1,2)=5. That leaves P*(P-1)/2 = 3 heterozygous indices, which number_groups
  // maps to entries 0..2 by subtracting P.
  int next = P;
  for (int i = 0; i < P; ++i) {
    _pair_index[i][i] = i;
    for (int j = i + 1; j < P; ++j) {
      _pair_index[i][j] = next;
      _pair_index[j][i] = next;
      ++next;
    }
  }
}

// Any SN other than 1 or 2 returns the parent-allele groups without an error.
const mixed_model_MT::GroupList& mixed_model_MT::groups(int SN) const {
  if (SN == 1) return _grp_pair;
  if (SN == 2) return _grp_epi;
  return _grp_qtl;
}

// One row per parent-allele QTL, then one per epistatic group list. Columns start at 1, after the
// mean, in the same type order as the group columns. Pair groups get no row, but their columns are
// still skipped so later rows stay aligned. Example: a QTL with groups {0,2},{1} writes 2 and then
// 1 into its two columns.
void mixed_model_MT::build_constraints() {
  const int p = _nX;
  _R.assign(_n_qtl + _n_epi, dvector(p, 0.0));
  int col = 1;
  // Row of one QTL: the member count of each of its groups (1 for a single parent).
  auto fill_row = [&](dvector& row, const std::vector<ivector>& grps) {
    for (const ivector& g : grps) {
      if (col >= p)
        throw Error(
            "The fixed design has fewer columns than effect groups! "
            "mixed_model_MT::build_constraints");
      // An empty group weighs 1, the same as a single parent.
      row[col++] = g.size() >= 2 ? static_cast<double>(g.size()) : 1.0;
    }
  };
  auto skip = [&](const std::vector<ivector>& grps) { col += static_cast<int>(grps.size()); };
  for (int q = 0; q < _n_qtl; ++q) fill_row(_R[q], _grp_qtl[q]);
  if (_has_pair) {
    for (int q = 0; q < _n_pair; ++q) skip(_grp_pair[q]);
  }
  for (int w = 0; w < _n_epi; ++w) fill_row(_R[_n_qtl + w], _grp_epi[w]);
  // R'R is symmetric, so only the upper triangle is summed and then mirrored. With no rows in _R
  // it stays all zero but still p by p.
  _RR.assign(p, dvector(p, 0.0));
  for (int a = 0; a < p; ++a) {
    for (int b = a; b < p; ++b) {
      double sum = 0.0;
      for (const dvector& row : _R) sum += row[a] * row[b];
      _RR[a][b] = sum;
      _RR[b][a] = sum;
    }
  }
}

// Adds R'R to the leading _nX by _nX block of C, which must be at least that large. Nothing is
// added with one fixed column or before build_constraints has run.
void mixed_model_MT::constrain_equations(matrix& C) const {
  if (_single_fixed || _RR.empty()) return;
  const int p = _nX;
  for (int a = 0; a < p; ++a) {
    for (int b = 0; b < p; ++b) C[a][b] += _RR[a][b];
  }
}

int mixed_model_MT::mean_column() const {
  if (_single_fixed || _nX <= 1 || _n_qtl + _n_epi == 0) return mixed_model::mean_column();
  const dvector& first = _X[0];
  // Column 0 is reported as the mean only if every value of _X[0] is exactly 1.0; otherwise -1.
  return std::all_of(first.begin(), first.end(), [](double v) { return v == 1.0; }) ? 0 : -1;
}

void mixed_model_MT::calcu_ViX_constr() {
  calcu_ViX();
  // Rebuilds the restrictions when _RR no longer matches the current number of fixed columns.
  if (static_cast<int>(_RR.size()) != _nX) build_constraints();
  calcu_XViX(&_RR);
}

void mixed_model_MT::fixed_est(bool tests) {
  WorkingUnits working(*this);
  if (_fixed_opt == 0) {
    fixed_est_0(tests);
  } else if (_fixed_opt == 1) {
    // _single_fixed is set only in gibbs_sampling and jackknife_groups, so before either has run,
    // option 1 takes the constrained route.
    if (_single_fixed) {
      mixed_model::fixed_est_1(tests);
    } else {
      fixed_est_1(tests);
    }
  } else {
    throw Error("Illegal method option for fixed effect estimation!");
  }
}

void mixed_model_MT::fixed_est_1(bool tests) {
  WorkingUnits working(*this);
  // Under variance options 2 and 3, Vi is not recomputed from _var here.
  if (_var_opt != 2 && _var_opt != 3) calcu_Vi(_var);
  calcu_ViX_constr();
  gls_fixed(tests);
}

void mixed_model_MT::gibbs_sampling(bool sample_var, int n) {
  // Decides the route for the whole run and builds the restrictions before the base sampler
  // starts. Afterwards the squared standard errors are kept as variances, and the groups are
  // tested using the sample size n.
  _single_fixed = _nX == 1;
  if (!_single_fixed) build_constraints();
  mixed_model::gibbs_sampling(sample_var, n);
  _b_var.resize(_b_se.size());
  for (size_t i = 0; i < _b_se.size(); ++i) _b_var[i] = _b_se[i] * _b_se[i];
  merge_homo_effects(n);
}

void mixed_model_MT::output_b(double* b, double* se, double* p, int pos) {
  // pos 0.._nX-2 maps to _b[1].._b[_nX-1], so the mean is never returned; for example, pos 0 gives
  // _b[1].
  if (pos < 0 || pos > _nX - 2)
    throw Error("\"pos\" exceed the size of \"_b\"! mixed_model_MT::output_b");
  const size_t i = static_cast<size_t>(pos) + 1;
  if (_b.size() <= i || _b_se.size() <= i || _b_p.size() <= i)
    throw Error("No fixed effects with standard errors found! mixed_model_MT::output_b");
  *b = _b[i];
  *se = _b_se[i];
  *p = _b_p[i];
}

void mixed_model_MT::output_e(dvector& e, dvector& se, dvector& p, int pos) {
  // With a single fixed column and exactly one random component per QTL and epistatic group, pos
  // addresses components directly. Otherwise pos + 1 skips component 0.
  const bool one_per_qtl = _single_fixed && _k == _n_qtl + _n_epi;
  const int row = one_per_qtl ? pos : pos + 1;
  if (row < 0 || row > _k - 1) throw Error("pos exceed the size of _e! mixed_model_MT::output_e");
  if (static_cast<int>(_e_se.size()) <= row || static_cast<int>(_e_p.size()) <= row)
    throw Error("No random effects with standard errors found! mixed_model_MT::output_e");
  e = _e[row];
  se = _e_se[row];
  p = _e_p[row];
}

const mixed_model_MT::EffectTables& mixed_model_MT::tables(int SN) const {
  if (SN == 1) return _pair;
  if (SN == 2) return _epi;
  return _qtl;
}

void mixed_model_MT::check_effect_index(int index, int SN, const char* who) const {
  // The bound is the epistatic count for SN 2 and the parent-allele QTL count for SN 0 and 1.
  const int count = SN == 2 ? _n_epi : _n_qtl;
  if (index < 0 || index >= count)
    throw Error(std::string("\"QTL\" exceed the size of total QTL number! mixed_model_MT::") + who);
}

namespace {
// Row index of a table, or a clear error when the tables were not produced (the estimates came
// from another route than Gibbs sampling).
void copy_row(const matrix& eff, const matrix& se, const matrix& p, int index, dvector& out_eff,
              dvector& out_se, dvector& out_p, const char* who) {
  // The tables stay empty until collect_group_effects fills them, so any index fails before that.
  if (static_cast<int>(eff.size()) <= index || static_cast<int>(se.size()) <= index ||
      static_cast<int>(p.size()) <= index)
    throw Error(std::string("No group effects found! mixed_model_MT::") + who);
  out_eff = eff[index];
  out_se = se[index];
  out_p = p[index];
}
}  // namespace

// Rows exist only after merge_homo_effects or jackknife_groups.
void mixed_model_MT::FixedEffect(dvector& eff, dvector& se, dvector& p, int index, int SN) {
  if (SN < 0 || SN > 2) throw Error("Illegal SN of fixed effects! mixed_model_MT::FixedEffect");
  check_effect_index(index, SN, "FixedEffect");
  const EffectTables& t = tables(SN);
  copy_row(t.fix_eff, t.fix_se, t.fix_p, index, eff, se, p, "FixedEffect");
}

// Random-effect tables are sized only when there is more than one environment; otherwise this
// throws for every index.
void mixed_model_MT::RandEffect(dvector& eff, dvector& se, dvector& p, int index, int SN) {
  if (SN < 0 || SN > 2) throw Error("Illegal SN of random effects! mixed_model_MT::RandEffect");
  check_effect_index(index, SN, "RandEffect");
  const EffectTables& t = tables(SN);
  copy_row(t.rnd_eff, t.rnd_se, t.rnd_p, index, eff, se, p, "RandEffect");
}

// Rows are empty until number_groups runs. In them, 0 marks a parent in no group for types 0 and
// 2, and -1 marks an unnumbered pair for type 1.
void mixed_model_MT::EffGrpSN(ivector& out, int index, int SN) {
  switch (SN) {
    case 0:
      if (index < 0 || index >= _n_qtl)
        throw Error("\"QTL\" exceed the size of total QTL number! mixed_model_MT::EffGrpSN case 0");
      out = _sn_qtl[index];
      break;
    case 1:
      if (index < 0 || index >= _n_pair)
        throw Error("\"QTL\" exceed the size of total QTL number! mixed_model_MT::EffGrpSN case 1");
      out = _sn_pair[index];
      break;
    case 2:
      if (index < 0 || index >= _n_epi)
        throw Error(
            "\"Epistatic QTL\" exceed the size of total epistatic QTL number! "
            "mixed_model_MT::EffGrpSN case 2");
      out = _sn_epi[index];
      break;
    default:
      throw Error("Illegal SN of effect groups! mixed_model_MT::EffGrpSN");
  }
}
