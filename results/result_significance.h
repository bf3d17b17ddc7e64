// The effects of the effect tables of a trait block as the writers count them: each effect with
// its estimate and P value as written, whether it is significant at a level within the rounding
// of its P value, and the value a writer counts for it (the estimate where it is significant at
// the level of the effects, 0 where it is not). A pair or a triplet stands in its table only
// when one of its effects is significant at the level the rows are listed at, a QTL also when it
// is a locus of a listed pair or triplet.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "results/result_lines.h"
#include "results/result_sections.h"
#include "results/result_written.h"

// The levels of a result file from its configuration section (NaN where a line is lost or holds
// no number: the configuration check names it).
struct ResultLevels {
  double effect = 0.0;    // "QTL Effects (to present significant QTL effects)"
  double putative = 0.0;  // "Putative QTLs and Epistatic QTLs Detection"
  double walk_speed = 0.0;
};
ResultLevels LevelsOfResult(const ResultLines& lines);

// An effect of a row as written: its estimate (a number, or none: the estimate of a multiway
// cross carries the serial number of its parent group) and its P value with their rounding.
struct WrittenEffect {
  Written estimate;
  bool has_estimate = false;
  Written p;
  bool has_p = false;
  std::string_view p_cell;
};

// A row of an effect table: its line, the loci of its QTL cells ("c-j"), their positions as
// written and its effects by the label of their column ("A", "AE1", "AA12E2" ...), those of the
// further blocks of the table (the interactions by environment of a multiway cross) included.
struct EffectTableRow {
  std::size_t line = 0;
  std::vector<std::string> loci;
  std::vector<std::string_view> positions;
  std::map<std::string, WrittenEffect, std::less<>> effects;
};

// The rows of an effect table of `loci` loci per row, in order. A column of effects is the label
// of an effect followed by "SE" and a P value.
std::vector<EffectTableRow> EffectTableRows(const ResultLines& lines, const ResultSection& table,
                                            int loci);

const WrittenEffect* EffectOf(const EffectTableRow& row, std::string_view label);

// Whether the effect is significant at the level: yes (its P value is below it), no (above it) or
// either (its P value written is the level within its rounding).
enum class Significance { yes, no, either };
Significance SignificanceAt(const WrittenEffect& effect, double level);

// The value a writer counts for the effect filtered at the level: its estimate where it is
// significant, 0 where it is not, and where either, the span between them; 0 for a missing
// effect.
Written CountedAt(const WrittenEffect* effect, double level);

// The level the rows of the effect tables of the trait block are listed at: the level of the
// effects, or in the SNP models and the crosses of four or eight parents the putative-QTL level.
double ListingLevel(const ResultLines& lines, const std::vector<ResultSection>& sections,
                    const ResultLevels& levels);
// Whether the block is one of the SNP models, whose totals are written V(A)/V(P) ...
bool IsSnpModel(const ResultLines& lines, const std::vector<ResultSection>& sections);

// Throws an Error naming the line of the first row of the effect tables of the trait block none
// of whose effects is significant at the level the rows are listed at (within the rounding of its
// P values): a run lists a pair or a triplet for one significant effect, and a QTL for one or for
// the listed pairs and triplets it is a locus of (the same label and position).
void CheckListedRows(const ResultLines& lines, const std::vector<ResultSection>& sections,
                     const ResultLevels& levels);
