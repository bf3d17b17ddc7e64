// The result file as its writers write it, checked by the reader that `report` and `plot`
// share: every table's head whole (a label misspelt or two swapped), the sections that a run
// writes together (a key line lost), the loci of the tables (a label of another shape, or on a
// chromosome or interval that the file's own scan does not have), a peak given twice, and the
// lines of the configuration section. Each damaged file is one result of a run (examples bc1,
// f2 and dh_triplet with --permutations 0 --gibbs 0 --show-all-peaks, and a stored result) with
// one change, refused with the line it is damaged at; the results themselves read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/error.h"
#include "results/coravel_doc.h"

namespace {

const std::string kRound = CORAVEL_TEST_DATA "/results/round4/";
const std::string kStored = CORAVEL_TEST_DATA "/../example_results/";
// A trait group in two environments with dominance and epistasis.
const std::string kRoundGroup = kStored + "f2_traitgroup_epi_env.indiv.own.crv";

std::string TextOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The error of reading the text as the result file "damaged.crv"; "" when it reads.
std::string ReadError(const std::string& text) {
  try {
    ReadResult(ResultLines::FromText("damaged.crv", text));
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

// One change of a result: the first line that begins with `line` replaced by `to`, deleted
// (to is null) or, with `twice`, given twice.
struct Change {
  const char* what;
  const char* source;
  const char* line;
  const char* to;
  bool twice;
  const char* error;
};

std::string Changed(const Change& change) {
  std::string text = TextOf(change.source[0] == '/' ? change.source : kRound + change.source);
  const std::string start = std::string("\n") + change.line;
  const std::size_t at = text.find(start);
  if (at == std::string::npos) return std::string();
  const std::size_t begin = at + 1;
  const std::size_t end = text.find('\n', begin) + 1;
  const std::string whole = text.substr(begin, end - begin);
  if (change.twice) return text.insert(begin, whole);
  if (change.to == nullptr) return text.erase(begin, end - begin);
  return text.replace(begin, end - begin, std::string(change.to) + "\n");
}

const std::string kAt = "The result file \"damaged.crv\", ";

TEST(ResultFormat, TheResultsOfTheRunsRead) {
  for (const char* name : {"bc1.crv", "f2.crv", "dh_triplet.crv"}) {
    EXPECT_EQ(ReadError(TextOf(kRound + name)), "") << name;
  }
}

// The damaged copies as they were found, each one line off its original.
TEST(ResultFormat, TheDamagedCopiesAreRefusedWithTheirLines) {
  struct Damaged {
    const char* file;
    const char* error;
  };
  const Damaged cases[] = {
      {"R10_heads_swapped.crv",
       "line 139: the head \"QTL q^2(d) q^2(a)\" of the table \"_QTL_heritability\" is none that a "
       "run writes: \"QTL q^2(a) q^2(d)\" was expected."},
      {"R3a_head_QTyL.crv",
       "line 96: the head \"QTyL q^2(a)\" of the table \"_QTL_heritability\" is none that a run "
       "writes: \"QTL q^2(a)\" was expected."},
      {"R6a_peak_row_dup.crv",
       "line 87: the peak \"4-10 C4M10-C4M11 90.0\" of the list \"_all_peaks_1D\" is given a "
       "second time (first in line 86): the writer lists every peak of a scan once."},
  };
  for (const Damaged& c : cases) {
    EXPECT_EQ(ReadError(TextOf(kRound + c.file)), kAt + c.error) << c.file;
  }
}

TEST(ResultFormat, EveryChangeIsRefusedWithItsLine) {
  const std::string bc1_epi = kStored + "bc1_epi.own.crv";
  const Change cases[] = {
      // The two damaged copies of dh_triplet, made from their original here.
      {"superior-genotype locus on chromosome 5 of 4", "dh_triplet.crv", "3-6       QQ        QQ",
       "5-6       QQ        QQ        ", false,
       "line 7684: the table \"_superior_genotype\" gives the locus \"5-6\" genotypes that set "
       "the value (no tie code), where no effect table of the trait holds a locus in that "
       "interval: the row names another interval."},
      {"_triplet_heritability lost", "dh_triplet.crv", "_triplet_heritability", nullptr, false,
       "line 7667: the head \"QTL_i     QTL_j     QTL_k     q^... (45 characters)\" after an "
       "empty line has no key line: the line \"_triplet_heritability\", which a run writes "
       "right before such a head, is lost."},
      // Heads misspelt or with two labels swapped.
      {"superior genotypes swapped", "f2.crv", "QTL       GSL(+)",
       "QTL       GSL(-)    GSL(+)    GSH(+)    GSH(-)    ", false,
       "line 159: the head \"QTL GSL(-) GSL(+) GSH(+) GSH(-)\" of the table "
       "\"_superior_genotype\" is none that a run writes: \"QTL GSL(+) GSL(-) GSH(+) GSH(-)\" was "
       "expected."},
      {"heterosis of the QTL swapped", "f2.crv", "QTL       HMP(q)",
       "QTL       HBP(q)         HMP(q)         ", false,
       "line 144: the head \"QTL HBP(q) HMP(q)\" of the table \"_QTL_heterosis\" is none that a "
       "run writes: \"QTL HMP(q) HBP(q)\" was expected."},
      {"heterosis head misspelt", "f2.crv", "Hr             general", "Hr             genral",
       false,
       "line 114: the head \"Hr genral\" of the table \"_heterosis\" is none that a run writes: "
       "\"Hr general\" was expected."},
      {"totals swapped", "f2.crv", "Q^2(A)         Q^2(D)", "Q^2(D)         Q^2(A)         ", false,
       "line 110: the labels \"Q^2(D) Q^2(A)\" of the table \"_variance_components\" are none "
       "that a run writes: the totals stand in the order \"Q^2(A) Q^2(D) Q^2(I) Q^2(T) "
       "Q^2(... (112 characters)\" (or \"V(A)/V(P) V(D)/V(P) V(I)/V(P) V(... (148 characters)\"), "
       "each once, a model writing those it has."},
      {"effects swapped", "f2.crv", "QTL       interval       position    range          A",
       "QTL       interval       position    range          D           SE          P-Value     "
       "A           SE          P-Value     ;",
       false,
       "line 134: the effect \"A\" stands after the effect \"D\" in the head: a run writes the "
       "effects of one kind together, \"A\" before \"D\"."},
      {"interactions by environment swapped", kRoundGroup.c_str(),
       "QTL       interval       "
       "position    range          A           SE          P-Value     D ",
       "QTL       interval       position    range          A           SE          P-Value     "
       "D           SE          P-Value     AE2         SE          P-Value     AE1         SE     "
       "     P-Value     DE1         SE          P-Value     DE2         SE          P-Value     ;",
       false,
       "line 108: the effect \"AE1\" stands after the effect \"AE2\" in the head: a run writes "
       "every effect once, its interactions after it by environment, the effects of the parents' "
       "alleles by their numbers, and \"A\" before \"D\"."},
      {"locus head misspelt", "f2.crv", "QTL       interval       position    range          A",
       "QTL       intervall      position    range          A           SE          P-Value     "
       "D           SE          P-Value     ;",
       false,
       "line 134: the head \"QTL intervall position range\" of the table \"_QTL_effect\" is none "
       "that a run writes: \"QTL interval position range\" was expected."},
      {"pair effect of another kind", bc1_epi.c_str(), "QTL_i     interval_i     position_i",
       "QTL_i     interval_i     position_i  range_i        QTL_j     interval_j     position_j  "
       "range_j        AD          SE          P-Value     ;",
       false,
       "line 140: the head \"QTL_i QTL_j q^2(aa)\" of the table \"_epistasis_heritability\" gives "
       "shares of the effects \"aa\", where its effect table \"_epistasis_effect\" (line 136) has "
       "the effects \"ad\"."},
      // Key lines lost: the head after an empty line names the key it lost.
      {"_QTL_heterosis lost", "f2.crv", "_QTL_heterosis", nullptr, false,
       "line 143: the head \"QTL       HMP(q)         HBP(q)         \" after an empty line has "
       "no key line: the line \"_QTL_heterosis\", which a run writes right before such a head, is "
       "lost."},
      {"_heterosis lost", "f2.crv", "_heterosis", nullptr, false,
       "line 113: the head \"Hr             general        \" after an empty line has no key "
       "line: the line \"_heterosis\", which a run writes right before such a head, is lost."},
      {"_genotype_value lost", "f2.crv", "_genotype_value", nullptr, false,
       "line 148: the head \"Entry               G              \" after an empty line has no "
       "key line: the line \"_genotype_value\", which a run writes right before such a head, is "
       "lost."},
      // Loci: the shape of a label, chromosomes and intervals of the file's scan.
      {"peak on chromosome 6 of 5", "bc1.crv", "5-6       C5M06",
       "6-6       C5M06-C5M07    50.0"
       "        1.01      ",
       false,
       "line 87: the QTL cell \"6-6\" of a row of the table \"_all_peaks_1D\" names chromosome 6, "
       "where the scan of the trait covers 5 chromosomes: it is no locus of the file."},
      {"peak on interval 60", "bc1.crv", "5-6       C5M06",
       "5-60      C5M06-C5M07    50.0"
       "        1.01      ",
       false,
       "line 87: the QTL cell \"5-60\" of a row of the table \"_all_peaks_1D\" names interval 60 "
       "of chromosome 5, where the scan of the trait covers 10 intervals on it: it is no locus of "
       "the file."},
      {"label of another shape", "bc1.crv", "5-6       C5M06",
       "5.0-6     C5M06-C5M07    50.0"
       "        1.01      ",
       false,
       "line 87: the QTL cell \"5.0-6\" of a row of the table \"_all_peaks_1D\" is no label of a "
       "locus: a run writes the number of its chromosome and of its interval on it, from 1, "
       "joined by \"-\" (\"2-7\")."},
      {"marker name of another place", "bc1.crv", "5-6       C5M06",
       "5-6       C5M09-C5M07    "
       "50.0        1.01      ",
       false,
       "line 88: the QTL \"5-9\" names the interval \"C5M09-C5M10\", which makes \"C5M09\" marker "
       "9 "
       "of chromosome 5, where the QTL \"5-6\" of line 87 makes it marker 6 of chromosome 5: a "
       "marker name or a label is damaged."},
      // The configuration section: every line a run writes, in its place.
      {"significance levels' key lost", "bc1.crv", "_Significance_Level_Configuration", nullptr,
       false,
       "line 117: the configuration section (line 112) has no line "
       "\"_Significance_Level_Configuration\", which a run writes after the line \"Superior "
       "Genotype Prediction\" (line 116)."},
      {"superior prediction lost", "bc1.crv", "Superior Genotype Prediction", nullptr, false,
       "line 116: the configuration section (line 112) has no line \"Superior Genotype "
       "Prediction\", which a run writes after the line \"Replication is considered as block\" "
       "(line 115)."},
      {"superior genotypes of a run without", "bc1.crv", "Superior Genotype Prediction",
       "Superior Genotype Prediction                      no        ", false,
       "line 100: the section \"_genotype_value\" of trait 1 (line 4) stands in a file of a run "
       "with \"Superior Genotype Prediction no\", which writes no superior genotypes."},
      {"a setting line twice", "bc1.crv", "Walk Speed", nullptr, true,
       "line 126: the line \"Walk Speed\" of the configuration section is given a second time "
       "(first in line 125)."},
  };
  for (const Change& c : cases) {
    const std::string text = Changed(c);
    ASSERT_FALSE(text.empty()) << c.what;
    EXPECT_EQ(ReadError(text), kAt + c.error) << c.what;
  }
}

}  // namespace
