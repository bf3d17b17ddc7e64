// Genotype probabilities of multiway crosses: the conditional probabilities of the founder
// genotype classes of an individual at a putative QTL, from walks along the chromosome to the
// nearest fully informative marker on each side, and the additive (parent-allele) and
// dominance (parent-pair) coefficients of markers and positions built from them.
#include <cassert>

#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/matrix.h"
#include "numerics/tolerance.h"
#include "population/data_mt.h"

namespace {

// The genotype code of the individual at marker m of chromosome c.
const std::string& GenoAt(const std::vector<std::vector<std::vector<std::string>>>& genos, int c,
                          int i, int m) {
  assert(c >= 0 && c < static_cast<int>(genos.size()));
  assert(i >= 0 && i < static_cast<int>(genos[c].size()));
  assert(m >= 0 && m < static_cast<int>(genos[c][i].size()));
  return genos[c][i][m];
}

}  // namespace

// Looks up the class frequencies at ref_mk and passes them on to ClassProbs. The coefficient
// builders that loop over individuals call ClassProbs directly, so they look the frequencies up
// once per marker or position rather than once per individual.
void data_MT::calcu_pk_MT(std::vector<double>& out, int ind, int chr, int left, int right,
                          double rL, double rR, int ref_mk) const {
  std::vector<double> freq;
  ClassFreqMT(chr, ref_mk, freq);
  ClassProbs(out, ind, chr, left, right, rL, rR, ref_mk, freq);
}

void data_MT::ClassProbs(std::vector<double>& out, int ind, int chr, int left, int right, double rL,
                         double rR, int ref_mk, const std::vector<double>& freq) const {
  // rL and rR are recombination fractions and must lie in [0, 0.5]. left is not checked: a
  // negative left gives calcu_pL an empty walk, so the left side counts as uninformative, as for
  // the first marker.
  if (chr < 0 || ind < 0 || right < 0 || rL < 0.0 || rL > 0.5 || rR < 0.0 || rR > 0.5)
    throw Error("Illegal inputted parameters! data::calcu_pk");
  std::vector<double> L, R, LR;
  calcu_pL(L, ind, chr, left, rL, ref_mk);
  calcu_pR(R, ind, chr, right, rR, ref_mk);
  // The two sides multiply class by class, and freq weights them as the prior. For example, freq
  // {0.5, 0.5} and LR {0.2, 0.6} give sum 0.4 and out {0.25, 0.75} after the division below.
  MatFunc::comp_product(L, R, LR);
  assert(freq.size() == LR.size());
  const double sum = MatFunc::vec_multiply(freq, LR);
  MatFunc::comp_product(freq, LR, out);
  // Marker data that no class can produce leave no probability anywhere: the position is then
  // taken as uninformative and gets the class frequencies.
  if (!(sum > 0.0)) {
    out = freq;
    return;
  }
  for (double& p : out) p /= sum;
}

// Right-hand likelihood of the markers from marker first onwards, given each class at the
// position r to the left of it: the product of the step matrices up to the first marker typed
// with a homozygous class, summed over the far class. With ref_mk the position lies on that
// marker, and only the observed class keeps its likelihood.
void data_MT::calcu_pR(std::vector<double>& out, int ind, int chr, int first, double r,
                       int ref_mk) const {
  const int K = ClassNum();
  assert(chr >= 0 && chr < _chr_num);
  std::vector<matrix> walk;
  // Each step goes from marker k-1 to k, using _mk_dst[chr][k] as their distance. The walk stops
  // after the first marker whose class index is below _parent_num; that marker's step is still in
  // the product. An out-of-range first gives no steps.
  for (int k = first; k >= 0 && k < _mk_num[chr]; ++k) {
    walk.emplace_back();
    if (k == first) {
      // The first step starts at the position itself, at fraction r from marker first, and names
      // ref_mk as its origin.
      TransMatMT(walk.back(), chr, ind, r, ref_mk, k);
    } else {
      TransMatMT(walk.back(), chr, ind, GenetFunc::r(_mk_dst[chr][k]), k - 1, k);
    }
    const int j = ClassIndex(GenoAt(_mk_genos, chr, ind, k));
    if (j >= 0 && j < _parent_num) break;
  }
  WalkLikelihood(walk, out, K);
  KeepReference(out, ind, chr, ref_mk, "processing error in void data_MT::calcu_pR !");
}

// Left-hand likelihood: the mirror image of calcu_pR, walking from marker first down to 0.
void data_MT::calcu_pL(std::vector<double>& out, int ind, int chr, int first, double r,
                       int ref_mk) const {
  const int K = ClassNum();
  assert(chr >= 0 && chr < _chr_num);
  std::vector<matrix> walk;
  for (int k = first; k >= 0 && k < _mk_num[chr]; --k) {
    walk.emplace_back();
    if (k == first) {
      TransMatMT(walk.back(), chr, ind, r, ref_mk, k);
    } else {
      // _mk_dst[chr][k + 1] is the distance between markers k and k+1, the same indexing calcu_pR
      // uses going the other way.
      TransMatMT(walk.back(), chr, ind, GenetFunc::r(_mk_dst[chr][k + 1]), k + 1, k);
    }
    const int j = ClassIndex(GenoAt(_mk_genos, chr, ind, k));
    if (j >= 0 && j < _parent_num) break;
  }
  WalkLikelihood(walk, out, K);
  KeepReference(out, ind, chr, ref_mk, "processing error in void data_MT::calcu_pL !");
}

// Row x of the product P holds the chance of the walk given class x at the start. Summing the row
// over the end classes z gives that side's likelihood. An empty walk leaves every class at 1, so
// it changes nothing after normalising.
void data_MT::WalkLikelihood(const std::vector<matrix>& walk, std::vector<double>& q, int K) const {
  q.assign(K, 1.0);
  if (walk.empty()) return;
  matrix P;
  mat_funcion::multi_multiply(walk, P);
  for (int x = 0; x < K; ++x) {
    double sum = 0.0;
    for (int z = 0; z < K; ++z) sum += P[x][z];
    q[x] = sum;
  }
}

void data_MT::KeepReference(std::vector<double>& q, int ind, int chr, int ref_mk,
                            const char* message) const {
  // Without a reference marker, or with its genotype missing ("."), the likelihoods stay as
  // computed. Otherwise only the observed class j keeps its value. Both sides apply this, so their
  // product keeps class j alone. A code that ClassIndex places outside 0..ClassNum()-1 raises the
  // Error.
  if (ref_mk == -1) return;
  const std::string& code = GenoAt(_mk_genos, chr, ind, ref_mk);
  if (code == ".") return;
  const int j = ClassIndex(code);
  if (j < 0 || j >= ClassNum()) throw Error(message);
  for (int x = 0; x < static_cast<int>(q.size()); ++x) {
    if (x != j) q[x] = 0.0;
  }
}

void data_MT::MarkerAsPosition(int chr, int j, double& rL, double& rR) const {
  // This places a position on marker j: rL is the fraction back to marker j-1, and rR is the
  // fraction on to marker j+1, or 0 at the last marker. There calcu_pR gets j+1 == _mk_num and
  // walks no step.
  rL = GenetFunc::r(_mk_dst[chr][j]);
  rR = j + 1 < _mk_num[chr] ? GenetFunc::r(_mk_dst[chr][j + 1]) : 0.0;
}

// A homozygous class gives its whole probability to its parent, and a heterozygous class
// ClassOf(a, b) gives half to each parent. For example, with n = 2, p {0.2, 0.3} and 0.5 for
// ClassOf(0, 1), the result is {0.45, 0.55}.
void data_MT::AlleleShares(const std::vector<double>& p, std::vector<double>& out) const {
  const int n = _parent_num;
  out.assign(n, 0.0);
  for (int a = 0; a < n; ++a) out[a] = p[a];
  for (int a = 0; a < n; ++a) {
    for (int b = a + 1; b < n; ++b) {
      const double half = 0.5 * p[ClassOf(a, b)];
      out[a] += half;
      out[b] += half;
    }
  }
}

// Expected share of the individual's two alleles from each parent at marker j.
std::vector<double> data_MT::IndMkCoeffAMT(int ind, int chr, int j,
                                           const std::vector<double>& freq) const {
  const int n = _parent_num;
  std::vector<double> g(n, 0.0);
  // An observed homozygote counts 1 for its parent, and an observed heterozygote counts 0.5 for
  // each of its two parents. A class index below 0 counts as unobserved, and its shares come from
  // the class probabilities at the marker, with that marker as the reference.
  const int cls = ClassIndex(GenoAt(_mk_genos, chr, ind, j));
  if (cls >= 0 && cls < n) {
    g[cls] = 1.0;
  } else if (cls >= n) {
    for (int a = 0; a < n; ++a) {
      for (int b = a + 1; b < n; ++b) {
        if (ClassOf(a, b) == cls) {
          g[a] = 0.5;
          g[b] = 0.5;
        }
      }
    }
  } else {
    double rL = 0.0, rR = 0.0;
    MarkerAsPosition(chr, j, rL, rR);
    std::vector<double> p;
    ClassProbs(p, ind, chr, j - 1, j + 1, rL, rR, j, freq);
    AlleleShares(p, g);
  }
  return g;
}

// Weights 2/n^2 of the heterozygous classes; at a marker the heterozygotes of a merged parent
// move to the group's first member, and those within a group weigh nothing.
void data_MT::HetWeightsAt(int chr, int j, std::vector<double>& out) const {
  const int n = _parent_num;
  const int H = n * (n - 1) / 2;
  // The base weight 1 / (n * n * 0.25 * 2) equals 2/n^2. For n = 3 there are H = 3 heterozygote
  // classes of 2/9 each. j == -1 marks a position, where no groups apply.
  std::vector<double> w(H, 1.0 / (n * n * 0.25 * 2));
  if (j != -1) {
    assert(chr >= 0 && chr < static_cast<int>(_parent_grps.size()));
    assert(j >= 0 && j < static_cast<int>(_parent_grps[chr].size()));
    for (const std::vector<int>& group : _parent_grps[chr][j]) {
      auto in_group = [&](int k) {
        for (int g : group) {
          if (g == k) return true;
        }
        return false;
      };
      for (size_t u = 0; u < group.size(); ++u) {
        for (size_t v = u + 1; v < group.size(); ++v) {
          for (int k = 0; k < n; ++k) {
            if (in_group(k)) continue;
            // This assumes the heterozygote classes follow the n homozygotes, so class ClassOf(x,
            // k) - n indexes w. For example, with n = 3 and group {0, 1}, (0,2) takes the weight
            // of (1,2) and reaches 4/9, while (1,2) and (0,1) drop to 0.
            w[ClassOf(group[u], k) - n] += w[ClassOf(group[v], k) - n];
            w[ClassOf(group[v], k) - n] = 0.0;
          }
          w[ClassOf(group[u], group[v]) - n] = 0.0;
        }
      }
    }
  }
  out = w;
}

std::vector<double> data_MT::IndMkCoeffDMT(int ind, int chr, int j, const std::vector<double>& freq,
                                           const std::vector<double>& het_weights) const {
  const int n = _parent_num;
  std::vector<double> w = het_weights;
  // An observed heterozygote adds 1 to its own weight, and an observed homozygote adds nothing. An
  // unobserved genotype adds the probability of each heterozygote class, p[n + h].
  const int cls = ClassIndex(GenoAt(_mk_genos, chr, ind, j));
  if (cls >= n) {
    w[cls - n] += 1.0;
  } else if (cls < 0) {
    double rL = 0.0, rR = 0.0;
    MarkerAsPosition(chr, j, rL, rR);
    std::vector<double> p;
    ClassProbs(p, ind, chr, j - 1, j + 1, rL, rR, j, freq);
    for (size_t h = 0; h < w.size(); ++h) w[h] += p[n + h];
  }
  return w;
}

namespace {
const std::vector<int>& RecordsOf(const std::vector<std::vector<int>>& ind_index, int trait) {
  assert(trait >= 0 && trait < static_cast<int>(ind_index.size()));
  return ind_index[trait];
}
}  // namespace

void data_MT::MkCoeffAMT(int trait, std::vector<matrix>& out) const {
  const int n = _parent_num;
  // RecordsOf asserts the trait index and returns the individuals with records for that trait,
  // which become the columns of every block.
  const std::vector<int>& inds = RecordsOf(_ind_index, trait);
  out.assign(_total_mk, matrix());
  std::vector<double> freq;
  int g = 0;
  for (int c = 0; c < _chr_num; ++c) {
    // g counts markers across all chromosomes in chromosome order, so block g matches the global
    // marker index within the _total_mk blocks.
    for (int m = 0; m < _mk_num[c]; ++m, ++g) {
      ClassFreqMT(c, m, freq);
      std::vector<int> rows;
      for (int a = 0; a < n; ++a) {
        // A parent whose frequency at this marker is zero gets no row, so blocks can differ in
        // height between markers.
        if (NotEqual(freq[a], 0.0)) rows.push_back(a);
      }
      matrix& block = out[g];
      block.assign(rows.size(), std::vector<double>(inds.size(), 0.0));
      for (size_t rec = 0; rec < inds.size(); ++rec) {
        const std::vector<double> share = IndMkCoeffAMT(inds[rec], c, m, freq);
        for (size_t row = 0; row < rows.size(); ++row) block[row][rec] = share[rows[row]];
      }
    }
  }
}

void data_MT::MkCoeffDMT(int trait, std::vector<matrix>& out) const {
  const int n = _parent_num;
  const int H = n * (n - 1) / 2;
  const std::vector<int>& inds = RecordsOf(_ind_index, trait);
  out.assign(_total_mk, matrix());
  std::vector<double> freq, het_weights;
  int g = 0;
  for (int c = 0; c < _chr_num; ++c) {
    for (int m = 0; m < _mk_num[c]; ++m, ++g) {
      ClassFreqMT(c, m, freq);
      HetWeightsAt(c, m, het_weights);
      std::vector<int> rows;
      for (int h = 0; h < H; ++h) {
        // The rows are the heterozygote classes with non-zero frequency. Row h takes the weight of
        // class n + h.
        if (NotEqual(freq[n + h], 0.0)) rows.push_back(h);
      }
      matrix& block = out[g];
      block.assign(rows.size(), std::vector<double>(inds.size(), 0.0));
      for (size_t rec = 0; rec < inds.size(); ++rec) {
        const std::vector<double> w = IndMkCoeffDMT(inds[rec], c, m, freq, het_weights);
        for (size_t row = 0; row < rows.size(); ++row) block[row][rec] = w[rows[row]];
      }
    }
  }
}

void data_MT::PosCoeffAMT(matrix& out, int trait, int chr, int left, double rL, double rR) const {
  const int n = _parent_num;
  // rL equal to 0 puts the position on marker left. That marker then serves as the reference for
  // the frequencies and the probabilities; otherwise -1 means a position between left and left +
  // 1.
  const int on_marker = IsEqual(rL, 0.0) ? left : -1;
  const std::vector<int>& inds = RecordsOf(_ind_index, trait);
  std::vector<double> freq;
  ClassFreqMT(chr, on_marker, freq);
  std::vector<int> rows;
  for (int a = 0; a < n; ++a) {
    if (NotEqual(freq[a], 0.0)) rows.push_back(a);
  }
  out.assign(rows.size(), std::vector<double>(inds.size(), 0.0));
  std::vector<double> p, share;
  for (size_t rec = 0; rec < inds.size(); ++rec) {
    ClassProbs(p, inds[rec], chr, left, left + 1, rL, rR, on_marker, freq);
    AlleleShares(p, share);
    for (size_t row = 0; row < rows.size(); ++row) out[row][rec] = share[rows[row]];
  }
}

void data_MT::PosCoeffDMT(matrix& out, int trait, int chr, int left, double rL, double rR) const {
  const int n = _parent_num;
  const int H = n * (n - 1) / 2;
  const int on_marker = IsEqual(rL, 0.0) ? left : -1;
  const std::vector<int>& inds = RecordsOf(_ind_index, trait);
  std::vector<double> freq, het_weights;
  HetWeightsAt(chr, on_marker, het_weights);
  ClassFreqMT(chr, on_marker, freq);
  std::vector<int> rows;
  for (int h = 0; h < H; ++h) {
    if (NotEqual(freq[n + h], 0.0)) rows.push_back(h);
  }
  out.assign(rows.size(), std::vector<double>(inds.size(), 0.0));
  std::vector<double> p;
  for (size_t rec = 0; rec < inds.size(); ++rec) {
    ClassProbs(p, inds[rec], chr, left, left + 1, rL, rR, on_marker, freq);
    for (size_t row = 0; row < rows.size(); ++row)
      out[row][rec] = p[n + rows[row]] + het_weights[rows[row]];
  }
}
