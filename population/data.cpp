// Constructors, map and marker-numbering queries, label copies and the empty defaults of the
// virtual operations of the population data object.
#include "population/data.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "numerics/error.h"
#include "numerics/tolerance.h"
#include "settings/analysis_settings.h"

// The parent count is fixed at 2 and the cross count is the number of cross-information codes; the
// five marker code characters follow the order of MkCodeNames (P1, P2, F1, F1P1, F1P2).
data::data(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : _format(format),
      _pop_type(pop_type),
      _parent_num(2),
      _cross_num(static_cast<int>(cross_info.size())),
      _cross_info(cross_info),
      _mk_code{'1', '2', '3', '4', '5'} {}

// Every member keeps its in-class default; the deriving class fills the scalars.
data::data() = default;

data::~data() = default;

void data::Reserved(int, int) {}

double data::IntvlDst(int chr, int j) const {
  assert(chr >= 0 && chr < static_cast<int>(_mk_dst.size()));
  assert(j >= 0 && j < static_cast<int>(_mk_dst[chr].size()));
  return _mk_dst[chr][j];
}

// n is the 1-based marker number over the whole genome; MkChr and MkIndexChr turn it into a
// chromosome and a 0-based index within it.
double data::MkPos(int n) const { return MkPosChr(MkChr(n), MkIndexChr(n)); }

// Position is the running sum of _mk_dst[chr][0..j], so entry 0 is the first marker's offset; with
// distances {0, 5, 10}, j = 2 gives 15 and j = -1 gives 0.
double data::MkPosChr(int chr, int j) const {
  double pos = 0.0;
  if (j < 0) return pos;
  assert(chr >= 0 && chr < static_cast<int>(_mk_dst.size()));
  assert(j < static_cast<int>(_mk_dst[chr].size()));
  for (int i = 0; i <= j; ++i) pos += _mk_dst[chr][i];
  return pos;
}

// Entries lo+1..hi are summed, in either argument order, and lo = -1 measures from the chromosome
// start; with {0, 5, 10}, a = 2 and b = 0 give 5 + 10 = 15.
double data::MkMkDstChr(int chr, int a, int b) const {
  const int lo = std::min(a, b);
  const int hi = std::max(a, b);
  double dst = 0.0;
  if (lo == hi) return dst;
  assert(chr >= 0 && chr < static_cast<int>(_mk_dst.size()));
  assert(lo >= -1 && hi < static_cast<int>(_mk_dst[chr].size()));
  for (int i = lo + 1; i <= hi; ++i) dst += _mk_dst[chr][i];
  return dst;
}

double data::MapLength() const { return _map_length; }

// With one marker on every chromosome there is no interval: the mean interval is 0 then.
double data::MeanIntvl() const {
  // 10 markers on 2 chromosomes with a map length of 80 give 8 intervals and a mean of 10.
  const int intervals = _total_mk - _chr_num;
  if (intervals <= 0) return 0.0;
  return _map_length / intervals;
}

// The first matching name wins, returned 1-based; -1 means absent.
int data::MkIndex(int chr, const std::string& name) const {
  assert(chr >= 0 && chr < static_cast<int>(_mk_names.size()));
  const std::vector<std::string>& names = _mk_names[chr];
  for (std::size_t j = 0; j < names.size(); ++j) {
    if (names[j] == name) return static_cast<int>(j) + 1;
  }
  return -1;
}

int data::MkNumChr(int chr) const {
  assert(chr >= 0 && chr < static_cast<int>(_mk_num.size()));
  return _mk_num[chr];
}

int data::ChrNum() const { return _chr_num; }

// Maps of the other dialects carry no short labels: the chromosome name stands in for it,
// and the 1-based chromosome number when there is no name either.
std::string data::ChrLabel(int chr) const {
  assert(chr >= 0);
  if (chr < static_cast<int>(_chr_labels.size())) return _chr_labels[chr];
  if (chr < static_cast<int>(_chr_names.size())) return _chr_names[chr];
  return std::to_string(chr + 1);
}

// Cumulative marker counts locate n: with counts {3, 4}, n = 3 gives 0 and n = 4 gives 1; n above
// the total gives _chr_num.
int data::MkChr(int n) const {
  int s = 0;
  for (int c = 0; c < _chr_num; ++c) {
    s += _mk_num[c];
    if (n <= s) return c;
  }
  return _chr_num;
}

// Counts of earlier chromosomes are subtracted: with {3, 4}, n = 5 leaves b = 2 and returns index
// 1.
int data::MkIndexChr(int n) const {
  int s = 0;
  int b = n;
  for (int c = 0; c < _chr_num; ++c) {
    s += _mk_num[c];
    if (n <= s) break;
    b -= _mk_num[c];
  }
  return b - 1;
}

bool data::IsMultiTrait() const { return false; }

int data::ParentNum() const { return _parent_num; }

void data::ParentGrp(std::vector<std::vector<int>>&, int, int) const {}

// First markers are numbered 1, 1 + _mk_num[0], …; with {3, 4} these are 1 and 4.
bool data::IsChrFirstMk(int n) const {
  int b = 1;
  for (int c = 0; c < _chr_num; ++c) {
    if (n == b) return true;
    b += _mk_num[c];
  }
  return false;
}

// Last markers are the cumulative counts; with {3, 4} these are 3 and 7.
bool data::IsChrLastMk(int n) const {
  int s = 0;
  for (int c = 0; c < _chr_num; ++c) {
    s += _mk_num[c];
    if (n == s) return true;
  }
  return false;
}

// Interval k lies between 0-based markers k and k + 1 of the chromosome.
void data::IntvlMkNames(int chr, int k, std::string& left, std::string& right) const {
  assert(chr >= 0 && chr < static_cast<int>(_mk_names.size()));
  assert(k >= 0 && k + 1 < static_cast<int>(_mk_names[chr].size()));
  left = _mk_names[chr][k];
  right = _mk_names[chr][k + 1];
}

const std::string& data::MkName(int n) const {
  const int chr = MkChr(n);
  const int j = MkIndexChr(n);
  assert(chr >= 0 && chr < static_cast<int>(_mk_names.size()));
  assert(j >= 0 && j < static_cast<int>(_mk_names[chr].size()));
  return _mk_names[chr][j];
}

double data::CoeffSqA() const { return 1.0; }

bool data::CentredAdditiveCodes() const {
  // Without exactly three frequencies the codes count as centred; otherwise the first and third
  // must match within 1e-12, as {0.25, 0.5, 0.25} does and {0.5, 0.5, 0} does not.
  return _geno_freq.size() != 3 || std::fabs(_geno_freq[0] - _geno_freq[2]) < 1e-12;
}

bool data::ThreeGenotypeClasses() const {
  return _geno_freq.size() == 3 && _geno_freq[0] > 0.0 && _geno_freq[1] > 0.0 &&
         _geno_freq[2] > 0.0;
}

double data::CoeffSqD() const { return 0.25; }

int data::PopType() const { return static_cast<int>(_pop_type); }

int data::TotalMkNum() const { return _total_mk; }

int data::MaxMkNameLen() const {
  std::size_t len = 0;
  for (const std::vector<std::string>& names : _mk_names) {
    for (const std::string& name : names) len = std::max(len, name.size());
  }
  return static_cast<int>(len);
}

int data::TraitNum() const { return _trait_num; }

const std::string& data::TraitName(int trait) const {
  assert(trait >= 0 && trait < static_cast<int>(_trait_names.size()));
  return _trait_names[trait];
}

void data::GrpLabel(int, std::vector<std::string>&) const {}

int data::RepNum() const { return _rep_num; }

int data::EnvNum() const { return _env_num; }

// The single cross-information list comes back as the only row.
std::vector<std::vector<int>> data::CrossInfo() const { return {_cross_info}; }

std::vector<std::string> data::RepLabelAll() const { return _rep_labels; }

std::vector<std::string> data::EnvNames() const { return _env_names; }

std::vector<std::string> data::EnvLabelAll() const { return _env_labels; }

std::vector<std::string> data::IndLabelAll() const { return _ind_labels; }

std::vector<int> data::MissObs(int trait) const {
  assert(trait >= 0 && trait < static_cast<int>(_miss_obs.size()));
  return _miss_obs[trait];
}

void data::TraitGrpVal(int, matrix&) const {}

// A plain trait holds only its own values, so its member list is its own name.
std::vector<std::string> data::TraitMemberNames(int trait) const { return {TraitName(trait)}; }

void data::TraitGrpValRaw(int, matrix&) const {}

bool data::IsHeterosisQTL() const { return _heterosis_qtl; }

bool data::HasLongIntvl() const { return _long_intvl; }

bool data::SetPopRIX() {
  _pop_type = PopCode::RIX;
  return true;
}

void data::MkCoeffAMT(int, std::vector<matrix>&) const {}

void data::MkCoeffDMT(int, std::vector<matrix>&) const {}

void data::PosCoeffAMT(matrix&, int, int, int, double, double) const {}

void data::PosCoeffDMT(matrix&, int, int, int, double, double) const {}

bool data::HasGrpLabel() const { return false; }

double data::CrossPortion(int) const { return 1.0; }

void data::calcu_pk_MT(std::vector<double>&, int, int, int, int, double, double, int) const {}

void data::calcu_pR(std::vector<double>&, int, int, int, double, int) const {}

void data::calcu_pL(std::vector<double>&, int, int, int, double, int) const {}

void data::TransMatMT(matrix&, int, int, double, int, int) const {}

// out is cleared so the caller never reads stale frequencies.
void data::ClassFreqMT(int, int, std::vector<double>& out) const { out.clear(); }

void data::TransMat(matrix&, double, char) const {}

void data::CalcuGenoFreq(int, int) {}

void data::AddCoeff() {}

// Only positive entries count, first offsets included; zero or negative distances add nothing.
void data::CalcuMapLength() {
  double length = 0.0;
  for (int c = 0; c < _chr_num; ++c) {
    for (int j = 0; j < _mk_num[c]; ++j) {
      if (_mk_dst[c][j] > 0.0) length += _mk_dst[c][j];
    }
  }
  _map_length = length;
}

// Positive distances of every earlier chromosome are added to the marker's own chromosome
// position; chromosomes of length 50 and 30 put a marker at 10 on the third at 90.
double data::MkGenomePos(int n) const {
  double pos = MkPos(n);
  const int own_chr = MkChr(n);
  for (int c = 0; c < own_chr && c < static_cast<int>(_mk_dst.size()); ++c) {
    for (double d : _mk_dst[c]) {
      if (d > 0.0) pos += d;
    }
  }
  return pos;
}

// Markers on different chromosomes have no map distance, so they are refused with an Error.
double data::M_M_dst(int a, int b) const {
  const int chr = MkChr(a);
  if (MkChr(b) != chr) {
    throw Error("Two markers are not in the same linkage group! double data::M_M_dst");
  }
  return MkMkDstChr(chr, MkIndexChr(a), MkIndexChr(b));
}
