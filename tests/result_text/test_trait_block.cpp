// The frame of the result file: the header, the effect tables under their keywords and the
// block of a trait, against blocks copied from stored example results
// (tests/example_results/f2_epi.own.crv, dh_snp_triplet.own.crv, multiway4_dom_env.own.crv)
// and hand cases.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "result_text/trait_block.h"

namespace {

// Writes the whole block into a fresh stream, so each test compares the complete text, separators
// included.
std::string Written(const TraitBlock& block) {
  std::ostringstream os;
  WriteTraitBlock(os, block);
  return os.str();
}

// The text of one effect table alone, to see which rows and marks the writer adds.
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
  // The header is one fixed line followed by two empty lines; nothing of a trait is written here.
  EXPECT_EQ(os.str(), "// Result file of Coravel\n\n\n");
}

TEST(EffectTable, KeywordLineThenEveryRowClosed) {
  // The rows come already padded; the writer adds ";" right after each row's trailing blanks plus
  // a line end, and the keyword line carries no mark.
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
  // With no rows at all, not even the keyword line is written.
  EXPECT_EQ(TableWritten("_triplet_interaction_effect", {}), "");
}

// Both tables go under the fixed keyword "_QTL_effect"; the first element of each vector is its
// head.
std::string SplitTableWritten(const std::vector<std::string>& first,
                              const std::vector<std::string>& second) {
  std::ostringstream os;
  WriteSplitEffectTable(os, "_QTL_effect", first, second);
  return os.str();
}

// Two tables under one keyword: the keyword when either has rows beyond its head, the empty line
// between them in every case.
TEST(SplitEffectTable, KeywordWhenEitherTableHasRows) {
  // Tables with one row beyond their head; the two head-only vectors below count as tables without
  // rows.
  const std::vector<std::string> genetic = {"QTL A1", "2-4 1.24e-05(1)"};
  const std::vector<std::string> environment = {"QTL A1E1", "2-4 1.364(1)"};
  const std::vector<std::string> genetic_head = {"QTL A1"};
  const std::vector<std::string> environment_head = {"QTL A1E1"};
  // Each case pairs two tables with the expected text; a head-only table writes neither its head
  // nor a closing mark, while the empty line between the tables stays.
  const struct {
    const std::vector<std::string>* first;
    const std::vector<std::string>* second;
    const char* written;
  } cases[] = {
      {&genetic, &environment,
       "_QTL_effect\nQTL A1;\n2-4 1.24e-05(1);\n\nQTL A1E1;\n2-4 1.364(1);\n"},
      // The environment table alone still stands under the keyword, after the empty line.
      {&genetic_head, &environment, "_QTL_effect\n\nQTL A1E1;\n2-4 1.364(1);\n"},
      {&genetic, &environment_head, "_QTL_effect\nQTL A1;\n2-4 1.24e-05(1);\n\n"},
      {&genetic_head, &environment_head, "\n"},
  };
  // The expected text goes into the failure message, so a failing case names itself.
  for (const auto& c : cases) {
    EXPECT_EQ(SplitTableWritten(*c.first, *c.second), c.written) << c.written;
  }
  // Empty vectors behave like head-only ones: only the empty line between the tables is written.
  EXPECT_EQ(SplitTableWritten({}, {}), "\n");
}

// A QTL section of two tables in a block: all-peaks text, both tables under the keyword, then the
// empty line and the heritability text; the pair section that is not shown writes nothing.
TEST(TraitBlock, SplitQtlTablesThenTheirHeritability) {
  const std::vector<std::string> genetic = {"QTL A1 A2", "2-4 0.5 -0.5"};
  const std::vector<std::string> environment = {"QTL A1E1 A1E2", "2-4 1.4 -1.4"};
  const std::vector<std::string> no_rows;
  // The peaks text carries its own empty line; the block adds none after it, so the keyword
  // follows directly.
  const std::string peaks = "_all_peaks_1D\n\n";
  // The heritability text ends with its row's line end; the block adds the empty line that follows
  // it.
  const std::string herit = "_QTL_heritability\nQTL q^2(a)\n2-4 0.0164\n";
  const std::string epi_herit = "_epistasis_heritability\n";
  // No plots and no variance texts are set, so the expected text has none; with true the section
  // is written, its peaks text standing before the keyword.
  TraitBlock block;
  block.number = 2;
  block.name = "t2";
  block.qtl = SplitTableSection(true, &peaks, "_QTL_effect", genetic, environment, {&herit});
  // With false the pair section writes nothing, not even an empty line for its heritability text.
  block.pairs =
      SplitTableSection(false, nullptr, "_epistasis_effect", no_rows, no_rows, {&epi_herit});
  // The "_trait" line and an empty line, the peaks text, both tables with the empty line between
  // them, one empty line after the second table, then the heritability text and its own empty
  // line.
  EXPECT_EQ(Written(block),
            "_trait 2 t2\n"
            "\n"
            "_all_peaks_1D\n\n"
            "_QTL_effect\n"
            "QTL A1 A2;\n"
            "2-4 0.5 -0.5;\n"
            "\n"
            "QTL A1E1 A1E2;\n"
            "2-4 1.4 -1.4;\n"
            "\n"
            "_QTL_heritability\nQTL q^2(a)\n2-4 0.0164\n"
            "\n");
}

// The block of trait 1 of the multiway example of a dominance cross in two environments
// (multiway4_dom_env.own.crv, lines 94-118): variance components, one QTL table of the full
// rows, its heritabilities, the pair table of the AA effects and that of their environment
// interactions under one keyword, the pair heritabilities.
const std::string kMultiwayEnvBlock =
    "_variance_components (population mean: 10.2423\tphenotypic variance: 2.6436)\n"
    "V(G)/V(P)      V(GE+e)/V(P)   \n"
    "0.0000         1.0000         \n"
    "Q^2(A)         Q^2(D)         Q^2(I)         Q^2(A+AA)      Q^2(AE)        Q^2(DE)      "
    "  Q^2(IE)        Q^2(AE+AAE)    \n"
    "0.0000         0.0164         0.0000         0.0000         0.0432         0.0000       "
    "  0.0105         0.0536         \n"
    "\n"
    "_QTL_effect\n"
    "QTL       interval     position    range                        A1              SE      "
    "   P-Value              A2              SE         P-Value              A3              "
    "SE         P-Value              A4              SE         P-Value             D12      "
    "        SE         P-Value             D13              SE         P-Value             D"
    "14              SE         P-Value             D23              SE         P-Value      "
    "       D24              SE         P-Value             D34              SE         P-Val"
    "ue            A1E1              SE         P-Value            A2E1              SE      "
    "   P-Value            A3E1              SE         P-Value            A4E1              "
    "SE         P-Value            A1E2              SE         P-Value            A2E2      "
    "        SE         P-Value            A3E2              SE         P-Value            A4"
    "E2              SE         P-Value           D12E1              SE         P-Value      "
    "     D13E1              SE         P-Value           D14E1              SE         P-Val"
    "ue           D23E1              SE         P-Value           D24E1              SE      "
    "   P-Value           D34E1              SE         P-Value           D12E2              "
    "SE         P-Value           D13E2              SE         P-Value           D14E2      "
    "        SE         P-Value           D23E2              SE         P-Value           D24"
    "E2              SE         P-Value           D34E2              SE         P-Value;\n"
    "2-4       C2M4-C2M5    36.0        33.0-38.0           1.24e-05(1)        0.004906      "
    "     0.998    7.543e-06(2)        0.004906          0.9988   -1.582e-05(3)        0.0049"
    "05          0.9974    3.457e-06(4)        0.004906          0.9994        1.186(1)      "
    "    0.1655       1.508e-12        0.121(2)          0.1416          0.3934       0.3573("
    "3)          0.1778         0.04474      -0.1104(4)          0.1778          0.5347      "
    " 0.1388(5)          0.1451          0.3392      -0.7221(6)           0.137       1.653e-"
    "07        1.307(1)          0.2293       1.568e-08      -0.0941(2)          0.2338      "
    "    0.6875       -1.722(3)          0.2085       4.698e-16       -0.486(4)          0.22"
    "53         0.03123      -0.7693(1)          0.2293       0.0008227        0.439(2)      "
    "    0.2338         0.06077       0.6774(3)          0.2085        0.001199       0.4819("
    "4)          0.2253         0.03269    3.417e-05(1)        0.004907          0.9944   -2."
    "061e-05(2)        0.004906          0.9966    4.931e-05(3)        0.004907           0.9"
    "92     3.05e-05(4)        0.004907           0.995   -2.231e-05(5)        0.004907      "
    "    0.9964   -1.479e-05(6)        0.004906          0.9976    2.648e-05(1)        0.0049"
    "07          0.9957    2.297e-05(2)        0.004906          0.9963   -3.351e-05(3)      "
    "  0.004907          0.9946    -3.14e-05(4)        0.004907          0.9949    2.556e-05("
    "5)        0.004907          0.9958   -2.032e-05(6)        0.004906          0.9967;\n"
    "\n"
    "_QTL_heritability\n"
    "QTL       q^2(a)         q^2(d)         q^2(ae)        q^2(ae1)       q^2(ae2)       q^2"
    "(de)        q^2(de1)       q^2(de2)       \n"
    "2-4       0.0000         0.0164         0.0432         0.0332         0.0100         0.0"
    "000         0.0000         0.0000         \n"
    "\n"
    "_epistasis_effect\n"
    "QTL_i     interval_i   position_i  range_i        QTL_j     interval_j   position_j  ran"
    "ge_j                    AA11              SE         P-Value            AA12            "
    "  SE         P-Value            AA13              SE         P-Value            AA14    "
    "          SE         P-Value            AA21              SE         P-Value            "
    "AA22              SE         P-Value            AA23              SE         P-Value    "
    "        AA24              SE         P-Value            AA31              SE         P-V"
    "alue            AA32              SE         P-Value            AA33              SE    "
    "     P-Value            AA34              SE         P-Value            AA41            "
    "  SE         P-Value            AA42              SE         P-Value            AA43    "
    "          SE         P-Value            AA44              SE         P-Value;\n"
    "1-4       C1M4-C1M5    31.0        27.0-35.0      3-6       C3M6-C3M7    55.0        52."
    "0-59.0           1.35e-05(1)        0.004908          0.9978    9.517e-06(2)        0.00"
    "4908          0.9985    -5.55e-06(3)        0.004908          0.9991    -5.03e-06(4)    "
    "    0.004907          0.9992    4.974e-06(5)        0.004908          0.9992     8.54e-0"
    "6(6)        0.004908          0.9986    7.674e-06(7)        0.004908          0.9988   -"
    "1.108e-05(8)        0.004907          0.9982   -6.721e-06(9)        0.004908          0."
    "9989  -2.019e-05(10)        0.004908          0.9967   7.088e-06(11)        0.004908    "
    "      0.9988   -9.35e-06(12)        0.004908          0.9985  -3.694e-06(13)        0.00"
    "4908          0.9994  -2.032e-05(14)        0.004907          0.9967   1.721e-05(15)    "
    "    0.004908          0.9972   6.214e-06(16)        0.004908           0.999;\n"
    "\n"
    "QTL_i     interval_i   position_i  range_i        QTL_j     interval_j   position_j  ran"
    "ge_j                  AA11E1              SE         P-value          AA12E1            "
    "  SE         P-value          AA13E1              SE         P-value          AA14E1    "
    "          SE         P-value          AA21E1              SE         P-value          AA"
    "22E1              SE         P-value          AA23E1              SE         P-value    "
    "      AA24E1              SE         P-value          AA31E1              SE         P-v"
    "alue          AA32E1              SE         P-value          AA33E1              SE    "
    "     P-value          AA34E1              SE         P-value          AA41E1            "
    "  SE         P-value          AA42E1              SE         P-value          AA43E1    "
    "          SE         P-value          AA44E1              SE         P-value          AA"
    "11E2              SE         P-value          AA12E2              SE         P-value    "
    "      AA13E2              SE         P-value          AA14E2              SE         P-v"
    "alue          AA21E2              SE         P-value          AA22E2              SE    "
    "     P-value          AA23E2              SE         P-value          AA24E2            "
    "  SE         P-value          AA31E2              SE         P-value          AA32E2    "
    "          SE         P-value          AA33E2              SE         P-value          AA"
    "34E2              SE         P-value          AA41E2              SE         P-value    "
    "      AA42E2              SE         P-value          AA43E2              SE         P-v"
    "alue          AA44E2              SE         P-value;\n"
    "1-4       C1M4-C1M5    31.0        27.0-35.0      3-6       C3M6-C3M7    55.0        52."
    "0-59.0              2.591(1)          0.6547       8.085e-05       0.8423(2)          0."
    "5714          0.1408       -0.519(3)          0.6911          0.4528        -1.49(4)    "
    "      0.4566        0.001136       0.6683(5)          0.5513          0.2258        1.62"
    "7(6)          0.5398        0.002637      -0.7971(7)          0.5474          0.1457    "
    "   -1.201(8)          0.5265         0.02282       -1.316(9)          0.6564         0.0"
    "4517      -2.226(10)          0.5303       2.931e-05      0.7702(11)          0.5394    "
    "      0.1537     -0.5135(12)           0.703          0.4653       -2.28(13)          0."
    "6378       0.0003683      -2.219(14)            0.47       2.679e-06       2.584(15)    "
    "      0.5833        1.05e-05       2.106(16)           0.651        0.001258      -0.782"
    "7(1)          0.6547          0.2322       0.3399(2)          0.5714          0.5521    "
    "  -0.2004(3)          0.6911          0.7719        1.114(4)          0.4566         0.0"
    "1489      -0.1403(5)          0.5513          0.7992      -0.6693(6)          0.5398    "
    "      0.2154        1.446(7)          0.5474        0.008373       0.0742(8)          0."
    "5265           0.888       0.6278(9)          0.6564          0.3391     -0.4978(10)    "
    "      0.5303          0.3481     -0.1688(11)          0.5394          0.7544     -0.7525"
    "(12)           0.703          0.2847       1.968(13)          0.6378        0.002092    "
    "-0.01288(14)            0.47          0.9781    -0.06656(15)          0.5833          0."
    "9092      -1.128(16)           0.651         0.08352;\n"
    "\n"
    "_epistasis_heritability\n"
    "QTL_i     QTL_j     q^2(aa)        q^2(aae)       q^2(aae1)      q^2(aae2)      \n"
    "1-4       3-6       0.0000         0.0105         0.0084         0.0021         \n"
    "\n";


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
  // Lines count from 0; those before first are read and dropped, and reading stops after first +
  // count lines or at the end of the text, so a short text gives fewer lines. Each kept line gets
  // back the "\n" that getline removes, e.g. LinesOf(kF2Block, 6, 4) gives "_heterosis" through
  // "better parent" without the empty line after them.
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
  // The last character of each line is dropped; in a stored effect row it is the ";" that the
  // writer adds back, so the rows come out as the same text.
  for (std::string line; std::getline(in, line);) rows.push_back(line.substr(0, line.size() - 1));
  return rows;
}

// The block of trait 1 of a stored example as its family fills it: the stand-in plot sections,
// the variance components.
TraitBlock Trait1Block(const std::string& var_comp) {
  // Only the fields both stored examples share; each test adds its sections and any further texts.
  TraitBlock block;
  block.number = 1;
  block.name = "trait1";
  block.plots = StandInPlots;
  block.with_variance = true;
  // The variance text is cut without its empty line, because the block writes one after each
  // variance text.
  block.variance_texts = {&var_comp};
  return block;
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
  // These checks catch a cut that lands on the wrong lines before the long comparison below.
  ASSERT_EQ(qtl_rows[0].substr(0, 3), "QTL");
  ASSERT_EQ(superior.substr(0, 15), "_genotype_value");
  const std::vector<std::string> no_rows;
  // The hidden triplet section still gets a text, yet with false it writes nothing, so kF2Block
  // has no triplet lines.
  const std::string no_triplet_text;

  TraitBlock block = Trait1Block(var_comp);
  block.variance_texts.push_back(&heterosis);
  // Heritability and heterosis texts follow the table in the order given, each followed by an
  // empty line from the block.
  block.qtl = TableSection(true, nullptr, "_QTL_effect", qtl_rows, {&herit, &qtl_heterosis});
  block.pairs =
      TableSection(true, nullptr, "_epistasis_effect", pair_rows, {&epi_herit, &epi_heterosis});
  block.triplets =
      TableSection(false, nullptr, "_triplet_interaction_effect", no_rows, {&no_triplet_text});
  block.prediction_texts = {&superior};

  EXPECT_EQ(Written(block), "_trait 1 trait1\n\n_plot_QTL\n(plots)\n\n" + kF2Block);
}

// The texts and both pair tables cut from the stored multiway block are put back together.
TEST(TraitBlock, SplitPairTablesOfTheMultiwayEnvironmentExample) {
  const std::string var_comp = LinesOf(kMultiwayEnvBlock, 0, 5);
  const std::vector<std::string> qtl_rows = RowsOf(kMultiwayEnvBlock, 7, 2);
  const std::string herit = LinesOf(kMultiwayEnvBlock, 10, 3);
  const std::vector<std::string> aa_rows = RowsOf(kMultiwayEnvBlock, 15, 2);
  const std::vector<std::string> aae_rows = RowsOf(kMultiwayEnvBlock, 18, 2);
  const std::string epi_herit = LinesOf(kMultiwayEnvBlock, 21, 3);
  ASSERT_EQ(qtl_rows[0].substr(0, 3), "QTL");
  ASSERT_EQ(aa_rows[0].substr(0, 5), "QTL_i");
  // The second pair table must be the environment one; a shifted cut would show up here.
  ASSERT_NE(aae_rows[0].find("AA11E1"), std::string::npos);
  ASSERT_EQ(epi_herit.substr(0, 23), "_epistasis_heritability");

  // Only one variance text here, so the QTL keyword follows the empty line after the variance
  // components.
  TraitBlock block = Trait1Block(var_comp);
  block.qtl = TableSection(true, nullptr, "_QTL_effect", qtl_rows, {&herit});
  // Both pair tables under one keyword, with the empty line between them, as in the split cases
  // above.
  block.pairs =
      SplitTableSection(true, nullptr, "_epistasis_effect", aa_rows, aae_rows, {&epi_herit});

  EXPECT_EQ(Written(block), "_trait 1 trait1\n\n_plot_QTL\n(plots)\n\n" + kMultiwayEnvBlock);
}

// The SNP triplet example (dh_snp_triplet.own.crv, lines 1000-1033): the QTL and triplet texts
// hold their tables; the triplet table has no keyword line and its heritability table follows
// its rows directly.
TEST(TraitBlock, SnpTextsOfTheTripletExample) {
  // The variance text ends with its last row; the block adds the empty line after it.
  const std::string var_comp =
      "_variance_components (population mean: 10.0060\tphenotypic variance: 0.9924)\n"
      "V(G)/V(P)      V(e)/V(P)      \n"
      "             NA             NA\n"
      "V(A)/V(P)      V(T)/V(P)      V(A+AA+AAA)/V(P)\n"
      "0.2427         0.3170         0.5597         \n";
  // A whole text with its keyword and inner empty line, so the block only adds the separator after
  // it.
  const std::string qtl_text =
      "_QTL_effect\n"
      "QTL       interval     position    range          A           SE          P-Value     ;\n"
      "1-5       C1M5-C1M6    4.0         4.0-4.0        0.4907      0.0529      0.000000    ;\n"
      "\n"
      "_QTL_heritability\n"
      "QTL          q^2(a)         \n"
      "1-5          0.2427         \n";
  // No keyword line here: the text begins with the head of the triplet table, and the heritability
  // table follows its ";" row with no empty line between.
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
  // The pair section is hidden; with both of its texts empty, its only trace would be an extra
  // empty line, which the expected text rules out.
  const std::string no_pairs;
  const std::string peaks_not_asked;

  // No plots are set, so the "_trait" line and its empty line run straight into the variance text.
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
  // Each shown text is followed by exactly one line end, the empty line that separates it from the
  // next.
  EXPECT_EQ(written,
            "_trait 1 trait1\n"
            "\n" +
                var_comp + "\n" + qtl_text + "\n" + tri_text + "\n" + superior + "\n");
  // Line by line as the stored file holds it from the variance components on.
  EXPECT_NE(written.find("0.5597         \n"
                         "\n"
                         "_QTL_effect\n"),
            std::string::npos);
  // The QTL heritability row, an empty line, then the triplet head with no keyword between.
  EXPECT_NE(written.find("1-5          0.2427         \n"
                         "\n"
                         "QTL_i     interval_i"),
            std::string::npos);
  // The triplet heritability row, an empty line, then the prediction text.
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
  // With false the variance texts and their empty line are dropped: the expected text has three
  // line ends after the plots, not four.
  block.with_variance = false;
  block.variance_texts = {&empty};
  // A shown QTL section with no rows writes no keyword, yet its empty line and the empty
  // heritability text's line end remain.
  block.qtl = TableSection(true, nullptr, "_QTL_effect", no_rows, {&empty});
  // The empty prediction text adds the third line end.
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
  // A head alone counts as no rows, so neither the keyword nor the head is written.
  const std::vector<std::string> head_only = {"QTL       interval       A           "};
  const std::string var_comp = "_variance_components (population mean: 1.0000)\n";
  const std::string peaks = "_all_peaks_1D\n_critical_value 5.28\n\n";
  const std::string herit;
  TraitBlock block;
  block.number = 1;
  block.name = "t";
  block.with_variance = true;
  block.variance_texts = {&var_comp};
  // The peaks text is written in the table's place, and the empty line and the empty heritability
  // text's line end still follow it.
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
  // Each vector starts with its head; every row gets its ";" when written.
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
  // Filled triplets first, then pairs, then QTL; the block still writes QTL before triplets.
  block.triplets =
      TableSection(true, &peaks_3d, "_triplet_interaction_effect", triplet_rows, {&tri_herit});
  // The pair section has rows, but false keeps it out: nothing of it is written.
  block.pairs = TableSection(false, nullptr, "_epistasis_effect", pair_rows, {&epi_herit});
  block.qtl = TableSection(true, nullptr, "_QTL_effect", qtl_rows, {&herit});
  // Each prediction text is followed by its own empty line, in the order of the vector.
  block.prediction_texts = {&superior, &individuals};
  // The triplet peaks text stands between the QTL section's last empty line and the triplet
  // keyword.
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
