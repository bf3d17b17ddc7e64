// The two-parent RIX population: strain genotypes from the codes of the parent lines, and
// permutation by father line.
#include "population/data_rix.h"

#include "population/rix_strains.h"

data_RIX::data_RIX(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data_IF2RI(format, pop_type, cross_info) {}

data_RIX::~data_RIX() = default;

// The order of the two lines does not matter: with p1 = '1' and p2 = '2', both m='1', f='2' and
// m='2', f='1' give 'H'. A missing code on one side gives '.'; matching codes return that code
// unchanged.
char data_RIX::StrainCode(char m, char f, char p1, char p2) {
  if (m == f) return m;
  auto either = [&](char a, char b) { return (m == a && f == b) || (m == b && f == a); };
  if (either(p1, p2)) return 'H';
  if (either(p1, 'H')) return '4';
  if (either('H', p2)) return '5';
  return '.';
}

void data_RIX::RemoveMissObs() {
  std::vector<int> mothers, fathers;
  rix_strains::ParseStrains(_ind_labels, _ind_names, mothers, fathers, _mother_names,
                            _father_names);
  // The heterozygous codes of the strains.
  _mk_code.resize(5, '\0');
  // Positions 0 and 1 keep the homozygote codes already loaded. Positions 2 to 4 become the strain
  // heterozygote codes that StrainCode returns.
  _mk_code[2] = 'H';
  _mk_code[3] = '4';
  _mk_code[4] = '5';
  const char p1 = _mk_code[0];
  const char p2 = _mk_code[1];
  // Strain codes are built from the lines' genotypes, indexed by the mother and father line of
  // each record, before _genotypes is replaced.
  std::vector<std::vector<std::vector<char>>> strains(_chr_num);
  for (int chr = 0; chr < _chr_num; ++chr) {
    strains[chr].resize(_obs_num);
    for (int rec = 0; rec < _obs_num; ++rec) {
      const std::vector<char>& mother = _genotypes[chr][mothers[rec]];
      const std::vector<char>& father = _genotypes[chr][fathers[rec]];
      std::vector<char>& codes = strains[chr][rec];
      codes.resize(_mk_num[chr]);
      for (int j = 0; j < _mk_num[chr]; ++j) codes[j] = StrainCode(mother[j], father[j], p1, p2);
    }
  }
  // The line-level genotypes, names and count are saved before the overwrite, so they stay
  // available afterwards.
  _genotypes_file = _genotypes;
  _ind_names_file = _ind_names;
  _ind_num_file = _ind_num;
  _genotypes = std::move(strains);
  _ind_names = _ind_labels;
  // From here on each working record is its own individual, named by its record label.
  _ind_num = _obs_num;
  rix_strains::RecordLists(_trait_vals, _trait_vals_raw, _trait_num, _obs_num, _obs_num_raw,
                           _ind_index, _miss_obs, _miss_obs_raw);
}

void data_RIX::GenertPermuSeq(int trait, std::vector<std::vector<int>>& out, int count) const {
  rix_strains::FatherBlockOrders(_father_names, _miss_obs[trait], count, out);
}

// data::TraitVal is named explicitly, so any TraitVal override in an intermediate base class is
// skipped.
void data_RIX::TraitVal(int trait, std::vector<double>& out) const { data::TraitVal(trait, out); }
