// The grouped output of the sexed grouping: the sex-linked group is the last linkage group of
// both files, written whatever its size.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "linkage/nocross_linkage.h"
#include "linkage_test_util.h"

namespace {

using linkage_test::SetDistance;
using linkage_test::SetRows;

// One autosomal group of three rows and a sex-linked group of two markers; two individuals.
Nocrosslinkage_F2 Grouped() {
  Nocrosslinkage_F2 model;
  SetRows(model, {"AB", "HH", "BA"});
  model.population_name = "F2";
  model.marker_codes = {'A', 'B', 'H', '\0', '\0'};
  model.marker_count = 5;
  model.ordered_groups = {{2, 0, 1}};
  model.r_matrix.assign(3);
  SetDistance(model, 2, 0, 12.5);
  SetDistance(model, 0, 1, 3.25);
  model.sex_linked_names = {"X1", "X2"};
  model.sex_linked_genotypes = {{'A', 'H'}, {'H', 'B'}};
  model.sex_linked_types = {1, 1};
  model.sex_linked_ordered_groups = {{1, 0}};
  const double r = 0.5 * std::tanh(7.75 / 50.0);  // 7.75 cM (Kosambi)
  model.sex_linked_r_matrix = {{0.0, r}, {r, 0.0}};
  return model;
}

TEST(NocrossOutput, DataFileLayout) {
  const Nocrosslinkage_F2 model = Grouped();
  std::ostringstream out;
  model.write_grouped_data(out);
  EXPECT_EQ(out.str(),
            "_Population\tF2\n_Genotypes\t2\n_TotalMarker\t5\n_MarkerCode\tP1=A\tP2=B\tF1=H\n\n"
            "*markerbegin*\nind#\tM3\tM1\tM2\tX2\tX1;\n"
            "I1\tB\tA\tH\tH\tA;\nI2\tA\tB\tH\tB\tH;\n*markerend*");
}

TEST(NocrossOutput, MapFileLayout) {
  Nocrosslinkage_F2 model = Grouped();
  std::ostringstream out;
  model.write_grouped_map(out);
  EXPECT_EQ(out.str(),
            "_Distance\tcM\n_Mapfunction\tK\n_Chromosomes\t2\n_Markernumbers\t3\t2\n\n"
            "*MapBegin*\n"
            "marker#     chr1        chr2        \n"
            "1           0           0           \n"
            "2           12.5        7.75        \n"
            "3           3.25                    \n"
            "*MapEnd*");
  // Without a sex-linked marker, or with one, the group is left out: the mapping run reads
  // only chromosomes of two markers or more.
  // The distances follow from r under the map function: the same distances under Haldane.
  model.map_function = 0;
  SetDistance(model, 2, 0, 12.5);
  SetDistance(model, 0, 1, 3.25);
  for (const std::vector<std::vector<int>>& small :
       {std::vector<std::vector<int>>{{}}, std::vector<std::vector<int>>{{0}}}) {
    model.sex_linked_ordered_groups = small;
    std::ostringstream empty;
    model.write_grouped_map(empty);
    EXPECT_EQ(empty.str(),
              "_Distance\tcM\n_Mapfunction\tH\n_Chromosomes\t1\n_Markernumbers\t3\n\n"
              "*MapBegin*\n"
              "marker#     chr1        \n"
              "1           0           \n"
              "2           12.5        \n"
              "3           3.25        \n"
              "*MapEnd*");
  }
  std::ostringstream data;
  model.write_grouped_data(data);
  EXPECT_NE(data.str().find("ind#\tM3\tM1\tM2;\n"), std::string::npos);
  // The marker count is that of the markers written.
  EXPECT_NE(data.str().find("_TotalMarker\t3\n"), std::string::npos);
}

}  // namespace
