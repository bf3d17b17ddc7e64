// Small SNP data sets written in the own file format to a scratch folder and read back, and the
// hand formulas of the one-dimensional scan they are checked against: the F of a simple
// regression on the genotype coefficient and the doubled-haploid coefficient of a putative QTL
// between two markers under Haldane's map function.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "formats/data_creator.h"
#include "numerics/matrix.h"
#include "population/data.h"
#include "settings/analysis_settings.h"
#include "snp/mk_slct.h"

namespace snp_test {

// A cross of n individuals: genotype characters per individual and marker ('A', 'B', 'H',
// '.'), marker positions per chromosome (cM) and one trait.
struct SnpCross {
  std::string population = "DH";
  std::vector<dvector> positions;
  std::vector<std::string> genotypes;  // one string per individual, one char per marker
  dvector trait;
  // Records in environments: when given, trait holds one value per record (NaN writes ".")
  // and the record's individual (0-based) and environment label.
  std::vector<int> record_ind;
  std::vector<std::string> record_env;
};

class ScratchFiles {
 public:
  ScratchFiles() {
    std::string name = (std::filesystem::temp_directory_path() / "coravel_snp_XXXXXX").string();
    path_ = mkdtemp(name.data()) ? name.data() : std::string();
  }
  ~ScratchFiles() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string MarkerName(std::size_t c, std::size_t j) {
  return "S" + std::to_string(c + 1) + "_" + std::to_string(j + 1);
}

// The distances of the own map file: each marker's distance from the previous one.
inline std::vector<dvector> Distances(const std::vector<dvector>& positions) {
  std::vector<dvector> distances = positions;
  for (dvector& chr : distances) {
    for (std::size_t j = chr.size(); j-- > 1;) chr[j] -= chr[j - 1];
  }
  return distances;
}

// Writes the map and the data file marked as SNP data and reads them with settings.
inline std::unique_ptr<data> LoadSnpCross(const SnpCross& cross, const ScratchFiles& files,
                                          AnalysisSettings& settings) {
  std::size_t markers = 0;
  std::size_t longest = 0;
  for (const dvector& chr : cross.positions) {
    markers += chr.size();
    longest = std::max(longest, chr.size());
  }
  {
    std::ofstream map(files.File("snp.map"));
    map << "_MapFunction\tH\n_DistanceUnit\tcM\n_Chromosomes\t" << cross.positions.size()
        << "\n_MarkerNumbers";
    for (const dvector& chr : cross.positions) map << "\t" << chr.size();
    map << "\n\n*MapBegin*\nMarker#";
    for (std::size_t c = 0; c < cross.positions.size(); ++c) map << "\tChr" << c + 1;
    map << "\n";
    const std::vector<dvector> distances = Distances(cross.positions);
    for (std::size_t j = 0; j < longest; ++j) {
      map << j + 1;
      for (const dvector& chr : distances) {
        map << "\t";
        if (j < chr.size()) map << chr[j];
      }
      map << "\n";
    }
    map << "*MapEnd*\n";
  }
  std::ofstream out(files.File("snp.txt"));
  const bool envs = !cross.record_env.empty();
  const std::size_t n = cross.genotypes.size();
  out << "_Population\t" << cross.population << "\n_Genotypes\t" << n << "\n_Observations\t"
      << cross.trait.size() << "\n_Environments\t" << (envs ? "yes" : "no")
      << "\n_Replications\tno\n_TraitNumber\t1\n_TotalMarker\t" << markers
      << "\tS\n_MarkerCode\tP1=A\tP2=B\tF1=H\n\n*MarkerBegin*\n_Genotype";
  for (std::size_t c = 0; c < cross.positions.size(); ++c) {
    for (std::size_t j = 0; j < cross.positions[c].size(); ++j) out << "\t" << MarkerName(c, j);
  }
  out << "\t;\n";
  for (std::size_t i = 0; i < n; ++i) {
    out << "I" << i + 1;
    for (char g : cross.genotypes[i]) out << "\t" << g;
    out << "\t;\n";
  }
  out << "*MarkerEnd*\n\n*TraitBegin*\n" << (envs ? "Env#\t" : "") << "Ind#\tyield\t;\n";
  for (std::size_t i = 0; i < cross.trait.size(); ++i) {
    if (envs) out << cross.record_env[i] << "\t";
    out << "I" << (envs ? cross.record_ind[i] : static_cast<int>(i)) + 1 << "\t";
    if (std::isnan(cross.trait[i])) {
      out << ".";
    } else {
      out << cross.trait[i];
    }
    out << "\t;\n";
  }
  out << "*TraitEnd*\n";
  out.close();
  return data_creator::create(FileDialect::own, files.File("snp.map"), files.File("snp.txt"),
                              settings);
}

// F of the regression of y on x with an intercept: (Sxy^2 / Sxx) / ((Syy - Sxy^2 / Sxx) / (n - 2)).
inline double RegressionF(const dvector& y, const dvector& x) {
  const double n = static_cast<double>(y.size());
  double my = 0.0, mx = 0.0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    my += y[i] / n;
    mx += x[i] / n;
  }
  double sxx = 0.0, sxy = 0.0, syy = 0.0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    sxy += (x[i] - mx) * (y[i] - my);
    syy += (y[i] - my) * (y[i] - my);
  }
  const double ssr = sxy * sxy / sxx;
  return ssr / ((syy - ssr) / (n - 2.0));
}

inline double Haldane(double cm) { return 0.5 * (1.0 - std::exp(-2.0 * cm / 100.0)); }

// Additive coefficient P(QQ) - P(qq) of a doubled haploid at pos cM right of a marker with the
// code left (+1 A, -1 B) and before the next marker, length cM away, with the code right.
inline double DhCoefficient(double left, double right, double pos, double length) {
  const double rl = Haldane(pos), rr = Haldane(length - pos), r = Haldane(length);
  if (left == right) return left * ((1 - rl) * (1 - rr) - rl * rr) / (1 - r);
  return left * ((1 - rl) * rr - rl * (1 - rr)) / r;
}

// The model of a run with its per-trait lists open to the tests.
class OpenSnp : public mk_slct {
 public:
  // The record of one trait, to plant a stage's inputs.
  TraitRecord& Plant(int trait) { return _records[trait]; }
  using mk_slct::mk_slct;
  // The scan intervals and the scan, without peaks and selection.
  void Scan() {
    ivector all;
    GetScanIntervals(all);
    Scan1D();
  }
  using mk_slct::_intervals;
  using mk_slct::_miss_obs;
  using mk_slct::_trait_num;
  using mk_slct::_walk_mode;
};

}  // namespace snp_test
