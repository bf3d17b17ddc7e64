// The all-peaks texts of the three scans against the texts of a stored example result
// (tests/example_results/bc1_triplet.allpeaks.crv: marker names of 5 characters, precision 4).
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "result_text/all_peaks_text.h"
#include "result_text/effect_row.h"

namespace {

// The cells of the loci of the stored file, looked up by interval number: label and markers,
// and the locus's position taken as its place on the chromosome.
const std::map<int, std::pair<std::string, std::string>> kIntervals = {
    {4, {"1-4", "C1M04-C1M05"}},  {6, {"1-6", "C1M06-C1M07"}},  {15, {"2-5", "C2M05-C2M06"}},
    {16, {"2-6", "C2M06-C2M07"}}, {24, {"3-4", "C3M04-C3M05"}}, {26, {"3-6", "C3M06-C3M07"}},
    {33, {"4-2", "C4M02-C4M03"}}, {34, {"4-3", "C4M03-C4M04"}},
};

void StoredCells(std::ostream& os, const PeakLocus& locus) {
  const auto& [label, markers] = kIntervals.at(locus.interval);
  WriteLocusCells(os, label, markers, 15, locus.position);
}

TEST(AllPeaksText, ProfilePeaksAsStored) {
  // F values rounded to two decimals; a peak far below the critical value is listed too.
  const std::vector<PeakRow> peaks = {
      {{{4, 30.0}}, 45.1249}, {{{6, 52.0}}, 2.7151}, {{{15, 49.0}}, 41.6638}};
  EXPECT_EQ(AllPeaksText(1, 7.4421, peaks, 15, 12, StoredCells),
            "_all_peaks_1D\n"
            "_critical_value 7.44\n"
            "QTL       interval       position    F           \n"
            "1-4       C1M04-C1M05    30.0        45.12     \n"
            "1-6       C1M06-C1M07    52.0        2.72      \n"
            "2-5       C2M05-C2M06    49.0        41.66     \n"
            "\n");
}

TEST(AllPeaksText, PairGridPeaksAsStored) {
  const std::vector<PeakRow> peaks = {{{{15, 47.0}, {26, 52.0}}, 21.749},
                                      {{{16, 50.0}, {34, 24.0}}, 8.1517},
                                      {{{24, 30.0}, {34, 20.0}}, 5.33},
                                      {{{26, 50.0}, {34, 20.0}}, 2.0799}};
  EXPECT_EQ(AllPeaksText(2, 5.2776, peaks, 15, 12, StoredCells),
            "_all_peaks_2D\n"
            "_critical_value 5.28\n"
            "QTL_i     interval_i     position_i  QTL_j     interval_j     position_j  \n"
            "2-5       C2M05-C2M06    47.0        3-6       C3M06-C3M07    52.0        21.75     \n"
            "2-6       C2M06-C2M07    50.0        4-3       C4M03-C4M04    24.0        8.15      \n"
            "3-4       C3M04-C3M05    30.0        4-3       C4M03-C4M04    20.0        5.33      \n"
            "3-6       C3M06-C3M07    50.0        4-3       C4M03-C4M04    20.0        2.08      \n"
            "\n");
}

TEST(AllPeaksText, TripletGridPeaksAsStored) {
  const std::vector<PeakRow> peaks = {{{{16, 50.0}, {26, 55.0}, {33, 19.0}}, 3.6512}};
  EXPECT_EQ(AllPeaksText(3, 4.2699, peaks, 15, 12, StoredCells),
            "_all_peaks_3D\n"
            "_critical_value 4.27\n"
            "QTL_i     interval_i     position_i  QTL_j     interval_j     position_j  "
            "QTL_k     interval_k     position_k  \n"
            "2-6       C2M06-C2M07    50.0        3-6       C3M06-C3M07    55.0        "
            "4-2       C4M02-C4M03    19.0        3.65      \n"
            "\n");
}

TEST(AllPeaksText, WidthsFollowTheMarkerNamesAndThePrecision) {
  // Names of at most 3 characters give the narrowest interval cell, 12; precision 2 gives an
  // F head cell of 10.
  auto cells = [](std::ostream& os, const PeakLocus& locus) {
    WriteLocusCells(os, std::to_string(locus.interval), "M1-M2", 12, locus.position);
  };
  EXPECT_EQ(AllPeaksText(1, 0.0, {{{{1, 0.5}}, 1.0}}, 12, 10, cells),
            "_all_peaks_1D\n"
            "_critical_value 0.00\n"
            "QTL       interval    position    F         \n"
            "1         M1-M2       0.5         1.00      \n"
            "\n");
}

TEST(AllPeaksText, NoPeakGivesAnEmptyText) {
  for (int dimension : {1, 2, 3}) {
    EXPECT_EQ(AllPeaksText(dimension, 12.5, {}, 15, 12, StoredCells), "") << dimension;
  }
}

}  // namespace
