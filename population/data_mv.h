// The population of several traits analysed together: a wrapper around a loaded single-trait
// population that presents every trait group of the data file as one trait. Wherever an
// operation takes a trait index the wrapper takes a group index and answers for the records on
// which every trait of the group has a value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "population/data.h"

class data_MV : public virtual data {
 public:
  // Wraps the loaded population (the wrapper owns it from now on). When the population was read
  // from the own format, the trait groups come from the "_TraitNumber" line of data_file.
  data_MV(std::unique_ptr<data> wrapped, const InputFile& data_file);
  // The same, loading the data file from its path.
  data_MV(std::unique_ptr<data> wrapped, const std::string& map_path, const std::string& data_path);
  ~data_MV() override;

  double IntvlDst(int chr, int j) const override;
  double MkPos(int n) const override;
  double MkPosChr(int chr, int j) const override;
  double MkMkDstChr(int chr, int a, int b) const override;
  double MapLength() const override;
  double MeanIntvl() const override;
  int MkIndex(int chr, const std::string& name) const override;
  std::string ChrLabel(int chr) const override;
  int MkChr(int n) const override;
  int MkIndexChr(int n) const override;
  bool IsMultiTrait() const override;
  int ParentNum() const override;
  bool IsChrFirstMk(int n) const override;
  bool IsChrLastMk(int n) const override;
  void IntvlMkNames(int chr, int k, std::string& left, std::string& right) const override;
  const std::string& MkName(int n) const override;
  double CoeffSqA() const override;
  bool ThreeGenotypeClasses() const override;
  bool CentredAdditiveCodes() const override;
  double CoeffSqD() const override;
  int PopType() const override;
  int TotalMkNum() const override;
  int MaxMkNameLen() const override;
  int TraitNum() const override;
  const std::string& TraitName(int grp) const override;
  void PopLabel(int grp, std::vector<std::string>& out) const override;
  void PopLabelRaw(int grp, std::vector<std::string>& out) const override;
  int RepNum() const override;
  int EnvNum() const override;
  std::vector<std::vector<int>> CrossInfo() const override;
  std::vector<std::string> RepLabel(int grp) const override;
  std::vector<std::string> RepLabelRaw(int grp) const override;
  std::vector<std::string> EnvNames() const override;
  std::vector<std::string> EnvLabel(int grp) const override;
  std::vector<std::string> EnvLabelRaw(int grp) const override;
  std::vector<std::string> IndLabel(int grp) const override;
  std::vector<std::string> IndLabelRaw(int grp) const override;
  // Permutation orders of the group's records, within environments when there are several.
  void GenertPermuSeq(int grp, std::vector<std::vector<int>>& out, int count) const override;
  // One value list per trait of the group, over the group's records.
  void TraitGrpVal(int grp, matrix& out) const override;
  std::vector<std::string> TraitMemberNames(int grp) const override;
  void TraitGrpValRaw(int grp, matrix& out) const override;
  // The values of the group's first trait over the group's records.
  void TraitVal(int grp, std::vector<double>& out) const override;
  void TraitValRaw(int grp, std::vector<double>& out) const override;
  bool IsHeterosisQTL() const override;
  bool HasLongIntvl() const override;
  void MkCoeffA(int grp, matrix& out) const override;
  void MkCoeffD(int grp, matrix& out) const override;
  void PosCoeffA(std::vector<double>& out, int grp, int chr, int left, double rL,
                 double rR) const override;
  void PosCoeffD(std::vector<double>& out, int grp, int chr, int left, double rL,
                 double rR) const override;
  // Per group: the records of its individuals and the records on which a trait of it is missing.
  void RemoveMissObs() override;
  // Removes the group and its record lists; its traits stay in the lists of the wrapped
  // population, where other groups may name them. The groups after it move up by one.
  void DropTrait(int grp) override;

  // The wrapped single-trait population.
  const data& Wrapped() const { return *_data; }
  // Per group, the 0-based indices of its traits in the wrapped population's trait list.
  const std::vector<std::vector<int>>& TraitGroups() const { return _trait_grps; }

 protected:
  // Reads the trait groups of the "_TraitNumber" line(s) before "*MarkerBegin*".
  void ReadTraitGrp(const InputFile& file);
  // Group names: the names of the group's traits joined by ", ".
  void SetTraitGrpName();
  // Copies the map, genotypes and records of the wrapped population into the own part.
  void CopyRecords();

  std::unique_ptr<data> _data;
  std::vector<std::string> _grp_names;
  std::vector<std::vector<int>> _trait_grps;

 private:
  void Build(const InputFile& data_file);
  // The labels of the group's records in source (working or raw records).
  std::vector<std::string> GroupLabels(const std::vector<std::string>& source, int grp,
                                       bool raw) const;
  // One value list per trait of the group over its working or raw records.
  void GroupValues(int grp, bool raw, matrix& out) const;
};
