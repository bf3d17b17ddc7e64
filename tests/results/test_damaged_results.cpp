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

#include "numerics/error.h"
#include "results/coravel_doc.h"
#include "results/result_frame.h"

namespace {

const std::string kWhole = CORAVEL_TEST_DATA "/results/f2_whole.crv";
const std::string kF2Epi = CORAVEL_TEST_DATA "/results/f2_epi_whole.crv";
const std::string kMultiway = CORAVEL_TEST_DATA "/results/multiway4_whole.crv";
const std::string kStored = CORAVEL_TEST_DATA "/../example_results/";

using Lines = std::vector<std::string>;

Lines LinesOf(const std::string& path) {
  const ResultLines read = ResultLines::FromFile(path);
  Lines lines;
  for (std::size_t k = 0; k < read.size(); ++k) lines.push_back(read[k]);
  return lines;
}

Lines WholeLines() { return LinesOf(kWhole); }

std::string Joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The error of reading the text as a result file named "damaged.crv"; "" when it reads.
std::string ReadError(const std::string& text) {
  try {
    ReadResult(ResultLines::FromText("damaged.crv", text));
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

// The A cell of the first QTL row (line 83) replaced by cell.
void ReplaceACell(Lines& lines, const std::string& cell) {
  std::string& row = lines[83 - 1];
  const std::size_t at = row.find("0.4449");
  ASSERT_NE(at, std::string::npos);
  row.replace(at, 6, cell);
}

void DeleteLine(Lines& lines, std::size_t number) { lines.erase(lines.begin() + number - 1); }

struct Damage {
  const char* what;
  std::function<void(Lines&)> damage;
  const char* error;
};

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
       "first \"_trait\" line: the \"_trait\" line of trait 1 is lost."},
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

// Line number (from 1) of the first line that begins with start, after line `after`.
std::size_t LineOf(const Lines& lines, const std::string& start, std::size_t after = 0) {
  for (std::size_t k = after; k < lines.size(); ++k) {
    if (lines[k].rfind(start, 0) == 0) return k + 1;
  }
  ADD_FAILURE() << "no line begins with " << start;
  return lines.size();
}

// A copy of line `number` inserted after it.
void Twice(Lines& lines, std::size_t number) {
  lines.insert(lines.begin() + number, lines[number - 1]);
}

// Line `number` moved to stand after line `after`.
void Move(Lines& lines, std::size_t number, std::size_t after) {
  const std::string moved = lines[number - 1];
  lines.erase(lines.begin() + number - 1);
  lines.insert(lines.begin() + after - 1, moved);
}

// The first cell `cell` of line `number` replaced by `by`.
void Replace(Lines& lines, std::size_t number, const std::string& cell, const std::string& by) {
  std::string& line = lines[number - 1];
  const std::size_t at = line.find(cell);
  ASSERT_NE(at, std::string::npos) << cell << " in line " << number << ": " << line;
  line.replace(at, cell.size(), by);
}

// Cell `index` (from 0, cells parted by blanks and tabs) of line `number` replaced by `by`.
void ReplaceCell(Lines& lines, std::size_t number, std::size_t index, const std::string& by) {
  std::string& line = lines[number - 1];
  std::size_t at = line.find_first_not_of(" \t");
  for (std::size_t k = 0; k < index && at != std::string::npos; ++k) {
    at = line.find_first_not_of(" \t", line.find_first_of(" \t", at));
  }
  ASSERT_NE(at, std::string::npos) << "cell " << index << " of line " << number;
  line.replace(at, line.find_first_of(" \t", at) - at, by);
}

void ExpectRefused(const std::string& path, const std::vector<Damage>& cases) {
  const Lines whole = LinesOf(path);
  ASSERT_EQ(ReadError(Joined(whole)), "") << path;
  for (const Damage& c : cases) {
    Lines lines = whole;
    c.damage(lines);
    EXPECT_EQ(ReadError(Joined(lines)), c.error) << c.what;
  }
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

// Lines `first` to `last` moved to stand before line `before` (all numbered in the copy as it
// was before the move).
void MoveLines(Lines& lines, std::size_t first, std::size_t last, std::size_t before) {
  const Lines moved(lines.begin() + first - 1, lines.begin() + last);
  lines.erase(lines.begin() + first - 1, lines.begin() + last);
  const std::size_t at = before > last ? before - 1 - (last - first + 1) : before - 1;
  lines.insert(lines.begin() + at, moved.begin(), moved.end());
}

// A line inserted after line `after`.
void InsertAfter(Lines& lines, std::size_t after, const std::string& line) {
  lines.insert(lines.begin() + after, line);
}

// Damage that keeps every section whole and every line readable but the file's meaning: a
// section out of the writers' order (a plot section after the tables is no longer drawn), a key
// line with words after the key, a section of a scan that the "_General" sentence says the run
// did not make, and a QTL, pair or triplet given a second time in every table that lists it (its
// loci in another order) or a pair joining a locus with itself. Lines of f2_epi_whole.crv as
// listed above.
TEST(DamagedResult, SectionsOutOfOrderForeignScansAndLociGivenAgainAreRefused) {
  ExpectRefused(
      kF2Epi,
      {
          {"_plot_epistasis after the tables", [](Lines& l) { MoveLines(l, 70, 106, 162); },
           "The result file \"damaged.crv\", line 125: the section \"_plot_epistasis\" stands "
           "after the section "
           "\"_superior_genotype\" (line 118) in the block of trait 1, where a run writes it "
           "before that one: a section is moved, or a \"_trait\" line is lost."},
          {"_QTL_heterosis before _QTL_heritability", [](Lines& l) { MoveLines(l, 128, 132, 123); },
           "The result file \"damaged.crv\", line 128: the section \"_QTL_heritability\" stands "
           "after the section "
           "\"_QTL_heterosis\" (line 123) in the block of trait 1, where a run writes it "
           "before that one: a section is moved, or a \"_trait\" line is lost."},
          {"_epistasis_effect before _QTL_effect", [](Lines& l) { MoveLines(l, 133, 136, 118); },
           "The result file \"damaged.crv\", line 122: the section \"_QTL_effect\" stands after "
           "the section "
           "\"_epistasis_effect\" (line 118) in the block of trait 1, where a run writes it "
           "before that one: a section is moved, or a \"_trait\" line is lost."},
          {"_superior_genotype before _genotype_value",
           [](Lines& l) { MoveLines(l, 155, 161, 145); },
           "The result file \"damaged.crv\", line 152: the section \"_genotype_value\" stands "
           "after the section "
           "\"_superior_genotype\" (line 145) in the block of trait 1, where a run writes it "
           "before that one: a section is moved, or a \"_trait\" line is lost."},
          {"a label after _QTL_effect",
           [](Lines& l) { Replace(l, 118, "_QTL_effect", "_QTL_effect 2-3"); },
           "The result file \"damaged.crv\", line 118: the line \"_QTL_effect 2-3\" holds more "
           "than its key \"_QTL_effect\", "
           "which a run writes alone on its line."},
          {"a word after _heterosis",
           [](Lines& l) { Replace(l, 113, "_heterosis", "_heterosis general"); },
           "The result file \"damaged.crv\", line 113: the line \"_heterosis general\" holds more "
           "than its key \"_heterosis\", "
           "which a run writes alone on its line."},
          {"the scan of pairs not named",
           [](Lines& l) { Replace(l, 164, "epistatic QTLs detection", "epistatic QTLs"); },
           "The result file \"damaged.crv\", line 11: the section \"_plot_interval_interaction\" "
           "belongs to a scan that the "
           "run did not make: the sentence of \"_General\" (line 163) does not name "
           "\"epistatic QTLs detection\"."},
          {"QTL 2-3 given again in every table",
           [](Lines& l) {
             InsertAfter(l, 131, "2-3       0.4090         -0.0211        ");
             InsertAfter(l, 126, "2-3       0.1879         0.0850         ");
             InsertAfter(l, 121, l[120 - 1]);
           },
           "The result file \"damaged.crv\", line 122: the row of the table \"_QTL_effect\" names "
           "\"2-3\", the loci of its row "
           "in line 120: the writer lists every QTL, pair and triplet once."},
          {"the pair given again with its loci swapped",
           [](Lines& l) {
             InsertAfter(l, 143, "3-6       1-5       -0.4942        ");
             InsertAfter(l, 139,
                         "3-6       1-5       0.1241         0.0088         0.0018         0.0054  "
                         "       ");
             const std::string row = l[135 - 1];
             const std::size_t j = row.find("3-6");
             const std::size_t effects = row.find("0.4942");
             InsertAfter(l, 135,
                         row.substr(j, effects - j) + row.substr(0, j) + row.substr(effects));
           },
           "The result file \"damaged.crv\", line 136: the row of the table \"_epistasis_effect\" "
           "names \"3-6 and 1-5\", the "
           "loci of its row in line 135: the writer lists every QTL, pair and triplet once."},
          {"the pair joining a locus with itself",
           [](Lines& l) {
             Replace(l, 143, "3-6", "1-5");
             Replace(l, 139, "3-6", "1-5");
             Replace(l, 135, "3-6       C3M06-C3M07    55.0        48.0-66.0",
                     "1-5       C1M05-C1M06    45.0        40.0-49.0");
           },
           "The result file \"damaged.crv\", line 135: the row of the table \"_epistasis_effect\" "
           "names \"1-5 and 1-5\", one "
           "locus twice at one position: a pair or a triplet joins different loci."},
      });
  const std::string triplet = kStored + "bc1_triplet.allpeaks.crv";
  const Lines lines = LinesOf(triplet);
  const std::size_t peak = LineOf(lines, "_all_peaks_1D") + 3;
  const std::size_t pair_peak = LineOf(lines, "_all_peaks_2D") + 3;
  const std::size_t effect = LineOf(lines, "_triplet_interaction_effect") + 2;
  const std::size_t herit = LineOf(lines, "_triplet_heritability") + 2;
  const std::size_t sentence = LineOf(lines, " triplet interaction QTLs detection");
  ExpectRefused(
      triplet,
      {
          {"a peak given again at \"+30.0\"",
           [&](Lines& l) {
             InsertAfter(l, peak, "1-4       C1M04-C1M05    +30.0       45.12     ");
           },
           "The result file \"damaged.crv\", line 3704: the peak \"1-4 C1M04-C1M05 +30.0\" of the "
           "list \"_all_peaks_1D\" is "
           "given a second time (first in line 3703): the writer lists every peak of a scan "
           "once."},
          {"a peak of pairs given again with its loci swapped",
           [&](Lines& l) {
             InsertAfter(l, pair_peak,
                         "3-6       C3M06-C3M07    50.0        2-5       C2M05-C2M06    49.0       "
                         " 20.13     ");
           },
           "The result file \"damaged.crv\", line 3733: the peak \"3-6 C3M06-C3M07 50.0 2-5 "
           "C2M05-C... (41 characters)\" of "
           "the list \"_all_peaks_2D\" is given a second time (first in line 3732): the "
           "writer lists every peak of a scan once."},
          {"the triplet given again in another order",
           [&](Lines& l) {
             std::string row = l[herit - 1];
             InsertAfter(l, herit, "3-6       2-5       4-3" + row.substr(row.find("4-3") + 3));
             row = l[effect - 1];
             const std::size_t j = row.find("3-6");
             const std::size_t k = row.find("4-3");
             InsertAfter(l, effect, row.substr(j, k - j) + row.substr(0, j) + row.substr(k));
           },
           "The result file \"damaged.crv\", line 3755: the row of the table "
           "\"_triplet_interaction_effect\" names \"3-6 and "
           "2-5 and 4-3\", the loci of its row in line 3754: the writer lists every QTL, pair "
           "and triplet once."},
          {"the scan of triplets not named",
           [&](Lines& l) {
             Replace(l, sentence, "triplet interaction QTLs detection", "triplet detection");
           },
           "The result file \"damaged.crv\", line 124: the section \"_plot_triplet\" belongs to a "
           "scan that the run did not "
           "make: the sentence of \"_General\" (line 3776) does not name \"triplet "
           "interaction QTLs detection\"."},
      });
}

// The individual values of a trait group in two environments and the grids of a triplet scan,
// damaged so that every table still reads: a part or a table out of its place or given twice, a
// row lost from one table of a part, an individual given twice, a grid given twice.
TEST(DamagedResult, IndividualPartsAndTripletGridsKeepTheirPlaces) {
  const std::string group = kStored + "f2_traitgroup_epi_env.indiv.own.crv";
  const Lines lines = LinesOf(group);
  const std::size_t general = LineOf(lines, "_general");
  const std::size_t highest = LineOf(lines, "_for_50%_highest_value");
  const std::size_t lowest = LineOf(lines, "_for_50%_lowest_value");
  const std::size_t first_env = LineOf(lines, "_environment_1");
  const std::size_t second_env = LineOf(lines, "_environment_2");
  ExpectRefused(
      group,
      {
          {"_general twice", [&](Lines& l) { Twice(l, general); },
           "The result file \"damaged.crv\", line 154: the section \"_general\" of the individual "
           "genotypic values stands where a run writes \"_for_N%_highest_value\": the parts are "
           "\"_general\", then \"_environment_1\" ..., each with the table of its highest values "
           "and then that of its lowest."},
          {"the highest values twice",
           [&](Lines& l) {
             const Lines table(l.begin() + highest - 1, l.begin() + lowest - 1);
             l.insert(l.begin() + lowest - 1, table.begin(), table.end());
           },
           "The result file \"damaged.crv\", line 257: the section \"_for_50%_highest_value\" of "
           "the individual genotypic values stands where a run writes \"_for_50%_lowest_value\": "
           "the parts are \"_general\", then \"_environment_1\" ..., each with the table of its "
           "highest values and then that of its lowest."},
          {"a row of the highest values lost", [&](Lines& l) { DeleteLine(l, highest + 2); },
           "The result file \"damaged.crv\", line 358: the table \"_for_50%_lowest_value\" (line "
           "256) has 100 rows where the table of the highest values (line 154) has 99: a row is "
           "lost or added."},
          {"an individual twice", [&](Lines& l) { Twice(l, highest + 2); },
           "The result file \"damaged.crv\", line 157: the individual \"I121\" is given a second "
           "time in the table \"_for_50%_highest_value\" (first in line 156): a run lists every "
           "individual once."},
          {"the environments swapped",
           [&](Lines& l) {
             Replace(l, first_env, "_environment_1", "_environment_2");
             Replace(l, second_env, "_environment_2", "_environment_1");
           },
           "The result file \"damaged.crv\", line 361: the section \"_environment_2\" of the "
           "individual genotypic values stands where a run writes \"_environment_1\": the parts "
           "are \"_general\", then \"_environment_1\" ..., each with the table of its highest "
           "values and then that of its lowest."},
      });
  const std::string triplet = kStored + "dh_triplet.own.crv";
  const Lines grids = LinesOf(triplet);
  const std::size_t grid = LineOf(grids, "_plot_triplet");
  const std::size_t next = LineOf(grids, "_plot_triplet", grid);
  ExpectRefused(triplet,
                {
                    {"a grid twice",
                     [&](Lines& l) {
                       const Lines copy(l.begin() + grid - 1, l.begin() + next - 1);
                       l.insert(l.begin() + next - 1, copy.begin(), copy.end());
                     },
                     "The result file \"damaged.crv\", line 235: the section \"_plot_triplet\" "
                     "gives the grid of the test points of grid 1 of the trait a second time: the "
                     "scan writes one grid per interval triple."},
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
