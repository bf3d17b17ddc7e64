// The effect tables of a result file: for every trait the QTL, epistatic pairs and triplets
// with their flanking markers, positions, support ranges and estimated effects, the rows kept
// that have a significant effect (and the QTL rows at a locus of a kept pair or triplet), and
// loci whose support ranges overlap aligned to one place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "results/result_lines.h"

struct EffectLocus {
  int chromosome = 0;  // from 1, as written
  int interval = 0;    // from 1 within the chromosome
  std::string markers;
  double position = 0.0;  // cM
  double range_low = 0.0;
  double range_high = 0.0;
};

struct EffectEntry {
  std::string name;  // the effect's label: A, D, AE1, AA, ...
  double estimate = 0.0;
  double p_value = 0.0;
  bool significant = false;
  double se = 0.0;
  // False for a member of a multiway cross without an effect of its own (three cells "---",
  // such as a pair of parents whose alleles no individual carries together): estimate and
  // standard error 0, P value 1, never significant.
  bool estimated = true;
};

struct QtlEffectRow {
  EffectLocus locus;
  std::vector<EffectEntry> effects;
};

struct EpiEffectRow {
  EffectLocus locus_i;
  EffectLocus locus_j;
  std::vector<EffectEntry> effects;
};

struct TripletEffectRow {
  EffectLocus locus[3];
  std::vector<EffectEntry> effects;
};

struct TraitEffects {
  std::vector<QtlEffectRow> qtl;
  std::vector<EpiEffectRow> epistasis;
  std::vector<TripletEffectRow> triplets;
  bool has_effects = false;
};

// A locus as a row of an effect table or of a peak list names it, for every row read (kept or
// not): its line (from 0), its QTL cell as written and the locus read from it (a peak's range
// is its position). The names tell the map the result was drawn on.
struct NamedLocus {
  std::size_t line = 0;
  std::string label;
  EffectLocus locus;
};

class CEffectReader {
 public:
  CEffectReader() = default;

  // Reads the effect tables of every trait block of the file, then aligns the loci. An effect is
  // significant when its P value is at most level, the level the effect rows of the file were
  // chosen with. Throws an Error naming the line of a damaged table.
  void Read(const ResultLines& lines, double level);

  // Gives every group of loci of a trait on one chromosome whose support ranges overlap the
  // mean position and range of the group.
  void MergeLoci();

  std::vector<TraitEffects> m_traits;
  // The loci of every row of every table in file order, before rows are left out.
  std::vector<NamedLocus> m_namedLoci;

 private:
  // Reads one table from its header line and returns the line after it.
  std::size_t ReadTable(const ResultLines& lines, std::size_t line, int loci, TraitEffects& trait,
                        double level);
  // Reads the peak list of a scan over loci loci opened at line (its key line) and returns the
  // line after it.
  std::size_t ReadPeaks(const ResultLines& lines, std::size_t line, int loci);
};

// The parts of an effect's name: its letters, one per locus ("A", "D", "AA", "AD", "DA", "DD",
// "AAA"), the parent alleles of a multiway cross ("3" of A3, "13" of AA13, "12" of the dominance
// effect D12) and the environment the effect interacts with ("E1" of AE1 and AA13E1; empty for
// a main effect). A name of any other form gives empty letters.
struct EffectNameParts {
  std::string letters;
  std::string alleles;
  std::string environment;
};
EffectNameParts SplitEffectName(std::string_view name);

// The significance level of the effects shown, from the configuration section of the file
// ("QTL Effects (to present significant QTL effects)"). Throws an Error when the file has no
// configuration section or the line holds no level.
double EffectLevelOfResult(const ResultLines& lines);
