// Heritability tables, against head and rows of stored example results.
#include "result_text/herit_table.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "result_text/text_format.h"

namespace {

// A stream in the number format of the result tables: fixed, four decimals, left-aligned.
std::ostringstream TableStream() {
  std::ostringstream text;
  // Four fixed decimals make 0.019 read "0.0190", and left alignment pads each cell after its
  // text, so every cell in the expected strings ends in blanks.
  SetNumberFormat(text, 4);
  return text;
}

TEST(HeritTable, EnvironmentLabels) {
  // The overall label comes first, then one label per environment numbered from 1; with 0
  // environments only the overall label is left.
  EXPECT_EQ(EnvHeritLabels("ae", 2), (std::vector<std::string>{"q^2(ae)", "q^2(ae1)", "q^2(ae2)"}));
  EXPECT_EQ(EnvHeritLabels("aaae", 0), (std::vector<std::string>{"q^2(aaae)"}));
}

TEST(HeritTable, DominanceModelInTwoEnvironmentsAsStored) {
  std::ostringstream text = TableStream();
  std::vector<std::string> labels{"q^2(a)", "q^2(d)"};
  // Eight labels in all: the two genetic ones, then three for ae and three for de, matching the
  // eight cells of the row below.
  for (const char* kind : {"ae", "de"}) {
    const std::vector<std::string> env = EnvHeritLabels(kind, 2);
    labels.insert(labels.end(), env.begin(), env.end());
  }
  // The keyword line, then each locus column name padded to 10 and each label padded to 15; the
  // head ends with a line end, while the row written below gets none.
  WriteHeritHead(text, "_QTL_heritability", {"QTL"}, 10, labels, 15);
  // The row label is the caller's to write; setw(10) with the left alignment from TableStream
  // gives "2-3" plus seven blanks.
  text << std::setw(10) << "2-3";
  WriteHeritCells(text, {0.2904, 0.0190, 0.2499, 0.0972, 0.1527, 0.0026, 0.0012, 0.0014}, 15);
  EXPECT_EQ(text.str(),
            "_QTL_heritability\n"
            "QTL       q^2(a)         q^2(d)         q^2(ae)        q^2(ae1)       q^2(ae2)       "
            "q^2(de)        q^2(de1)       q^2(de2)       \n"
            "2-3       0.2904         0.0190         0.2499         0.0972         0.1527         "
            "0.0026         0.0012         0.0014         ");
}

TEST(HeritTable, PairTableAsStored) {
  std::ostringstream text = TableStream();
  std::vector<std::string> labels{"q^2(aa)"};
  const std::vector<std::string> env = EnvHeritLabels("aae", 2);
  labels.insert(labels.end(), env.begin(), env.end());
  // Two locus columns, each padded to the width 10, before the labels.
  WriteHeritHead(text, "_epistasis_heritability", {"QTL_i", "QTL_j"}, 10, labels, 15);
  EXPECT_EQ(text.str(),
            "_epistasis_heritability\n"
            "QTL_i     QTL_j     q^2(aa)        q^2(aae)       q^2(aae1)      q^2(aae2)      \n");
}

TEST(HeritTable, SnpTablesWidenTheLocusColumn) {
  // The SNP models give the locus column the name width of the effect tables (15 here).
  std::ostringstream text = TableStream();
  // "QTL" plus twelve blanks fills the width 15, against seven blanks at width 10.
  WriteHeritHead(text, "_QTL_heritability", {"QTL"}, 15, {"q^2(a)"}, 15);
  EXPECT_EQ(text.str(), "_QTL_heritability\nQTL            q^2(a)         \n");
}

}  // namespace
