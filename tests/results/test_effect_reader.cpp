// Tests of the effect reader: the cells of QTL and epistasis rows (a multiway member without an
// effect of its own among them), the rows kept at the level the file was written with (and QTL
// rows kept beside a kept pair), the header check, single-chromosome labels, a second table
// under one key, the alignment of overlapping loci, and the line named by a damaged row.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "result_text/effect_row.h"
#include "results/effect_reader.h"

namespace {

const std::string kQtlHeader =
    "QTL       interval       position    range          A           SE          P-Value     "
    "D           SE          P-Value     ;\n";
const std::string kEpiHeader =
    "QTL_i     interval_i     position_i  range_i        QTL_j     interval_j     position_j  "
    "range_j        AA          SE          P-Value     ;\n";

CEffectReader Read(const std::string& text, double level = 0.05) {
  CEffectReader reader;
  reader.Read(ResultLines::FromText("test.crv", text), level);
  return reader;
}

std::string ErrorOf(const std::string& text) {
  try {
    Read(text);
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

TEST(EffectReader, CellsOfAQtlRow) {
  const CEffectReader reader = Read("_trait 1 a\n\n_QTL_effect\n" + kQtlHeader +
                                    "1-3       M5-M6          12.3        10.1-15.0      0.52  "
                                    "      0.11        0.0001      -0.20       0.09        0.30   "
                                    "     ;\n\n");
  ASSERT_EQ(reader.m_traits.size(), 1u);
  ASSERT_EQ(reader.m_traits[0].qtl.size(), 1u);
  const QtlEffectRow& row = reader.m_traits[0].qtl[0];
  EXPECT_EQ(row.locus.chromosome, 1);
  EXPECT_EQ(row.locus.interval, 3);
  EXPECT_EQ(row.locus.markers, "M5-M6");
  EXPECT_DOUBLE_EQ(row.locus.position, 12.3);
  EXPECT_DOUBLE_EQ(row.locus.range_low, 10.1);
  EXPECT_DOUBLE_EQ(row.locus.range_high, 15.0);
  ASSERT_EQ(row.effects.size(), 2u);
  EXPECT_EQ(row.effects[0].name, "A");
  EXPECT_DOUBLE_EQ(row.effects[0].estimate, 0.52);
  EXPECT_DOUBLE_EQ(row.effects[0].se, 0.11);
  EXPECT_DOUBLE_EQ(row.effects[0].p_value, 0.0001);
  EXPECT_TRUE(row.effects[0].significant);
  EXPECT_EQ(row.effects[1].name, "D");
  EXPECT_DOUBLE_EQ(row.effects[1].estimate, -0.20);
  EXPECT_FALSE(row.effects[1].significant);
  EXPECT_TRUE(reader.m_traits[0].has_effects);
}

// A multiway row: per parent the estimate with the serial number of its parent group.
TEST(EffectReader, ParentAlleleCellsOfAMultiwayRow) {
  const CEffectReader reader = Read(
      "_trait 1 a\n\n_QTL_effect\n"
      "QTL       interval       position    range          A1              SE              "
      "P-Value         A2              SE              P-Value         ;\n"
      "2-4       C2M04-C2M05    30.0        29.0-31.0      0.4799(1)       0.0561          "
      "0.0000          -9.5e-05(12)    0.1517          0.7658          ;\n\n");
  ASSERT_EQ(reader.m_traits.size(), 1u);
  ASSERT_EQ(reader.m_traits[0].qtl.size(), 1u);
  const std::vector<EffectEntry>& effects = reader.m_traits[0].qtl[0].effects;
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[0].name, "A1");
  EXPECT_DOUBLE_EQ(effects[0].estimate, 0.4799);
  EXPECT_DOUBLE_EQ(effects[0].se, 0.0561);
  EXPECT_TRUE(effects[0].significant);
  EXPECT_EQ(effects[1].name, "A2");
  EXPECT_DOUBLE_EQ(effects[1].estimate, -9.5e-05);
  EXPECT_FALSE(effects[1].significant);
  // A bracket that holds no serial number leaves the cell no number.
  EXPECT_NE(ErrorOf("_trait 1 a\n\n_QTL_effect\n" + kQtlHeader +
                    "1-3       M5-M6          12.3        10.1-15.0      0.52(x)     0.11        "
                    "0.0001      -0.20       0.09        0.30        ;\n\n")
                .find("the A cell \"0.52(x)\" is no number."),
            std::string::npos);
}

// A member of a multiway cross without an effect of its own, as the table writer shows it
// (three cells "---"): read as not estimated, never significant; the members beside it keep
// their cells.
TEST(EffectReader, MultiwayMemberWithoutAnEffectOfItsOwn) {
  std::ostringstream cells;
  WriteGroupMemberCells(cells, 1, 0.4799, 0.0561, 0.00001, 4, 16);
  WriteGroupMemberCells(cells, -1, 0.0, 0.0, 1.0, 4, 16);
  WriteGroupMemberCells(cells, 2, -0.25, 0.05, 0.0002, 4, 16);
  EXPECT_NE(cells.str().find("---             ---             ---"), std::string::npos);
  const CEffectReader reader = Read(
      "_trait 1 a\n\n_QTL_effect\n"
      "QTL       interval       position    range          D12             SE              "
      "P-Value         D13             SE              P-Value         D14             SE    "
      "          P-Value         ;\n"
      "2-4       C2M04-C2M05    30.0        29.0-31.0      " +
      cells.str() + ";\n\n");
  ASSERT_EQ(reader.m_traits.size(), 1u);
  ASSERT_EQ(reader.m_traits[0].qtl.size(), 1u);
  const std::vector<EffectEntry>& effects = reader.m_traits[0].qtl[0].effects;
  ASSERT_EQ(effects.size(), 3u);
  EXPECT_EQ(effects[0].name, "D12");
  EXPECT_DOUBLE_EQ(effects[0].estimate, 0.4799);
  EXPECT_TRUE(effects[0].estimated && effects[0].significant);
  EXPECT_EQ(effects[1].name, "D13");
  EXPECT_FALSE(effects[1].estimated);
  EXPECT_FALSE(effects[1].significant);
  EXPECT_EQ(effects[1].estimate, 0.0);
  EXPECT_EQ(effects[1].p_value, 1.0);
  EXPECT_EQ(effects[2].name, "D14");
  EXPECT_DOUBLE_EQ(effects[2].estimate, -0.25);
  EXPECT_TRUE(effects[2].estimated && effects[2].significant);
  // "---" only in some of a member's cells is a damaged row.
  EXPECT_NE(ErrorOf("_trait 1 a\n\n_QTL_effect\n" + kQtlHeader +
                    "1-3       M5-M6          12.3        10.1-15.0      ---         0.11        "
                    "0.0001      -0.20       0.09        0.30        ;\n\n")
                .find("the A cell \"---\" is no number."),
            std::string::npos);
}

TEST(EffectReader, RowsKeptAtTheLevelGiven) {
  const std::string text = "_trait 1 a\n_QTL_effect\n" + kQtlHeader +
                           "1-3 M5-M6 12.3 10.1-15.0 0.5 0.1 0.060000 0.1 0.1 0.300000 ;\n"
                           "2-4 M7-M8 22.3 20.1-25.0 0.5 0.1 0.050000 0.1 0.1 0.300000 ;\n"
                           "\n_trait 2 b\n\n";
  const CEffectReader at_05 = Read(text, 0.05);
  ASSERT_EQ(at_05.m_traits.size(), 2u);
  ASSERT_EQ(at_05.m_traits[0].qtl.size(), 1u);
  EXPECT_EQ(at_05.m_traits[0].qtl[0].locus.chromosome, 2);
  EXPECT_TRUE(at_05.m_traits[0].qtl[0].effects[0].significant);
  EXPECT_FALSE(at_05.m_traits[1].has_effects);
  EXPECT_EQ(Read(text, 0.1).m_traits[0].qtl.size(), 2u);
  EXPECT_EQ(Read(text, 0.01).m_traits[0].qtl.size(), 0u);
}

// A QTL row without a significant effect stays when a kept pair stands on its locus (the file
// lists it beside the pair), and goes with the pair when the level drops the pair too.
TEST(EffectReader, QtlAtAKeptPairStaysWhateverItsPValue) {
  const std::string text = "_trait 1 a\n_QTL_effect\n" + kQtlHeader +
                           "1-3 M5-M6 12.3 10.1-15.0 0.1 0.1 0.600000 0.1 0.1 0.300000 ;\n"
                           "2-4 M7-M8 22.3 20.1-25.0 0.1 0.1 0.600000 0.1 0.1 0.300000 ;\n"
                           "3-2 M9-M10 5.0 1.0-9.0 0.5 0.1 0.000100 0.1 0.1 0.300000 ;\n"
                           "_epistasis_effect\n" +
                           kEpiHeader +
                           "1-3 M5-M6 12.3 10.1-15.0 3-2 M9-M10 5.0 1.0-9.0 0.6 0.2 0.004000 ;\n";
  struct Case {
    double level;
    std::vector<int> chromosomes;
    std::size_t pairs;
  };
  for (const Case& c : {Case{0.05, {1, 3}, 1}, Case{0.001, {3}, 0}}) {
    SCOPED_TRACE(c.level);
    const CEffectReader reader = Read(text, c.level);
    ASSERT_EQ(reader.m_traits.size(), 1u);
    EXPECT_EQ(reader.m_traits[0].epistasis.size(), c.pairs);
    std::vector<int> chromosomes;
    for (const QtlEffectRow& row : reader.m_traits[0].qtl) chromosomes.push_back(row.locus.chromosome);
    EXPECT_EQ(chromosomes, c.chromosomes);
  }
}

TEST(EffectReader, LevelComesFromTheConfigurationSection) {
  const std::string config =
      "_Configuration_setting_in_computation\n"
      "QTL Effects (to present significant QTL effects)  0.001     \r\n";
  EXPECT_DOUBLE_EQ(EffectLevelOfResult(ResultLines::FromText("t.crv", "_trait 1 a\n" + config)),
                   0.001);
  try {
    EffectLevelOfResult(ResultLines::FromText("t.crv", "_trait 1 a\n\n"));
    ADD_FAILURE() << "a file without configuration section was read";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("ends early (after line 2)"), std::string::npos)
        << error.what();
  }
}

TEST(EffectReader, SingleChromosomeLabelIsTheInterval) {
  const CEffectReader reader =
      Read("_trait 1 a\n_QTL_effect\n" + kQtlHeader +
           "7         M7-M8          22.3        20.1-25.0      0.5 0.1 0.01 0.1 0.1 0.3 ;\n");
  ASSERT_EQ(reader.m_traits[0].qtl.size(), 1u);
  EXPECT_EQ(reader.m_traits[0].qtl[0].locus.chromosome, 1);
  EXPECT_EQ(reader.m_traits[0].qtl[0].locus.interval, 7);
  EXPECT_DOUBLE_EQ(reader.m_traits[0].qtl[0].locus.position, 22.3);
}

// A second table under one key whose rows name the loci of the first continues their rows (the
// environment table of a model that splits its rows): one entry per pair with all its cells,
// kept when any of them is significant. A second table of other loci stands on its own.
TEST(EffectReader, EpistasisRightAfterTheQtlRowsAndASecondTableUnderOneKey) {
  const std::string pair_i = "1-5 C1M05-C1M06 48.0 44.0-55.0 ";
  const std::string env_header =
      "QTL_i     interval_i     position_i  range_i        QTL_j     interval_j     position_j  "
      "range_j        AA11E1      SE          P-value     ;\n";
  for (bool same_loci : {true, false}) {
    SCOPED_TRACE(same_loci ? "continued rows" : "rows of their own");
    const std::string second =
        same_loci ? "3-6 C3M06-C3M07 56.0 51.0-61.0 " : "3-8 C3M08-C3M09 76.0 71.0-81.0 ";
    const CEffectReader reader = Read(
        "_trait 1 a\n_QTL_effect\n" + kQtlHeader +
        "1-3 M5-M6 12.3 10.1-15.0 0.5 0.1 0.01 0.1 0.1 0.3 ;\n"
        "_epistasis_effect\n" +
        kEpiHeader + pair_i + "3-6 C3M06-C3M07 56.0 51.0-61.0 0.5598 0.3063 0.2 ;\n" + "\n" +
        env_header + pair_i + second + "0.1 0.3 0.002 ;\n" + "\n_QTL_heritability\nQTL q^2(a)\n");
    ASSERT_EQ(reader.m_traits.size(), 1u);
    EXPECT_EQ(reader.m_traits[0].qtl.size(), 1u);
    const std::vector<EpiEffectRow>& pairs = reader.m_traits[0].epistasis;
    if (same_loci) {
      // The first row alone has no significant cell; with its continuation it is kept.
      ASSERT_EQ(pairs.size(), 1u);
      EXPECT_EQ(pairs[0].locus_j.chromosome, 3);
      EXPECT_EQ(pairs[0].locus_j.markers, "C3M06-C3M07");
      ASSERT_EQ(pairs[0].effects.size(), 2u);
      EXPECT_EQ(pairs[0].effects[0].name, "AA");
      EXPECT_FALSE(pairs[0].effects[0].significant);
      EXPECT_EQ(pairs[0].effects[1].name, "AA11E1");
      EXPECT_TRUE(pairs[0].effects[1].significant);
    } else {
      ASSERT_EQ(pairs.size(), 1u);
      EXPECT_EQ(pairs[0].locus_j.markers, "C3M08-C3M09");
      EXPECT_EQ(pairs[0].effects[0].name, "AA11E1");
    }
  }
}

TEST(EffectReader, OverlappingLociOfOneChromosomeShareTheirPlace) {
  const CEffectReader reader =
      Read("_trait 1 a\n_QTL_effect\n" + kQtlHeader +
           "2-3 M5-M6 12.0 10.0-20.0 0.5 0.1 0.01 0.1 0.1 0.3 ;\n"
           "3-3 N5-N6 15.0 10.0-20.0 0.5 0.1 0.01 0.1 0.1 0.3 ;\n"
           "_epistasis_effect\n" +
           kEpiHeader + "2-4 M6-M7 24.0 18.0-30.0 2-8 M8-M9 30.0 26.0-34.0 0.5 0.3 0.0001 ;\n");
  const TraitEffects& trait = reader.m_traits[0];
  // 2-3 (10-20) and 2-4 (18-30) overlap; 2-8 (26-34) overlaps only the bounds 10-30 they widened
  // to; the locus on chromosome 3 stays alone.
  const double position = (12.0 + 24.0 + 30.0) / 3.0;
  EXPECT_DOUBLE_EQ(trait.qtl[0].locus.position, position);
  EXPECT_DOUBLE_EQ(trait.epistasis[0].locus_i.position, position);
  EXPECT_DOUBLE_EQ(trait.epistasis[0].locus_j.position, position);
  EXPECT_DOUBLE_EQ(trait.qtl[0].locus.range_low, (10.0 + 18.0 + 26.0) / 3.0);
  EXPECT_DOUBLE_EQ(trait.qtl[0].locus.range_high, (20.0 + 30.0 + 34.0) / 3.0);
  EXPECT_DOUBLE_EQ(trait.qtl[1].locus.position, 15.0);
}

TEST(EffectReader, DamagedTablesNameTheLine) {
  const std::string table = "_trait 1 a\n_QTL_effect\n";  // lines 1 and 2
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {table + "QTL interval position range A se P-Value ;\n", "line 3: old edition!"},
      {table + "QTL interval position range A ;\n", "line 3: old edition!"},
      {table + kQtlHeader + "1-3 M5-M6 12.3 10.1-15.0 0.5 0.1 ;\n",
       "line 4: the row has 2 effect cells where the header names 6."},
      {table + kQtlHeader + "1-3 M5-M6 ;\n", "line 4: Have no string!"},
      {table + kQtlHeader + "1-x M5-M6 12.3 10.1-15.0 0.5 0.1 0.1 0.1 0.1 0.1 ;\n",
       "line 4: the QTL cell \"1-x\" is no chromosome-interval label."},
      {table + kQtlHeader + "1-3 M5-M6 12.3 10.1 0.5 0.1 0.1 0.1 0.1 0.1 ;\n",
       "line 4: the range cell \"10.1\" is no low-high range."},
      {table + kQtlHeader + "1-3 M5-M6 12.3 10.1-15.0 0.5 0.1 p 0.1 0.1 0.1 ;\n",
       "line 4: the P-Value cell \"p\" is no number."},
      {table + "\n", "line 3: the effect table has no header line."},
      // Effect names: the letters A and D, one per locus, then parents and an environment.
      {table + "QTL interval position range A SE P-Value AX SE P-Value ;\n",
       "\"test.crv\", line 3: wrong effect name \"AX\": an effect of a QTL is named by 1 of"},
      {table + "QTL interval position range A3E1 SE P-Value AA SE P-Value ;\n",
       "line 3: wrong effect name \"AA\""},
      {"_trait 1 a\n_epistasis_effect\nQTL_i interval_i position_i range_i QTL_j interval_j "
       "position_j range_j AA13E2 SE P-Value A SE P-Value ;\n",
       "line 3: wrong effect name \"A\": an effect of 2 loci is named by 2 of the letters"},
  };
  for (const Case& c : cases) {
    const std::string message = ErrorOf(c.text);
    EXPECT_NE(message.find(c.message), std::string::npos) << message << "\nwanted: " << c.message;
  }
}

}  // namespace
