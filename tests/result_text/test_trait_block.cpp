// The frame of the result file: the header, the effect tables under their keywords and the
// block of a trait, against blocks copied from stored example results
// (tests/example_results/f2_epi.own.crv, dh_snp_triplet.own.crv) and hand cases.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "result_text/trait_block.h"

namespace {

std::string Written(const TraitBlock& block) {
  std::ostringstream os;
  WriteTraitBlock(os, block);
  return os.str();
}

std::string TableWritten(const char* keyword, const std::vector<std::string>& rows) {
  std::ostringstream os;
  WriteEffectTable(os, keyword, rows);
  return os.str();
}

// The plot sections stand in the block where the family writes them.
void StandInPlots(std::ostream& os) { os << "_plot_QTL\n(plots)\n\n"; }

TEST(ResultHeader, OpensWithItsLineAndTwoEmptyLines) {
  std::ostringstream os;
  WriteResultHeader(os);
  EXPECT_EQ(os.str(), "// Result file of Coravel\n\n\n");
}

TEST(EffectTable, KeywordLineThenEveryRowClosed) {
  const std::vector<std::string> rows = {"QTL       A           ", "2-3       0.4299      ",
                                         "4-7       0.3849      "};
  EXPECT_EQ(TableWritten("_QTL_effect", rows),
            "_QTL_effect\n"
            "QTL       A           ;\n"
            "2-3       0.4299      ;\n"
            "4-7       0.3849      ;\n");
}

TEST(EffectTable, HeadAloneOrNoRowsWriteNothing) {
  // Every effect of the trait below the level: the rows hold only the head.
  EXPECT_EQ(TableWritten("_epistasis_effect", {"QTL_i     QTL_j     AA          "}), "");
  EXPECT_EQ(TableWritten("_triplet_interaction_effect", {}), "");
}

// The block of trait 1 of the full two-locus F2 example from its variance components on
// (f2_epi.own.crv, lines 107-161): variance components and the heterosis of the whole genotype,
// the QTL table, its heritabilities and heterosis, the pair table with its heritabilities and
// heterosis, the superior genotypes.
const std::string kF2Block =
    "_variance_components (population mean: 10.0870\tphenotypic variance: 0.4922)\n"
    "V(G)/V(P)      V(e)/V(P)      \n"
    "             NA             NA\n"
    "Q^2(A)         Q^2(D)         Q^2(I)         Q^2(A+AA)      \n"
    "0.3382         0.1377         0.1398         0.4620         \n"
    "\n"
    "_heterosis\n"
    "Hr             general        \n"
    "mid-parent     -0.4072        \n"
    "better parent  -1.2220        \n"
    "\n"
    "_QTL_effect\n"
    "QTL       interval       position    range          A           SE          P-Value     "
    "D           SE          P-Value     ;\n"
    "2-3       C2M03-C2M04    26.0        22.0-31.0      0.4299      0.0515      0.000000    "
    "0.4088      0.0749      0.000000    ;\n"
    "4-7       C4M07-C4M08    65.0        60.0-70.0      0.3849      0.0490      0.000000    "
    "-0.3223     0.0778      0.000037    ;\n"
    "\n"
    "_QTL_heritability\n"
    "QTL       q^2(a)         q^2(d)         \n"
    "2-3       0.1877         0.0849         \n"
    "4-7       0.1505         0.0528         \n"
    "\n"
    "_QTL_heterosis\n"
    "QTL       HMP(q)         HBP(q)         \n"
    "2-3       0.4088         -0.0211        \n"
    "4-7       -0.3223        -0.7072        \n"
    "\n"
    "_epistasis_effect\n"
    "QTL_i     interval_i     position_i  range_i        QTL_j     interval_j     "
    "position_j  range_j        AA          SE          P-Value     AD          SE          "
    "P-Value     DA          SE          P-Value     DD          SE          P-Value     ;\n"
    "1-5       C1M05-C1M06    45.0        40.0-49.0      3-6       C3M06-C3M07    "
    "55.0        48.0-66.0      0.4937      0.0748      0.000000    -0.0860     0.1131      "
    "0.447530    -0.1864     0.1129      0.099005    0.2051      0.1717      0.232637    ;\n"
    "\n"
    "_epistasis_heritability\n"
    "QTL_i     QTL_j     q^2(aa)        q^2(ad)        q^2(da)        q^2(dd)        \n"
    "1-5       3-6       0.1238         0.0019         0.0088         0.0053         \n"
    "\n"
    "_epistasis_heterosis\n"
    "QTL_i     QTL_j     Hr(qq)         \n"
    "1-5       3-6       -0.4937        \n"
    "\n"
    "_genotype_value\n"
    "Entry               G              \n"
    "P1                  1.2652         \n"
    "P2                  -0.3643        \n"
    "SuperiorLine(+)     1.2652         \n"
    "SuperiorLine(-)     -1.3517        \n"
    "F1                  0.0432         \n"
    "SuperiorHybrid(+)   1.2652         \n"
    "SuperiorHybrid(-)   -1.3517        \n"
    "\n"
    "_superior_genotype\n"
    "QTL       GSL(+)    GSL(-)    GSH(+)    GSH(-)    \n"
    "2-3       QQ        qq        QQ        qq        \n"
    "4-7       QQ        qq        QQ        qq        \n"
    "1-5       QQ        qq        QQ        qq        \n"
    "3-6       QQ        QQ        QQ        QQ        \n"
    "\n";

// Lines [first, first + count) of a text, each with its line end.
std::string LinesOf(const std::string& text, int first, int count) {
  std::istringstream in(text);
  std::string line, lines;
  for (int i = 0; std::getline(in, line) && i < first + count; ++i) {
    if (i >= first) lines += line + "\n";
  }
  return lines;
}

// Rows of a stored effect table without their closing ";".
std::vector<std::string> RowsOf(const std::string& text, int first, int count) {
  std::istringstream in(LinesOf(text, first, count));
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line.substr(0, line.size() - 1));
  return rows;
}

// The texts the stages composed, cut from the stored block, are put back together.
TEST(TraitBlock, DominanceAndPairsOfTheF2Example) {
  const std::string var_comp = LinesOf(kF2Block, 0, 5);
  const std::string heterosis = LinesOf(kF2Block, 6, 4);
  const std::vector<std::string> qtl_rows = RowsOf(kF2Block, 12, 3);
  const std::string herit = LinesOf(kF2Block, 16, 4);
  const std::string qtl_heterosis = LinesOf(kF2Block, 21, 4);
  const std::vector<std::string> pair_rows = RowsOf(kF2Block, 27, 2);
  const std::string epi_herit = LinesOf(kF2Block, 30, 3);
  const std::string epi_heterosis = LinesOf(kF2Block, 34, 3);
  const std::string superior = LinesOf(kF2Block, 38, 16);
  ASSERT_EQ(qtl_rows[0].substr(0, 3), "QTL");
  ASSERT_EQ(superior.substr(0, 15), "_genotype_value");
  const std::vector<std::string> no_rows;
  const std::string no_triplet_text;

  TraitBlock block;
  block.number = 1;
  block.name = "trait1";
  block.plots = StandInPlots;
  block.with_variance = true;
  block.variance_texts = {&var_comp, &heterosis};
  block.qtl = TableSection(true, nullptr, "_QTL_effect", qtl_rows, {&herit, &qtl_heterosis});
  block.pairs =
      TableSection(true, nullptr, "_epistasis_effect", pair_rows, {&epi_herit, &epi_heterosis});
  block.triplets =
      TableSection(false, nullptr, "_triplet_interaction_effect", no_rows, {&no_triplet_text});
  block.prediction_texts = {&superior};

  EXPECT_EQ(Written(block), "_trait 1 trait1\n\n_plot_QTL\n(plots)\n\n" + kF2Block);
}

// The SNP triplet example (dh_snp_triplet.own.crv, lines 1000-1033): the QTL and triplet texts
// hold their tables; the triplet table has no keyword line and its heritability table follows
// its rows directly.
TEST(TraitBlock, SnpTextsOfTheTripletExample) {
  const std::string var_comp =
      "_variance_components (population mean: 10.0060\tphenotypic variance: 0.9924)\n"
      "V(G)/V(P)      V(e)/V(P)      \n"
      "NA             NA             \n"
      "V(A)/V(P)      V(T)/V(P)      V(A+AA+AAA)/V(P)\n"
      "0.2427         0.3170         0.5597         \n";
  const std::string qtl_text =
      "_QTL_effect\n"
      "QTL       interval     position    range          A           SE          P-Value     ;\n"
      "1-5       C1M5-C1M6    4.0         4.0-4.0        0.4907      0.0529      0.000000    ;\n"
      "\n"
      "_QTL_heritability\n"
      "QTL          q^2(a)         \n"
      "1-5          0.2427         \n";
  const std::string tri_text =
      "QTL_i     interval_i   position_i  range_i        QTL_j     interval_j   position_j  "
      "range_j        QTL_k     interval_k   position_k  range_k        AAA         SE         "
      " P-Value     \n"
      "2-5       C2M5-C2M6    4.0         4.0-4.0        3-2       C3M2-C3M3    1.0         "
      "1.0-1.0        4-8       C4M8-C4M9    7.0         7.0-7.0        0.5609      0.0529     "
      " 0.000000    ;\n"
      "_three_SNP_interaction_heritability\n"
      "SNP_i        SNP_j        SNP_k        q^2(aaa)       \n"
      "2-5          3-2          4-8          0.3170         \n";
  const std::string superior =
      "_genotype_value\n"
      "Entry               G              \n"
      "P1                  1.0517         \n"
      "P2                  -1.0517        \n"
      "SuperiorLine(+)     1.0517         \n"
      "SuperiorLine(-)     -1.0517        \n"
      "\n"
      "_superior_genotype\n"
      "QTL       GSL(+)    GSL(-)    \n"
      "1-5       QQ        qq        \n"
      "2-5       QQ        qq        \n"
      "3-2       QQ        QQ        \n"
      "4-8       QQ        QQ        \n";
  const std::string no_pairs;
  const std::string peaks_not_asked;

  TraitBlock block;
  block.number = 1;
  block.name = "trait1";
  block.with_variance = true;
  block.variance_texts = {&var_comp};
  block.qtl = TextSection(true, nullptr, qtl_text);
  block.pairs = TextSection(false, &peaks_not_asked, no_pairs);
  block.triplets = TextSection(true, nullptr, tri_text);
  block.prediction_texts = {&superior};

  const std::string written = Written(block);
  EXPECT_EQ(written,
            "_trait 1 trait1\n"
            "\n" +
                var_comp + "\n" + qtl_text + "\n" + tri_text + "\n" + superior + "\n");
  // Line by line as the stored file holds it from the variance components on.
  EXPECT_NE(written.find("0.5597         \n"
                         "\n"
                         "_QTL_effect\n"),
            std::string::npos);
  EXPECT_NE(written.find("1-5          0.2427         \n"
                         "\n"
                         "QTL_i     interval_i"),
            std::string::npos);
  EXPECT_NE(written.find("4-8          0.3170         \n"
                         "\n"
                         "_genotype_value\n"),
            std::string::npos);
}

// A trait without QTL: the "_trait" line, the plot sections, no variance components and no
// table, then the empty line and the (empty) heritability text's line end; with superior
// prediction on one more empty line for its empty text.
TEST(TraitBlock, TraitWithoutQtl) {
  const std::vector<std::string> no_rows;
  const std::string empty;
  TraitBlock block;
  block.number = 3;
  block.name = "yield per plant";
  block.plots = StandInPlots;
  block.with_variance = false;
  block.variance_texts = {&empty};
  block.qtl = TableSection(true, nullptr, "_QTL_effect", no_rows, {&empty});
  block.prediction_texts = {&empty};
  EXPECT_EQ(Written(block),
            "_trait 3 yield per plant\n"
            "\n"
            "_plot_QTL\n(plots)\n\n"
            "\n"
            "\n"
            "\n");
}

// QTL whose effects are all below the level: the rows hold only the head, so the variance
// components are written but "_QTL_effect" is not; the all-peaks text stands where the table
// would.
TEST(TraitBlock, QtlWithoutSignificantEffectsKeepTheVarianceText) {
  const std::vector<std::string> head_only = {"QTL       interval       A           "};
  const std::string var_comp = "_variance_components (population mean: 1.0000)\n";
  const std::string peaks = "_all_peaks_1D\n_critical_value 5.28\n\n";
  const std::string herit;
  TraitBlock block;
  block.number = 1;
  block.name = "t";
  block.with_variance = true;
  block.variance_texts = {&var_comp};
  block.qtl = TableSection(true, &peaks, "_QTL_effect", head_only, {&herit});
  EXPECT_EQ(Written(block),
            "_trait 1 t\n"
            "\n"
            "_variance_components (population mean: 1.0000)\n"
            "\n"
            "_all_peaks_1D\n_critical_value 5.28\n\n"
            "\n"
            "\n");
}

// Sections in their order whatever order the family fills them in, each only when shown: a
// trait with triplets and no pairs, the triplet table under its keyword with rows that carry no
// standard-error cells.
TEST(TraitBlock, SectionsKeepTheirOrder) {
  const std::vector<std::string> qtl_rows = {"QTL A", "1-4 0.65"};
  const std::vector<std::string> pair_rows = {"QTL_i QTL_j AA", "1-4 2-5 0.30"};
  const std::vector<std::string> triplet_rows = {"QTL_i QTL_j QTL_k AAA P-Value",
                                                 "1-4 2-5 3-6 0.99 0.003015"};
  const std::string herit = "_QTL_heritability\n";
  const std::string epi_herit = "_epistasis_heritability\n";
  const std::string tri_herit = "_triplet_heritability\n";
  const std::string peaks_3d = "_all_peaks_3D\n\n";
  const std::string superior = "_genotype_value\n";
  const std::string individuals = "_individual_genotype_value\n";
  TraitBlock block;
  block.number = 2;
  block.name = "t2";
  block.triplets =
      TableSection(true, &peaks_3d, "_triplet_interaction_effect", triplet_rows, {&tri_herit});
  block.pairs = TableSection(false, nullptr, "_epistasis_effect", pair_rows, {&epi_herit});
  block.qtl = TableSection(true, nullptr, "_QTL_effect", qtl_rows, {&herit});
  block.prediction_texts = {&superior, &individuals};
  EXPECT_EQ(Written(block),
            "_trait 2 t2\n"
            "\n"
            "_QTL_effect\n"
            "QTL A;\n"
            "1-4 0.65;\n"
            "\n"
            "_QTL_heritability\n"
            "\n"
            "_all_peaks_3D\n\n"
            "_triplet_interaction_effect\n"
            "QTL_i QTL_j QTL_k AAA P-Value;\n"
            "1-4 2-5 3-6 0.99 0.003015;\n"
            "\n"
            "_triplet_heritability\n"
            "\n"
            "_genotype_value\n"
            "\n"
            "_individual_genotype_value\n"
            "\n");
}

}  // namespace
