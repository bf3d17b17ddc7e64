// The four-parent RIX population: strain founder classes from the classes of the parent lines,
// and permutation by father line.
#include "population/data_rix4.h"

#include <algorithm>

#include "population/rix_strains.h"

// data is a virtual base, so this class initializes it directly as well as passing the same
// arguments to data_IF2RI4.
data_RIX4::data_RIX4(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data(format, pop_type, cross_info), data_IF2RI4(format, pop_type, cross_info) {}

data_RIX4::~data_RIX4() = default;

// Only the first _parent_num entries of _geno_codes count as founder classes. For example, with
// four founders, m at position 0 and f at position 2 give _geno_codes[_geno_index[0][2]]. A code
// that is not found, or lies past the founders, gives ".".
std::string data_RIX4::StrainClass(const std::string& m, const std::string& f) const {
  auto place = [&](const std::string& code) {
    const auto at = std::find(_geno_codes.begin(), _geno_codes.end(), code);
    return at == _geno_codes.end() ? -1 : static_cast<int>(at - _geno_codes.begin());
  };
  const int i = place(m);
  const int j = place(f);
  const int n = _parent_num;
  if (i < 0 || j < 0 || i >= n || j >= n) return ".";
  if (i == j) return m;
  return _geno_codes[_geno_index[i][j]];
}

void data_RIX4::RemoveMissObs() {
  std::vector<int> mothers, fathers;
  rix_strains::ParseStrains(_ind_labels, _ind_names, mothers, fathers, _mother_names,
                            _father_names);
  // The chromosome count comes from _mk_genos and each marker count from the mother line's list.
  // Strains are derived from the lines' classes before _mk_genos is replaced.
  std::vector<std::vector<std::vector<std::string>>> strains(_mk_genos.size());
  for (std::size_t chr = 0; chr < _mk_genos.size(); ++chr) {
    strains[chr].resize(_obs_num);
    for (int rec = 0; rec < _obs_num; ++rec) {
      const std::vector<std::string>& mother = _mk_genos[chr][mothers[rec]];
      const std::vector<std::string>& father = _mk_genos[chr][fathers[rec]];
      std::vector<std::string>& classes = strains[chr][rec];
      classes.resize(mother.size());
      for (std::size_t j = 0; j < mother.size(); ++j)
        classes[j] = StrainClass(mother[j], father[j]);
    }
  }
  // The lines' classes, names and count are kept before the overwrite, as in
  // data_RIX::RemoveMissObs.
  _mk_genos_file = _mk_genos;
  _ind_names_file = _ind_names;
  _ind_num_file = _ind_num;
  _mk_genos = std::move(strains);
  _ind_names = _ind_labels;
  // Each working record becomes one individual, named by its record label.
  _ind_num = _obs_num;
  rix_strains::RecordLists(_trait_vals, _trait_vals_raw, _trait_num, _obs_num, _obs_num_raw,
                           _ind_index, _miss_obs, _miss_obs_raw);
}

// Permutation orders come from the father names together with the trait's missing-record list, so
// records of one father line move as a block.
void data_RIX4::GenertPermuSeq(int trait, std::vector<std::vector<int>>& out, int count) const {
  rix_strains::FatherBlockOrders(_father_names, _miss_obs[trait], count, out);
}

// data::TraitVal is named explicitly, so any TraitVal override in an intermediate base class is
// bypassed.
void data_RIX4::TraitVal(int trait, std::vector<double>& out) const { data::TraitVal(trait, out); }
