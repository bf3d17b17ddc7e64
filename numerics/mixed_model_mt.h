// The mixed model of multiway crosses: a QTL has one effect per parent allele, and parents whose
// alleles are taken to be alike form a group sharing one effect. Adds sum-to-zero restrictions
// on fixed group effects, per-QTL tables of group effects and, after Gibbs sampling, the tests
// that merge groups with equal effects (homogeneous effects).
#pragma once

#include <vector>

#include "numerics/mixed_model.h"

class mixed_model_MT : public mixed_model {
 public:
  // Group lists of one effect type: per QTL a list of groups, each a list of indices.
  using GroupList = std::vector<std::vector<ivector>>;

  // sl_putative: the level at which group effects count as significant and two groups as
  // different (the putative-QTL level of the analysis settings).
  explicit mixed_model_MT(double sl_putative = 0.05);

  std::unique_ptr<mixed_model> clone() const override {
    return std::make_unique<mixed_model_MT>(*this);
  }
  void set_levels(int replications, int environments) override;
  void set_parent_num(int parents) override;
  // SN 0: parent-allele groups, 1: allele-pair groups, 2: epistatic groups of count QTL.
  void push_back_HomoEffects(const GroupList& groups, int count, int SN) override;
  void fixed_est(bool tests) override;
  void fixed_est_1(bool tests) override;
  void gibbs_sampling(bool sample_var, int n) override;
  // Fixed effect pos + 1 (pos 0 is the first column after the mean).
  void output_b(double* b, double* se, double* p, int pos) override;
  void output_e(dvector& e, dvector& se, dvector& p, int pos) override;
  void FixedEffect(dvector& eff, dvector& se, dvector& p, int index, int SN) override;
  void RandEffect(dvector& eff, dvector& se, dvector& p, int index, int SN) override;
  void EffGrpSN(ivector& out, int index, int SN) override;

  // Group tables from the estimates (effects of groups of several parents per parent).
  void collect_group_effects();
  // Tables, tests of equal group effects with merging, and serial numbers; n is the Gibbs
  // sample size.
  void merge_homo_effects(double n);
  // The jackknife road (no Gibbs sample): standard errors of the fixed effects and of the
  // predictions from the grouped delete-d jackknife, then the group tables with every group
  // its own serial number (the tests of equal effects need a Gibbs sample, so nothing merges).
  void jackknife_groups(int d);

  const std::vector<ivector>& pair_index() const { return _pair_index; }
  const matrix& constraint_rows() const { return _R; }
  const matrix& constraint_cross_products() const { return _RR; }
  const GroupList& groups(int SN) const;
  const dvector& b_var() const { return _b_var; }
  bool single_fixed() const { return _single_fixed; }

 protected:
  void constrain_equations(matrix& C) const override;
  // With group effects the restrictions hold every group's effects to a sum of zero, so the
  // column of ones (column 0) carries the mean on its own although the group columns span it.
  int mean_column() const override;
  // `_R`, the member-weighted sum-to-zero rows of every QTL's group columns, and `_RR` = R'R.
  void build_constraints();
  // `calcu_ViX` with `_RR` added to X' Vi X before the pseudo-inverse.
  void calcu_ViX_constr();

  struct EffectTables {
    matrix fix_eff, fix_p, fix_se, rnd_eff, rnd_p, rnd_se;
  };
  void rebuild_pair_index();
  // Serial number g (from 1) for every member of group g of every QTL, pair and epistatic
  // group list, read up to a merge mark.
  void number_groups();
  const EffectTables& tables(int SN) const;
  void check_effect_index(int index, int SN, const char* who) const;
  // Tests every pair of significant groups of QTL q of the tables and merges equal ones;
  // with pair groups also the allele-pair groups of the merged parents.
  void merge_equal_groups(std::vector<ivector>& grps, const EffectTables& t, int q, double n,
                          ivector* pair_cat, std::vector<ivector>* pair_grps);

  double _sl;
  dvector _b_var;
  matrix _R;
  matrix _RR;
  std::vector<ivector> _pair_index;
  std::vector<ivector> _sn_qtl, _sn_pair, _sn_epi;
  GroupList _grp_qtl, _grp_pair, _grp_epi;
  EffectTables _qtl, _pair, _epi;
  int _reps = 1;
  int _envs = 1;
  int _n_qtl = 0;
  int _n_pair = 0;
  int _n_epi = 0;
  bool _has_pair = false;
  bool _has_epi = false;
  bool _single_fixed = false;
};
