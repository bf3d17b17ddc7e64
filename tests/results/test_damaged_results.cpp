// Damage of a result file: what its section readers cannot see from inside a section (effect
// cells beyond the bound of the plot sections, an effect table that lost its key line, a trait
// block that lost its "_trait" line, a file cut short before its end, a file written twice),
// and what changes the file's meaning while every line still reads (effect rows lost, given
// twice or parted by an empty line, grid rows and F lines twice, a lost section key, numbers no
// run writes in the tables beside the effect tables, P values and support ranges that cannot
// be, a moved row of the pair F map, sections out of the writers' order, words after a key, a
// section of a scan the run did not make, a QTL, pair, triplet or peak given again with its
// loci in another order). Each damaged copy is made from one whole result of
// examples/f2, f2_epi or multiway4 (tests/data/results/) or from a stored result of a trait
// group with individual values or of a triplet model, and is refused with the line it is
// damaged at; the copy without its time line (as the stored results keep it), a byte-order mark
// or blanks after the header line, and every stored result read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "damaged_result_edits.h"
#include "numerics/error.h"
#include "results/coravel_doc.h"
#include "results/result_frame.h"

namespace {

using namespace damaged_result;

Lines WholeLines() { return LinesOf(kWhole); }

// The A cell of the first QTL row (line 83) replaced by cell.
void ReplaceACell(Lines& lines, const std::string& cell) {
  std::string& row = lines[83 - 1];
  const std::size_t at = row.find("0.4449");
  ASSERT_NE(at, std::string::npos);
  row.replace(at, 6, cell);
}

TEST(DamagedResult, EveryDamageIsRefusedWithItsLine) {
  const Damage cases[] = {
      {"A cell abc", [](Lines& l) { ReplaceACell(l, "abc"); },
       "The result file \"damaged.crv\", line 83: the A cell \"abc\" is no number."},
      {"A cell nan", [](Lines& l) { ReplaceACell(l, "nan"); },
       "The result file \"damaged.crv\", line 83: the A cell \"nan\" is no finite number of an "
       "effect table (-1e+100 to 1e+100)."},
      {"A cell inf", [](Lines& l) { ReplaceACell(l, "inf"); },
       "The result file \"damaged.crv\", line 83: the A cell \"inf\" is no finite number of an "
       "effect table (-1e+100 to 1e+100)."},
      {"A cell 1e300", [](Lines& l) { ReplaceACell(l, "1e300"); },
       "The result file \"damaged.crv\", line 83: the A cell \"1e300\" is no finite number of an "
       "effect table (-1e+100 to 1e+100)."},
      {"P value -inf",
       [](Lines& l) {
         std::string& row = l[84 - 1];
         row.replace(row.find("0.000000"), 8, "-inf");
       },
       "The result file \"damaged.crv\", line 84: the P-Value cell \"-inf\" is no finite number "
       "of an effect table (-1e+100 to 1e+100)."},
      {"_QTL_effect deleted", [](Lines& l) { DeleteLine(l, 81); },
       "The result file \"damaged.crv\", line 81: an effect table without its key line: the line "
       "\"_QTL_effect\" before its header is missing."},
      {"_trait deleted", [](Lines& l) { DeleteLine(l, 4); },
       "The result file \"damaged.crv\", line 5: the section \"_plot_interval\" stands before the "
       "first \"_trait\" line, where a run writes only the correlations of a trait group: the "
       "section is moved, or the \"_trait\" line of trait 1 is lost."},
      {"cut after line 122", [](Lines& l) { l.resize(122); },
       "The result file \"damaged.crv\" ends early (after line 122): the configuration section "
       "stops before its line \"_Genome_Scan_Configuration\", and the closing \"Time used:\" line "
       "is missing: the file is cut short."},
      {"cut after the last trait block", [](Lines& l) { l.resize(110); },
       "The result file \"damaged.crv\" ends early (after line 110): it has no "
       "\"_Configuration_setting_in_computation\" section and no closing \"Time used:\" line: "
       "the file is cut short."},
      {"a line after the configuration", [](Lines& l) { l.back() = "Time: 0:0:0"; },
       "The result file \"damaged.crv\", line 130: \"Time: 0:0:0\" after the configuration "
       "section, where only the line \"Time used: ...\" may follow."},
  };
  for (const Damage& c : cases) {
    Lines lines = WholeLines();
    c.damage(lines);
    EXPECT_EQ(ReadError(Joined(lines)), c.error) << c.what;
  }
}

TEST(DamagedResult, TheWholeFileAndItsCopyWithoutTimeLineRead) {
  Lines lines = WholeLines();
  EXPECT_EQ(ReadError(Joined(lines)), "");
  ASSERT_EQ(lines[130 - 1].rfind("Time used: ", 0), 0u);
  DeleteLine(lines, 130);
  EXPECT_EQ(ReadError(Joined(lines)), "");
}

// A result of two traits, the block of trait 1 written twice: losing the "_trait" line of the
// second joins its sections to the first, and a wrong number says which trait line is lost.
TEST(DamagedResult, TheLostTraitLineOfALaterTraitIsFound) {
  const Lines whole = WholeLines();
  // Lines 4 to 110 hold the "_trait" line and the block of trait 1.
  ASSERT_EQ(whole[4 - 1], "_trait 1 trait1");
  ASSERT_EQ(whole[111 - 1], "_Configuration_setting_in_computation");
  Lines two(whole.begin(), whole.begin() + 110);
  two.push_back("_trait 2 trait2");
  two.insert(two.end(), whole.begin() + 4, whole.begin() + 110);
  two.insert(two.end(), whole.begin() + 110, whole.end());
  EXPECT_EQ(ReadError(Joined(two)), "");

  Lines lost = two;
  DeleteLine(lost, 111);
  EXPECT_EQ(ReadError(Joined(lost)),
            "The result file \"damaged.crv\", line 112: a second \"_plot_interval\" section in "
            "the block of trait 1: the \"_trait\" line of trait 2 is lost before it.");

  Lines misnumbered = two;
  misnumbered[111 - 1] = "_trait 3 trait2";
  EXPECT_EQ(ReadError(Joined(misnumbered)),
            "The result file \"damaged.crv\", line 111: the line \"_trait 3 trait2\" should open "
            "trait 2: the traits are numbered from 1 in file order, so the \"_trait\" line of a "
            "trait is lost.");
}

// Lines of f2_epi_whole.crv: 64 "_plot_QTL", 68 its F values, 70 "_plot_epistasis", 76 the
// first row of the epistasis map, 107 "_variance_components", 113 "_heterosis", 118
// "_QTL_effect" with the rows of the QTL 2-3 (120) and 4-7 (121), 123 "_QTL_heritability",
// 128 "_QTL_heterosis", 133 "_epistasis_effect", 137 "_epistasis_heritability", 145
// "_genotype_value", 155 "_superior_genotype", 162 the configuration section.
TEST(DamagedResult, EveryDamageOfTheF2EpistasisResultIsRefusedWithItsLine) {
  ExpectRefused(
      kF2Epi,
      {
          {"QTL row lost", [](Lines& l) { DeleteLine(l, 120); },
           "The result file \"damaged.crv\", line 120: row 1 of the effect table \"_QTL_effect\" "
           "names \"4-7\" where row 1 of \"_QTL_heritability\" (line 122) names \"2-3\": a row "
           "of one of them is lost, given twice or moved."},
          {"last QTL row lost", [](Lines& l) { DeleteLine(l, 121); },
           "The result file \"damaged.crv\", line 121: the effect table \"_QTL_effect\" ends "
           "after 1 rows where \"_QTL_heritability\" (line 122) lists 2: the row of \"4-7\" is "
           "lost."},
          {"QTL row twice", [](Lines& l) { Twice(l, 121); },
           "The result file \"damaged.crv\", line 122: row 3 of the effect table \"_QTL_effect\" "
           "names \"4-7\", which \"_QTL_heritability\" (line 124) does not list: the row is given "
           "twice, or a row of \"_QTL_heritability\" is lost."},
          {"QTL rows swapped", [](Lines& l) { Move(l, 120, 121); },
           "The result file \"damaged.crv\", line 120: row 1 of the effect table \"_QTL_effect\" "
           "names \"4-7\" where row 1 of \"_QTL_heritability\" (line 123) names \"2-3\": a row "
           "of one of them is lost, given twice or moved."},
          {"empty line in the QTL table", [](Lines& l) { l.insert(l.begin() + 120, ""); },
           "The result file \"damaged.crv\", line 121: an empty line inside the table "
           "\"_QTL_effect\": the row after it (line 122) belongs to no table."},
          {"heterosis row lost", [](Lines& l) { DeleteLine(l, 131); },
           "The result file \"damaged.crv\", line 121: row 2 of the effect table \"_QTL_effect\" "
           "names \"4-7\", which \"_QTL_heterosis\" (line 128) does not list: the row is given "
           "twice, or a row of \"_QTL_heterosis\" is lost."},
          {"epistasis heritability row lost", [](Lines& l) { DeleteLine(l, 139); },
           "The result file \"damaged.crv\", line 135: row 1 of the effect table "
           "\"_epistasis_effect\" names \"1-5 and 3-6\", which \"_epistasis_heritability\" (line "
           "137) does not list: the row is given twice, or a row of \"_epistasis_heritability\" "
           "is lost."},
          {"epistasis map row twice", [](Lines& l) { Twice(l, 76); },
           "The result file \"damaged.crv\", line 106: the line \"2.54 2.76 3.03 3.35 3.71 4.11 "
           "4.... (151 characters)\" after the end of the section \"_plot_epistasis\" belongs to "
           "no section: the section holds a line more than its test points fill (a line given "
           "twice), or the key line of the next section is lost."},
          {"epistasis map row lost", [](Lines& l) { DeleteLine(l, 76); },
           "The result file \"damaged.crv\", line 105: an empty line where row 30 of the "
           "epistasis map is expected: a row of the grid above it is lost, or the empty line is "
           "added."},
          {"F line of the QTL scan twice", [](Lines& l) { Twice(l, 68); },
           "The result file \"damaged.crv\", line 69: the line \"0.85 0.79 0.71 0.63 0.54 0.45 "
           "0.... (2586 characters)\" after the end of the section \"_plot_QTL\" belongs to no "
           "section: the section holds a line more than its test points fill (a line given "
           "twice), or the key line of the next section is lost."},
          {"_plot_epistasis lost", [](Lines& l) { DeleteLine(l, 70); },
           "The result file \"damaged.crv\", line 70: the line \"_critical_value\" after the "
           "section \"_plot_QTL\" belongs to no section: the key line of its section is lost."},
          {"_QTL_heritability lost", [](Lines& l) { DeleteLine(l, 123); },
           "The result file \"damaged.crv\", line 123: the head \"QTL       q^2(a)         "
           "q^2(d)         \" after an empty line has no key line: the line "
           "\"_QTL_heritability\", which a run writes right before such a head, is lost."},
          {"heritability nan", [](Lines& l) { Replace(l, 125, "0.1879", "nan"); },
           "The result file \"damaged.crv\", line 125: the cell \"nan\" under \"q^2(a)\" of the "
           "table \"_QTL_heritability\" is no finite number of a result table (-1e+100 to "
           "1e+100)."},
          {"variance share abc", [](Lines& l) { Replace(l, 111, "0.3383", "abc"); },
           "The result file \"damaged.crv\", line 111: the cell \"abc\" under \"Q^2(A)\" of the "
           "table \"_variance_components\" is no number."},
          {"variance share lost", [](Lines& l) { Replace(l, 111, "0.3383 ", ""); },
           "The result file \"damaged.crv\", line 111: the line of the table "
           "\"_variance_components\" has 3 numbers where its labels (line 110) name 4."},
          {"phenotypic variance inf", [](Lines& l) { Replace(l, 107, "0.4922", "inf"); },
           "The result file \"damaged.crv\", line 107: the cell \"inf\" under \"phenotypic "
           "variance\" of the table \"_variance_components\" is no finite number of a result "
           "table (-1e+100 to 1e+100)."},
          {"heterosis nan", [](Lines& l) { Replace(l, 116, "-1.2220", "nan"); },
           "The result file \"damaged.crv\", line 116: the cell \"nan\" under \"general\" of the "
           "table \"_heterosis\" is no finite number of a result table (-1e+100 to 1e+100)."},
          {"genotype value 1e300", [](Lines& l) { Replace(l, 147, "1.2655", "1e300"); },
           "The result file \"damaged.crv\", line 147: the cell \"1e300\" under \"G\" of the "
           "table \"_genotype_value\" is no finite number of a result table (-1e+100 to "
           "1e+100)."},
          {"genotype value with a cell more", [](Lines& l) { l[148 - 1] += " 0.5"; },
           "The result file \"damaged.crv\", line 148: the row of the table \"_genotype_value\" "
           "has 3 cells where its header (line 146) names 2."},
          {"superior genotype QX", [](Lines& l) { Replace(l, 157, "qq", "qX"); },
           "The result file \"damaged.crv\", line 157: the cell \"qX\" under \"GSL(-)\" of the "
           "table \"_superior_genotype\" is no genotype class (QQ, Qq, qq, QQ/qq, Qq/qq, QQ/Qq "
           "or ALL)."},
          {"permutations abc", [](Lines& l) { Replace(l, 166, "100", "abc"); },
           "The result file \"damaged.crv\", line 166: the value \"abc\" of the setting "
           "\"Permutation times\" is no whole number from 1."},
          {"superior prediction maybe", [](Lines& l) { Replace(l, 168, "yes", "maybe"); },
           "The result file \"damaged.crv\", line 168: the value \"maybe\" of the setting "
           "\"Superior Genotype Prediction\" is no \"yes\" or \"no\"."},
          {"candidate level 5", [](Lines& l) { Replace(l, 171, "0.05", "5"); },
           "The result file \"damaged.crv\", line 171: the value \"5\" of the setting "
           "\"Candidate Interval and Interval Pairs\" is no significance level from 0 to 1."},
          {"walk speed nan", [](Lines& l) { Replace(l, 177, "1.00", "nan"); },
           "The result file \"damaged.crv\", line 177: the value \"nan\" of the setting \"Walk "
           "Speed\" is no distance in cM from 0."},
          {"P value 1.5", [](Lines& l) { Replace(l, 120, "0.000000", "1.500000"); },
           "The result file \"damaged.crv\", line 120: the P-Value cell \"1.500000\" is no "
           "probability (0 to 1)."},
          {"SE -0.0515", [](Lines& l) { Replace(l, 120, "0.0515", "-0.0515"); },
           "The result file \"damaged.crv\", line 120: the SE cell \"-0.0515\" is no standard "
           "error (at least 0)."},
          {"range reversed", [](Lines& l) { Replace(l, 120, "22.0-31.0", "31.0-22.0"); },
           "The result file \"damaged.crv\", line 120: the range cell \"31.0-22.0\" runs "
           "backwards: its low end lies above its high end."},
          {"position 326 cM", [](Lines& l) { Replace(l, 120, "26.0", "326.0"); },
           "The result file \"damaged.crv\", line 120: the position \"326.0\" lies outside its "
           "support range \"22.0-31.0\"."},
          {"file twice",
           [](Lines& l) {
             const Lines copy = l;
             l.insert(l.end(), copy.begin(), copy.end());
           },
           "The result file \"damaged.crv\", line 182: a second line \"// Result file of "
           "Coravel\": the file holds a second result after the first."},
      });
}

// Lines of multiway4_whole.crv: 11 "_plot_marker_interaction", 13 to 45 the rows of the map.
TEST(DamagedResult, AMovedRowOfThePairMapIsRefused) {
  ExpectRefused(kMultiway,
                {
                    {"row 1 moved below row 13", [](Lines& l) { Move(l, 13, 25); },
                     "The result file \"damaged.crv\", line 25: row 13 of the pair F map holds "
                     "the F value 1.13 in column 2, on or below the diagonal, where the map holds "
                     "0: a row of the map is out of its place."},
                    {"row 2 twice", [](Lines& l) { Twice(l, 14); },
                     "The result file \"damaged.crv\", line 15: row 3 of the pair F map holds the "
                     "F value 1.48 in column 3, on or below the diagonal, where the map holds 0: "
                     "a row of the map is out of its place."},
                });
}

// The correlations of a trait group, the individual values and a three-locus grid, found by
// their keys in stored results.
TEST(DamagedResult, CorrelationsIndividualValuesAndTripletGridsAreChecked) {
  const std::string group = kStored + "f2_traitgroup_epi_env.indiv.own.crv";
  const Lines lines = LinesOf(group);
  const std::size_t correlation = LineOf(lines, "_Phenomenon_correlation_coefficient:") + 2;
  const std::size_t individual = LineOf(lines, "_for_50%_highest_value") + 2;
  ExpectRefused(
      group,
      {
          {"correlation abc", [&](Lines& l) { ReplaceCell(l, correlation, 1, "abc"); },
           "The result file \"damaged.crv\", line 6: the cell \"abc\" under \"trait2\" of the "
           "table \"_Phenomenon_correlation_coefficient:\" is no number."},
          {"correlation row twice", [&](Lines& l) { Twice(l, correlation); },
           "The result file \"damaged.crv\", line 7: the table "
           "\"_Phenomenon_correlation_coefficient:\" has 2 rows where its header (line 5) names "
           "1 traits after the first."},
          {"individual value nan", [&](Lines& l) { ReplaceCell(l, individual, 1, "nan"); },
           "The result file \"damaged.crv\", line 156: the cell \"nan\" under \"G\" of the "
           "table \"_for_50%_highest_value\" is no finite number of a result table (-1e+100 to "
           "1e+100)."},
      });
  const std::string triplet = kStored + "dh_triplet.own.crv";
  const std::size_t first_row = LineOf(LinesOf(triplet), "_distance_z") + 1;
  ExpectRefused(triplet,
                {
                    {"grid row twice", [&](Lines& l) { Twice(l, first_row); },
                     "The result file \"damaged.crv\", line 134: block 1 of the F grid has more "
                     "lines than the 10 of its \"_interval_y\" axis."},
                    {"grid row lost", [&](Lines& l) { DeleteLine(l, first_row); },
                     "The result file \"damaged.crv\", line 133: an empty line where line 10 of "
                     "block 1 of the F grid is expected: a row of the grid above it is lost, or "
                     "the empty line is added."},
                });
}

// A byte-order mark before the header line and blanks after it, as editors and other
// programs leave them, are read as the other inputs read them.
TEST(DamagedResult, AByteOrderMarkAndBlanksAfterTheHeaderAreRead) {
  const Lines whole = LinesOf(kF2Epi);
  const ParsedResult plain = ReadResult(ResultLines::FromText("r.crv", Joined(whole)));
  for (const std::string& first : {std::string("\xEF\xBB\xBF") + whole[0], whole[0] + " \t "}) {
    Lines lines = whole;
    lines[0] = first;
    const ParsedResult read = ReadResult(ResultLines::FromText("r.crv", Joined(lines)));
    // The report copies the header line as it stands.
    const std::string& report = read.report_text;
    EXPECT_EQ(report.substr(report.find("_trait")),
              plain.report_text.substr(plain.report_text.find("_trait")));
    EXPECT_EQ(read.plots.size(), plain.plots.size());
    EXPECT_EQ(read.effects->m_traits[0].qtl.size(), plain.effects->m_traits[0].qtl.size());
  }
}

// Every result a run writes reads: the stored results of every family, dialect and setting.
TEST(DamagedResult, EveryStoredResultReads) {
  int read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kStored)) {
    if (entry.path().extension() != ".crv") continue;
    const std::string path = entry.path().string();
    const Lines lines = LinesOf(path);
    if (!lines.empty() && lines[0].rfind("exit status", 0) == 0) continue;
    EXPECT_EQ(ReadError(Joined(lines)), "") << path;
    ++read;
  }
  EXPECT_GT(read, 100);
}

}  // namespace
