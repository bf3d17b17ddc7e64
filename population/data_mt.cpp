// Multiway-cross data: genotype classes of founder alleles, genotype tokens and their class
// codes, the parent groups that markers cannot tell apart, and the permutation orders.
#include "population/data_mt.h"

#include <algorithm>
#include <cassert>

#include "numerics/error.h"
#include "numerics/random.h"

data_MT::data_MT() = default;
data_MT::~data_MT() = default;

// Homozygote of parent i is class i; the pairs i < j are numbered from n in the order (0,1),
// (0,2), ..., (n-2,n-1), symmetric in the two parents.
void data_MT::BuildGenoIndex() {
  const int n = _parent_num;
  _geno_index.assign(n, std::vector<int>(n, 0));
  // Pair numbers start after the n homozygote classes; with n = 4, (0,1) gets 4, (0,2) 5, (0,3) 6,
  // (1,2) 7, (1,3) 8 and (2,3) 9, ten classes in all.
  int next = n;
  for (int i = 0; i < n; ++i) {
    _geno_index[i][i] = i;
    for (int j = i + 1; j < n; ++j) {
      _geno_index[i][j] = next;
      _geno_index[j][i] = next;
      ++next;
    }
  }
}

// Needs BuildGenoIndex to have run for the current parent count; the asserts are the only range
// check, and they are compiled out when NDEBUG is defined.
int data_MT::ClassOf(int a, int b) const {
  assert(a >= 0 && a < static_cast<int>(_geno_index.size()));
  assert(b >= 0 && b < static_cast<int>(_geno_index[a].size()));
  return _geno_index[a][b];
}

// Linear search; the result is -1 when the code is not among the genotype codes, so callers must
// check it before indexing with it.
int data_MT::ClassIndex(const std::string& code) const {
  for (size_t j = 0; j < _geno_codes.size(); ++j) {
    if (_geno_codes[j] == code) return static_cast<int>(j);
  }
  return -1;
}

void data_MT::ReadParentCodes(const std::vector<std::string>& items) {
  const int n = _parent_num;
  _parent_codes.assign(n, '\0');
  std::vector<bool> coded(n, false);
  // k counts every item, skipped ones too, so the number in the error is the item's position in
  // the list.
  int k = 0;
  for (const std::string& item : items) {
    ++k;
    // An item reads as name=value: the name is the text before the first '=', the value the text
    // after the last one, and an item without '=' gets an empty value.
    const size_t first = item.find('=');
    const size_t last = item.rfind('=');
    const std::string name = item.substr(0, first);
    const std::string value = last == std::string::npos ? std::string() : item.substr(last + 1);
    if (name == ParentNames[8]) {
      // Only the first character of the conjunction is kept.
      if (!value.empty()) _conjunction = value.substr(0, 1);
      continue;
    }
    // Names outside the first eight parent names and the conjunction entry are ignored; a parent
    // named twice keeps the code of its last item.
    int p = -1;
    for (int q = 0; q < 8; ++q) {
      if (name == ParentNames[q]) p = q;
    }
    if (p < 0) continue;
    // A parent beyond the cross, or one without a code character, cannot be read.
    if (p >= n || value.empty())
      throw Error("Invalid marker code in " + std::to_string(k) + "th one!\n");
    _parent_codes[p] = value[0];
    coded[p] = true;
  }
  // absent counts the parents of the cross that no item gave a code.
  const int absent = static_cast<int>(std::count(coded.begin(), coded.end(), false));
  if (absent > 0) throw Error(std::to_string(absent) + " marker code is absent!\n");
  // One code for two parents, or a parent's code as the conjunction, would read the genotypes
  // of one parent as another's.
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (_parent_codes[i] != _parent_codes[j]) continue;
      throw Error("The marker code \"" + std::string(1, _parent_codes[i]) + "\" is given to " +
                  ParentNames[i] + " and " + ParentNames[j] +
                  " in data file: every class needs a code of its own!");
    }
    if (!_conjunction.empty() && _conjunction[0] == _parent_codes[i]) {
      throw Error("The conjunction \"" + _conjunction + "\" is the marker code of " +
                  ParentNames[i] + " in data file: every class needs a code of its own!");
    }
  }
  // Codes are appended in the order BuildGenoIndex numbers the classes (homozygotes, then pairs
  // (0,1), (0,2), ...), so the position ClassIndex returns equals the class; inbred crosses get
  // only the n homozygote codes.
  for (int i = 0; i < n; ++i) _geno_codes.push_back(std::string(1, _parent_codes[i]));
  if (!_inbred) {
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j)
        _geno_codes.push_back(std::string{_parent_codes[i], _parent_codes[j]});
    }
  }
}

std::vector<std::string> data_MT::Pieces(const std::string& token) const {
  std::vector<std::string> pieces;
  // With conjunction '/', "A/B" gives "A" and "B", "A/" gives "A" and an empty piece, and a token
  // without '/' stays whole; with no conjunction the token is always one piece.
  if (_conjunction.empty()) {
    pieces.push_back(token);
    return pieces;
  }
  const char conj = _conjunction[0];
  size_t start = 0;
  for (;;) {
    const size_t at = token.find(conj, start);
    pieces.push_back(token.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return pieces;
}

bool data_MT::IsValidGenotype(const std::string& token) const {
  if (token == ".") return true;
  for (const std::string& piece : Pieces(token)) {
    // An empty piece (a token ending in the conjunction) names no parent.
    if (piece.empty()) return false;
    for (char ch : piece) {
      if (std::find(_parent_codes.begin(), _parent_codes.end(), ch) == _parent_codes.end())
        return false;
    }
  }
  return true;
}

// A parent named twice in one piece counts once.
int data_MT::ParentIndices(const std::string& piece, std::vector<int>& out) const {
  out.clear();
  // Missing gives the single index -1, which GenotypeCode tests as indices[0] < 0.
  if (piece == ".") {
    out.push_back(-1);
    return 1;
  }
  for (char ch : piece) {
    const auto at = std::find(_parent_codes.begin(), _parent_codes.end(), ch);
    if (at == _parent_codes.end()) continue;
    const int p = static_cast<int>(at - _parent_codes.begin());
    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  }
  // Sorted so that indices[0] is the lowest parent, which GenotypeCode and CheckMkData use to
  // stand for the piece.
  std::sort(out.begin(), out.end());
  return static_cast<int>(out.size());
}

std::string data_MT::GenotypeCode(const std::string& token) const {
  if (token == ".") return ".";
  std::vector<int> parents;
  std::vector<int> indices;
  for (const std::string& piece : Pieces(token)) {
    // Each piece adds only its lowest parent, and a piece naming no known parent makes the whole
    // genotype missing; with codes A, B, C, D and conjunction '/', "B/A" gives "AB" and "C/C"
    // gives "C".
    if (ParentIndices(piece, indices) == 0 || indices[0] < 0) return ".";
    parents.push_back(indices[0]);
  }
  std::sort(parents.begin(), parents.end());
  if (parents.size() == 2 && parents[0] == parents[1])
    return std::string(1, _parent_codes[parents[0]]);
  std::string code;
  for (int p : parents) code += _parent_codes[p];
  return code;
}

void data_MT::CheckMkData() {
  // For each marker, the parent sets that a piece of some individual names together (two or more
  // parents) become groups, each kept once under its lowest parent; ParentGrp reads them. Needs
  // _mk_tokens filled for every chromosome and marker.
  _parent_grps.assign(_chr_num, {});
  std::vector<int> indices;
  for (int c = 0; c < _chr_num; ++c) {
    _parent_grps[c].assign(_mk_num[c], {});
    for (int m = 0; m < _mk_num[c]; ++m) {
      std::vector<std::vector<int>>& groups = _parent_grps[c][m];
      std::vector<int> grouped;
      for (size_t i = 0; i < _mk_tokens[c].size(); ++i) {
        assert(m < static_cast<int>(_mk_tokens[c][i].size()));
        for (const std::string& piece : Pieces(_mk_tokens[c][i][m])) {
          if (ParentIndices(piece, indices) < 2) continue;
          if (std::find(grouped.begin(), grouped.end(), indices[0]) != grouped.end()) continue;
          groups.push_back(indices);
          grouped.insert(grouped.end(), indices.begin(), indices.end());
        }
        // grouped can exceed the parent count only when a parent is added twice, that is when
        // groups overlap.
        if (static_cast<int>(grouped.size()) > _parent_num)
          throw Error("The marker data is invalid!\n");
      }
    }
  }
}

void data_MT::ParentGrp(std::vector<std::vector<int>>& out, int chr, int j) const {
  assert(chr >= 0 && chr < static_cast<int>(_parent_grps.size()));
  assert(j >= 0 && j < static_cast<int>(_parent_grps[chr].size()));
  const int n = _parent_num;
  // Each parent starts as its own list; a group folds its later members into its first member's
  // list and drops their own lists, so with n = 4 and group {1,3} out gains {0}, {1,3}, {2}. out
  // is appended to, not cleared.
  std::vector<std::vector<int>> lists(n);
  std::vector<bool> kept(n, true);
  for (int p = 0; p < n; ++p) lists[p].push_back(p);
  for (const std::vector<int>& group : _parent_grps[chr][j]) {
    const int first = group[0];
    for (size_t g = 1; g < group.size(); ++g) {
      lists[first].push_back(group[g]);
      kept[group[g]] = false;
    }
  }
  for (int p = 0; p < n; ++p) {
    if (kept[p]) out.push_back(lists[p]);
  }
}

bool data_MT::IsChrFirstMk(int k) const {
  // k is a marker index running across the chromosomes in order; with _mk_num {3, 2} the first
  // markers are 0 and 3, the last ones 2 and 4, and any k past the total gives false.
  int first = 0;
  for (int c = 0; c < _chr_num; ++c) {
    if (k == first) return true;
    first += _mk_num[c];
  }
  return false;
}

bool data_MT::IsChrLastMk(int k) const {
  int end = 0;
  for (int c = 0; c < _chr_num; ++c) {
    end += _mk_num[c];
    if (k == end - 1) return true;
  }
  return false;
}

// Permutation orders of the trait's non-missing records, shuffled within each environment met
// among them (in order of first appearance).
void data_MT::GenertPermuSeq(int trait, std::vector<std::vector<int>>& out, int count) const {
  out.clear();
  if (count < 1) return;
  static const std::vector<int> kNone;
  assert(trait >= 0);
  const std::vector<int>& missing =
      trait < static_cast<int>(_miss_obs.size()) ? _miss_obs[trait] : kNone;
  // groups[0] holds every kept record; with two or more environments, groups[1 + e] holds those of
  // the e-th environment met.
  std::vector<std::vector<int>> groups(1);
  std::vector<std::string> envs;
  int k = 0;
  size_t cursor = 0;
  // The cursor walk needs _miss_obs[trait] in ascending order; k numbers only the non-missing
  // records, so the orders hold positions among them, not record numbers.
  for (int rec = 0; rec < _obs_num; ++rec) {
    if (cursor < missing.size() && missing[cursor] == rec) {
      ++cursor;
      continue;
    }
    groups[0].push_back(k);
    if (_env_num >= 2) {
      assert(rec < static_cast<int>(_env_labels.size()));
      auto at = std::find(envs.begin(), envs.end(), _env_labels[rec]);
      if (at == envs.end()) {
        envs.push_back(_env_labels[rec]);
        groups.emplace_back();
        at = envs.end() - 1;
      }
      groups[1 + (at - envs.begin())].push_back(k);
    }
    ++k;
  }
  // With fewer than two environments only the whole list goes to ShuffleVec; otherwise all groups
  // go, the whole list first.
  if (_env_num < 2) {
    MatFunc::ShuffleVec(groups[0], count, out);
  } else {
    MatFunc::ShuffleVec(groups, count, out);
  }
}
