// What a mapping run found for one trait, grouped by stage: the one-dimensional profile with its
// critical value, the QTL and peaks, the QTL effect table, the epistatic pairs with their grid
// and effects, the triplets, variance components and heritabilities, heterosis, superior
// genotypes, individual genotypic values and the trait's texts of the result file. A model keeps
// one record per trait; the record holds findings only (the trait's values and designs stay with
// the model).
//
// Fields carry the names of the model members they hold, without the leading underscore: the
// model's per-trait list _qtl_a is, for trait t, records[t].effects.qtl_a.
#pragma once

#include <string>
#include <vector>

#include "numerics/matrix.h"
#include "record/locus.h"
#include "scan/pair_grid.h"
#include "scan/tri_grid.h"

// The one-dimensional genome scan of the trait: one entry per test point in scan order, the
// degrees of freedom of the tests and the critical value.
struct ScanProfile {
  dvector f_value;
  dvector p_value;  // only without permutations
  ivector tp_interval;
  dvector tp_distance;  // cM from the interval's left marker
  double df1 = 0.0;
  double df2 = 0.0;
  double crit_p = 0.0;
  double crit_f = 0.0;
  dvector permu_max;  // one maximum per permutation
};

// The trait's QTL and the peaks of its profile.
struct QtlLoci {
  // The QTL: test point of the peak, interval, position and support range.
  std::vector<Locus> qtl;
  // One coefficient block per QTL, entry k that of QTL k (removing a QTL removes both).
  std::vector<matrix> qtl_coeff;
  // Every peak, when all peaks are shown (no support ranges).
  std::vector<Locus> all_peak;
};

// The single-locus effects: estimates and P-values per QTL, the significance marks and the
// rows of the effect table.
struct QtlEffects {
  int qtl_num = 0;
  double pop_mean = 0.0;
  dvector qtl_a;
  dvector qtl_a_p;
  dvector qtl_d;  // dominance classes
  dvector qtl_d_p;
  // Environment classes: per QTL one value per environment.
  std::vector<dvector> qtl_ae;
  std::vector<dvector> qtl_ae_p;
  std::vector<dvector> qtl_de;
  std::vector<dvector> qtl_de_p;
  ivector qtl_sig;                       // 1 when the QTL's row was written
  std::vector<std::string> effect_rows;  // header row, then significant rows
  // The effect table by kind; kind 0 holds a copy of effect_rows.
  std::vector<std::vector<std::string>> effect_tables;
};

// The two-dimensional scan of the trait: candidate pairs, the grid's axes and F values, the
// degrees of freedom and the critical value.
struct PairScan {
  std::vector<ivector> cand_pairs;       // two lists: first, second interval
  std::vector<ivector> epi_tp_interval;  // two lists: row axis, column axis
  std::vector<dvector> epi_tp_distance;  // two lists: row axis, column axis
  // The F grid: one row per row-axis point (outer index), one value per column point.
  std::vector<dvector> epi_f_value;
  dvector epi_p_value;
  // Without permutations: F of every grid test in test order, the partner of epi_p_value for the
  // false-discovery-rate rule (the SNP member _f_tested_2d).
  dvector epi_f_tested;
  dvector epi_permu_max;
  double epi_df1 = 0.0;
  double epi_df2 = 0.0;
  double epi_crit_p = 0.0;
  double epi_crit_f = 0.0;
};

// The epistatic QTL pairs and their effects.
struct PairEffects {
  // The pairs; a locus's test point is its grid row (locus i) or column (locus j).
  std::vector<LocusPair> epi_pair;
  std::vector<LocusPair> epi_peak_interval;  // the pairs as the peak search left them
  // One coefficient block per pair, entry k that of pair k once model selection has rebuilt
  // them (removing a pair removes both).
  std::vector<matrix> epi_coeff;
  std::vector<matrix> det_coeff;
  std::vector<LocusPair> all_epi_pair;
  int epi_num = 0;
  dvector epi_aa;
  dvector epi_aa_p;
  dvector epi_ad;
  dvector epi_ad_p;
  dvector epi_da;
  dvector epi_da_p;
  dvector epi_dd;
  dvector epi_dd_p;
  // Environment classes: per pair one value per environment.
  std::vector<dvector> epi_aae;
  std::vector<dvector> epi_aae_p;
  std::vector<dvector> epi_ade;
  std::vector<dvector> epi_ade_p;
  std::vector<dvector> epi_dae;
  std::vector<dvector> epi_dae_p;
  std::vector<dvector> epi_dde;
  std::vector<dvector> epi_dde_p;
  ivector epi_sig;
  std::vector<std::string> epi_rows;  // header row, then significant rows
  // The epistasis table by kind; kind 0 holds a copy of epi_rows.
  std::vector<std::vector<std::string>> epi_effect_tables;
};

// Triplets of loci with an AAA interaction (triplet models; empty elsewhere).
struct TripletEffects {
  std::vector<LocusTriplet> triplets;
  int tri_num = 0;
  dvector tri_aaa;
  dvector tri_aaa_p;
  // With environments: per triplet one value per environment.
  std::vector<dvector> tri_aaae;
  std::vector<dvector> tri_aaae_p;
  ivector tri_sig;
  std::vector<std::string> tri_rows;  // header row, then significant rows
};

// The three-dimensional scan of the triplet models: the grid with its axes and the F values of
// the tested triples, P and F of every test in test order (without permutations), the
// permutation maxima, degrees of freedom and critical values; the triplets that detection among
// the known loci keeps (loci ordered by genome key) and every peak of the grid when all peaks are
// shown (grid indexes in Locus::point). The triplets themselves are in triplets.triplets.
struct TripletScan {
  TriGrid tri_grid;
  dvector tri_p_value;
  dvector tri_f_tested;
  dvector tri_permu_max;
  double tri_df1 = 0.0;
  double tri_df2 = 0.0;
  double tri_crit_p = 0.0;
  double tri_crit_f = 0.0;
  std::vector<LocusTriplet> tri_detected;
  std::vector<LocusTriplet> all_triplets;
};

// Variance components and heritabilities: the shares of V(P), the totals Q^2 and the
// heritabilities q^2 of every QTL, pair and triplet.
struct Heritabilities {
  double var_p = 0.0;
  double var_g_ratio = 0.0;
  double var_ge_ratio = 0.0;
  double var_e_ratio = 0.0;
  double sum_herit_a = 0.0;
  double sum_herit_ae = 0.0;
  double sum_herit_d = 0.0;
  double sum_herit_de = 0.0;
  double sum_herit_i = 0.0;
  double sum_herit_a_aa = 0.0;
  dvector qtl_herit_a;
  dvector qtl_herit_d;
  // Environment classes: per QTL E + 1 values (general, then per environment).
  std::vector<dvector> qtl_herit_ae;
  std::vector<dvector> qtl_herit_de;
  dvector epi_herit_aa;
  dvector epi_herit_ad;
  dvector epi_herit_da;
  dvector epi_herit_dd;
  // Environment classes: per pair E + 1 values (general, then per environment), and the totals
  // Q^2(IE) and Q^2(AE+AAE).
  std::vector<dvector> epi_herit_aae;
  std::vector<dvector> epi_herit_ade;
  std::vector<dvector> epi_herit_dae;
  std::vector<dvector> epi_herit_dde;
  double sum_herit_ie = 0.0;
  double sum_herit_ae_aae = 0.0;
  // Triplet models.
  dvector tri_herit_aaa;
  std::vector<dvector> tri_herit_aaae;  // per triplet E + 1 values
  double sum_herit_t = 0.0;
  double sum_herit_a_aa_aaa = 0.0;
  double sum_herit_te = 0.0;
  double sum_herit_ae_aae_aaae = 0.0;
};

// Superior genotype prediction: the prediction loci, the parents' genotypes and the values of
// the parents and of the superior lines and hybrids with their genotypes.
struct SuperiorGenotypes {
  ivector pred_interval;  // prediction loci: QTL first, then pair loci
  dvector pred_position;  // their positions (cM from the left marker)
  ivector pred_code_p1;
  ivector pred_code_p2;
  ivector pred_code_f1;
  // Two lists: positions of each epistatic pair's loci among the prediction loci.
  std::vector<ivector> pred_pair;
  // Three lists: positions of each triplet's loci among the prediction loci (triplet models).
  std::vector<ivector> pred_triplet;
  double p1_value = 0.0;
  double p2_value = 0.0;
  double sl_plus_value = 0.0;
  ivector sl_plus_code;
  double sl_minus_value = 0.0;
  ivector sl_minus_code;
  double f1_value = 0.0;  // dominance classes
  double sh_plus_value = 0.0;
  ivector sh_plus_code;
  double sh_minus_value = 0.0;
  ivector sh_minus_code;
  // Environment classes: per environment each value and genotype.
  dvector p1_value_env;
  dvector p2_value_env;
  dvector sl_plus_value_env;
  std::vector<ivector> sl_plus_code_env;
  dvector sl_minus_value_env;
  std::vector<ivector> sl_minus_code_env;
  dvector f1_value_env;
  dvector sh_plus_value_env;
  std::vector<ivector> sh_plus_code_env;
  dvector sh_minus_value_env;
  std::vector<ivector> sh_minus_code_env;
  // The stages the prediction ran for the trait: the F1 and the superior hybrids (dominance
  // classes), and the prediction in every environment (the lists ..._env above).
  bool with_hybrids = false;
  bool by_env = false;
};

// Individual genotypic values: the records' labels, the selected records with their display
// order, each record's value and the contributions of every QTL, pair and triplet to it.
struct IndividualValues {
  std::vector<std::string> ind_label;
  // Two lists: the selected records and the display order built by the sort.
  std::vector<ivector> ind_records;
  dvector ind_value;
  std::vector<dvector> ind_qtl_part;  // per QTL, per record
  std::vector<dvector> ind_epi_part;  // per pair, per record
  std::vector<dvector> ind_tri_part;  // per triplet, per record
  // With two environments or more: the same lists per environment (outer index).
  std::vector<std::vector<ivector>> ind_records_env;
  std::vector<dvector> ind_value_env;
  std::vector<std::vector<dvector>> ind_qtl_part_env;
  std::vector<std::vector<dvector>> ind_epi_part_env;
  std::vector<std::vector<dvector>> ind_tri_part_env;
  // Whether the values were computed in every environment (the lists ..._env above).
  bool by_env = false;
};

// The trait's texts of the result file, composed while the run goes and written at its end.
struct TraitTexts {
  std::string all_peaks_text;     // "_all_peaks_1D"
  std::string all_peaks_text_2d;  // "_all_peaks_2D"
  std::string all_peaks_text_3d;  // "_all_peaks_3D"
  std::string var_comp_text;
  std::string herit_text;
  std::string epi_herit_text;
  std::string tri_herit_text;
  std::string superior_text;
  std::string ind_text;
};

// The heterosis of the dominance models: the mid-parent (HMP) and better-parent (HBP) heterosis
// of every QTL, the heterosis Hr of every epistatic pair (full two-locus models), each also in
// every environment, their sums and the heterosis of the whole trait, and the three heterosis
// texts. A QTL or pair that a model does not count holds 0.0. The trait-group models name some
// of the same notions otherwise: their names follow the fields in brackets.
struct Heterosis {
  double hmp_sum = 0.0;
  double hr_sum = 0.0;
  double hmp_general = 0.0;     // the trait's mid-parent heterosis (hmp_total)
  dvector hmp_sum_env;          // per environment (hmp_env_sum)
  dvector hr_sum_env;           // per environment (hr_env_sum)
  dvector hmp_env;              // the trait's in every environment (hmp_env_total)
  dvector hmp_q;                // HMP(q) per QTL (hmp)
  dvector hr_qq;                // Hr(qq) per pair (hr)
  std::vector<dvector> hmp_qe;  // HMP(qe) per QTL and environment (hmp_env)
  std::vector<dvector> hr_qqe;  // Hr(qqe) per pair and environment (hr_env)
  double hbp_sum = 0.0;
  double hbp_general = 0.0;        // the trait's better-parent heterosis (hbp_total)
  dvector hbp_sum_env;             // per environment (hbp_env_sum)
  dvector hbp_env;                 // the trait's in every environment (hbp_env_total)
  dvector hbp_q;                   // HBP(q) per QTL (hbp)
  std::vector<dvector> hbp_qe;     // HBP(qe) per QTL and environment (hbp_env)
  std::string heterosis_text;      // "_heterosis"
  std::string qtl_heterosis_text;  // "_QTL_heterosis"
  std::string epi_heterosis_text;  // "_epistasis_heterosis"
};

struct TraitRecord {
  ScanProfile scan;
  QtlLoci loci;
  QtlEffects effects;
  PairScan pair_scan;
  PairEffects pairs;
  TripletEffects triplets;
  TripletScan tri_scan;
  Heritabilities herit;
  SuperiorGenotypes superior;
  IndividualValues individuals;
  TraitTexts texts;

  // ---- SNP models: findings the other families do not keep ----
  // Their other findings sit in the shared fields above: _a_eff, _a_p, _d_eff, _ae_eff ... as
  // effects.qtl_a, qtl_a_p, qtl_d, qtl_ae ...; _aa_eff ... _dde_p as pairs.epi_aa ... epi_dde_p;
  // _aaa_eff ... _aaae_p as triplets.tri_aaa ... tri_aaae_p; _a_herit ... _aaae_herit as
  // herit.qtl_herit_a ... tri_herit_aaae; _vp, _vg_ratio, _vge_ratio, _ve_ratio as herit.var_p,
  // var_g_ratio, var_ge_ratio, var_e_ratio; _va_ratio ... _vae_aae_aaae_ratio as
  // herit.sum_herit_a ... sum_herit_ae_aae_aaae; _qtl_rows, _epi_rows, _tri_rows as
  // effects.qtl_sig, pairs.epi_sig, triplets.tri_sig; _test_interval, _test_pos, _critical_f as
  // scan.tp_interval, tp_distance, crit_f; _qtl_idx/_interval/_pos as loci.qtl, _qtl_coeff as
  // loci.qtl_coeff; the pair lists _epi_interval/_epi_pos and the triplet lists
  // _tri_interval/_tri_pos as pairs.epi_pair and triplets.triplets; the pair scan
  // (_grid_interval_2d ... _critical_f_2d) as pair_scan.
  // Rows written to the single-locus, epistasis and triplet effect tables.
  int effect_row_num = 0;
  int epi_row_num = 0;
  int tri_row_num = 0;
  // Standard errors of the effects, beside the estimates and P values above (the SNP members
  // _a_se, _d_se, _ae_se, _de_se, _aa_se ... _aaae_se); the shared effect fit fills them for
  // every family.
  dvector qtl_a_se;
  dvector qtl_d_se;
  std::vector<dvector> qtl_ae_se;
  std::vector<dvector> qtl_de_se;
  dvector epi_aa_se;
  dvector epi_ad_se;
  dvector epi_da_se;
  dvector epi_dd_se;
  std::vector<dvector> epi_aae_se;
  std::vector<dvector> epi_ade_se;
  std::vector<dvector> epi_dae_se;
  std::vector<dvector> epi_dde_se;
  dvector tri_aaa_se;
  std::vector<dvector> tri_aaae_se;
  // The texts of the single-locus effect and heritability tables, of the epistasis tables and
  // of the triplet tables.
  std::string qtl_text;
  std::string epi_text;
  std::string tri_text;
  // The F grid of the pair scan, stored by the cells that can hold a test.
  PairGrid f_grid_2d;
  // The pairs of main-effect QTL that detection keeps, before they join pairs.epi_pair (also
  // the interval models' member _det_pair).
  std::vector<LocusPair> detected_epi_pair;
  // The axes of the three-dimensional scan (scan interval and position of every point of the
  // three axes) and the triplets' blocks. The rest of that scan is tri_scan: the grid
  // (_f_grid_3d as tri_grid), P and F of every test (_p_value_3d, _f_tested_3d), degrees of
  // freedom, permutation maxima and critical values (_df1_3d ... _critical_p_3d), every peak
  // (_all_peak_idx_3d, _all_peak_interval_3d, _all_peak_pos_3d as all_triplets) and the
  // detected triplets (_detected_tri_interval, _detected_tri_pos as tri_detected); the
  // all-peaks text is texts.all_peaks_text_3d.
  std::vector<ivector> grid_interval_3d;
  std::vector<dvector> grid_dist_3d;
  std::vector<matrix> tri_coeff;

  // ---- Multiway models: effects of parent-allele groups ----
  // Per QTL (A, D) or epistatic pair (AA), per effect group, that is per set of parents, allele
  // pairs or cells sharing one effect: estimates, P values, standard errors. With environments,
  // per QTL or pair the standard errors of the interaction predictions, environment by
  // environment (the predictions and their P values are effects.qtl_ae, qtl_de, pairs.epi_aae).
  std::vector<dvector> A_eff;
  std::vector<dvector> A_p;
  std::vector<dvector> A_se;
  std::vector<dvector> D_eff;
  std::vector<dvector> D_p;
  std::vector<dvector> D_se;
  std::vector<dvector> AA_eff;
  std::vector<dvector> AA_p;
  std::vector<dvector> AA_se;
  std::vector<dvector> AE_se;
  std::vector<dvector> DE_se;
  std::vector<dvector> AAE_se;

  // ---- Dominance models ----
  Heterosis heterosis;
};
