// Genotype probabilities and additive and dominance coefficients of two-parent populations at
// markers and at putative QTL positions between markers, and the load-time check that every
// individual's marker codes can occur in the population.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "population/genotype_codes.h"

namespace {

using Prob3 = std::array<double, 3>;

// Scratch matrix for the transition matrices of the walks; reused, so the walks allocate
// nothing once it has its 3 x 3 shape.
thread_local matrix t_trans;

// What the walks along one chromosome of one individual read from the population.
struct IndChromosome {
  const data& pop;                   // transition matrices of the population class
  const std::vector<char>& codes;    // marker codes of the individual on the chromosome
  const std::vector<double>& dst;    // distances between adjacent markers (cM)
  const std::vector<char>& mk_code;  // code characters P1, P2, F1, F1P1, F1P2
  const std::vector<double>& freq;   // expected frequencies of QQ, Qq, qq
};

// A walk from a test position outward ends at the first marker with a parent's code, P1 or P2.
// A dominant code (F1P1, F1P2) leaves two genotypes open, so the walk goes on past it, past
// either of the two alike: the probabilities do not depend on which parent is called P1. The
// heterozygote's code F1 does not end a walk either (doubled haploids read it as missing);
// where it fixes the genotype, the codes beyond it scale the probability of every genotype
// alike, so walking on changes nothing but the cost.
bool StopsWalk(const std::vector<char>& mk_code, char g) {
  return GenoCode::Is(mk_code, GenoCode::kP1, g) || GenoCode::Is(mk_code, GenoCode::kP2, g);
}

// The genotype classes that the code of the QTL locus itself allows: what the code stands
// for. A code whose reading leaves no genotype of the population (P2 in a backcross to P1,
// F1 in doubled haploids) is read by the population's own code rule instead, the columns its
// transition matrix keeps at r = 0.
GenoMask QtlCodeMask(const data& pop, const std::vector<char>& mk_code,
                     const std::vector<double>& freq, char code) {
  const GenoMask meaning = GenoCode::Meaning(mk_code, code);
  for (int a = 0; a < 3; ++a) {
    if (meaning[a] && freq[a] > 0) return meaning;
  }
  pop.TransMat(t_trans, 0.0, code);
  return {t_trans[0][0] > 0, t_trans[1][1] > 0, t_trans[2][2] > 0};
}

// Probability of the marker codes met walking from marker k0 outward (dir = -1 towards
// marker 0, +1 towards the chromosome's end) given each genotype of the QTL locus, which lies
// r0 from marker k0. The walk ends after the first marker with the P1 or P2 code. The chain
// product P = M_1 M_2 ... M_s is summed over all genotype paths outward; out[a] is the row
// sum of P. Genotypes that the QTL's own code excludes get 0.
void SideFactor(const IndChromosome& ind, int k0, int dir, double r0, char code, Prob3& out) {
  const int n = static_cast<int>(ind.codes.size());
  std::array<std::array<double, 3>, 3> P{};
  bool empty = true;
  for (int k = k0; k >= 0 && k < n; k += dir) {
    const char g = ind.codes[k];
    double r = r0;
    if (k != k0) {
      const int interval = dir < 0 ? k + 1 : k;  // distance between markers k and k - dir
      assert(interval < static_cast<int>(ind.dst.size()));
      r = GenetFunc::r(ind.dst[interval]);
    }
    ind.pop.TransMat(t_trans, r, g);
    const matrix& M = t_trans;
    if (empty) {
      for (int a = 0; a < 3; ++a) P[a] = {M[a][0], M[a][1], M[a][2]};
      empty = false;
    } else {
      std::array<std::array<double, 3>, 3> next;
      for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
          double sum = 0.0;
          for (int j = 0; j < 3; ++j) sum += P[a][j] * M[j][b];
          next[a][b] = sum;
        }
      }
      P = next;
    }
    if (StopsWalk(ind.mk_code, g)) break;
  }
  if (empty) {
    out = {1.0, 1.0, 1.0};
  } else {
    for (int a = 0; a < 3; ++a) out[a] = P[a][0] + P[a][1] + P[a][2];
  }

  const GenoMask allowed = QtlCodeMask(ind.pop, ind.mk_code, ind.freq, code);
  for (int a = 0; a < 3; ++a) {
    if (!allowed[a]) out[a] = 0.0;
  }
}

// P(QTL genotype a | codes) = f_a L_a R_a / sum_b f_b L_b R_b; all 0 when no genotype can
// explain the codes.
void CondProb(const IndChromosome& ind, int kL, int kR, double rL, double rR, char code, Prob3& p) {
  Prob3 L;
  Prob3 R;
  SideFactor(ind, kL, -1, rL, code, L);
  SideFactor(ind, kR, +1, rR, code, R);
  assert(ind.freq.size() == 3);
  double s = 0.0;
  for (int a = 0; a < 3; ++a) {
    const double t = L[a] * R[a];
    p[a] = ind.freq[a] * t;
    s += ind.freq[a] * t;
  }
  if (IsEqual(s, 0.0) || Abs(s) > 1e28) {
    p = {0.0, 0.0, 0.0};
  } else {
    for (double& x : p) x /= s;
  }
}

void CheckPkArgs(int ind, int chr, int right, double rL, double rR) {
  if (chr < 0 || ind < 0 || right < 0 || rL < 0 || rL > 0.5 || rR < 0 || rR > 0.5) {
    throw Error("Illegal inputted parameters! data::calcu_pk");
  }
}

double AdditiveOf(const Prob3& p) { return p[0] - p[2]; }
double DominanceOf(const Prob3& p) { return 0.5 * (p[1] - p[0] - p[2]); }

}  // namespace

void data::calcu_pL_2P(std::vector<double>& out, int ind, int chr, int k0, double r0,
                       char code) const {
  assert(chr >= 0 && chr < static_cast<int>(_genotypes.size()));
  assert(ind >= 0 && ind < static_cast<int>(_genotypes[chr].size()));
  const IndChromosome view{*this, _genotypes[chr][ind], _mk_dst[chr], _mk_code, _geno_freq};
  Prob3 side;
  SideFactor(view, k0, -1, r0, code, side);
  out.assign(side.begin(), side.end());
}

void data::calcu_pR_2P(std::vector<double>& out, int ind, int chr, int k0, double r0,
                       char code) const {
  assert(chr >= 0 && chr < static_cast<int>(_genotypes.size()));
  assert(ind >= 0 && ind < static_cast<int>(_genotypes[chr].size()));
  assert(k0 >= 0);
  const IndChromosome view{*this, _genotypes[chr][ind], _mk_dst[chr], _mk_code, _geno_freq};
  Prob3 side;
  SideFactor(view, k0, +1, r0, code, side);
  out.assign(side.begin(), side.end());
}

void data::calcu_pk(std::vector<double>& out, int ind, int chr, int left, int right, double rL,
                    double rR, char code) const {
  CheckPkArgs(ind, chr, right, rL, rR);
  assert(chr < static_cast<int>(_genotypes.size()));
  assert(ind < static_cast<int>(_genotypes[chr].size()));
  const IndChromosome view{*this, _genotypes[chr][ind], _mk_dst[chr], _mk_code, _geno_freq};
  Prob3 p;
  CondProb(view, left, right, rL, rR, code, p);
  out.assign(p.begin(), p.end());
}

namespace {

// Probabilities at marker j estimated from its neighbours, the marker's own code restricting
// the classes.
void MarkerProb(const IndChromosome& ind, int j, int mk_num, Prob3& p) {
  const double rL = GenetFunc::r(ind.dst[j]);
  const double rR = j != mk_num - 1 ? GenetFunc::r(ind.dst[j + 1]) : 0.0;
  CheckPkArgs(0, 0, j + 1, rL, rR);
  CondProb(ind, j - 1, j + 1, rL, rR, ind.codes[j], p);
}

}  // namespace

// P1 = QQ gives 1, P2 = qq gives -1, F1 = Qq gives 0; other codes the expectation p_QQ - p_qq.
double data::IndMkCoeffA(int ind, int chr, int j) const {
  assert(chr >= 0 && chr < _chr_num && ind >= 0 && ind < static_cast<int>(_genotypes[chr].size()));
  assert(j >= 0 && j < _mk_num[chr]);
  const char g = _genotypes[chr][ind][j];
  if (GenoCode::Is(_mk_code, GenoCode::kP1, g)) return 1.0;
  if (GenoCode::Is(_mk_code, GenoCode::kP2, g)) return -1.0;
  if (GenoCode::Is(_mk_code, GenoCode::kF1, g)) return 0.0;
  Prob3 p;
  MarkerProb({*this, _genotypes[chr][ind], _mk_dst[chr], _mk_code, _geno_freq}, j, _mk_num[chr], p);
  return AdditiveOf(p);
}

// Homozygotes give -0.5, the heterozygote 0.5; other codes the expectation
// (p_Qq - p_QQ - p_qq) / 2.
double data::IndMkCoeffD(int ind, int chr, int j) const {
  assert(chr >= 0 && chr < _chr_num && ind >= 0 && ind < static_cast<int>(_genotypes[chr].size()));
  assert(j >= 0 && j < _mk_num[chr]);
  const char g = _genotypes[chr][ind][j];
  if (GenoCode::Is(_mk_code, GenoCode::kP1, g) || GenoCode::Is(_mk_code, GenoCode::kP2, g)) {
    return -0.5;
  }
  if (GenoCode::Is(_mk_code, GenoCode::kF1, g)) return 0.5;
  Prob3 p;
  MarkerProb({*this, _genotypes[chr][ind], _mk_dst[chr], _mk_code, _geno_freq}, j, _mk_num[chr], p);
  return DominanceOf(p);
}

void data::MkCoeffA(int trait, matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_ind_index.size()));
  MkCoeffOf(_ind_index[trait], true, out);
}

void data::MkCoeffD(int trait, matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_ind_index.size()));
  MkCoeffOf(_ind_index[trait], false, out);
}

void data::MkCoeffOf(const std::vector<int>& individuals, bool additive, matrix& out) const {
  out.clear();
  out.resize(_total_mk);
  int n = 0;
  for (int chr = 0; chr < _chr_num; ++chr) {
    for (int j = 0; j < _mk_num[chr]; ++j, ++n) {
      assert(n < _total_mk);
      std::vector<double>& column = out[n];
      column.resize(individuals.size());
      for (std::size_t q = 0; q < individuals.size(); ++q) {
        column[q] = additive ? IndMkCoeffA(individuals[q], chr, j)
                             : IndMkCoeffD(individuals[q], chr, j);
      }
    }
  }
}

namespace {

// Conditional genotype probabilities of a putative QTL in interval k of chromosome chr for
// every non-missing record of a trait, each turned into one coefficient. A position on the
// left marker (rL = 0) takes that marker's code.
// The marker codes that the two walks of CondProb meet from a test position in interval k:
// leftward from marker k and rightward from marker k + 1, each up to and including the first
// code that ends a walk. Records whose walks meet the same codes get the same probabilities.
// Each side is packed into one word (up to kPackedCodes codes, then their count); a walk
// longer than that has no key.
constexpr int kPackedCodes = 7;

struct WalkKey {
  std::uint64_t left = 0;
  std::uint64_t right = 0;
  bool operator==(const WalkKey& other) const {
    return left == other.left && right == other.right;
  }
};

bool PackWalk(const std::vector<char>& codes, const std::vector<char>& mk_code, int k0, int dir,
              std::uint64_t& packed) {
  const int n = static_cast<int>(codes.size());
  packed = 0;
  int count = 0;
  for (int k = k0; k >= 0 && k < n; k += dir) {
    if (count == kPackedCodes) return false;
    packed |= static_cast<std::uint64_t>(static_cast<unsigned char>(codes[k])) << (8 * count);
    ++count;
    if (StopsWalk(mk_code, codes[k])) break;
  }
  packed |= static_cast<std::uint64_t>(count) << (8 * kPackedCodes);
  return true;
}

// Probabilities of the walks met so far in one pass over the records, by their codes: an open
// table of kWalkSlots entries, each record probing from the hash of its key.
class WalkMemo {
 public:
  // The kept probabilities of key, or null.
  const Prob3* Find(const WalkKey& key) const {
    for (std::size_t slot = Hash(key);; slot = (slot + 1) & (kWalkSlots - 1)) {
      if (!_used[slot]) return nullptr;
      if (_keys[slot] == key) return &_probs[slot];
    }
  }
  // Keeps p for key while the table is at most half full.
  void Keep(const WalkKey& key, const Prob3& p) {
    if (2 * _count >= kWalkSlots) return;
    std::size_t slot = Hash(key);
    while (_used[slot]) slot = (slot + 1) & (kWalkSlots - 1);
    _used[slot] = true;
    _keys[slot] = key;
    _probs[slot] = p;
    ++_count;
  }

 private:
  static constexpr std::size_t kWalkSlots = 256;
  static std::size_t Hash(const WalkKey& key) {
    const std::uint64_t mixed = (key.left * 0x9E3779B97F4A7C15ULL) ^ (key.right + (key.right << 17));
    return static_cast<std::size_t>(mixed >> 32) & (kWalkSlots - 1);
  }
  std::array<bool, kWalkSlots> _used{};
  std::array<WalkKey, kWalkSlots> _keys;
  std::array<Prob3, kWalkSlots> _probs;
  std::size_t _count = 0;
};

template <typename Coefficient>
void PosCoeff(const data& pop, const std::vector<int>& records,
              const std::vector<std::vector<char>>& genotypes, const std::vector<double>& dst,
              const std::vector<char>& mk_code, const std::vector<double>& freq, int k, double rL,
              double rR, Coefficient coefficient, std::vector<double>& out) {
  CheckPkArgs(0, 0, k + 1, rL, rR);
  const bool on_left_marker = IsEqual(rL, 0.0);
  out.clear();
  out.reserve(records.size());
  // The position's code is the left marker's when the position is on it, which the key holds.
  WalkMemo memo;
  Prob3 p;
  for (const int ind : records) {
    assert(ind >= 0 && ind < static_cast<int>(genotypes.size()));
    const std::vector<char>& codes = genotypes[ind];
    assert(k >= 0 && k < static_cast<int>(codes.size()));
    WalkKey key;
    const bool keyed = PackWalk(codes, mk_code, k, -1, key.left) &&
                       PackWalk(codes, mk_code, k + 1, +1, key.right);
    const Prob3* kept = keyed ? memo.Find(key) : nullptr;
    if (kept != nullptr) {
      p = *kept;
    } else {
      const char code = on_left_marker ? codes[k] : '.';
      CondProb({pop, codes, dst, mk_code, freq}, k, k + 1, rL, rR, code, p);
      if (keyed) memo.Keep(key, p);
    }
    out.push_back(coefficient(p));
  }
}

}  // namespace

void data::PosCoeffA(std::vector<double>& out, int trait, int chr, int left, double rL,
                     double rR) const {
  assert(trait >= 0 && trait < static_cast<int>(_ind_index.size()));
  PosCoeffOf(_ind_index[trait], true, out, chr, left, rL, rR);
}

void data::PosCoeffD(std::vector<double>& out, int trait, int chr, int left, double rL,
                     double rR) const {
  assert(trait >= 0 && trait < static_cast<int>(_ind_index.size()));
  PosCoeffOf(_ind_index[trait], false, out, chr, left, rL, rR);
}

void data::PosCoeffOf(const std::vector<int>& individuals, bool additive, std::vector<double>& out,
                      int chr, int left, double rL, double rR) const {
  if (chr < 0) throw Error("Illegal inputted parameters! data::calcu_pk");
  assert(chr < static_cast<int>(_genotypes.size()));
  if (additive) {
    PosCoeff(*this, individuals, _genotypes[chr], _mk_dst[chr], _mk_code, _geno_freq, left, rL,
             rR, AdditiveOf, out);
  } else {
    PosCoeff(*this, individuals, _genotypes[chr], _mk_dst[chr], _mk_code, _geno_freq, left, rL,
             rR, DominanceOf, out);
  }
}

// Walks every individual's chromosomes marker by marker (the forward pass of the Markov chain
// of genotypes along the chromosome) and fails at the first marker whose code cannot follow
// the codes before it: a code the population cannot show at all, or two codes that cannot
// occur together at their map distance (for example P1 and P2 at markers 0 cM apart). Marker
// codes that pass can always be explained by some genotype, so no coefficient of a loaded
// individual falls back to 0 for want of an explanation.
void data::CheckGenotypeCodes() const {
  if (_geno_freq.size() != 3) return;
  std::array<GenoMask, 256> rule_mask;
  std::array<GenoMask, 256> own_mask;
  std::array<bool, 256> known{};
  auto masks_of = [&](char g) -> unsigned char {
    const unsigned char u = static_cast<unsigned char>(g);
    if (!known[u]) {
      TransMat(t_trans, 0.0, g);
      rule_mask[u] = {t_trans[0][0] > 0, t_trans[1][1] > 0, t_trans[2][2] > 0};
      own_mask[u] = QtlCodeMask(*this, _mk_code, _geno_freq, g);
      known[u] = true;
    }
    return u;
  };
  auto informative = [&](char g) {
    const unsigned char u = masks_of(g);
    for (int a = 0; a < 3; ++a) {
      if (_geno_freq[a] > 0 && !(rule_mask[u][a] && own_mask[u][a])) return true;
    }
    return false;
  };
  auto marker_name = [&](int chr, int j) {
    if (chr < static_cast<int>(_mk_names.size()) && j < static_cast<int>(_mk_names[chr].size())) {
      return _mk_names[chr][j];
    }
    return std::to_string(j + 1);
  };
  const std::string population = _pop_name.empty() ? "of this type" : _pop_name;

  const int chr_num =
      std::min({_chr_num, static_cast<int>(_genotypes.size()), static_cast<int>(_mk_dst.size())});
  std::vector<GenoTable> trans;
  for (int chr = 0; chr < chr_num; ++chr) {
    // Transition matrices between adjacent markers with every column kept; a code then
    // keeps the columns of its rule.
    trans.assign(_genotypes[chr].empty() ? 0 : _genotypes[chr][0].size(), GenoTable{});
    for (std::size_t j = 1; j < trans.size() && j < _mk_dst[chr].size(); ++j) {
      TransMat(t_trans, GenetFunc::r(_mk_dst[chr][j]), '.');
      for (int a = 0; a < 3; ++a) trans[j][a] = {t_trans[a][0], t_trans[a][1], t_trans[a][2]};
    }
    for (std::size_t ind = 0; ind < _genotypes[chr].size(); ++ind) {
      const std::vector<char>& codes = _genotypes[chr][ind];
      const std::string ind_name =
          ind < _ind_names.size() ? _ind_names[ind] : std::to_string(ind + 1);
      Prob3 alpha = {_geno_freq[0], _geno_freq[1], _geno_freq[2]};
      int last_informative = -1;
      for (std::size_t j = 0; j < codes.size(); ++j) {
        const unsigned char u = masks_of(codes[j]);
        Prob3 next{};
        for (int b = 0; b < 3; ++b) {
          if (!rule_mask[u][b] || !own_mask[u][b]) continue;
          if (j == 0 || j >= trans.size()) {
            next[b] = alpha[b];
          } else {
            for (int a = 0; a < 3; ++a) next[b] += alpha[a] * trans[j][a][b];
          }
        }
        const double sum = next[0] + next[1] + next[2];
        if (!(sum > 0)) {
          std::ostringstream msg;
          double alone = 0.0;
          for (int b = 0; b < 3; ++b) {
            if (rule_mask[u][b] && own_mask[u][b]) alone += _geno_freq[b];
          }
          if (!(alone > 0) || last_informative < 0) {
            msg << "Marker genotype \"" << CodeAsWritten(codes[j]) << "\" of marker \""
                << marker_name(chr, j) << "\" from ind. " << ind_name
                << " can not occur in population " << population << "! Please check the data file.";
          } else {
            double distance = 0.0;
            for (std::size_t m = last_informative + 1; m <= j; ++m) distance += _mk_dst[chr][m];
            msg << "Marker genotypes \"" << CodeAsWritten(codes[last_informative])
                << "\" of marker \"" << marker_name(chr, last_informative) << "\" and \""
                << CodeAsWritten(codes[j]) << "\" of marker \"" << marker_name(chr, j)
                << "\" from ind. " << ind_name << " can not occur together " << distance
                << " cM apart in population " << population
                << "! Please check the data file and the map.";
          }
          throw Error(msg.str());
        }
        for (int b = 0; b < 3; ++b) alpha[b] = next[b] / sum;
        if (informative(codes[j])) last_informative = static_cast<int>(j);
      }
    }
  }
}
