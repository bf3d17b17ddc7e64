// Small populations for the selector tests: a population object with a given map, trait values,
// labels and marker coefficients, and a simulated backcross with planted QTL.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "numerics/matrix.h"
#include "numerics/random.h"
#include "population/data.h"

namespace selection_test {

// One trait of a hand-made population: values, the record labels and the marker coefficients
// (one column per marker of the map, one entry per record).
struct TraitRecords {
  std::string name;
  dvector values;
  std::vector<std::string> env;  // empty: one environment
  std::vector<std::string> rep;  // empty: no replications
  matrix coeff_a;
  matrix coeff_d;
};

// A population object with a given map (per chromosome the marker distances, the first 0)
// and given trait records; permutation orders come from the shared shuffle.
class HandMadePopulation : public data {
 public:
  HandMadePopulation(const std::vector<dvector>& distances, std::vector<TraitRecords> traits,
                     int env_num = 1, int rep_num = 1)
      : traits_(std::move(traits)) {
    _pop_type = PopCode::BC1;
    _chr_num = static_cast<int>(distances.size());
    _mk_dst = distances;
    _total_mk = 0;
    for (int c = 0; c < _chr_num; ++c) {
      const int markers = static_cast<int>(distances[c].size());
      _mk_num.push_back(markers);
      _total_mk += markers;
      std::vector<std::string> names;
      for (int j = 0; j < markers; ++j) {
        std::string name = "C";
        name.append(std::to_string(c + 1)).append("M").append(std::to_string(j + 1));
        names.push_back(name);
      }
      _mk_names.push_back(names);
    }
    _trait_num = static_cast<int>(traits_.size());
    for (const TraitRecords& trait : traits_) _trait_names.push_back(trait.name);
    _env_num = env_num;
    _rep_num = rep_num;
  }

  // Genotype-class frequencies (QQ, Qq, qq); none are set unless a test sets them.
  void SetGenotypeFrequencies(std::vector<double> freq) { _geno_freq = std::move(freq); }
  void TraitVal(int trait, std::vector<double>& out) const override { out = traits_[trait].values; }
  void PopLabel(int trait, std::vector<std::string>& out) const override {
    out.assign(traits_[trait].values.size(), "BC1");
  }
  std::vector<std::string> EnvLabel(int trait) const override { return traits_[trait].env; }
  std::vector<std::string> RepLabel(int trait) const override { return traits_[trait].rep; }
  void MkCoeffA(int trait, matrix& out) const override { out = traits_[trait].coeff_a; }
  void MkCoeffD(int trait, matrix& out) const override { out = traits_[trait].coeff_d; }
  void GenertPermuSeq(int trait, std::vector<std::vector<int>>& out, int count) const override {
    ivector seq(traits_[trait].values.size());
    for (std::size_t k = 0; k < seq.size(); ++k) seq[k] = static_cast<int>(k);
    MatFunc::ShuffleVec(seq, count, out);
  }

 private:
  std::vector<TraitRecords> traits_;
};

// Haldane's recombination fraction of d cM.
inline double Haldane(double d) { return 0.5 * (1.0 - std::exp(-0.02 * d)); }

// A planted QTL: chromosome (from 0), position in cM and the effect of the P1 homozygote
// against the heterozygote.
struct PlantedQtl {
  int chr;
  double pos;
  double effect;
};

// A simulated backcross to P1: markers every `spacing` cM, `markers` per chromosome, genotypes
// by meioses without interference (additive coefficient +1 for the P1 homozygote, -1 for the
// heterozygote), trait = 10 + sum of QTL effects + normal residual of the given SD.
inline HandMadePopulation SimulatedBackcross(int individuals, int chromosomes, int markers,
                                             double spacing, const std::vector<PlantedQtl>& qtl,
                                             double residual_sd, int seed = FIXED_SEED) {
  std::vector<dvector> distances(chromosomes, dvector(markers, spacing));
  for (dvector& chr : distances) chr[0] = 0.0;
  TraitRecords trait;
  trait.name = "trait1";
  trait.coeff_a.assign(chromosomes * markers, dvector(individuals, 0.0));
  trait.coeff_d.assign(chromosomes * markers, dvector(individuals, -0.5));
  for (int ind = 0; ind < individuals; ++ind) {
    double value = 10.0;
    for (int c = 0; c < chromosomes; ++c) {
      // Walk the chromosome in 1 cM steps; markers and QTL take the state where they lie.
      const int length = static_cast<int>(spacing) * (markers - 1);
      int state = StatFunc::UniformRan(&seed) < 0.5 ? 1 : -1;
      for (int cm = 0; cm <= length; ++cm) {
        if (cm > 0 && StatFunc::UniformRan(&seed) < Haldane(1.0)) state = -state;
        if (cm % static_cast<int>(spacing) == 0) {
          trait.coeff_a[c * markers + cm / static_cast<int>(spacing)][ind] = state;
        }
        for (const PlantedQtl& q : qtl) {
          if (q.chr == c && static_cast<int>(q.pos) == cm) value += 0.5 * q.effect * state;
        }
      }
    }
    trait.values.push_back(value + residual_sd * StatFunc::NormalDev(&seed));
  }
  return HandMadePopulation(distances, {trait});
}

}  // namespace selection_test
