// Damage that keeps every line of a result file readable but no longer as the writer writes it:
// a head word misspelt or swapped in the peak lists and the trait correlations, a section before
// the first trait, a line that stands once given again (the time line, a line of the "_General"
// sentence), a count written with decimals, and values that the file's own tables contradict (a
// superior-genotype row given twice, the heterosis of a QTL against its effects). Each damaged
// copy is refused with the line it is damaged at; the results themselves read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "damaged_result_edits.h"

namespace {

using namespace damaged_result;

// Holds the damaged copies that were found and the results of runs they were made from; the test
// data directory is a string literal joined to the path at compile time.
const std::string kRound5 = CORAVEL_TEST_DATA "/results/round5/";
const std::string kTriplet = CORAVEL_TEST_DATA "/results/round4/dh_triplet.crv";
const std::string kGroup = kStored + "f2_traitgroup_env.own.crv";
// Same stored result as the individual-value parts test, used here for the heterosis by
// environment: row 119 is the QTL 1-4 of "_QTL_heterosis" of trait 1.
const std::string kGroupEnv = kStored + "f2_traitgroup_epi_env.indiv.own.crv";
// Every refusal begins with this prefix. The found-copy table below holds only what follows it, so
// the check prepends it, while the cases passed to ExpectRefused spell the prefix out whole.
const std::string kAt = "The result file \"damaged.crv\", ";

// The damaged copies as they were found, each one change off a result of a run, and the
// results they were made from.
TEST(DamagedResult, TheFoundCopiesAreRefusedWithTheirLinesAndTheirOriginalsRead) {
  // Each original must read without error first, so a refusal of its damaged copy comes from the
  // one change and not from something already in the run's result.
  for (const char* name : {"bc1__def.crv", "bc1__peaks.crv", "f2_epi__def.crv",
                           "f2_epi_env__def.crv", "f2_traitgroup_epi_env__def.crv",
                           "multiway4_dom_env__def.crv", "odd_f2_onechr__peaks.crv"}) {
    // An empty string from ReadError means the joined lines read as a result file; the streamed
    // name tells which original failed.
    EXPECT_EQ(ReadError(Joined(LinesOf(kRound5 + name))), "") << name;
  }
  // Pairs a found damaged copy with the tail of the error it must give, the part after kAt.
  struct Found {
    const char* file;
    const char* error;
  };
  // Each error names the line of the damage, e.g. F5 repeats the "Time used:" line, so its first
  // time line, at 191, is the one that stands before the end of the file.
  const Found cases[] = {
      {"F2_peaks1D_head_misspelt.crv",
       "line 105: the head \"QTL interval positioX F\" of the table \"_all_peaks_1D\" is none "
       "that a run writes: \"QTL interval position F\" was expected."},
      {"F3_plot_epistasis_before_trait.crv",
       "line 4: the section \"_plot_epistasis\" stands before the first \"_trait\" line, where "
       "a run writes only the correlations of a trait group: the section is moved, or the "
       "\"_trait\" line of trait 1 is lost."},
      {"F4_corr_head_swapped.crv",
       "line 5: the head \"trait2       Phen  \" of the table "
       "\"_Phenomenon_correlation_coefficient:\" is none that a run writes: \"Phen trait2\", the "
       "label of the table and the traits of the group from the second, was expected."},
      {"F5_time_used_twice.crv",
       "line 191: the line \"Time used: 0:0:3\" stands before the end of the file, where a run "
       "writes its one \"Time used:\" line last."},
      {"F6_superior_row_twice.crv",
       "line 123: the table \"_superior_genotype\" lists the locus \"1-4\" again (line 122), "
       "where the effect tables hold 1 locus in that interval: the row is given twice."},
      {"F7_permutations_not_whole.crv",
       "line 123: the value \"3.00\" of the setting \"Permutation times\" is no whole number "
       "from 1."},
      {"F8_general_sentence_typo.crv",
       "line 42: the line \" aq well as epistatic QTLs detec... (100 characters)\" of the "
       "sentence of \"_General\" is none that a run writes: \" as well as epistatic QTLs "
       "detec... (100 characters)\" was expected."},
      {"F9_heterosis_HMP_HBP_swapped.crv",
       "line 130: the value \"-0.0211\" under \"HMP(q)\" of the QTL \"2-3\" in "
       "\"_QTL_heterosis\" is neither D (an effect not significant counting as 0) nor 0.5 x D "
       "of that QTL in \"_QTL_effect\" (line 118): a run computes the heterosis one of these "
       "ways."},
  };
  // EXPECT_EQ rather than ASSERT_EQ lets every copy be checked even after a mismatch, and the
  // streamed file name tells which copy gave the wrong error.
  for (const Found& c : cases) {
    // The whole error is compared, the line number and the quoted text included. A refusal at
    // another line or with other words fails just as a copy that reads would.
    EXPECT_EQ(ReadError(Joined(LinesOf(kRound5 + c.file))), kAt + c.error) << c.file;
  }
}

// Lines of f2_epi_whole.crv: 4 "_trait 1", 113 "_heterosis", 118 "_QTL_effect" (rows 120 of
// 2-3 and 121 of 4-7), 128 "_QTL_heterosis" (rows 130 and 131), 145 "_genotype_value", 155
// "_superior_genotype" (rows 157 to 160), 162 the configuration section, 163 and 164 the
// "_General" sentence, 166 "Permutation times", 167 "Gibbs Sampling Size", 181 "Time used:".
TEST(DamagedResult, SectionsBeforeTheTraitsAndLinesGivenAgainOrNotAsWrittenAreRefused) {
  ExpectRefused(
      kF2Epi,
      {
          {"_heterosis before the first trait", [](Lines& l) { MoveLines(l, 113, 117, 4); },
           "The result file \"damaged.crv\", line 4: the section \"_heterosis\" stands before "
           "the first \"_trait\" line, where a run writes only the correlations of a trait "
           "group: the section is moved, or the \"_trait\" line of trait 1 is lost."},
          {"_genotype_value before the first trait", [](Lines& l) { MoveLines(l, 145, 154, 2); },
           "The result file \"damaged.crv\", line 2: the section \"_genotype_value\" stands "
           "before the first \"_trait\" line, where a run writes only the correlations of a "
           "trait group: the section is moved, or the \"_trait\" line of trait 1 is lost."},
          {"two time lines", [](Lines& l) { Twice(l, 181); },
           "The result file \"damaged.crv\", line 181: the line \"Time used: 0:0:1\" stands "
           "before the end of the file, where a run writes its one \"Time used:\" line last."},
          {"a time line of another shape", [](Lines& l) { Replace(l, 181, "0:0:1", "3 s"); },
           "The result file \"damaged.crv\", line 181: the line \"Time used: 3 s\" gives no time "
           "as a run writes it (hours, minutes and seconds: \"Time used: 0:3:7\")."},
          {"a Gibbs size with decimals", [](Lines& l) { ReplaceCell(l, 167, 3, "20000.0"); },
           "The result file \"damaged.crv\", line 167: the value \"20000.0\" of the setting "
           "\"Gibbs Sampling Size\" is no whole number from 1."},
          {"a permutation count with a sign", [](Lines& l) { ReplaceCell(l, 166, 2, "+100"); },
           "The result file \"damaged.crv\", line 166: the value \"+100\" of the setting "
           "\"Permutation times\" is no whole number from 1."},
          {"a permutation count with a leading 0", [](Lines& l) { ReplaceCell(l, 166, 2, "0100"); },
           "The result file \"damaged.crv\", line 166: the value \"0100\" of the setting "
           "\"Permutation times\" is no whole number from 1."},
          {"a trait number with decimals", [](Lines& l) { ReplaceCell(l, 4, 1, "1.0"); },
           "The result file \"damaged.crv\", line 4: the trait number \"1.0\" of the line "
           "\"_trait 1.0 trait1\" is no whole number as a run writes it (digits alone)."},
          {"a line of the sentence given twice", [](Lines& l) { Twice(l, 164); },
           "The result file \"damaged.crv\", line 165: the line \" as well as epistatic QTLs "
           "detec... (100 characters)\" goes on past the end of the sentence of \"_General\" "
           "(line 163): a line of it is given again."},
          {"the sentence's first line given twice", [](Lines& l) { Twice(l, 163); },
           "The result file \"damaged.crv\", line 164: the sentence of \"_General\" (line 163) "
           "stops before its line \" as well as epistatic QTLs detection.\": a line of it is "
           "lost."},
          {"the second line of the sentence lost", [](Lines& l) { DeleteLine(l, 164); },
           "The result file \"damaged.crv\", line 164: the sentence of \"_General\" (line 163) "
           "stops before its line \" as well as epistatic QTLs detection.\": a line of it is "
           "lost."},
          {"a word of the sentence changed",
           [](Lines& l) { Replace(l, 164, "effects estimation", "effect estimation"); },
           "The result file \"damaged.crv\", line 164: the line \" as well as epistatic QTLs "
           "detec... (99 characters)\" of the sentence of \"_General\" is none that a run "
           "writes: \" as well as epistatic QTLs detec... (100 characters)\" was expected."},
          {"a word of the sentence's first line changed",
           [](Lines& l) { Replace(l, 163, "putative", "putatif"); },
           "The result file \"damaged.crv\", line 163: the line \"_General  This process "
           "performed... (83 characters)\" of the sentence of \"_General\" is none that a run "
           "writes: \"_General  This process performed... (84 characters)\" was expected."},
      });
}

// The values that the writer computes from another table of the same trait block.
TEST(DamagedResult, ValuesThatTheFilesOwnTablesContradictAreRefused) {
  // Each value here is checked against the table it is computed from. For HBP(q) of 4-7 the
  // effects give -0.70664, so "-0.7167", about 0.01 off, lies beyond the rounding of the cells.
  // "0.4942" for Hr(qq) is refused because the file's way computes it as -AA.
  ExpectRefused(
      kF2Epi,
      {
          {"a superior-genotype row given twice with other classes",
           [](Lines& l) { InsertAfter(l, 157, "2-3       qq        QQ        qq        QQ"); },
           "The result file \"damaged.crv\", line 158: the table \"_superior_genotype\" lists "
           "the locus \"2-3\" again (line 157), where the effect tables hold 1 locus in that "
           "interval: the row is given twice."},
          {"a pair locus given twice", [](Lines& l) { Twice(l, 160); },
           "The result file \"damaged.crv\", line 161: the table \"_superior_genotype\" lists "
           "the locus \"3-6\" again (line 160), where the effect tables hold 1 locus in that "
           "interval: the row is given twice."},
          {"HBP beyond the rounding of D - |A|",
           [](Lines& l) { ReplaceCell(l, 131, 2, "-0.7167"); },
           "The result file \"damaged.crv\", line 131: the value \"-0.7167\" under \"HBP(q)\" of "
           "the QTL \"4-7\" in \"_QTL_heterosis\" is not D - |A| of that QTL in \"_QTL_effect\" "
           "(line 118) (an effect not significant counting as 0), the way the heterosis of this "
           "file is computed (line 130)."},
          {"HMP of another QTL", [](Lines& l) { ReplaceCell(l, 130, 1, "-0.3218"); },
           "The result file \"damaged.crv\", line 130: the value \"-0.3218\" under \"HMP(q)\" of "
           "the QTL \"2-3\" in \"_QTL_heterosis\" is neither D (an effect not significant "
           "counting as 0) nor 0.5 x D of that QTL in \"_QTL_effect\" (line 118): a run "
           "computes the heterosis one of these ways."},
          {"Hr(qq) with the sign of AA", [](Lines& l) { ReplaceCell(l, 143, 2, "0.4942"); },
           "The result file \"damaged.crv\", line 143: the value \"0.4942\" under \"Hr(qq)\" of "
           "the pair \"1-5 and 3-6\" in \"_epistasis_heterosis\" is not -AA of that pair in "
           "\"_epistasis_effect\" (line 133) (an effect not significant counting as 0), the way "
           "the heterosis of this file is computed (line 130)."},
          {"a mid-parent heterosis off the sum of its QTL and pairs",
           [](Lines& l) { ReplaceCell(l, 115, 1, "-0.4171"); },
           "The result file \"damaged.crv\", line 115: the mid-parent heterosis \"-0.4171\" "
           "under \"general\" of \"_heterosis\" is not the sum of the heterosis of the trait's "
           "QTL and pairs in \"_QTL_heterosis\" and \"_epistasis_heterosis\", as a run "
           "computes it."},
          {"the better-parent heterosis off the parents' difference",
           [](Lines& l) { ReplaceCell(l, 116, 2, "-1.2320"); },
           "The result file \"damaged.crv\", line 116: the better-parent heterosis \"-1.2320\" "
           "under \"general\" of \"_heterosis\" is not the mid-parent heterosis less half the "
           "difference of the parents P1 and P2, the way the heterosis of this file is computed "
           "(line 130)."},
          {"the rows of the heterosis swapped",
           [](Lines& l) {
             // Only the locus names of the two heterosis rows are swapped, and the values stay.
             ReplaceCell(l, 130, 0, "4-7");
             ReplaceCell(l, 131, 0, "2-3");
           },
           "The result file \"damaged.crv\", line 120: row 1 of the effect table \"_QTL_effect\" "
           "names \"2-3\" where row 1 of \"_QTL_heterosis\" (line 128) names \"4-7\": a row of "
           "one of them is lost, given twice or moved."},
      });
  // Within the rounding of the cells the values read: HBP(q) of 4-7 is -0.70664.
  Lines lines = LinesOf(kF2Epi);
  // "-0.7066" is -0.70664 rounded to four places, so it must read. Together with the refused
  // "-0.7167" it bounds how far a cell may stand from its computed value.
  ReplaceCell(lines, 131, 2, "-0.7066");
  // An empty error means the changed copy reads.
  EXPECT_EQ(ReadError(Joined(lines)), "");
}

// A trait group in two environments: its correlations name the traits of the group, and the
// heterosis of each QTL in each environment follows from its effects there.
TEST(DamagedResult, TraitGroupHeadsAndHeterosisByEnvironmentAreCheckedAgainstTheFile) {
  // Lines of f2_traitgroup_env.own.crv: 4 to 7 the phenotypic correlations of trait1 to
  // trait3, 9 to 12 the genetic ones, 15 "_trait 1".
  ExpectRefused(
      kGroup,
      {
          {"a trait name of the head swapped with the label",
           [](Lines& l) { l[9] = "trait2       Gene           trait3"; },
           "The result file \"damaged.crv\", line 10: the head \"trait2       Gene           "
           "trait3\" of the table \"_Genetic_effects_correlation_coefficient:\" is none that a "
           "run writes: \"Gene trait2 trait3\", the label of the table and the traits of the "
           "group from the second, was expected."},
          {"the label of another table", [](Lines& l) { Replace(l, 5, "Phen", "Gene"); },
           "The result file \"damaged.crv\", line 5: the head \"Gene         trait2         "
           "trait3\" of the table \"_Phenomenon_correlation_coefficient:\" is none that a run "
           "writes: \"Phen trait2 trait3\", the label of the table and the traits of the group "
           "from the second, was expected."},
          {"two traits of the head swapped",
           [](Lines& l) { l[4] = "Phen         trait3         trait2"; },
           "The result file \"damaged.crv\", line 5: the head \"Phen         trait3         "
           "trait2\" of the table \"_Phenomenon_correlation_coefficient:\" is none that a run "
           "writes: \"Phen trait2 trait3\", the label of the table and the traits of the group "
           "from the second, was expected."},
          {"the trait of a row changed", [](Lines& l) { Replace(l, 11, "trait1", "trait3"); },
           "The result file \"damaged.crv\", line 11: row 1 of the table "
           "\"_Genetic_effects_correlation_coefficient:\" names the trait \"trait3\" where a run "
           "writes \"trait1\", trait 1 of the group."},
      });
  // Lines of f2_traitgroup_epi_env.indiv.own.crv: 117 "_QTL_heterosis" of trait 1, 119 its row
  // of 1-4 (HMP(q), HMP(qe1), HMP(qe2), HBP(q), HBP(qe1), HBP(qe2)).
  ExpectRefused(
      kGroupEnv,
      {
          {"HMP(qe1) off its DE1", [](Lines& l) { ReplaceCell(l, 119, 2, "0.1431"); },
           "The result file \"damaged.crv\", line 119: the value \"0.1431\" under \"HMP(qe1)\" of "
           "the QTL \"1-4\" in \"_QTL_heterosis\" is not DE1 of that QTL in \"_QTL_effect\" "
           "(line 107) (an effect not significant counting as 0), the way the heterosis of this "
           "file is computed (line 119)."},
          {"the mid-parent heterosis of environment 2 off its sums",
           [](Lines& l) { ReplaceCell(l, LineOf(l, "mid-parent"), 2, "0.9999"); },
           "The result file \"damaged.crv\", line 104: the mid-parent heterosis \"0.9999\" "
           "under \"e2\" of \"_heterosis\" is not the sum of the heterosis of the trait's QTL "
           "and pairs in \"_QTL_heterosis\" and \"_epistasis_heterosis\", as a run computes "
           "it."},
          {"the better-parent heterosis of environment 1 off the estimates",
           [](Lines& l) { ReplaceCell(l, LineOf(l, "better parent"), 2, "0.9999"); },
           "The result file \"damaged.crv\", line 105: the better-parent heterosis \"0.9999\" "
           "under \"e1\" of \"_heterosis\" is not the mid-parent heterosis less half the "
           "difference of the parents P1 and P2, the way the heterosis of this file is computed "
           "(line 119)."},
          {"HBP(qe2) and HBP(qe1) swapped",
           [](Lines& l) {
             // The cells of row 119 are counted from 0 at the locus: 1 to 3 are HMP(q), HMP(qe1)
             // and HMP(qe2), and 4 to 6 are HBP(q), HBP(qe1) and HBP(qe2). Here the value of
             // HBP(qe2) goes into HBP(qe1).
             ReplaceCell(l, 119, 5, "0.2913");
             // With the two values exchanged, the expected error names HBP(qe1): its new value
             // 0.2913 is not DE1 - |A + AE1| + |A| of 1-4 in that environment.
             ReplaceCell(l, 119, 6, "-0.3546");
           },
           "The result file \"damaged.crv\", line 119: the value \"0.2913\" under \"HBP(qe1)\" of "
           "the QTL \"1-4\" in \"_QTL_heterosis\" is not DE1 - |A + AE1| + |A| of that QTL in "
           "\"_QTL_effect\" (line 107) (an effect not significant counting as 0), the way the "
           "heterosis of this file is computed (line 119)."},
      });
}

// The heads of the tables of individual genotypic values: the value of their part, and the
// terms of the first table in every table. Lines of bc1_epi_env.indiv.own.crv: 163 and 266 the
// heads of the general part, 371 that of the highest values in environment 1.
TEST(DamagedResult, IndividualValueHeadsNameTheirPartAndTheLociOfTheFirstTable) {
  // Each head of individual values must give "Entry", then the value of its part (G for the
  // general part, G+GE1 for environment 1), then the loci in the order of the first table. A swap
  // of 1-4 and 2-5 in the lowest values' head is therefore refused although the same loci remain.
  ExpectRefused(
      kStored + "bc1_epi_env.indiv.own.crv",
      {
          {"two terms swapped in the lowest values",
           [](Lines& l) { Replace(l, 266, "1-4            2-5", "2-5            1-4"); },
           "The result file \"damaged.crv\", line 266: the head \"Entry G 2-5 1-4 3-8 5-6 "
           "2-5^5-6\" of the table \"_for_50%_lowest_value\" is none that a run "
           "writes: \"Entry G 1-4 2-5 3-8 5-6 2-5^5-6\" was expected (the entry, the value of "
           "the part, then the loci of the first table)."},
          {"the value of another environment", [](Lines& l) { Replace(l, 371, "G+GE1", "G+GE2"); },
           "The result file \"damaged.crv\", line 371: the head \"Entry G+GE2 1-4 2-5 3-8 5-6 "
           "2-5^5-6\" of the table \"_for_50%_highest_value\" is none that a "
           "run writes: \"Entry G+GE1 1-4 2-5 3-8 5-6 2-5^5-6\" was expected (the entry, the "
           "value of the part, then the loci of the first table)."},
      });
}

// The heads of the peak lists of pairs and triplets, whole.
TEST(DamagedResult, PeakListHeadsOfPairsAndTripletsAreComparedWhole) {
  // Lines of dh_triplet.crv: 7643 the head of "_all_peaks_2D", 7656 that of "_all_peaks_3D".
  ExpectRefused(
      kTriplet,
      {
          {"two head words of the pairs swapped",
           [](Lines& l) { Replace(l, 7643, "interval_i   position_i", "position_i   interval_i"); },
           "The result file \"damaged.crv\", line 7643: the head \"QTL_i position_i interval_i "
           "QTL_... (55 characters)\" of the table \"_all_peaks_2D\" is none that a run writes: "
           "\"QTL_i interval_i position_i QTL_... (55 characters)\" was expected."},
          {"two head words of the triplets swapped",
           [](Lines& l) { Replace(l, 7656, "interval_k   position_k", "position_k   interval_k"); },
           "The result file \"damaged.crv\", line 7656: the head \"QTL_i interval_i position_i "
           "QTL_... (83 characters)\" of the table \"_all_peaks_3D\" is none that a run writes: "
           "\"QTL_i interval_i position_i QTL_... (83 characters)\" was expected."},
      });
}

}  // namespace
