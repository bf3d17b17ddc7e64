// Damage of a result file that keeps every section whole and every line readable but changes
// what the file means: sections out of the writers' order, words after a key, a section of a
// scan that the run did not make, a QTL, pair, triplet or peak given again with its loci in
// another order, and the parts of the individual values and the triplet grids out of their
// places or given twice. Each damaged copy is refused with the line it is damaged at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "damaged_result_edits.h"

namespace {

using namespace damaged_result;

// Lines of f2_epi_whole.crv: 64 "_plot_QTL", 68 its F values, 70 "_plot_epistasis", 76 the
// first row of the epistasis map, 107 "_variance_components", 113 "_heterosis", 118
// "_QTL_effect" with the rows of the QTL 2-3 (120) and 4-7 (121), 123 "_QTL_heritability",
// 128 "_QTL_heterosis", 133 "_epistasis_effect", 137 "_epistasis_heritability", 145
// "_genotype_value", 155 "_superior_genotype", 162 the configuration section.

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
           [](Lines& l) {
             Replace(l, 163, "estimation,", "estimation.");
             DeleteLine(l, 164);
           },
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
             Replace(l, sentence - 1, "2D genomic scan,", "2D genomic scan.");
             DeleteLine(l, sentence);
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

}  // namespace
