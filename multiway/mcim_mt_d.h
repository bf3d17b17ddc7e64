// The multiway dominance model for crosses whose individuals carry two different parent
// alleles (immortalised F2 and RIX kinds): one additive effect per parent allele and one
// dominance effect per unordered pair of different parent alleles (D12 .. D(n-1)n) at every QTL.
//
// Where the operations are defined:
//   multiway/mcim_mt_d.cpp          construction, the genotype index, the allele-pair columns,
//                                   their merging and the grouping of parents and allele pairs
//   multiway/mcim_mt_d_effects.cpp  effect estimation, the table header, the heritability and
//                                   variance-component texts
#pragma once

#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "multiway/mcim_mt.h"

class mixed_model_MT;

class MCIM_MT_D : public virtual MCIM_MT {
 public:
  MCIM_MT_D(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the base part of a subclass, whose constructor builds MCIM, does the set-up and calls
  // InitGenotypeIndex.
  MCIM_MT_D();

 public:
  ~MCIM_MT_D() override;

  // Genotype class of every two parents: i for the homozygote of parent i, n + k for the
  // heterozygote of the allele pair k ((0,1), (0,2), ..., (n-2,n-1)).
  void InitGenotypeIndex();
  const std::vector<ivector>& GenotypeIndex() const { return _geno_index; }
  // Number of allele pairs, n(n-1)/2.
  int PairNum() const { return _parent_num * (_parent_num - 1) / 2; }

  // ---- Coefficients (mcim_mt_d.cpp) ----
  // The parent-allele columns followed by the allele-pair columns of a putative QTL, each kind
  // with its identical columns merged between markers.
  void CalcuPosCoeff(int trait, int interval, double position, matrix& out) const override;
  // One parent-allele column less for the mean, and one column per allele pair.
  double ScanCommonDf1() const override { return _parent_num - 1.0 + PairNum(); }
  // The allele-pair columns (probability of each heterozygote) at a position.
  void CalcuParentPairCoeff(matrix& out, int trait, int interval, double position) const;
  // Merges identical allele-pair columns (all m of them, between markers): the second column of
  // an identical two is added into the first and dropped, and so is the pair of the two
  // parents that make them identical.
  void MergeSameParentPairs(matrix& pairs) const;
  // Merges parents whose columns are exactly identical (between markers; at a marker the data
  // object has merged them), with their allele-pair columns, and gives the parent groups and
  // the allele-pair groups (one per two parent groups, listing genotype classes).
  void GroupParentPairs(matrix& parentCols, matrix& pairCols, ParentGroups& parentGroups,
                        ParentGroups& pairGroups, int interval, double position) const;

  // ---- Estimation and texts (mcim_mt_d_effects.cpp) ----
  void EstimateEffect(int precision) override;
  void OutputEffectHead(int trait, int name_width, int value_width) override;
  void CalcuHeritability(int trait) override;
  void OutputHeritability(int precision, int width) override;
  void OutputVarComp(int precision, int width) override;

 protected:
  // The allele-pair columns of a QTL and the groups of its parents and allele pairs.
  void AllelePairBlock(int t, const Locus& locus, matrix& A, matrix& D,
                       ParentGroups& parent_groups, ParentGroups& pair_groups) const override;
  // The "_QTL_heritability" texts with q^2(a) and q^2(d).
  void ComposeDominanceHeritText(int precision, int width);
};
