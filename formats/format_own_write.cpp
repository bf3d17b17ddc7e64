// Writer of the own data file: the header, one marker record per genotyped individual and
// the trait records, every record ended by ";".
#include <fstream>
#include <sstream>

#include "numerics/error.h"
#include "population/data.h"

void data::WriteData(const std::string& path) const {
  std::ostringstream text;
  WriteData(text);
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (!out) throw Error("Can not open a file to save data!");
  out << text.str();
  out.close();
  if (!out) throw Error("Can not write the data file \"" + path + "\" completely!");
}

void data::WriteData(std::ostream& out) const {
  // RIX populations write their strains as they were read; every other population its
  // genotyped individuals.
  const bool rix = _pop_type == PopCode::RIX;
  const int n_ind = rix ? _ind_num_file : _ind_num;
  const std::vector<std::string>& ind_names = rix ? _ind_names_file : _ind_names;
  const auto& genotypes = rix ? _genotypes_file : _genotypes;
  // The records as read: replicates that were merged for mapping are written separately
  // again, so that the written file describes the same population.
  const bool raw = !_trait_vals_raw.empty();
  const int n_obs = raw ? _obs_num_raw : _obs_num;
  const auto& trait_vals = raw ? _trait_vals_raw : _trait_vals;
  const std::vector<std::string>& env_labels = raw ? _env_labels_raw : _env_labels;
  const std::vector<std::string>& ind_labels = raw ? _ind_labels_raw : _ind_labels;

  // A population that keeps its genotypes or records elsewhere (multiway crosses, trait
  // groups) has no complete table here; writing it would give a wrong file.
  bool complete = static_cast<int>(ind_names.size()) == n_ind &&
                  static_cast<int>(_mk_names.size()) >= _chr_num &&
                  static_cast<int>(genotypes.size()) >= _chr_num &&
                  static_cast<int>(_trait_names.size()) == _trait_num &&
                  static_cast<int>(trait_vals.size()) == _trait_num &&
                  static_cast<int>(ind_labels.size()) == n_obs &&
                  (!_has_env || static_cast<int>(env_labels.size()) == n_obs) &&
                  (!_has_rep || static_cast<int>(_rep_labels.size()) >= n_obs);
  for (int c = 0; complete && c < _chr_num; ++c) {
    complete = static_cast<int>(_mk_names[c].size()) == _mk_num[c] &&
               static_cast<int>(genotypes[c].size()) == n_ind;
    for (int i = 0; complete && i < n_ind; ++i) {
      complete = static_cast<int>(genotypes[c][i].size()) == _mk_num[c];
    }
  }
  for (int t = 0; complete && t < _trait_num; ++t) {
    complete = static_cast<int>(trait_vals[t].size()) == n_obs;
  }
  if (!complete) {
    throw Error(
        "The population does not hold the complete genotype and trait tables of the own "
        "data format; it can not be saved in it!");
  }

  out << "#\tFile format for Coravel 2.0\n\n";
  out << "_Population\t" << _pop_name << "\n";
  out << "_Genotypes\t" << n_ind << "\n";
  out << "_Observations\t" << n_obs << "\n";
  out << "_Environments\t" << (_has_env ? "yes" : "no") << "\n";
  out << "_Replications\t" << (_has_rep ? "yes" : "no") << "\n";
  out << "_TraitNumber\t" << _trait_num << "\n";
  out << "_TotalMarker\t" << _total_mk << "\n";
  out << "_MarkerCode\t";
  for (std::size_t k = 0; k < _mk_code.size() && k < MkCodeNames.size(); ++k) {
    out << MkCodeNames[k] << "=" << _mk_code[k] << "\t";
  }
  out << "\n\n*MarkerBegin*\n";
  out << "_Genotype\t";
  for (int c = 0; c < _chr_num; ++c) {
    for (const std::string& name : _mk_names[c]) out << name << "\t";
  }
  out << ";\n";
  for (int i = 0; i < n_ind; ++i) {
    out << ind_names[i] << "\t";
    for (int c = 0; c < _chr_num; ++c) {
      for (char code : genotypes[c][i]) out << code << "\t";
    }
    out << ";\n";
  }
  out << "*MarkerEnd*\n\n*TraitBegin*\n";
  if (_has_env) out << "Env#\t";
  if (_has_rep) out << "Rep#\t";
  out << "Ind#\t";
  for (const std::string& name : _trait_names) out << name << "\t";
  out << ";\n";
  for (int rec = 0; rec < n_obs; ++rec) {
    if (_has_env) out << env_labels[rec] << "\t";
    if (_has_rep) out << _rep_labels[rec] << "\t";
    out << ind_labels[rec] << "\t";
    for (int t = 0; t < _trait_num; ++t) out << trait_vals[t][rec] << "\t";
    out << ";\n";
  }
  out << "*TraitEnd*\n";
}
