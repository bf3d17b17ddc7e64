// Heads of the effect tables and the widths of their columns, against head rows of stored
// example results (the ";" that closes a stored row is written by the result writer, not the
// head).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "result_text/effect_head.h"

namespace {

TEST(EffectHead, WidthRule) {
  struct Case {
    int longest_name;
    int name_width;
  };
  // Two names and a dash with room to spare, never narrower than the 12 of the other cells.
  for (const Case& c : {Case{0, 12}, Case{3, 12}, Case{4, 13}, Case{5, 15}, Case{12, 29}}) {
    EXPECT_EQ(EffectNameWidth(c.longest_name), c.name_width) << c.longest_name;
  }
  struct ValueCase {
    int precision;
    int value_width;
  };
  for (const ValueCase& c :
       {ValueCase{0, 12}, ValueCase{2, 12}, ValueCase{4, 12}, ValueCase{5, 13}, ValueCase{8, 16}}) {
    EXPECT_EQ(EffectValueWidth(c.precision), c.value_width) << c.precision;
  }
}

TEST(EffectHead, QtlTablesAsStored) {
  // Marker names of five characters (C1M04): name width 15; four decimals: value width 12.
  const int w = EffectNameWidth(5);
  const int v = EffectValueWidth(4);

  std::ostringstream additive;
  additive.setf(std::ios::left, std::ios::adjustfield);
  WriteLocusHeadCells(additive, w);
  WriteEffectHeadCells(additive, "A", v);
  EXPECT_EQ(additive.str(),
            "QTL       interval       position    range          A           SE          "
            "P-Value     ");

  std::ostringstream environments;
  environments.setf(std::ios::left, std::ios::adjustfield);
  WriteLocusHeadCells(environments, w);
  WriteEffectHeadCells(environments, "A", v);
  WriteEffectHeadCells(environments, "D", v);
  WriteEnvEffectHeadCells(environments, "AE", 2, v);
  WriteEnvEffectHeadCells(environments, "DE", 2, v);
  EXPECT_EQ(environments.str(),
            "QTL       interval       position    range          A           SE          "
            "P-Value     D           SE          P-Value     AE1         SE          P-Value     "
            "AE2         SE          P-Value     DE1         SE          P-Value     DE2         "
            "SE          P-Value     ");
}

TEST(EffectHead, MultiwayEnvironmentBlocksAsStored) {
  // Four parents in two environments (marker names of four characters: name width 13; cells of
  // precision + 12 = 16 for effects and statistics alike): environment outer, parent inner.
  const int w = EffectNameWidth(4);
  const int cw = 16;
  const std::vector<std::string> parents{"A1", "A2", "A3", "A4"};
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  WriteLocusHeadCells(head, w);
  for (const std::string& parent : parents) WriteEffectHeadCells(head, parent, cw, cw);
  WriteEnvBlockHeadCells(head, parents, 2, cw, cw);
  EXPECT_EQ(head.str(),
            "QTL       interval     position    range          A1              SE              P-"
            "Value         A2              SE              P-Value         A3              SE    "
            "          P-Value         A4              SE              P-Value         A1E1      "
            "      SE              P-Value         A2E1            SE              P-Value       "
            "  A3E1            SE              P-Value         A4E1            SE              P-"
            "Value         A1E2            SE              P-Value         A2E2            SE    "
            "          P-Value         A3E2            SE              P-Value         A4E2      "
            "      SE              P-Value         ");

  // The cells of an epistatic pair by environment keep the stream's right adjustment and their
  // own P-value label, as stored for the four-parent dominance example in two environments.
  std::vector<std::string> cells;
  for (int k = 1; k <= 4; ++k) {
    for (int l = 1; l <= 4; ++l) cells.push_back("AA" + std::to_string(k) + std::to_string(l));
  }
  std::ostringstream aae;
  WriteEnvBlockHeadCells(aae, cells, 2, cw, cw, "P-value");
  // Triples 1, 16 (the last of environment 1), 17 and 32 as stored.
  const std::string text = aae.str();
  ASSERT_EQ(text.size(), 2u * 16u * 3u * 16u);
  EXPECT_EQ(text.substr(0, 48), "          AA11E1              SE         P-value");
  EXPECT_EQ(text.substr(15 * 48, 48), "          AA44E1              SE         P-value");
  EXPECT_EQ(text.substr(16 * 48, 48), "          AA11E2              SE         P-value");
  EXPECT_EQ(text.substr(31 * 48, 48), "          AA44E2              SE         P-value");
}

TEST(EffectHead, PairAndTripletLoci) {
  std::ostringstream pair;
  pair.setf(std::ios::left, std::ios::adjustfield);
  WriteLocusHeadCells(pair, 15, "_i");
  WriteLocusHeadCells(pair, 15, "_j");
  WriteEffectHeadCells(pair, "AA", 12);
  EXPECT_EQ(pair.str(),
            "QTL_i     interval_i     position_i  range_i        QTL_j     interval_j     "
            "position_j  range_j        AA          SE          P-Value     ");

  // Marker names of four characters: name width 13.
  std::ostringstream triplet;
  triplet.setf(std::ios::left, std::ios::adjustfield);
  for (const char* locus : {"_i", "_j", "_k"}) WriteLocusHeadCells(triplet, 13, locus);
  WriteEffectHeadCells(triplet, "AAA", 12);
  EXPECT_EQ(triplet.str(),
            "QTL_i     interval_i   position_i  range_i        QTL_j     interval_j   position_j  "
            "range_j        QTL_k     interval_k   position_k  range_k        AAA         SE     "
            "     P-Value     ");
}

TEST(EffectHead, ParentAlleleCellsTakeTheValueWidthForTheirStatistics) {
  // The multiway tables give every cell the value width (16 here).
  std::ostringstream parents;
  parents.setf(std::ios::left, std::ios::adjustfield);
  WriteLocusHeadCells(parents, 15);
  for (const char* label : {"A1", "A2"}) WriteEffectHeadCells(parents, label, 16, 16);
  EXPECT_EQ(parents.str(),
            "QTL       interval       position    range          A1              SE              "
            "P-Value         A2              SE              P-Value         ");
  std::ostringstream by_environment;
  by_environment.setf(std::ios::left, std::ios::adjustfield);
  WriteEffectHeadCells(by_environment, "AA11E1", 16, 16, "P-value");
  EXPECT_EQ(by_environment.str(), "AA11E1          SE              P-value         ");
}

TEST(EffectHead, CellsTakeTheStreamsAdjustment) {
  // The epistasis-by-environment head of the multiway models keeps the default right
  // adjustment of its stream.
  std::ostringstream right;
  WriteEffectHeadCells(right, "AA11E1", 16, 16, "P-value");
  EXPECT_EQ(right.str(), "          AA11E1              SE         P-value");
  std::ostringstream left;
  left.setf(std::ios::left, std::ios::adjustfield);
  WriteEffectHeadCells(left, "D", 4, 3);
  // A head wider than its column keeps one blank after it.
  EXPECT_EQ(left.str(), "D   SE P-Value ");
}

TEST(EffectHead, NoEnvironmentNoCells) {
  std::ostringstream text;
  WriteEnvEffectHeadCells(text, "AE", 0, 12);
  EXPECT_EQ(text.str(), "");
}

}  // namespace
