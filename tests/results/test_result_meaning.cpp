// Result files damaged so that every line still reads while the file means something else: a
// misspelt section key, a row of a table that was not checked (the triplet table of the SNP
// models, a further block of an effect table, genotypic values, superior genotypes), a share
// outside 0 to 1, a configuration line twice or misspelt, and QTL drawn elsewhere than their
// markers. Each damaged file (tests/data/results_meaning/, one line or two changed from the
// result of an example run beside it) is refused with its line and what is wrong, `report`'s
// reading or, where only the map tells, `plot`'s; the original reads cleanly both ways.
#include <gtest/gtest.h>

#include <string>

#include "numerics/error.h"
#include "results/coravel_doc.h"

namespace {

const std::string kFolder = CORAVEL_TEST_DATA "/results_meaning/";

// The error of reading the result as `report` does; "" when it reads.
std::string ReportError(const std::string& path) {
  try {
    ReadResult(ResultLines::FromFile(path));
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

// The error of reading the result with the map and data of its example and checking it against
// the map, as `plot` does; "" when it fits.
std::string PlotError(const std::string& path, const std::string& example) {
  CCoravelDoc document;
  document.SetResultPath(path);
  document.m_strMapPath = CORAVEL_EXAMPLES "/" + example + ".map";
  document.m_strDataPath = CORAVEL_EXAMPLES "/" + example + ".txt";
  try {
    document.LoadPopulation();
    document.LoadResult();
    document.CheckResultOnMap();
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

struct DamagedFile {
  const char* name;
  const char* example;  // the example whose default run wrote the original
  bool plot_only;       // only the map shows the damage
  const char* error;    // the message after the file's name
};

const DamagedFile kDamaged[] = {
    {"R1a_bc1_pairmap_key_typo", "bc1", false,
     "line 11: the word \"_plot_intervol_interaction\" is no key of a result file (did you mean "
     "\"_plot_interval_interaction\"?): its section would be passed over."},
    {"R1b_bc1_heritability_key_typo", "bc1", false,
     "line 108: the word \"_QTL_heritabiliti\" is no key of a result file (did you mean "
     "\"_QTL_heritability\"?): its section would be passed over."},
    {"R2_dh_snp_triplet_effect_row_unchecked", "dh_snp_triplet", false,
     "line 1015: the range cell \"9.0-1.0\" runs backwards: its low end lies above its high end."},
    {"R3a_bc1_label_chr2_markers_chr1", "bc1", true,
     "line 105: the QTL \"2-4\" names chromosome \"2\", where its interval \"C1M04-C1M05\" is "
     "interval 4 of chromosome 1 of the map \"" CORAVEL_EXAMPLES
     "/bc1.map\": its label and its markers disagree."},
    {"R3c_bc1_position_531cM", "bc1", true,
     "line 105: the QTL \"1-4\" lies at 531.0 cM (range 525.0-535.0), off its chromosome 1 of "
     "100.0 cM on the map \"" CORAVEL_EXAMPLES "/bc1.map\": its position is damaged."},
    {"R4_multiway4_dom_env_epi_env_block_relabel", "multiway4_dom_env", false,
     "line 113: row 1 of the effect table \"_epistasis_effect\" names \"1-5 and 3-6\" where row 1 "
     "of \"_epistasis_heritability\" (line 115) names \"1-4 and 3-6\": a row of one of them is "
     "lost, given twice or moved."},
    {"R5a_bc1_genotype_value_P2_renamed_P3", "bc1", false,
     "line 116: the entry \"P3\" of the table \"_genotype_value\" stands where its entry \"P2\" "
     "stands: the genotypic values are those of P1, P2, SuperiorLine(+) and (-), then F1, "
     "SuperiorHybrid(+) and (-) where the population has heterozygotes."},
    {"R6_bc1_superior_genotype_row_deleted", "bc1", false,
     "line 123: the table \"_superior_genotype\" (line 120) does not list the locus \"3-8\" of "
     "the effect table \"_QTL_effect\" (line 106): its row is lost."},
    // The q^2(a) 1.3257 of the line before is a heritability the writer can write (an estimate
    // that explains more than V(P)); a negative one only a multiway dominance model writes.
    {"R7a_bc1_heritability_out_of_range", "bc1", false,
     "line 111: the cell \"-0.1802\" under \"q^2(a)\" of the table \"_QTL_heritability\" is no "
     "share of the phenotypic variance (from 0; only the additive heritabilities of a multiway "
     "dominance model fall below 0)."},
    {"R8_bc1_config_dup_and_label_typo", "bc1", false,
     "line 131: the line \"Gibbs Sampling Size\" of the configuration section is given a second "
     "time (first in line 130)."},
};

TEST(ResultMeaning, EveryDamagedFileIsRefusedWithItsLine) {
  for (const DamagedFile& file : kDamaged) {
    const std::string path = kFolder + file.name + ".crv";
    const std::string expected = "The result file \"" + path + "\", " + file.error;
    if (file.plot_only) {
      EXPECT_EQ(ReportError(path), "") << file.name;
      EXPECT_EQ(PlotError(path, file.example), expected) << file.name;
    } else {
      EXPECT_EQ(ReportError(path), expected) << file.name;
      EXPECT_EQ(PlotError(path, file.example), expected) << file.name;
    }
  }
}

TEST(ResultMeaning, TheOriginalsReadAndFitTheirMaps) {
  for (const char* example : {"bc1", "dh_snp_triplet", "multiway4_dom_env"}) {
    const std::string path = kFolder + example + ".crv";
    EXPECT_EQ(ReportError(path), "") << example;
    EXPECT_EQ(PlotError(path, example), "") << example;
  }
}

}  // namespace
