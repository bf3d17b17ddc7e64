// The population data of a multiway cross (four or eight inbred parents): marker genotypes as
// founder codes, the parent groups that each marker cannot tell apart, and the genotype
// probabilities and coefficients of markers and putative QTL with one effect per parent allele.
//
// Where each group of operations is defined:
//   population/data_mt.cpp          genotype classes, tokens, parent groups, chromosome ends,
//                                   permutation orders
//   formats/format_multiway.cpp     ReadMultiwayData, ReadMarkerSection: the header and marker
//                                   section of the reader of the multiway form of the own data
//                                   format (ReadData of formats/format_own.h, whose trait
//                                   section is that of the two-parent form), nothing here calls
//                                   them
//   population/multiway_prob.cpp    calcu_pk_MT, calcu_pL, calcu_pR, the marker and position
//                                   coefficients and the heterozygote weights
// The transition matrices and class frequencies are supplied by data_MT_Allele
// (population/data_mt_allele.h).
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "population/data.h"

class ReadPlace;

class data_MT : public virtual data {
 public:
  // Parent names of the "_MarkerCode" items, and the conjunction item.
  inline static const std::vector<std::string> ParentNames = {"P1", "P2", "P3", "P4",         "P5",
                                                              "P6", "P7", "P8", "Conjunction"};

  data_MT();
  ~data_MT() override;

  void ParentGrp(std::vector<std::vector<int>>& out, int chr, int j) const override;
  // k: the 0-based global marker number.
  bool IsChrFirstMk(int k) const override;
  bool IsChrLastMk(int k) const override;
  void GenertPermuSeq(int trait, std::vector<std::vector<int>>& out, int count) const override;
  void MkCoeffAMT(int trait, std::vector<matrix>& out) const override;
  void MkCoeffDMT(int trait, std::vector<matrix>& out) const override;
  void PosCoeffAMT(matrix& out, int trait, int chr, int left, double rL, double rR) const override;
  void PosCoeffDMT(matrix& out, int trait, int chr, int left, double rL, double rR) const override;
  // Class probabilities of the individual at the position, with the class frequencies of the
  // position (those of marker ref_mk when the position lies on it).
  void calcu_pk_MT(std::vector<double>& out, int ind, int chr, int left, int right, double rL,
                   double rR, int ref_mk) const override;
  void calcu_pR(std::vector<double>& out, int ind, int chr, int first, double r,
                int ref_mk) const override;
  void calcu_pL(std::vector<double>& out, int ind, int chr, int first, double r,
                int ref_mk) const override;

  // Number of genotype classes: n homozygotes and n(n-1)/2 heterozygous pairs.
  int ClassNum() const { return _parent_num + _parent_num * (_parent_num - 1) / 2; }
  int ClassOf(int a, int b) const;
  void BuildGenoIndex();
  void ReadParentCodes(const std::vector<std::string>& items);
  bool IsValidGenotype(const std::string& token) const;
  int ParentIndices(const std::string& piece, std::vector<int>& out) const;
  std::string GenotypeCode(const std::string& token) const;
  void CheckMkData();
  // Class number of a class code, or -1 when it names no class (missing or unknown).
  int ClassIndex(const std::string& code) const;
  // Allele shares and heterozygote coefficients of the individual at marker j, given the class
  // frequencies (and heterozygote weights) of the marker.
  std::vector<double> IndMkCoeffAMT(int ind, int chr, int j, const std::vector<double>& freq) const;
  std::vector<double> IndMkCoeffDMT(int ind, int chr, int j, const std::vector<double>& freq,
                                    const std::vector<double>& het_weights) const;
  // Weights of the heterozygous classes at marker j (between markers when j is -1).
  void HetWeightsAt(int chr, int j, std::vector<double>& out) const;

  bool Inbred() const { return _inbred; }
  const std::vector<std::string>& GenoCodes() const { return _geno_codes; }
  const std::vector<std::vector<int>>& GenoIndex() const { return _geno_index; }
  const std::vector<double>& GenoFreq() const { return _geno_freq; }
  const std::vector<std::vector<std::vector<int>>>& ParentGroupsOf(int chr) const {
    return _parent_grps[chr];
  }
  const std::string& Conjunction() const { return _conjunction; }

 protected:
  // The reader of the multiway form of the own data file, and its parts: header and marker
  // section (the trait section is read as that of the two-parent form).
  friend void ReadData(data_MT& population, const InputFile& file, AnalysisSettings& settings);
  void ReadMultiwayData(std::istream& in, ReadPlace& place);
  // record_head: the first word, as written, of the record being read.
  void ReadMarkerSection(std::istream& in, ReadPlace& place, std::string& record_head);
  // calcu_pk_MT with the class frequencies of the position given.
  void ClassProbs(std::vector<double>& out, int ind, int chr, int left, int right, double rL,
                  double rR, int ref_mk, const std::vector<double>& freq) const;
  // Splits a token at the conjunction (the whole token when there is none).
  std::vector<std::string> Pieces(const std::string& token) const;
  // Allele shares of the parents from class probabilities: p[a] + half of each heterozygote of a.
  void AlleleShares(const std::vector<double>& p, std::vector<double>& out) const;
  // Likelihood of each class at the position from the product of the walk's step matrices
  // (all ones without a step).
  void WalkLikelihood(const std::vector<matrix>& walk, std::vector<double>& q, int K) const;
  // On a marker, only the observed class keeps its likelihood; a code of no class is refused.
  void KeepReference(std::vector<double>& q, int ind, int chr, int ref_mk,
                     const char* message) const;
  // Recombination fractions of marker j treated as a position between its neighbours.
  void MarkerAsPosition(int chr, int j, double& rL, double& rR) const;

  std::vector<std::string> _geno_codes;
  std::vector<char> _parent_codes;
  std::vector<std::vector<int>> _geno_index;
  std::vector<std::vector<std::vector<std::string>>> _mk_tokens;
  std::vector<std::vector<std::vector<std::string>>> _mk_genos;
  std::vector<std::vector<std::vector<std::string>>> _mk_genos_file;
  std::vector<std::vector<std::vector<std::vector<int>>>> _parent_grps;
  bool _inbred = false;
  std::string _conjunction;
};
