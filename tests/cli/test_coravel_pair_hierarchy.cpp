// A backcross whose trait carries a pure product of two loci (AA 1.2 on the 1/0 codes of
// chromosome 1 at 35 cM and chromosome 3 at 55 cM, neither with an effect of its own) and one
// main-effect QTL (chromosome 4, 25 cM, a = 0.5): the one-dimensional scan finds both pair loci
// as QTL (half of their pair's effect lies along each code), and in the model with the pair
// their effects among individuals heterozygous at the other locus are nil. The QTL keep their
// rows beside the listed pair. Data: coravel-simulate --population BC1 --individuals 200
// --chromosomes 4 --markers 9 --spacing 10 --residual-sd 1 --seed 8 --qtl chr=1,pos=35,a=0
// --qtl chr=3,pos=55,a=0 --qtl chr=4,pos=25,a=0.5 --epistasis q1=1,q2=2,aa=1.2.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace {

using app_test::Lines;
using app_test::Outcome;

struct EffectRow {
  int chromosome = 0;
  double position = 0.0;
  double estimate = 0.0;
  double p = 0.0;
};

// The rows of the table under keyword; a pair row gives its first locus and its AA.
std::vector<EffectRow> TableRows(const std::vector<std::string>& lines, const std::string& keyword,
                                 int locus_count) {
  std::vector<EffectRow> rows;
  std::size_t i = 0;
  while (i < lines.size() && lines[i].rfind(keyword, 0) != 0) ++i;
  for (i += 2; i < lines.size() && !lines[i].empty() && lines[i][0] != '_'; ++i) {
    std::istringstream row(lines[i]);
    std::string label, names, position, range, se;
    EffectRow out;
    row >> label >> names >> position >> range;
    out.chromosome = std::stoi(label.substr(0, label.find('-')));
    out.position = std::stod(position);
    for (int extra = 1; extra < locus_count; ++extra) row >> label >> names >> position >> range;
    row >> out.estimate >> se >> out.p;
    rows.push_back(out);
  }
  return rows;
}

class PairHierarchy : public app_test::SuiteRunsTest {};

TEST_F(PairHierarchy, QtlAtTheLociOfAListedPairKeepTheirRows) {
  const std::string dir = std::string(CORAVEL_TEST_DATA) + "/epistasis/";
  const Outcome& run = Run({"run", "--map", dir + "bc1_product_pair.map", "--data",
                            dir + "bc1_product_pair.txt", "--permutations", "100", "--gibbs",
                            "1000", "--threads", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.result);

  const std::vector<EffectRow> pairs = TableRows(lines, "_epistasis_effect", 2);
  ASSERT_EQ(pairs.size(), 1u) << run.result;
  EXPECT_EQ(pairs[0].chromosome, 1);
  EXPECT_GT(pairs[0].estimate, 0.6);
  EXPECT_LT(pairs[0].p, 0.05);

  const std::vector<EffectRow> qtl = TableRows(lines, "_QTL_effect", 1);
  ASSERT_EQ(qtl.size(), 3u) << run.result;
  // Both pair loci are listed as QTL near where they were planted although their effects in the
  // model with the pair are not significant; the main-effect QTL is significant.
  EXPECT_EQ(qtl[0].chromosome, 1);
  EXPECT_NEAR(qtl[0].position, 35.0, 10.0);
  EXPECT_EQ(qtl[1].chromosome, 3);
  EXPECT_NEAR(qtl[1].position, 55.0, 10.0);
  for (int k : {0, 1}) {
    EXPECT_GE(qtl[k].p, 0.05) << k;
    EXPECT_LT(std::fabs(qtl[k].estimate), 0.5) << k;
  }
  EXPECT_EQ(qtl[2].chromosome, 4);
  EXPECT_NEAR(qtl[2].estimate, 0.5, 0.25);
  EXPECT_LT(qtl[2].p, 0.001);
}

}  // namespace
