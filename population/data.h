// The population data object: one loaded population with its marker linkage map, the marker
// genotypes of the genotyped individuals, the trait records and the description of the cross.
// It is the base class of every population class; the analyses read it only through the
// virtual operations declared here.
//
// Where each group of operations is defined:
//   population/data.cpp              constructors, map and marker-numbering queries, labels,
//                                    empty defaults of the virtual operations,
//                                    CalcuMapLength, MkGenomePos, M_M_dst
//   population/trait_records.cpp     record queries over non-missing records (TraitVal, the
//                                    label lists and their raw forms), GenertPermuSeq,
//                                    MissGenoObs, MergeReps, RemoveMissObs, TraitVaries,
//                                    DropTrait
//   population/genotype_prob.cpp     calcu_pk, calcu_pL_2P, calcu_pR_2P, IndMkCoeffA,
//                                    IndMkCoeffD, MkCoeffA, MkCoeffD, PosCoeffA, PosCoeffD
//                                    (genetics branch)
//   population/value_text.h/.cpp     number conversions of the file readers
// Reading the map and data files is a step of the file formats that fills the object: the
// functions ReadFiles, ReadMap, ReadData, ReadMapCart, ReadDataCart, ReadMapMM and ReadDataMM of
// formats/ (formats/data_files.h) take the population to fill. Nothing in this folder calls
// them, nor the operations below that the formats define for their readers and writers:
//   formats/data_files.cpp           SaveFiles
//   formats/format_own_map.cpp       WriteMap, MakeChrLabel
//   formats/format_own_data.cpp      CheckMkCode
//   formats/format_own_write.cpp     WriteData (own data writer)
//   formats/format_qtlcart_write.cpp WriteMapCart, WriteDataCart
// The two-parent classes (data_DH, data_F2, ...) each live in their own file pair and define
// TransMat, AddCoeff and CoeffSqA; the factory is formats/data_creator.h.
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "numerics/matrix.h"
#include "platform/output_file.h"
#include "population/population_codes.h"
#include "settings/analysis_settings.h"

class InputFile;

class data {
 public:
  // Names of the marker code classes in the order of _mk_code.
  inline static const std::vector<std::string> MkCodeNames = {"P1", "P2", "F1", "F1P1", "F1P2"};

  // Two-parent populations: file dialect (0 own, 1 QTL Cartographer, 2 MapMaker/QTL),
  // population code and cross-information codes.
  data(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  // For classes holding data as a virtual base; they set the scalar members themselves.
  data();
  data(const data&) = default;
  data& operator=(const data&) = default;

  // ---- Virtual operations, in the order of the table of virtual functions ----
  // Defined in data.cpp unless noted.
  virtual ~data();
  virtual void Reserved(int a, int b);
  virtual double IntvlDst(int chr, int j) const;
  virtual double MkPos(int n) const;
  virtual double MkPosChr(int chr, int j) const;
  virtual double MkMkDstChr(int chr, int a, int b) const;
  virtual double MapLength() const;
  virtual double MeanIntvl() const;
  virtual int MkIndex(int chr, const std::string& name) const;
  virtual int MkNumChr(int chr) const;
  virtual int ChrNum() const;
  virtual std::string ChrLabel(int chr) const;
  virtual int MkChr(int n) const;
  virtual int MkIndexChr(int n) const;
  virtual bool IsMultiTrait() const;
  virtual int ParentNum() const;
  virtual void ParentGrp(std::vector<std::vector<int>>& out, int chr, int j) const;
  virtual bool IsChrFirstMk(int n) const;
  virtual bool IsChrLastMk(int n) const;
  virtual void IntvlMkNames(int chr, int k, std::string& left, std::string& right) const;
  virtual const std::string& MkName(int n) const;
  virtual double CoeffSqA() const;
  virtual double CoeffSqD() const;
  // Whether all three genotype classes of a locus (QQ, Qq, qq) occur in the population, as in
  // an F2: its additive codes 1, 0 and -1 then have a square that differs between individuals.
  virtual bool ThreeGenotypeClasses() const;
  // Whether the additive codes average 0 over the population's genotype classes (F2, doubled
  // haploids, recombinant inbred lines); a backcross's codes 1 and 0 (or 0 and -1) do not.
  virtual bool CentredAdditiveCodes() const;
  virtual int PopType() const;
  virtual int TotalMkNum() const;
  virtual int MaxMkNameLen() const;
  virtual int TraitNum() const;
  virtual const std::string& TraitName(int trait) const;
  virtual void GrpLabel(int trait, std::vector<std::string>& out) const;
  virtual void PopLabel(int trait, std::vector<std::string>& out) const;     // trait_records.cpp
  virtual void PopLabelRaw(int trait, std::vector<std::string>& out) const;  // trait_records.cpp
  virtual int RepNum() const;
  virtual int EnvNum() const;
  virtual std::vector<std::vector<int>> CrossInfo() const;
  virtual std::vector<std::string> RepLabel(int trait) const;  // trait_records.cpp
  virtual std::vector<std::string> RepLabelAll() const;
  virtual std::vector<std::string> RepLabelRaw(int trait) const;  // trait_records.cpp
  virtual std::vector<std::string> EnvNames() const;
  virtual std::vector<std::string> EnvLabel(int trait) const;  // trait_records.cpp
  virtual std::vector<std::string> EnvLabelAll() const;
  virtual std::vector<std::string> EnvLabelRaw(int trait) const;  // trait_records.cpp
  virtual std::vector<std::string> IndLabel(int trait) const;     // trait_records.cpp
  virtual std::vector<std::string> IndLabelAll() const;
  virtual std::vector<std::string> IndLabelRaw(int trait) const;  // trait_records.cpp
  // count permutation orders of the trait's non-missing working records (trait_records.cpp).
  virtual void GenertPermuSeq(int trait, std::vector<std::vector<int>>& out, int count) const;
  virtual std::vector<int> MissObs(int trait) const;
  virtual void TraitGrpVal(int grp, matrix& out) const;
  // The names of the traits whose values a trait (a trait group: each of its traits) holds.
  virtual std::vector<std::string> TraitMemberNames(int trait) const;
  virtual void TraitVal(int trait, std::vector<double>& out) const;  // trait_records.cpp
  virtual void TraitGrpValRaw(int grp, matrix& out) const;
  virtual void TraitValRaw(int trait, std::vector<double>& out) const;  // trait_records.cpp
  virtual bool IsHeterosisQTL() const;
  virtual bool HasLongIntvl() const;
  virtual bool SetPopRIX();
  // Multiway twins of the coefficient operations: per marker one block (a matrix) of rows
  // per genotype class; empty here, replaced by the multiway classes. They only read the
  // population, so the scans call them from several threads at once.
  virtual void MkCoeffAMT(int trait, std::vector<matrix>& out) const;
  virtual void MkCoeffA(int trait, matrix& out) const;  // genotype_prob.cpp
  virtual void MkCoeffDMT(int trait, std::vector<matrix>& out) const;
  virtual void MkCoeffD(int trait, matrix& out) const;  // genotype_prob.cpp
  virtual void PosCoeffAMT(matrix& out, int trait, int chr, int left, double rL, double rR) const;
  virtual void PosCoeffA(std::vector<double>& out, int trait, int chr, int left, double rL,
                         double rR) const;  // genotype_prob.cpp
  virtual void PosCoeffDMT(matrix& out, int trait, int chr, int left, double rL, double rR) const;
  virtual void PosCoeffD(std::vector<double>& out, int trait, int chr, int left, double rL,
                         double rR) const;  // genotype_prob.cpp
  virtual bool HasGrpLabel() const;
  virtual double CrossPortion(int i) const;
  virtual void RemoveMissObs();  // trait_records.cpp
  virtual void calcu_pk_MT(std::vector<double>& out, int ind, int chr, int left, int right,
                           double rL, double rR, int ref_mk) const;
  virtual void calcu_pR(std::vector<double>& out, int ind, int chr, int first, double r,
                        int ref_mk) const;
  virtual void calcu_pL(std::vector<double>& out, int ind, int chr, int first, double r,
                        int ref_mk) const;
  virtual void TransMatMT(matrix& out, int chr, int ind, double r, int from_mk, int to_mk) const;
  // Genotype-class frequencies of a multiway cross at marker j of the chromosome (merged by
  // the parents the marker cannot tell apart), or between markers when j is -1; empty here.
  virtual void ClassFreqMT(int chr, int j, std::vector<double>& out) const;
  // Transition matrix between two loci r apart given the code of the farther one; the
  // two-parent classes define it (empty here).
  virtual void TransMat(matrix& out, double r, char code) const;
  virtual void CalcuGenoFreq(int chr, int j);
  virtual void AddCoeff();

  // ---- Plain operations ----
  // data.cpp
  void CalcuMapLength();
  double MkGenomePos(int n) const;
  double M_M_dst(int a, int b) const;
  // formats/data_files.cpp
  // Writes the map and data files in the dialect format (0 own, 1 QTL Cartographer); the own
  // map's distances carry at least precision significant digits. As every output of the
  // program: a target that is a folder, a device, a pipe or one of the files the population
  // was read from (or one of the other inputs the caller names) is refused before
  // anything is written; both files are written beside their targets and replace them as a
  // pair only when both are complete, so that a failure leaves the earlier files as they were.
  void SaveFiles(FileDialect format, const std::string& map_path, const std::string& data_path,
                 int precision, const std::vector<NamedInput>& other_inputs = {}) const;
  // The map and data files the population was read from ("" before a load), as absolute paths.
  const std::string& MapFileRead() const { return _map_file_read; }
  const std::string& DataFileRead() const { return _data_file_read; }
  // trait_records.cpp
  std::vector<int> MissGenoObs(int trait, std::vector<int> markers) const;
  void MergeReps();
  // Whether the trait's non-missing working records hold at least two different values.
  bool TraitVaries(int trait) const;
  // Removes the trait, its name and its records; the traits after it move up by one.
  virtual void DropTrait(int trait);
  // formats/format_own_map.cpp
  // precision: the fewest significant digits of the distances written. The stream form writes
  // the text only; the path form also opens and checks the file.
  void WriteMap(const std::string& path, int precision) const;
  void WriteMap(std::ostream& out, int precision) const;
  void MakeChrLabel();
  // formats/format_own_data.cpp
  void CheckMkCode(const std::vector<std::string>& items);
  // formats/format_own_write.cpp
  void WriteData(const std::string& path) const;
  void WriteData(std::ostream& out) const;
  // formats/format_qtlcart_write.cpp
  void WriteMapCart(const std::string& path) const;
  void WriteMapCart(std::ostream& out) const;
  void WriteDataCart(const std::string& path) const;
  void WriteDataCart(std::ostream& out) const;
  // genotype_prob.cpp: conditional probabilities of QQ, Qq, qq of individual ind at a
  // putative QTL between markers left and right of chromosome chr, and their one-sided factors.
  void calcu_pk(std::vector<double>& out, int ind, int chr, int left, int right, double rL,
                double rR, char code) const;
  void calcu_pL_2P(std::vector<double>& out, int ind, int chr, int k0, double r0, char code) const;
  void calcu_pR_2P(std::vector<double>& out, int ind, int chr, int k0, double r0, char code) const;
  double IndMkCoeffA(int ind, int chr, int j) const;
  // MkCoeffA (additive) or MkCoeffD of the listed individuals, one entry per listed individual.
  void MkCoeffOf(const std::vector<int>& individuals, bool additive, matrix& out) const;
  // PosCoeffA (additive) or PosCoeffD of the listed individuals.
  void PosCoeffOf(const std::vector<int>& individuals, bool additive, std::vector<double>& out,
                  int chr, int left, double rL, double rR) const;
  double IndMkCoeffD(int ind, int chr, int j) const;
  // Raises an error naming the individual and marker(s) when some individual's marker codes
  // cannot occur in the population (called by AddCoeff of the two-parent classes, once the
  // genotype frequencies are known).
  void CheckGenotypeCodes() const;
  // Refuses a map with a chromosome name given twice or a distance above the bound between
  // adjacent markers.
  void CheckMapRead(const std::string& map_path) const;  // data_checks.cpp
  // Refuses data with a marker name given twice or, without replications, two trait records
  // of one individual in one environment.
  void CheckDataRead(const std::string& data_path) const;  // data_checks.cpp
  // The first trait record (as read) that repeats an earlier one's individual in its
  // environment and replication, and that earlier one: false when there is none.
  bool RepeatedRecords(std::size_t& first, std::size_t& second) const;  // data_checks.cpp
  // Throws the message of those two records of the data file.
  void RefuseRepeatedRecords(const std::string& data_path, std::size_t first,
                             std::size_t second) const;  // data_checks.cpp
  // A stored genotype code as the data file writes it: QTL Cartographer's numbers and
  // MapMaker/QTL's symbols as their readers noted them; the own format's characters as stored.
  std::string CodeAsWritten(char code) const;  // data_checks.cpp
  // Reads the dominant codes of doubled haploids and recombinant inbred lines as the homozygote
  // they leave ("not P2" as P1, "not P1" as P2), with one warning per marker and a closing
  // count (homozygous_lines.cpp).
  void ReadDominantCodesOfHomozygousLines(const std::string& data_path);
  // Per chromosome and marker, whether the marker is typed codominantly (its codes not mostly
  // those of a single dominant phase), so that it can show a heterozygote
  // (population_type_checks.cpp).
  std::vector<std::vector<bool>> CodominantMarkers() const;
  // The residual heterozygosity of a line derived at F4: the largest expected share of
  // heterozygotes that doubled haploids and recombinant inbred lines are read with.
  static constexpr double kResidualHeterozygosity = 0.125;
  // The largest share of heterozygotes at the codominant markers of that many typed lines that
  // is read: kResidualHeterozygosity raised by two binomial standard deviations.
  static double HeterozygoteLimit(long long individuals);  // homozygous_lines.cpp
  // Reads the heterozygous genotypes of doubled haploids and recombinant inbred lines as
  // missing, with one warning per marker and a closing count that names their share at the
  // codominant markers; refuses the file when the share is above HeterozygoteLimit
  // (homozygous_lines.cpp).
  void ReadFewHeterozygotesOfHomozygousLines(const std::string& data_path,
                                             const std::vector<std::vector<bool>>& codominant);
  // Throws the refusal of lines with too many heterozygotes: the first of them, their count
  // and share, the limit, and the population whose ratios the codominant genotypes (P1, F1, P2
  // counts in `classes`) come nearest.
  void RefuseHeterozygotes(const std::string& data_path, long long heterozygotes, long long typed,
                           long long individuals, const std::array<double, 3>& classes,
                           const std::vector<std::vector<bool>>& codominant) const;
  bool IsHeterozygousCode(char code) const;  // homozygous_lines.cpp
  // The first line of the refusal of the heterozygous genotype of individual i at marker j of
  // chromosome c in doubled haploids or inbred lines, and the line of the individual's record
  // (own format; 0 otherwise).
  std::string GenotypeOfNoLineText(const std::string& data_path, std::size_t c, std::size_t i,
                                   std::size_t j, std::size_t& line) const;
  // Refuses heterozygous genotypes in doubled haploids and recombinant inbred lines.
  void CheckHomozygousLines(const std::string& data_path) const;  // homozygous_lines.cpp
  // Rewrites the other parent's homozygote in a backcross as a missing genotype, with one
  // warning per marker and a closing count; refuses the file when the code is the
  // population's rather than a few markers' (population_type_checks.cpp).
  void ReadOtherHomozygoteAsMissing(const std::string& data_path);
  // Doubled haploids, inbred lines and backcrosses: refuses a file whose genotype ratios
  // depart toward those of another two-parent population on most of the chromosomes that tell
  // them apart, alone or together, and on at least four, naming that population; warns of every
  // chromosome that departs in a file that loads, naming it (population_type_checks.cpp). F2
  // types are tested by CheckGenotypeClasses.
  void CheckChromosomeRatios(const std::string& data_path);
  // The test of CheckChromosomeRatios for any two-parent type: throws the refusal, returns the
  // warnings (none when no chromosome departs) and sets named_class, when given, to the genotype
  // class the first of them names.
  std::vector<std::string> ChromosomeRatioWarnings(const std::string& data_path,
                                                   int* named_class = nullptr) const;
  // Refuses an F2-type population whose codominant genotypes lack a class it must show but for
  // genotyping errors, or whose ratios are another population's on every chromosome, and warns
  // of one that shows such a class far below its share, once the genotype frequencies are set
  // (population_type_checks.cpp).
  void CheckGenotypeClasses(const std::string& data_path);
  // What the last load of files read in a way of its own and tells the user (genotypes read as
  // missing, lines left unread): one line each, in the order met.
  const std::vector<std::string>& LoadWarnings() const { return _load_warnings; }
  // Warns of every marker that has no genotype in any individual.
  void NoteMarkersWithoutGenotypes(const std::string& data_path);  // data_checks.cpp
  // Refuses a population that no run can map: a trait without values or with values too
  // large for finite sums of squares, or markers of which none segregates.
  void CheckMappable() const;  // data_checks.cpp

 protected:
  friend class data_MV;
  // The readers of formats/ that fill the object: the choice of the dialect's readers, which
  // notes the files read, and the readers of the map and data files, one per file and dialect.
  friend void ReadMapOf(data& population, const std::string& map_path, double walk_speed);
  friend void ReadDataOf(data& population, const std::string& data_path,
                         AnalysisSettings& settings);
  friend void ReadDataOf(data& population, const InputFile& data_file, AnalysisSettings& settings);
  friend void ReadFiles(data& population, const std::string& map_path, const std::string& data_path,
                        AnalysisSettings& settings);
  friend void ReadFiles(data& population, const std::string& map_path, const InputFile& data_file,
                        AnalysisSettings& settings);
  friend class OwnMapReader;
  friend class OwnDataReader;
  friend class CartMapReader;
  friend class CartDataReader;
  friend class MapMakerMapReader;
  friend class MapMakerDataReader;
  friend class data_MV_RIX;

  bool _paternal = false;
  bool _maternal = false;
  bool _heterosis_qtl = false;
  bool _long_intvl = false;
  FileDialect _format = FileDialect::own;
  double _dist_factor = 1.0;
  std::string _dist_unit;
  std::string _map_func;
  std::vector<std::string> _chr_names;
  std::vector<std::string> _chr_labels;
  std::vector<int> _mk_num;
  std::vector<std::vector<double>> _mk_dst;
  int _chr_num = 0;
  double _map_length = 0.0;
  std::string _pop_name;
  // 1-based line of the data file that declares the population type; 0 when unknown.
  std::size_t _pop_line = 0;
  PopCode _pop_type = PopCode::DH;
  int _parent_num = 2;
  int _cross_num = 0;
  std::vector<int> _cross_info;
  int _obs_num = 0;
  int _obs_num_raw = 0;
  int _ind_num_file = 0;
  int _ind_num = 0;
  bool _has_rep = false;
  bool _has_env = false;
  int _total_mk = 0;
  int _trait_num = 0;
  int _grp_num = 0;
  std::vector<char> _mk_code;
  // How the data file writes each class of _mk_code, where its dialect stores codes of its own
  // (QTL Cartographer's numbers, MapMaker/QTL's symbols); empty for the own format.
  std::vector<std::string> _code_texts;
  std::vector<std::vector<std::string>> _mk_names;
  std::vector<std::string> _ind_names;
  std::vector<std::string> _ind_names_file;
  std::vector<std::vector<std::vector<char>>> _genotypes;
  std::vector<std::vector<std::vector<char>>> _genotypes_file;
  std::vector<std::string> _trait_names;
  int _rep_num = 0;
  int _env_num = 0;
  std::vector<std::string> _rep_names;
  std::vector<std::string> _env_names;
  std::vector<std::string> _rep_labels;
  std::vector<std::string> _env_labels;
  std::vector<std::string> _env_labels_raw;
  std::vector<std::string> _ind_labels;
  std::vector<std::string> _ind_labels_raw;
  std::vector<std::vector<int>> _ind_index;
  std::vector<std::vector<std::string>> _trait_vals;
  std::vector<std::vector<std::string>> _trait_vals_raw;
  std::vector<std::vector<int>> _miss_obs;
  std::vector<std::vector<int>> _miss_obs_raw;
  std::vector<double> _geno_freq;
  std::string _map_file_read;
  std::string _data_file_read;
  std::vector<std::string> _load_warnings;
};
