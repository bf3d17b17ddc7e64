// Linkage grouping of an F2 in which one sex passes on its chromosomes without crossing-over
// (silkworm females, Drosophila males). Markers on the sex chromosome show only two classes
// in each sex (P1 and F1 in sex 1, F1 and P2 in sex 2) at 1 : 1; they are split off before
// grouping, their recombination fractions and LOD scores are estimated from class counts kept
// apart by sex, and they are grouped and ordered among themselves, their groups written after
// the autosomal ones.
#pragma once

#include <string>
#include <vector>

#include "linkage/linkage.h"

class Nocrosslinkage : public linkage {
 public:
  void run() override;
  std::vector<WrittenGroup> written_groups() const override;
  std::size_t largest_group() const override;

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
  // Whether a marker shows the pattern of a sex-linked one: of the individuals that could show
  // the classes a sex-linked marker cannot (P2 in sex 1, P1 in sex 2), `forbidden` do. An
  // autosomal marker shows them in a quarter of those individuals; the pattern holds when so
  // few as `forbidden` would come from an autosomal marker less than once in 10,000 markers
  // (a binomial tail) and they are at most a sixteenth of those individuals, whatever the
  // filter level.
  static bool sex_linked_pattern(double forbidden, double able);
  // Recombination fractions and LOD scores of the sex-linked markers (the kept ones, then the
  // set-aside ones).
  void calcu_sex_linked_r(std::vector<std::vector<char>> rows);
  // The LOD score of r against free recombination from the counts of each sex.
  double sex_linked_lod(double r, int pair_case, const PairCounts& counts1,
                        const PairCounts& counts2);
  // The sex-linked markers grouped by the linkage test and ordered, as the autosomal ones;
  // groups smaller than the smallest written group are dropped, except the largest (the sex
  // chromosome), which is kept from two markers on.
  void group_sex_linked();
  double log_likelihood2(double r, int pair_case, PairCounts counts1, PairCounts counts2);
  double search_r2(double lo, double hi, int pair_case, PairCounts counts1, PairCounts counts2);
  double estimate_r_em2(PairCounts counts1, PairCounts counts2, int pair_case);

  // The sex-linked markers, in marker order: genotype rows, names and types.
  std::vector<std::vector<char>> sex_linked_genotypes;
  std::vector<std::string> sex_linked_names;
  std::vector<int> sex_linked_types;
  // Sex-linked markers that depart from 1 : 1, set aside by the segregation filter: never
  // grouped nor written, but their strong links join the sex-linked groups on either side.
  std::vector<std::vector<char>> sex_linked_set_aside;
  std::vector<int> sex_linked_set_aside_types;
  // The type of a row of the sex-linked estimates: a kept sex-linked marker, or a set-aside
  // one after them.
  int sex_linked_type(int row) const;
  // Tables of individuals of sex code '1' and of sex code '2'.
  TwoPointTables sex1_tables;
  TwoPointTables sex2_tables;
  // Over the kept sex-linked markers and after them the set-aside ones.
  std::vector<std::vector<double>> sex_linked_r_matrix;
  std::vector<std::vector<double>> sex_linked_lods;
  // The map distance in cM of two sex-linked markers (running numbers).
  double sex_linked_distance(int a, int b) const;
  // The groups of the sex-linked markers (running numbers), and the written ones in map order.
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
  // Two autosomal markers on different chromosomes: the product of their classes' shares.
  bool other_chromosome_table(PairTable& free) const override;
};
