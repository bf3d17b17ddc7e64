// Homogeneous effects of the multiway-cross mixed model: per-QTL tables of group effects from
// the estimates, Welch t tests of equal effects between significant groups, merging of equal
// groups and the serial numbers that tell which parents share an effect.
#include <cmath>

#include "numerics/distributions.h"
#include "numerics/error.h"
#include "numerics/mixed_model_mt.h"

namespace {

void size_tables(matrix& eff, matrix& p, matrix& se, int count) {
  eff.assign(count, dvector());
  p.assign(count, dvector());
  se.assign(count, dvector());
}

// Position of value in list, or -1.
int find_position(const ivector& list, int value) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == value) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void mixed_model_MT::collect_group_effects() {
  const bool envs = _envs > 1;
  size_tables(_qtl.fix_eff, _qtl.fix_p, _qtl.fix_se, _n_qtl);
  if (envs) size_tables(_qtl.rnd_eff, _qtl.rnd_p, _qtl.rnd_se, _n_qtl);
  if (_has_pair) {
    size_tables(_pair.fix_eff, _pair.fix_p, _pair.fix_se, _n_pair);
    if (envs) size_tables(_pair.rnd_eff, _pair.rnd_p, _pair.rnd_se, _n_pair);
  }
  if (_has_epi) {
    size_tables(_epi.fix_eff, _epi.fix_p, _epi.fix_se, _n_epi);
    if (envs) size_tables(_epi.rnd_eff, _epi.rnd_p, _epi.rnd_se, _n_epi);
  }
  const int blocks = (_reps != 1 ? 1 : 0) + (_envs != 1 ? 1 : 0);
  const int step_env = envs ? 1 : 0;

  // Row of one QTL from random component k: the prediction of each group, per member of the
  // group for parent-allele and epistatic groups (a group's column adds its members' effects).
  auto take_component = [&](int k, const std::vector<ivector>& grps, bool per_member, dvector& eff,
                            dvector& p, dvector& se) {
    if (k < 0 || k >= _k || static_cast<int>(_e_se.size()) <= k)
      throw Error(
          "Too few random components for the effect groups! "
          "mixed_model_MT::collect_group_effects");
    eff = _e[k];
    p = _e_p[k];
    se = _e_se[k];
    if (!per_member || grps.empty()) return;
    // An environment component holds the groups once per environment (environment outer):
    // every environment's entry of a group is scaled by the group's members.
    for (size_t i = 0; i < eff.size() && i < se.size(); ++i) {
      const ivector& group = grps[i % grps.size()];
      const double members = group.empty() ? 1.0 : static_cast<double>(group.size());
      eff[i] /= members;
      se[i] /= members;
    }
  };
  // Runs over the QTL of the three types in order, starting at component first and advancing
  // by step, filling the fixed (or environment) table rows.
  auto fill_from_components = [&](int first, int step, bool environment) {
    int k = first;
    auto run = [&](int count, const GroupList& grps, EffectTables& t, bool per_member) {
      for (int q = 0; q < count; ++q, k += step) {
        if (environment) {
          take_component(k, grps[q], per_member, t.rnd_eff[q], t.rnd_p[q], t.rnd_se[q]);
        } else {
          take_component(k, grps[q], per_member, t.fix_eff[q], t.fix_p[q], t.fix_se[q]);
        }
      }
    };
    run(_n_qtl, _grp_qtl, _qtl, true);
    if (_has_pair) run(_n_pair, _grp_pair, _pair, false);
    if (_has_epi) run(_n_epi, _grp_epi, _epi, true);
  };

  if (_single_fixed) {
    fill_from_components(blocks, 1 + step_env, false);
    if (envs) fill_from_components(blocks + 1, 2, true);
    return;
  }
  // Group effects are fixed columns after the mean, one per group, types in order.
  int col = 1;
  auto take_columns = [&](int count, const GroupList& grps, EffectTables& t) {
    for (int q = 0; q < count; ++q) {
      for (size_t g = 0; g < grps[q].size(); ++g, ++col) {
        if (col >= static_cast<int>(_b.size()) || col >= static_cast<int>(_b_se.size()) ||
            col >= static_cast<int>(_b_p.size()))
          throw Error(
              "Too few fixed effects for the effect groups! "
              "mixed_model_MT::collect_group_effects");
        t.fix_eff[q].push_back(_b[col]);
        t.fix_p[q].push_back(_b_p[col]);
        t.fix_se[q].push_back(_b_se[col]);
      }
    }
  };
  take_columns(_n_qtl, _grp_qtl, _qtl);
  if (_has_pair) take_columns(_n_pair, _grp_pair, _pair);
  if (_has_epi) take_columns(_n_epi, _grp_epi, _epi);
  // The QTL-by-environment effects are the random components after the design blocks, one per
  // QTL in type order.
  if (envs) fill_from_components(blocks, 1, true);
}

void mixed_model_MT::merge_equal_groups(std::vector<ivector>& grps, const EffectTables& t, int q,
                                        double n, ivector* pair_cat,
                                        std::vector<ivector>* pair_grps) {
  const dvector& eff = t.fix_eff[q];
  const dvector& se = t.fix_se[q];
  const dvector& pv = t.fix_p[q];
  const int count = static_cast<int>(grps.size());
  if (static_cast<int>(eff.size()) < count || static_cast<int>(se.size()) < count ||
      static_cast<int>(pv.size()) < count)
    throw Error("Too few group effects for the effect groups! mixed_model_MT::merge_homo_effects");
  auto merged = [&](int g) { return grps[g].empty() || grps[g][0] == -1; };
  for (int d = 0; d < count; ++d) {
    for (int m = d + 1; m < count; ++m) {
      // A group merged before has no members left to move, and moving into it would lose them.
      if (merged(d) || merged(m)) continue;
      if (pv[d] > _sl || pv[m] > _sl) continue;
      const double v_d = se[d] * se[d] / n;
      const double v_m = se[m] * se[m] / n;
      const double t_value = (eff[d] - eff[m]) / std::sqrt(v_d + v_m);
      const double df = (v_d + v_m) * (v_d + v_m) / (v_d * v_d / (n - 1) + v_m * v_m / (n - 1));
      if (!(StatFunc::TProb(df, t_value, true) > _sl)) continue;

      const int first_d = grps[d][0];
      const int first_m = grps[m][0];
      grps[d].insert(grps[d].end(), grps[m].begin(), grps[m].end());
      grps[m][0] = -1;
      if (pair_cat == nullptr || pair_grps == nullptr) continue;
      // The heterozygotes of the merged parent with any other parent join those of the
      // group's representative; the pair of the two representatives disappears.
      ivector& cat = *pair_cat;
      std::vector<ivector>& pg = *pair_grps;
      auto drop_at = [&](int pos) {
        cat[pos] = -1;
        if (pos < static_cast<int>(pg.size()) && !pg[pos].empty()) pg[pos][0] = -1;
      };
      for (int h = 0; h < _parent_num; ++h) {
        if (h == first_m) continue;
        const int to = find_position(cat, _pair_index[h][first_d]);
        if (to < 0) continue;
        const int from = find_position(cat, _pair_index[h][first_m]);
        if (from < 0 || from >= static_cast<int>(pg.size()) || to >= static_cast<int>(pg.size()))
          continue;
        ivector moved = pg[from];
        pg[to].insert(pg[to].end(), moved.begin(), moved.end());
        drop_at(from);
      }
      const int own = find_position(cat, _pair_index[first_d][first_m]);
      if (own >= 0) drop_at(own);
    }
  }
}

void mixed_model_MT::merge_homo_effects(double n) {
  // Per type-0 QTL, the allele-pair indices of all its allele-pair groups in order.
  std::vector<ivector> pair_cat;
  if (_has_pair) {
    pair_cat.assign(_n_qtl, ivector());
    for (int q = 0; q < _n_qtl && q < _n_pair; ++q) {
      for (const ivector& g : _grp_pair[q])
        pair_cat[q].insert(pair_cat[q].end(), g.begin(), g.end());
    }
  }
  collect_group_effects();

  for (int q = 0; q < _n_qtl; ++q) {
    const bool pairs = _has_pair && q < _n_pair;
    merge_equal_groups(_grp_qtl[q], _qtl, q, n, pairs ? &pair_cat[q] : nullptr,
                       pairs ? &_grp_pair[q] : nullptr);
  }
  if (_has_epi) {
    for (int w = 0; w < _n_epi; ++w) merge_equal_groups(_grp_epi[w], _epi, w, n, nullptr, nullptr);
  }
  number_groups();
}

void mixed_model_MT::jackknife_groups(int d) {
  _single_fixed = _nX == 1;
  if (!_single_fixed) build_constraints();
  jackknife(false, true, true, d);
  collect_group_effects();
  number_groups();
}

void mixed_model_MT::number_groups() {
  auto number = [](const std::vector<ivector>& grps, ivector& row, int offset) {
    for (size_t g = 0; g < grps.size(); ++g) {
      for (int x : grps[g]) {
        if (x == -1) break;
        const int entry = x - offset;
        if (entry >= 0 && entry < static_cast<int>(row.size()))
          row[entry] = static_cast<int>(g) + 1;
      }
    }
  };
  const int P = _parent_num;
  for (int q = 0; q < _n_qtl; ++q) {
    _sn_qtl[q].assign(P, 0);
    number(_grp_qtl[q], _sn_qtl[q], 0);
  }
  if (_has_pair) {
    for (int q = 0; q < _n_pair; ++q) {
      _sn_pair[q].assign(P * (P - 1) / 2, -1);
      number(_grp_pair[q], _sn_pair[q], P);
    }
  }
  if (_has_epi) {
    for (int w = 0; w < _n_epi; ++w) {
      _sn_epi[w].assign(P * P, 0);
      number(_grp_epi[w], _sn_epi[w], 0);
    }
  }
}
