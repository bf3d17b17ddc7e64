// The loci that the tables of a result file name. On a map of one chromosome the effect tables
// and peak lists name a locus by its interval alone ("2") where the heritability, heterosis and
// superior-genotype tables name it "1-2": the readers take both for one locus, so the result of
// a run on such a map (tests/data/results/f2_one_chromosome.*, an F2 of one chromosome with a
// QTL and an epistatic pair, written by `coravel run --permutations 20 --gibbs 50
// --show-all-peaks` on the data of its truth file) reads in `report` and fits its map in `plot`.
// A foreign locus, a row lost, given twice or moved, and a label of another shape are still
// refused with their line, on such a file and on a file of two chromosomes
// (tests/data/results/bc1_small.crv).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numerics/error.h"
#include "results/coravel_doc.h"
#include "results/result_loci.h"

namespace {

const std::string kOneChromosome = CORAVEL_TEST_DATA "/results/f2_one_chromosome";
const std::string kTwoChromosomes = CORAVEL_TEST_DATA "/results/bc1_small.crv";

std::vector<std::string> LinesOf(const std::string& path) {
  const ResultLines read = ResultLines::FromFile(path);
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < read.size(); ++k) lines.push_back(read[k]);
  return lines;
}

// The error of reading the text as `report` reads it, under the name "edited.crv"; "" when it
// reads.
std::string ReadError(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  try {
    ReadResult(ResultLines::FromText("edited.crv", text));
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

// One edit of a line of a result: the first cell that reads `from` in the line (numbered from
// 1) becomes `to`, the other cells keeping their columns.
struct Edit {
  std::size_t line;
  const char* from;
  const char* to;
};

struct EditCase {
  const char* what;
  std::vector<Edit> edits;
  const char* error;  // after "The result file "edited.crv", "; "" when the copy reads
};

std::vector<std::string> Edited(std::vector<std::string> lines, const std::vector<Edit>& edits) {
  for (const Edit& edit : edits) {
    std::string& line = lines.at(edit.line - 1);
    const std::string from = edit.from;
    std::size_t at = 0;
    // A whole cell: at the start of the line or after a blank, and a blank or the end after it.
    while ((at = line.find(from, at)) != std::string::npos) {
      const bool starts = at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t';
      const std::size_t end = at + from.size();
      if (starts && (end == line.size() || line[end] == ' ' || line[end] == '\t')) break;
      ++at;
    }
    EXPECT_NE(at, std::string::npos) << "line " << edit.line << " has no cell " << from;
    if (at == std::string::npos) continue;
    std::string to = edit.to;
    if (to.size() < from.size()) to.append(from.size() - to.size(), ' ');
    line.replace(at, from.size(), to);
  }
  return lines;
}

void ExpectEditsRead(const std::string& path, const std::vector<EditCase>& cases) {
  const std::vector<std::string> lines = LinesOf(path);
  for (const EditCase& edit : cases) {
    const std::string expected =
        *edit.error == '\0' ? "" : std::string("The result file \"edited.crv\", ") + edit.error;
    EXPECT_EQ(ReadError(Edited(lines, edit.edits)), expected) << edit.what;
  }
}

TEST(ResultLoci, TheIntervalAloneIsTheLocusOfChromosome1) {
  EXPECT_EQ(LocusOfLabel("4"), "1-4");
  EXPECT_EQ(LocusOfLabel("12"), "1-12");
  EXPECT_EQ(LocusOfLabel("1-4"), "1-4");
  EXPECT_EQ(LocusOfLabel("2-4"), "2-4");
  // Cells of no label stay as written, for the checks to name them.
  EXPECT_EQ(LocusOfLabel("04"), "04");
  EXPECT_EQ(LocusOfLabel("x"), "x");
  EXPECT_EQ(LocusOfLabel(""), "");
}

// The result of the map of one chromosome reads as `report` and as `plot` read it, and names
// its loci as the writer means them.
TEST(ResultLoci, AResultOfAMapOfOneChromosomeReadsAndFitsItsMap) {
  const std::vector<std::string> lines = LinesOf(kOneChromosome + ".crv");
  ASSERT_EQ(lines.at(94 - 1).substr(0, 12), "2         C1");
  ASSERT_EQ(lines.at(99 - 1).substr(0, 4), "1-2 ");
  ASSERT_EQ(lines.at(136 - 1).substr(0, 4), "1-2 ");
  EXPECT_EQ(ReadError(lines), "");

  CCoravelDoc document;
  document.SetResultPath(kOneChromosome + ".crv");
  document.m_strMapPath = kOneChromosome + ".map";
  document.m_strDataPath = kOneChromosome + ".txt";
  ASSERT_NO_THROW(document.LoadPopulation());
  ASSERT_NO_THROW(document.LoadResult());
  EXPECT_NO_THROW(document.CheckResultOnMap());
  const TraitEffects& effects = document.m_pEffectReader->m_traits.at(0);
  ASSERT_EQ(effects.qtl.size(), 2u);
  EXPECT_EQ(effects.qtl[0].locus.chromosome, 1);
  EXPECT_EQ(effects.qtl[0].locus.interval, 2);
  EXPECT_EQ(effects.qtl[1].locus.interval, 8);
  ASSERT_EQ(effects.epistasis.size(), 1u);
  EXPECT_EQ(effects.epistasis[0].locus_i.chromosome, 1);
  EXPECT_EQ(effects.epistasis[0].locus_i.interval, 5);
  EXPECT_EQ(effects.epistasis[0].locus_j.interval, 8);
}

// Lines of tests/data/results/f2_one_chromosome.crv: the 1D peak list (89, 90), the QTL rows
// "2" and "8" (94, 95), their heritabilities and heterosis (99, 100; 104, 105), the 2D peak
// (110), the pair "5" and "8" (114) with its heritability and heterosis (118, 122), and the
// superior genotypes of 1-2, 1-8 and 1-5 (136 to 138).
TEST(ResultLoci, AForeignOrLostLocusOfAMapOfOneChromosomeIsRefused) {
  ExpectEditsRead(
      kOneChromosome + ".crv",
      {
          {"every table naming 1-j", {{94, "2", "1-2"}, {95, "8", "1-8"}, {89, "2", "1-2"}}, ""},
          {"a superior genotype of interval 9, which the map lacks",
           {{136, "1-2", "1-9"}},
           "line 139: the table \"_superior_genotype\" (line 134) does not list the locus \"2\" "
           "of the effect table \"_QTL_effect\" (line 94): its row is lost."},
          {"a superior genotype of chromosome 2",
           {{136, "1-2", "2-2"}},
           "line 139: the table \"_superior_genotype\" (line 134) does not list the locus \"2\" "
           "of the effect table \"_QTL_effect\" (line 94): its row is lost."},
          {"a superior genotype of a locus of no effect table, in place of one of the pair",
           {{138, "1-5", "1-4"}},
           "line 139: the table \"_superior_genotype\" (line 134) does not list the locus \"5\" "
           "of the effect table \"_epistasis_effect\" (line 114): its row is lost."},
          {"a superior genotype given by its interval alone",
           {{136, "1-2", "2"}},
           "line 136: the QTL cell \"2\" of a row of the table \"_superior_genotype\" is no "
           "label of a locus: a run writes the number of its chromosome and of its interval on "
           "it, from 1, joined by \"-\" (\"2-7\")."},
          {"a heritability given by its interval alone",
           {{99, "1-2", "2"}},
           "line 99: the QTL cell \"2\" of a row of the table \"_QTL_heritability\" is no label "
           "of a locus: a run writes the number of its chromosome and of its interval on it, "
           "from 1, joined by \"-\" (\"2-7\")."},
          {"a heritability row given twice in place of the next",
           {{100, "1-8", "1-2"}},
           "line 95: row 2 of the effect table \"_QTL_effect\" names \"8\" where row 2 of "
           "\"_QTL_heritability\" (line 97) names \"1-2\": a row of one of them is lost, given "
           "twice or moved."},
          {"a heterosis row of another chromosome",
           {{105, "1-8", "2-8"}},
           "line 95: row 2 of the effect table \"_QTL_effect\" names \"8\" where row 2 of "
           "\"_QTL_heterosis\" (line 102) names \"2-8\": a row of one of them is lost, given "
           "twice or moved."},
          {"the heritability of another pair",
           {{118, "1-8", "1-7"}},
           "line 114: row 1 of the effect table \"_epistasis_effect\" names \"5 and 8\" where "
           "row 1 of \"_epistasis_heritability\" (line 116) names \"1-5 and 1-7\": a row of one "
           "of them is lost, given twice or moved."},
          {"the heterosis of a pair of chromosome 2",
           {{122, "1-5", "2-5"}},
           "line 114: row 1 of the effect table \"_epistasis_effect\" names \"5 and 8\" where "
           "row 1 of \"_epistasis_heterosis\" (line 120) names \"2-5 and 1-8\": a row of one of "
           "them is lost, given twice or moved."},
          {"a QTL row given twice in place of the next",
           {{95, "8", "2"}, {95, "C1M8-C1M9", "C1M2-C1M3"}},
           "line 95: row 2 of the effect table \"_QTL_effect\" names \"2\" where row 2 of "
           "\"_QTL_heritability\" (line 97) names \"1-8\": a row of one of them is lost, given "
           "twice or moved."},
          {"a QTL of an interval beyond the scan, in every table",
           {{95, "8", "9"},
            {100, "1-8", "1-9"},
            {105, "1-8", "1-9"},
            {137, "1-8", "1-9"},
            {90, "8", "9"},
            {114, "8", "9"},
            {110, "8", "9"},
            {118, "1-8", "1-9"},
            {122, "1-8", "1-9"}},
           "line 90: the QTL cell \"9\" of a row of the table \"_all_peaks_1D\" names "
           "interval 9 of chromosome 1, where the scan of the trait covers 8 intervals on it: it "
           "is no locus of the file."},
          {"a peak of chromosome 2",
           {{89, "2", "2-2"}},
           "line 94: the QTL \"2\" names the interval \"C1M2-C1M3\", which line 89 labels "
           "\"2-2\": a label and its flanking markers disagree."},
          {"a QTL label of the wrong shape",
           {{94, "2", "2x"}},
           "line 94: the QTL cell \"2x\" is no chromosome-interval label."},
      });
}

// On a map of two chromosomes every table names the chromosome: a label of the interval alone
// has lost it, in an effect table and in a peak list as in the other tables.
TEST(ResultLoci, TheIntervalAloneOnAMapOfTwoChromosomesIsRefused) {
  ExpectEditsRead(
      kTwoChromosomes,
      {
          {"the QTL row by its interval alone",
           {{25, "1-2", "2"}},
           "line 25: the QTL cell \"2\" of a row of the table \"_QTL_effect\" gives an interval "
           "without its chromosome, as a run writes it only on a map of one chromosome, where "
           "the scan of the trait covers 2 chromosomes: its chromosome is lost."},
          {"the heritability by its interval alone",
           {{29, "1-2", "2"}},
           "line 29: the QTL cell \"2\" of a row of the table \"_QTL_heritability\" is no label "
           "of a locus: a run writes the number of its chromosome and of its interval on it, "
           "from 1, joined by \"-\" (\"2-7\")."},
          {"the superior genotype by its interval alone",
           {{40, "1-2", "2"}},
           "line 40: the QTL cell \"2\" of a row of the table \"_superior_genotype\" is no label "
           "of a locus: a run writes the number of its chromosome and of its interval on it, "
           "from 1, joined by \"-\" (\"2-7\")."},
          {"a superior genotype of the other chromosome",
           {{40, "1-2", "2-2"}},
           "line 41: the table \"_superior_genotype\" (line 38) does not list the locus \"1-2\" "
           "of the effect table \"_QTL_effect\" (line 25): its row is lost."},
      });
}

}  // namespace
