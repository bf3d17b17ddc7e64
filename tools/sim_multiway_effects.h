// Genetic effects planted in a simulated multiway cross beyond one effect per founder allele:
// dominance effects of the founder-allele pairs at the QTL and an epistatic pair of loci with an
// additive-by-additive effect per pair of founder alleles.
#pragma once

#include <string>
#include <vector>

namespace sim {

// The founders (0-based) of the two homologues at a locus.
struct FounderPair {
  int first = 0;
  int second = 0;
};

struct MultiwayEffects {
  // One per unordered pair of different founders, (1,2), (1,3), ..., (n-1,n); empty for none.
  std::vector<double> dominance;
  // The epistatic pair: loci (chromosome 0-based, cM) and the size of the effect; the cell of
  // founder k at the first locus and l at the second has aa * s(k) * s(l), s = +1 for the first
  // half of the founders and -1 for the second.
  bool epistasis = false;
  int epi_chr_i = 0;
  double epi_pos_i = 0.0;
  int epi_chr_j = 0;
  double epi_pos_j = 0.0;
  double aa = 0.0;
};

// Index of the pair of founders i < j among the n(n-1)/2 pairs in the order (0,1), (0,2), ...
int FounderPairIndex(int i, int j, int founders);
// The sign of a founder in the epistatic cells.
double EpiSign(int founder, int founders);
// The genotypic value of an individual beyond the mean: the additive effects of both founder
// alleles at the QTL, the dominance effect of their pair when they differ, and the mean of the
// epistatic cells of the four combinations of homologues at the two loci of the pair.
double MultiwayGenotypicValue(const std::vector<double>& additive, const MultiwayEffects& effects,
                              int founders, const FounderPair& qtl, const FounderPair& epi_i,
                              const FounderPair& epi_j);
// Reads "--dom-effects d12/d13/..." and "--epi chr_i,pos_i,chr_j,pos_j,aa" (chromosomes
// 1-based); false when the option is neither. Throws Error naming the option on a bad value.
bool ReadMultiwayEffectOption(const std::string& option, const std::string& value,
                              MultiwayEffects& effects);
// The truth lines of the planted dominance and epistasis effects.
std::string MultiwayEffectTruth(const MultiwayEffects& effects, int founders,
                                const std::vector<std::string>& chr_names);

}  // namespace sim
