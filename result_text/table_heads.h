// The heads of the tables of the result file beside the effect rows, as the writers write them:
// the heterosis tables, the genotypic values and superior genotypes, the peak lists of the
// scans and the locus cells of the effect tables. The readers compare the head of every table
// they find, whole, with the heads a run writes under its key (WrittenHeads), so that a head
// misspelt or with two labels swapped, which would give a column another meaning, is refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// "_QTL_heterosis": "HMP(q)", its interactions "HMP(qe1)" ... with `env_num` environments (0:
// none), then "HBP(q)" and "HBP(qe1)" ... .
std::vector<std::string> QtlHeterosisLabels(int env_num);
// "_epistasis_heterosis": "Hr(qq)", then "Hr(qqe1)" ... .
std::vector<std::string> EpiHeterosisLabels(int env_num);
// "_heterosis": "Hr" and "general", or "Hr" and "e1" ... "eE" with environments.
std::vector<std::string> HeterosisHead(int env_num);
// "_genotype_value": "Entry", "G", then "G+GE1" ... .
std::vector<std::string> GenotypeValueHead(int env_num);
// The first cells of the head of a table of individual genotypic values: "Entry", then "G"
// (environment 0: the general part) or "G+GE" and the environment's number; the terms of the
// loci follow.
std::vector<std::string> IndividualValueHead(int env);
// "_superior_genotype": "QTL", "GSL(+)", "GSL(-)", "SL(+)1" ..., "SL(-)1" ...; with the F1 of a
// population with heterozygotes also "GSH(+)", "GSH(-)", "SH(+)1" ..., "SH(-)1" ... .
std::vector<std::string> SuperiorHead(int env_num, bool hybrids);
// The peak list of a scan of `loci` loci: "QTL interval position F" (1), or "QTL_i interval_i
// position_i" and the cells of the further loci ("_j", "_k").
std::vector<std::string> PeakHead(int loci);
// The locus cells of an effect table of `loci` loci: "QTL interval position range", each with
// "_i", "_j", "_k" for the loci of a pair or a triplet.
std::vector<std::string> EffectLocusHead(int loci);

// The correlation tables of a trait group: their key and the label that opens their head, which
// goes on with the names of the group's traits from the second on.
struct CorrelationTable {
  std::string_view key;
  std::string_view label;
};

inline constexpr CorrelationTable kCorrelationTables[] = {
    {"_Phenomenon_correlation_coefficient:", "Phen"},
    {"_Genetic_effects_correlation_coefficient:", "Gene"},
    {"_Gene_by_Environment_effects_correlation_coefficient:", "GE"},
};

// The correlation table of the key; null for any other key.
const CorrelationTable* CorrelationTableOf(std::string_view key);

// The line that closes the correlations of a trait group of which `count` (from 1) were
// estimated beyond -1 or 1 and are written as 1 or -1 (without its line end).
std::string CorrelationNote(int count);

// The keys of the tables whose heads WrittenHeads knows.
bool HasWrittenHeads(std::string_view key);

// Every head a run writes under the key with `cells` cells (all model families, all
// environment counts that fit); none for a count no run writes. The heads of the effect tables
// (whose effect cells follow from the model) are their locus cells only. The lists are built
// once and kept for the whole run (safe from any thread).
const std::vector<std::vector<std::string>>& WrittenHeads(std::string_view key, std::size_t cells);
