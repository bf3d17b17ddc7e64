// Hand checks of the triplet scan on a backcross read from its data file: the additive
// coefficient of a BC1 locus is the probability of the P1 homozygote (1 for "A", 0 for "H" at a
// marker, a conditional probability between markers), the triplet column is the product of the
// three, and the F of a grid point is the extra-sum-of-squares F of that column over the mean
// (one environment) or of its columns per environment over the environment means.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../common/scratch_folder.h"
#include "formats/data_creator.h"
#include "numerics/genetic_map.h"
#include "population/data.h"
#include "record/locus.h"
#include "selection/intv_slct.h"
#include "settings/analysis_settings.h"
#include "triplet/mcim_t.h"
#include "triplet/mcim_t_ge.h"

namespace {

// A triplet model on a population read from files, with the stage's lists opened to the tests;
// its selector offers no cofactors.
template <typename Model>
class OpenModel : public Model {
 public:
  OpenModel(data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct>(pop, settings), settings) {}
  using MCIM::_records;
  using MCIM::_trait_num;
  using MCIM::SetQtlLoci;
  using MCIM_T::_cand_triplets;

  // No QTL, no pair and the one candidate triplet of intervals 1, 3 and 5.
  void OneCandidate() {
    _cand_triplets.assign(_trait_num, std::vector<ivector>{{1}, {3}, {5}});
    _records.resize(_trait_num);
    for (TraitRecord& record : _records) {
      record.triplets.triplets = {};
      record.pairs.epi_pair = {};
      record.pairs.epi_coeff = {};
      record.loci.qtl_coeff = {};
    }
    for (int t = 0; t < _trait_num; ++t) this->SetQtlLoci(t, {});
  }
};

// Three chromosomes of two markers 10 cM apart (intervals 1, 3 and 5). Individuals I01-I04 carry
// "A" at every marker; the others have an "H" at one or more of the three left markers, so
// the triplet column at the left markers is 1 for the first four and 0 for the rest. I09 has
// "A" left and "H" right of interval 1.
const char* const kGenotypes[12] = {"A\tA\tA\tA\tA\tA", "A\tA\tA\tA\tA\tA", "A\tA\tA\tA\tA\tA",
                                    "A\tA\tA\tA\tA\tA", "H\tH\tA\tA\tA\tA", "A\tA\tH\tH\tA\tA",
                                    "A\tA\tA\tA\tH\tH", "H\tH\tH\tH\tH\tH", "A\tH\tH\tA\tA\tA",
                                    "H\tA\tA\tH\tA\tA", "A\tA\tA\tA\tH\tA", "H\tH\tA\tA\tH\tH"};

std::string IndName(int i) { return std::string(i < 9 ? "I0" : "I") + std::to_string(i + 1); }

// The map and data files of the backcross with the given trait values (12 per environment).
std::pair<std::string, std::string> WriteBackcross(const test_support::ScratchFolder& folder,
                                                   const std::vector<dvector>& values) {
  const bool env = values.size() > 1;
  std::string map =
      "_MapFunction\tH\n_DistanceUnit\tcM\n_Chromosomes\t3\n_MarkerNumbers\t2\t2\t2\t\n\n"
      "*MapBegin*\nMarker#\tChr1\tChr2\tChr3\t\n1\t0\t0\t0\t\n2\t10\t10\t10\t\n*MapEnd*\n";
  std::string text = "_Population\tBC1\n_Genotypes\t12\n_Observations\t" +
                     std::to_string(12 * values.size()) + "\n_Environments\t" +
                     (env ? "yes" : "no") +
                     "\n_Replications\tno\n_TraitNumber\t1\n_TotalMarker\t6\n"
                     "_MarkerCode\tP1=A\tP2=B\tF1=H\t\n\n*MarkerBegin*\n"
                     "_Genotype\tC1M1\tC1M2\tC2M1\tC2M2\tC3M1\tC3M2\t;\n";
  for (int i = 0; i < 12; ++i) text += IndName(i) + "\t" + kGenotypes[i] + "\t;\n";
  text += "*MarkerEnd*\n\n*TraitBegin*\n";
  text += env ? "Env#\tInd#\ttrait1\t;\n" : "Ind#\ttrait1\t;\n";
  for (std::size_t e = 0; e < values.size(); ++e) {
    for (int i = 0; i < 12; ++i) {
      if (env) text += "E" + std::to_string(e + 1) + "\t";
      text += IndName(i) + "\t" + std::to_string(values[e][i]) + "\t;\n";
    }
  }
  text += "*TraitEnd*\n";
  return {folder.Write("bc.map", map), folder.Write("bc.txt", text)};
}

Locus At(int interval, double position) {
  return Locus{.interval = interval, .position = position, .range = {0.0, 0.0}};
}

// Trait values: the four AAA individuals 1 above the others in E1 on average (group means 12
// and 10), 3 above in E2 (13 and 10).
const dvector kE1 = {12, 13, 11, 12, 10, 11, 9, 10, 10, 11, 9, 10};
const dvector kE2 = {13, 14, 12, 13, 10, 10, 10, 10, 11, 11, 9, 9};

TEST(TripletBackcross, TripletColumnIsTheProductOfTheP1HomozygoteProbabilities) {
  test_support::ScratchFolder folder;
  const auto [map, text] = WriteBackcross(folder, {kE1});
  AnalysisSettings settings;
  std::unique_ptr<data> pop = data_creator::create(FileDialect::own, map, text, settings);
  OpenModel<MCIM_T> model(pop.get(), settings);
  model.ImportData(0);

  // At the left markers: 1 for the four individuals with "A" at all three, 0 for the others.
  matrix X;
  model.TripletBlock(0, {At(1, 0.0), At(3, 0.0), At(5, 0.0)}, X);
  ASSERT_EQ(X.size(), 1u);
  const dvector at_markers = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(X[0], at_markers);

  // Midway (5 cM) between two "A" markers P(QQ) = (1 - r)^2 / ((1 - r)^2 + r^2) with r the
  // recombination fraction of 5 cM; between "A" and "H" it is 1/2.
  model.TripletBlock(0, {At(1, 5.0), At(3, 5.0), At(5, 5.0)}, X);
  const double r = GenetFunc::r(5.0);
  const double both_a = (1 - r) * (1 - r) / ((1 - r) * (1 - r) + r * r);
  EXPECT_NEAR(X[0][0], both_a * both_a * both_a, 1e-12);
  // I09: "A"/"H" around interval 1, "H"/"A" around interval 3, "A"/"A" around interval 5.
  EXPECT_NEAR(X[0][8], 0.5 * 0.5 * both_a, 1e-12);
  // I08 is "H" at every marker: the P1 homozygote between two heterozygous markers needs a
  // double recombinant, P(QQ) = r^2 / (r^2 + (1 - r)^2).
  const double both_h = r * r / (r * r + (1 - r) * (1 - r));
  EXPECT_NEAR(X[0][7], both_h * both_h * both_h, 1e-15);
}

TEST(TripletBackcross, GridPointFIsTheExtraSumOfSquaresFOfTheTripletColumn) {
  struct Case {
    std::vector<dvector> values;
    double f, df1, df2;
  };
  // One environment: y on (1, d) with d the triplet column at the left markers; groups of 4
  // (mean 12, within SS 2) and 8 (mean 10, within SS 4): reduction 4 * 8 / 12 * 2^2 = 32/3,
  // F = (32/3) / (6 / 10) on 1 and 10 degrees of freedom. Two environments: d within each
  // environment over the environment means: reductions 32/3 (difference 2) and 24
  // (difference 3), residual SS 6 + 6 on 24 - 4 = 20 degrees of freedom:
  // F = (104/3 / 2) / (12 / 20).
  const Case cases[] = {{{kE1}, (32.0 / 3.0) / 0.6, 1, 10},
                        {{kE1, kE2}, (104.0 / 3.0 / 2.0) / 0.6, 2, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values.size());
    test_support::ScratchFolder folder;
    const auto [map, text] = WriteBackcross(folder, c.values);
    AnalysisSettings settings;
    std::unique_ptr<data> pop = data_creator::create(FileDialect::own, map, text, settings);
    auto scan = [&](auto& model) {
      model.ImportData(0);
      model.OneCandidate();
      model.PartialScan3D();
      EXPECT_NEAR(model.Record(0).tri_scan.tri_grid.At(0, 0, 0), c.f, 1e-9);
      EXPECT_EQ(model.Record(0).tri_scan.tri_df1, c.df1);
      EXPECT_EQ(model.Record(0).tri_scan.tri_df2, c.df2);
    };
    if (c.values.size() == 1) {
      OpenModel<MCIM_T> model(pop.get(), settings);
      scan(model);
    } else {
      OpenModel<MCIM_T_GE> model(pop.get(), settings);
      scan(model);
    }
  }
}

}  // namespace
