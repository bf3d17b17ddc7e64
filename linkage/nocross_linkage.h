// Linkage grouping of an F2 in which one sex passes on its chromosomes without crossing-over
// (silkworm females, Drosophila males). Markers on the sex chromosome segregate 1 : 1 within
// each sex; they are split off before grouping, their recombination fractions are estimated
// from class counts kept apart by sex, and they form one linkage group of their own that is
// written after the autosomal groups.
#pragma once

#include <string>
#include <vector>

#include "linkage/linkage.h"

class Nocrosslinkage : public linkage {
 public:
  // The fewest markers of a sex-linked group that is written as a chromosome: the map of the
  // mapping run needs two on every chromosome.
  static constexpr std::size_t kWrittenGroupMarkers = 2;

  void run() override;
  std::vector<WrittenGroup> written_groups() const override;

  using linkage::init_prob_table;
  using linkage::set_prob_table;
  void init_prob_table(MarkerShares&) const override {}
  void set_prob_table(double, TwoPointTables&) const override {}
  // The two-locus tables of each sex at r (for the sex-linked markers).
  virtual void set_prob_table2(double /*r*/) {}

  // Steps of the run.
  void init_sex_tables();
  void split_sex_linked();
  // Whether counts c1 and c2 fit a 1 : 1 ratio at the level (chi-square, one degree of
  // freedom); false when neither count holds an individual.
  bool test(double c1, double c2, double level) const;
  void calcu_sex_linked_r(std::vector<std::vector<char>> rows);
  double log_likelihood2(double r, int pair_case, PairCounts counts1, PairCounts counts2);
  double search_r2(double lo, double hi, int pair_case, PairCounts counts1, PairCounts counts2);
  double estimate_r_em2(PairCounts counts1, PairCounts counts2, int pair_case);

  // The sex-linked markers, in marker order: genotype rows, names and types.
  std::vector<std::vector<char>> sex_linked_genotypes;
  std::vector<std::string> sex_linked_names;
  std::vector<int> sex_linked_types;
  // Tables of individuals of sex code '1' and of sex code '2'.
  TwoPointTables sex1_tables;
  TwoPointTables sex2_tables;
  std::vector<std::vector<double>> sex_linked_r_matrix;
  // The map distance in cM of two sex-linked markers (running numbers).
  double sex_linked_distance(int a, int b) const;
  std::vector<std::vector<int>> sex_linked_groups;
  std::vector<std::vector<int>> sex_linked_ordered_groups;
};

class Nocrosslinkage_F2 : public Nocrosslinkage {
 public:
  using linkage::init_prob_table;
  using linkage::set_prob_table;
  void init_prob_table(MarkerShares& shares) const override;
  void set_prob_table(double r, TwoPointTables& tables) const override;
  void set_prob_table2(double r) override;
};
