// Result files whose lines read but say what no run writes: the correlations of a trait group out
// of their place or beyond -1 and 1, notes of other words or counts, a second critical value, a
// time of 61 minutes, superior genotypes of an interval that no effect table holds, and sums that
// the writer computes (the heterosis, either of the two ways result files compute it, and the
// heritability totals). Each damaged copy is refused with the line it is damaged at; the results
// themselves read, those with the halved heterosis of earlier results included.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "damaged_result_edits.h"

namespace {

using namespace damaged_result;

const std::string kRound6 = CORAVEL_TEST_DATA "/results/round6/";
const std::string kAt = "The result file \"damaged.crv\", ";
// The default result of f2_epi with its heterosis halved: HMP(q) = 0.5 x D, HBP(q) = 0.5 x D - A,
// Hr(qq) = (1 + u^2)/4 x DD + (u/2 - 1) x AA. Lines: 115 and 116 the mid-parent and better-parent
// heterosis, 118 "_QTL_effect", 130 and 131 the heterosis of 2-3 and 4-7, 133 "_epistasis_effect"
// (row 135 of 1-5 and 3-6), 139 and 143 the heritability and heterosis of the pair, 155
// "_superior_genotype" (row 160 of 3-6).
const std::string kHalved = kRound6 + "f2_epi_halved_heterosis.crv";

// Every file of the fixture: a result as a run wrote it ("" expected), or one with a damage and
// the error that names its line.
TEST(DamagedResultSums, TheFoundCopiesAreRefusedWithTheirLinesAndTheResultsRead) {
  struct Fixture {
    const char* file;
    const char* error;
  };
  const Fixture fixtures[] = {
      {"bc1.crv", ""},
      {"bc1_epi.crv", ""},
      {"bc1_epi_igv.crv", ""},
      {"bc1_traitgroup_env.crv", ""},
      {"bc1_traitgroup_epi.crv", ""},
      {"dh_snp_triplet_env_peaks.crv", ""},
      {"dh_triplet_env.crv", ""},
      {"f2.crv", ""},
      {"f2_traitgroup_env_misc.crv", ""},
      {"f2_traitgroup_epi_env.crv", ""},
      {"f2_epi_halved_heterosis.crv", ""},
      {"corr_gene_key_twice.crv",
       "line 149: a second section \"_Genetic_effects_correlation_coe... (41 characters)\" in "
       "the correlations of the trait group (first in line 148): a run writes each once."},
      {"corr_section_twice.crv",
       "line 17: a second section \"_Genetic_effects_correlation_coe... (41 characters)\" in "
       "the correlations of the trait group (first in line 9): a run writes each once."},
      {"corr_group2_block_moved_top.crv",
       "line 15: a second section \"_Genetic_effects_correlation_coe... (41 characters)\" in "
       "the correlations of the trait group (first in line 9): a run writes each once."},
      {"corr_sections_swapped.crv",
       "line 8: the section \"_Phenomenon_correlation_coefficient:\" stands after "
       "\"_Genetic_effects_correlation_coe... (41 characters)\" (line 4), where a run writes the "
       "phenotypic, then the genetic and then the gene-by-environment correlations of a trait "
       "group."},
      {"corr_value_1.74.crv",
       "line 6: the correlation \"1.7420\" of the table \"_Phenomenon_correlation_coefficient:\" "
       "lies beyond -1 or 1, where a run writes such an estimate as 1 or -1 and counts it in a "
       "note."},
      {"note_misspelt.crv",
       "line 14: the line \"Note: 1 correlation estimatd bey... (99 characters)\" is no note "
       "that a run writes: \"Note: 1 correlation estimated be... (100 characters)\", with the "
       "count of the correlations written as 1 or -1, was expected."},
      {"note_inserted_in_f2.crv",
       "line 91: the line \"Note: anything at all.\" stands where a run writes no note: the one "
       "note of a result file closes the correlations of a trait group."},
      {"supgen_nontie_relabel.crv",
       "line 3351: the table \"_superior_genotype\" gives the locus \"2-6\" genotypes that set "
       "the value (no tie code), where no effect table of the trait holds a locus in that "
       "interval: the row names another interval."},
      {"igv_key_deleted.crv",
       "line 159: the section \"_general\" of the individual genotypic values stands without the "
       "line \"_individual_genotype_value\" right before it, which a run writes above their "
       "parts: it is lost."},
      {"critval_twice_triplet_candidates.crv",
       "line 16: the line \"_critical_value 0\" is a second critical value of the section "
       "\"_plot_interval_triplet_interaction\" (line 14), where a run writes one under the key "
       "of every plot section."},
      {"time_0_61_0.crv",
       "line 144: the line \"Time used: 0:61:0\" gives 61 minutes, where a run writes the "
       "minutes and seconds below 60 (\"Time used: 1:2:5\" for 3725 seconds)."},
      {"vc_Q2A_not_sum.crv",
       "line 74: the total \"Q^2(A)\" 0.9289 of the table \"_variance_components\" is not the "
       "sum of q^2(a) in \"_QTL_heritability\" (line 86), 0.4289, where every QTL of the trait "
       "has a row, as a run computes it."},
      {"herit_swap_q2a_q2d.crv",
       "line 74: the total \"Q^2(A)\" 0.4289 of the table \"_variance_components\" is not the "
       "sum of q^2(a) in \"_QTL_heritability\" (line 86), 0.1305, where every QTL of the trait "
       "has a row, as a run computes it."},
  };
  for (const Fixture& f : fixtures) {
    const std::string error = ReadError(Joined(LinesOf(kRound6 + f.file)));
    EXPECT_EQ(error, *f.error == '\0' ? "" : kAt + f.error) << f.file;
  }
}

// The pair of the halved file placed on one chromosome with its first locus, 30 cM apart: 1-5 at
// 45.0 and 1-8 at 75.0. Its heterosis then follows from u = 1 - 2r of 30 cM (Haldane: r 0.2256,
// u 0.5488, Hr(qq) -0.2918; Kosambi: r 0.2685, u 0.4630, Hr(qq) -0.3174), and the trait's
// heterosis with it (mid-parent 0.2045 - 0.1609 + Hr(qq), better-parent that - 0.8150).
void PairOnOneChromosome(Lines& l, const std::string& hr, const std::string& mid,
                         const std::string& better) {
  Replace(l, 135, "3-6       C3M06-C3M07    55.0        48.0-66.0",
          "1-8       C1M08-C1M09    75.0        70.0-80.0");
  for (const std::size_t line : {139, 143, 160}) Replace(l, line, "3-6", "1-8");
  ReplaceCell(l, 143, 2, hr);
  ReplaceCell(l, 115, 1, mid);
  ReplaceCell(l, 116, 2, better);
}

// The halved heterosis: each value follows from the effects that way, and a file follows one way
// throughout.
TEST(DamagedResultSums, TheHalvedHeterosisIsCheckedWholeAndOneWayPerFile) {
  for (const auto& [hr, mid, better] :
       {std::tuple("-0.2918", "-0.2482", "-1.0632"), std::tuple("-0.3174", "-0.2738", "-1.0888")}) {
    Lines lines = LinesOf(kHalved);
    PairOnOneChromosome(lines, hr, mid, better);
    EXPECT_EQ(ReadError(Joined(lines)), "") << hr;
  }
  ExpectRefused(
      kHalved,
      {
          {"a QTL of the program's way beside one of the halved",
           [](Lines& l) { ReplaceCell(l, 131, 1, "-0.3218"); },
           "The result file \"damaged.crv\", line 131: the value \"-0.3218\" under \"HMP(q)\" of "
           "the QTL \"4-7\" in \"_QTL_heterosis\" is not 0.5 x D of that QTL in \"_QTL_effect\" "
           "(line 118), the way the heterosis of this file is computed (line 130)."},
          {"HBP(q) with |A|", [](Lines& l) { ReplaceCell(l, 131, 2, "-0.7066"); },
           "The result file \"damaged.crv\", line 131: the value \"-0.7066\" under \"HBP(q)\" of "
           "the QTL \"4-7\" in \"_QTL_heterosis\" is not 0.5 x D - A of that QTL in "
           "\"_QTL_effect\" (line 118), the way the heterosis of this file is computed (line "
           "130)."},
          {"Hr(qq) of the program's way", [](Lines& l) { ReplaceCell(l, 143, 2, "-0.4942"); },
           "The result file \"damaged.crv\", line 143: the value \"-0.4942\" under \"Hr(qq)\" of "
           "the pair \"1-5 and 3-6\" in \"_epistasis_heterosis\" is not (1 + u^2)/4 x DD + (u/2 - "
           "1) x AA (u = 1 - 2r, r the recombination fraction between the loci) of that pair in "
           "\"_epistasis_effect\" (line 133), the way the heterosis of this file is computed "
           "(line 130)."},
          {"the pair on one chromosome with the heterosis of two",
           [](Lines& l) { PairOnOneChromosome(l, "-0.4428", "-0.3992", "-1.2142"); },
           "The result file \"damaged.crv\", line 143: the value \"-0.4428\" under \"Hr(qq)\" of "
           "the pair \"1-5 and 1-8\" in \"_epistasis_heterosis\" is not (1 + u^2)/4 x DD + (u/2 - "
           "1) x AA (u = 1 - 2r, r the recombination fraction between the loci) of that pair in "
           "\"_epistasis_effect\" (line 133), the way the heterosis of this file is computed "
           "(line 130)."},
          {"the better-parent heterosis off", [](Lines& l) { ReplaceCell(l, 116, 2, "-1.1142"); },
           "The result file \"damaged.crv\", line 116: the better-parent heterosis \"-1.1142\" "
           "under \"general\" of \"_heterosis\" is not the mid-parent heterosis \"-0.3992\" (line "
           "115) plus the sum of HBP - HMP of the trait's QTL in \"_QTL_heterosis\", the way the "
           "heterosis of this file is computed (line 130)."},
          {"the mid-parent heterosis off", [](Lines& l) { ReplaceCell(l, 115, 1, "-0.4992"); },
           "The result file \"damaged.crv\", line 116: the better-parent heterosis \"-1.2142\" "
           "under \"general\" of \"_heterosis\" is not the mid-parent heterosis \"-0.4992\" (line "
           "115) plus the sum of HBP - HMP of the trait's QTL in \"_QTL_heterosis\", the way the "
           "heterosis of this file is computed (line 130)."},
          {"HMP(q) and HBP(q) swapped",
           [](Lines& l) {
             ReplaceCell(l, 130, 1, "-0.2256");
             ReplaceCell(l, 130, 2, "0.2045");
           },
           "The result file \"damaged.crv\", line 130: the value \"-0.2256\" under \"HMP(q)\" of "
           "the QTL \"2-3\" in \"_QTL_heterosis\" is neither D (an effect not significant counting "
           "as 0) nor 0.5 x D of that QTL in \"_QTL_effect\" (line 118): a run computes the "
           "heterosis one of these ways."},
      });
}

// Lines of f2.crv: 72 to 74 the totals of "_variance_components" (Q^2(A) 0.4289, Q^2(D) 0.1305),
// 86 "_QTL_heritability" (rows 88 and 89: q^2(a) 0.2411 and 0.1878, q^2(d) 0.0945 and 0.0360).
// Every locus of its superior genotypes has an effect row, so the totals are the sums.
TEST(DamagedResultSums, HeritabilityTotalsAreTheSumsTheWriterAdds) {
  ExpectRefused(
      kRound6 + "f2.crv",
      {
          {"Q^2(D) below its sum", [](Lines& l) { ReplaceCell(l, 74, 1, "0.1205"); },
           "The result file \"damaged.crv\", line 74: the total \"Q^2(D)\" 0.1205 of the table "
           "\"_variance_components\" is not the sum of q^2(d) in \"_QTL_heritability\" (line 86), "
           "0.1305, where every QTL of the trait has a row, as a run computes it."},
          {"a heritability of a QTL raised", [](Lines& l) { ReplaceCell(l, 89, 1, "0.1978"); },
           "The result file \"damaged.crv\", line 74: the total \"Q^2(A)\" 0.4289 of the table "
           "\"_variance_components\" is not the sum of q^2(a) in \"_QTL_heritability\" (line 86), "
           "0.4389, where every QTL of the trait has a row, as a run computes it."},
      });
  // Within the rounding of the two cells the sum reads: 0.2411 + 0.1878 = 0.4289 +- 0.00015.
  Lines lines = LinesOf(kRound6 + "f2.crv");
  ReplaceCell(lines, 74, 0, "0.4290");
  EXPECT_EQ(ReadError(Joined(lines)), "");
}

// Lines of f2_traitgroup_epi_env.crv: the blocks of its traits, with environments, pairs and
// QTL of the group without a row for a trait.
TEST(DamagedResultSums, TotalsOfPairsAndSharesByEnvironmentAddUp) {
  const Lines whole = LinesOf(kRound6 + "f2_traitgroup_epi_env.crv");
  const std::size_t herit = LineOf(whole, "_QTL_heritability");
  const std::size_t totals = LineOf(whole, "_variance_components") + 4;
  ExpectRefused(
      kRound6 + "f2_traitgroup_epi_env.crv",
      {
          {"a share by environment off its environments",
           [herit](Lines& l) { ReplaceCell(l, herit + 2, 3, "0.9999"); },
           "The result file \"damaged.crv\", line 114: the share \"0.9999\" under \"q^2(ae)\" of "
           "the table \"_QTL_heritability\" is not the sum 0.1258 of its shares \"q^2(ae1)\" to "
           "\"q^2(ae2)\" in the environments, as a run computes it."},
          {"a total of the pairs below the listed pairs",
           [totals](Lines& l) { ReplaceCell(l, totals, 2, "0.0000"); },
           "The result file \"damaged.crv\", line 100: the total \"Q^2(I)\" 0.0000 of the table "
           "\"_variance_components\" is below the sum of q^2(aa), q^2(ad), q^2(da), q^2(dd) in "
           "\"_epistasis_heritability\" (line 126), 0.1284: a run adds the heritabilities of all "
           "of them, with a row or without."},
      });
}

// The correlations of a trait group, its note, and the lines that stand once.
TEST(DamagedResultSums, GroupHeadsNotesAndSingleLinesAreReadAsWritten) {
  // Lines of bc1_traitgroup_env.crv: 4 and 9 the correlations of the first group (one of them
  // written as 1), 14 its note, 17 "_trait 1", 94 "_trait 2", 244 to 251 the correlations of
  // the second group, 253 "_trait 4", 492 "Time used:".
  ExpectRefused(
      kRound6 + "bc1_traitgroup_env.crv",
      {
          {"a note that counts two",
           [](Lines& l) {
             Replace(l, 14, "1 correlation estimated", "2 correlations estimated");
             Replace(l, 14, "is written", "are written");
           },
           "The result file \"damaged.crv\", line 14: the note counts 2 correlations written as 1 "
           "or -1, where the correlations of the trait group (line 4) hold 1 of 1 or -1."},
          {"a note of one in the plural",
           [](Lines& l) { Replace(l, 14, "is written", "are written"); },
           "The result file \"damaged.crv\", line 14: the line \"Note: 1 correlation estimated "
           "be... (101 characters)\" is no note that a run writes: \"Note: 1 correlation "
           "estimated be... (100 characters)\", with the count of the correlations written as 1 "
           "or -1, was expected."},
          {"the second group's correlations among the first group's traits",
           [](Lines& l) { MoveLines(l, 244, 252, 94); },
           "The result file \"damaged.crv\", line 94: the section "
           "\"_Phenomenon_correlation_coefficient:\" stands among the trait blocks of the group "
           "of the correlations in line 4 (traits 1 to 3), where a run writes the correlations "
           "of a group before its first trait."},
          {"the genetic correlations lost",
           [](Lines& l) { l.erase(l.begin() + 8, l.begin() + 15); },
           "The result file \"damaged.crv\", line 10: the correlations of the trait group (line "
           "4) end without the section \"_Genetic_effects_correlation_coe... (41 characters)\", "
           "which a run writes for every group: it is lost."},
          {"a time of 60 seconds",
           [](Lines& l) { l[LineOf(l, "Time used") - 1] = "Time used: 0:0:60"; },
           "The result file \"damaged.crv\", line 492: the line \"Time used: 0:0:60\" gives 60 "
           "seconds, where a run writes the minutes and seconds below 60 (\"Time used: 1:2:5\" "
           "for 3725 seconds)."},
      });
}

}  // namespace
