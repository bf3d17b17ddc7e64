// The shared effect fit against a direct least-squares fit of the same design, and the places
// of its estimates against a model built and read by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../least_squares.h"
#include "effects/effect_fit.h"
#include "numerics/error.h"
#include "numerics/mixed_model.h"

namespace {

// Where a joint fit's estimates stand, counted back from the last effect column: with m QTL,
// P pairs and K pair columns, A of QTL k at (m or 2m) + K - 1 - k, D at m + K - 1 - k, pair
// kind c (AA, AD, DA, DD) of pair k at (kinds - c) P - 1 - k; T triplets after the pairs.
TEST(EffectLayout, PositionsCountedBackFromTheLastColumn) {
  EffectDesign full;
  full.dominance = true;
  full.pair_kinds = 4;
  const EffectLayout both(full, 2, 3);  // columns A0 A1 D0 D1, then 4 x 3 pair columns
  EXPECT_EQ(both.PairColumns(), 12);
  EXPECT_EQ(both.QtlColumns(), 4);
  EXPECT_EQ(both.Additive(0), 15);  // the first fixed column of 16
  EXPECT_EQ(both.Additive(1), 14);
  EXPECT_EQ(both.Dominance(0), 13);
  EXPECT_EQ(both.Dominance(1), 12);
  EXPECT_EQ(both.Pair(0, 0), 11);  // AA of the first pair
  EXPECT_EQ(both.Pair(1, 0), 8);   // AD
  EXPECT_EQ(both.Pair(2, 2), 3);   // DA of the last pair
  EXPECT_EQ(both.Pair(3, 2), 0);   // DD of the last pair: the last column

  EffectDesign additive_aa;
  additive_aa.pair_kinds = 1;
  const EffectLayout aa(additive_aa, 3, 2);  // A0 A1 A2 AA0 AA1
  EXPECT_EQ(aa.Additive(0), 4);
  EXPECT_EQ(aa.Additive(2), 2);
  EXPECT_EQ(aa.Pair(0, 0), 1);
  EXPECT_EQ(aa.Pair(0, 1), 0);

  EffectDesign dominance_only;
  dominance_only.additive = false;
  dominance_only.dominance = true;
  const EffectLayout d(dominance_only, 2, 0);  // D0 D1
  EXPECT_EQ(d.QtlColumns(), 2);
  EXPECT_EQ(d.Dominance(0), 1);
  EXPECT_EQ(d.Dominance(1), 0);

  EffectDesign triplet;
  triplet.pair_kinds = 1;
  triplet.triplets = true;
  const EffectLayout t(triplet, 2, 1, 2);  // A0 A1 AA0 AAA0 AAA1
  EXPECT_EQ(t.Additive(0), 4);
  EXPECT_EQ(t.Additive(1), 3);
  EXPECT_EQ(t.Pair(0, 0), 2);
  EXPECT_EQ(t.Triplet(0), 1);
  EXPECT_EQ(t.Triplet(1), 0);
}

// A small F2-like data set: n records in two environments (the first half in the first), the
// genotypes of three loci (interval = locus number) with additive codes -1, 0, 1 and dominance
// codes 0.5 for the heterozygote, -0.5 else, and a trait with planted effects and a small
// deterministic noise.
struct Planted {
  static constexpr int kRecords = 96;
  std::vector<dvector> a, d;  // per locus, per record
  matrix environments;        // two indicator columns
  dvector y;

  Planted() : a(3, dvector(kRecords)), d(3, dvector(kRecords)), environments(2) {
    std::uint32_t state = 12345;
    auto next = [&state] {
      state = state * 1664525u + 1013904223u;
      return state >> 8;
    };
    for (int rec = 0; rec < kRecords; ++rec) {
      for (int l = 0; l < 3; ++l) {
        const int code = static_cast<int>(next() % 3) - 1;
        a[l][rec] = code;
        d[l][rec] = code == 0 ? 0.5 : -0.5;
      }
    }
    for (int e = 0; e < 2; ++e) {
      environments[e].assign(kRecords, 0.0);
      for (int rec = e * kRecords / 2; rec < (e + 1) * kRecords / 2; ++rec) {
        environments[e][rec] = 1.0;
      }
    }
    y.resize(kRecords);
    for (int rec = 0; rec < kRecords; ++rec) {
      const double noise = (static_cast<double>(next() % 2001) - 1000.0) / 2500.0;
      y[rec] = 10.0 + 1.5 * a[0][rec] - 0.8 * a[1][rec] + 0.4 * a[2][rec] + 0.9 * d[0][rec] +
               0.6 * a[0][rec] * a[1][rec] - 0.7 * d[0][rec] * a[1][rec] +
               0.5 * a[0][rec] * a[1][rec] * a[2][rec] + noise +
               (rec < kRecords / 2 ? 0.3 : -0.3) * a[0][rec];
    }
  }

  EffectColumns Columns(bool with_environments) const {
    EffectColumns columns;
    columns.additive = [this](const Locus& locus, dvector& out) { out = a[locus.interval]; };
    columns.dominance = [this](const Locus& locus, dvector& out) { out = d[locus.interval]; };
    if (with_environments) columns.environments = &environments;
    return columns;
  }

  // A record with QTL at loci 0, 1 and 2, the pair (0, 1) and the triplet (0, 1, 2).
  static TraitRecord Record() {
    TraitRecord record;
    for (int l = 0; l < 3; ++l) {
      Locus locus;
      locus.interval = l;
      record.loci.qtl.push_back(locus);
    }
    record.pairs.epi_pair.push_back({record.loci.qtl[0], record.loci.qtl[1]});
    record.triplets.triplets.push_back(
        {record.loci.qtl[0], record.loci.qtl[1], record.loci.qtl[2]});
    return record;
  }

  // The trait's values and the population mean as the one fixed column of the base design.
  mixed_model BaseModel(bool environment_block) const {
    mixed_model model;
    model.import(y);
    model.push_back_X(dvector(kRecords, 1.0));
    if (environment_block) model.push_back_U(environments);
    model.set_method_option(1, 1, 1);
    return model;
  }
};

// The columns of the full design in the order of the normal equations: mean, A0 A1 A2, D0 D1
// D2, AA AD DA DD of the pair (0, 1), AAA of the triplet.
std::vector<dvector> FullDesign(const Planted& data) {
  const int n = Planted::kRecords;
  std::vector<dvector> x;
  x.emplace_back(n, 1.0);
  for (int l = 0; l < 3; ++l) x.push_back(data.a[l]);
  for (int l = 0; l < 3; ++l) x.push_back(data.d[l]);
  const dvector* factors[4][2] = {{&data.a[0], &data.a[1]},
                                  {&data.a[0], &data.d[1]},
                                  {&data.d[0], &data.a[1]},
                                  {&data.d[0], &data.d[1]}};
  for (const auto& f : factors) {
    dvector column(n);
    for (int rec = 0; rec < n; ++rec) column[rec] = (*f[0])[rec] * (*f[1])[rec];
    x.push_back(column);
  }
  dvector aaa(n);
  for (int rec = 0; rec < n; ++rec) aaa[rec] = data.a[0][rec] * data.a[1][rec] * data.a[2][rec];
  x.push_back(aaa);
  return x;
}

EffectDesign FullFixedDesign() {
  EffectDesign design;
  design.dominance = true;
  design.pair_kinds = 4;
  design.triplets = true;
  return design;
}

// Every estimate of the record beside the coefficient of its column in the least-squares fit.
void ExpectLeastSquares(const TraitRecord& record, const dvector& b, double tolerance) {
  EXPECT_NEAR(record.effects.pop_mean, b[0], tolerance);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(record.effects.qtl_a[k], b[1 + k], tolerance) << "A of QTL " << k;
    EXPECT_NEAR(record.effects.qtl_d[k], b[4 + k], tolerance) << "D of QTL " << k;
  }
  EXPECT_NEAR(record.pairs.epi_aa[0], b[7], tolerance);
  EXPECT_NEAR(record.pairs.epi_ad[0], b[8], tolerance);
  EXPECT_NEAR(record.pairs.epi_da[0], b[9], tolerance);
  EXPECT_NEAR(record.pairs.epi_dd[0], b[10], tolerance);
  EXPECT_NEAR(record.triplets.tri_aaa[0], b[11], tolerance);
}

// With only the residual as a random component, the fixed effects of the mixed model are the
// least-squares coefficients: the jackknife keeps the full fit's estimates, so they agree to
// rounding, each in its own list.
TEST(FitTraitEffects, FixedColumnsByJackknifeAreTheLeastSquaresFit) {
  const Planted data;
  const dvector b = least_squares::Coefficients(FullDesign(data), data.y);
  mixed_model model = data.BaseModel(false);
  TraitRecord record = Planted::Record();
  FitRoad road;  // the jackknife by single records
  FitTraitEffects(FullFixedDesign(), data.Columns(false), road, model, record);

  EXPECT_EQ(record.effects.qtl_num, 3);
  EXPECT_EQ(record.pairs.epi_num, 1);
  EXPECT_EQ(record.triplets.tri_num, 1);
  ExpectLeastSquares(record, b, 1e-9);
  // The planted effects stand out; the absent dominance of QTL 2 does not.
  EXPECT_LT(record.effects.qtl_a_p[0], 1e-6);
  EXPECT_LT(record.pairs.epi_aa_p[0], 1e-6);
  EXPECT_LT(record.triplets.tri_aaa_p[0], 0.01);
  EXPECT_GT(record.effects.qtl_d_p[2], 0.01);
  for (double se : record.qtl_a_se) EXPECT_GT(se, 0.0);
  // No interaction was fitted, so its lists stay as they were.
  EXPECT_TRUE(record.effects.qtl_ae.empty());
  EXPECT_TRUE(record.pairs.epi_aae.empty());
}

// A long Gibbs chain's means of the fixed effects come close to the least-squares fit.
TEST(FitTraitEffects, FixedColumnsByGibbsSamplingComeCloseToTheLeastSquaresFit) {
  const Planted data;
  const dvector b = least_squares::Coefficients(FullDesign(data), data.y);
  mixed_model model = data.BaseModel(false);
  TraitRecord record = Planted::Record();
  FitRoad road;
  road.gibbs_size = 4000;
  FitTraitEffects(FullFixedDesign(), data.Columns(false), road, model, record);
  ExpectLeastSquares(record, b, 0.05);
}

// Without dominance columns the A lists still cover every QTL and the D lists stay as they
// were; without pairs the pair count is left alone.
TEST(FitTraitEffects, FillsOnlyTheListsOfTheDesign) {
  const Planted data;
  mixed_model model = data.BaseModel(false);
  TraitRecord record = Planted::Record();
  record.pairs.epi_num = 7;
  FitTraitEffects(EffectDesign{}, data.Columns(false), FitRoad{}, model, record);
  EXPECT_EQ(record.effects.qtl_a.size(), 3u);
  EXPECT_EQ(record.qtl_a_se.size(), 3u);
  EXPECT_EQ(record.effects.qtl_a_p.size(), 3u);
  EXPECT_TRUE(record.effects.qtl_d.empty());
  EXPECT_TRUE(record.pairs.epi_aa.empty());
  EXPECT_TRUE(record.triplets.tri_aaa.empty());
  EXPECT_EQ(record.pairs.epi_num, 7);
  // The least-squares fit of the mean and the three additive columns.
  std::vector<dvector> x = FullDesign(data);
  x.resize(4);
  const dvector b = least_squares::Coefficients(x, data.y);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(record.effects.qtl_a[k], b[1 + k], 1e-9);
}

// The places of the estimates in a model built by hand in the documented order: two QTL and
// one pair, each column followed by its environment interaction. As fixed columns: X = mean,
// A0, A1, AA and U = environments, A0 x E, A1 x E, AA x E, read back from the last fixed
// column (0) and the last component (1). As random components: U = environments, A0, A0 x E,
// A1, A1 x E, AA, AA x E, read back from the last component.
TEST(FitTraitEffects, ReadsEveryEstimateAtItsPlace) {
  const Planted data;
  dvector aa(Planted::kRecords);
  for (int rec = 0; rec < Planted::kRecords; ++rec) aa[rec] = data.a[0][rec] * data.a[1][rec];
  const dvector* columns[3] = {&data.a[0], &data.a[1], &aa};
  auto by_environment = [&](const dvector& column) {
    matrix block(2, dvector(Planted::kRecords));
    for (int e = 0; e < 2; ++e) {
      for (int rec = 0; rec < Planted::kRecords; ++rec) {
        block[e][rec] = column[rec] * data.environments[e][rec];
      }
    }
    return block;
  };
  FitRoad road;
  road.groups = 2;
  road.predict = true;
  for (bool random : {false, true}) {
    SCOPED_TRACE(random ? "random components" : "fixed columns");
    mixed_model by_hand = data.BaseModel(true);
    for (const dvector* column : columns) {
      if (random) {
        by_hand.push_back_U(matrix{*column});
      } else {
        by_hand.push_back_X(*column);
      }
      by_hand.push_back_U(by_environment(*column));
    }
    FitMixedModel(by_hand, road);
    // Estimate, SE, P and, per environment, the interaction's of A0, A1 and AA by hand.
    dvector estimate(3), se(3), p(3);
    std::vector<dvector> env_estimate(3), env_se(3), env_p(3);
    const int main_place[2][3] = {{2, 1, 0}, {6, 4, 2}};
    const int env_place[2][3] = {{3, 2, 1}, {5, 3, 1}};
    dvector e, s, pv;
    for (int k = 0; k < 3; ++k) {
      if (random) {
        by_hand.output_e(e, s, pv, main_place[1][k]);
        estimate[k] = e[0];
        se[k] = s[0];
        p[k] = pv[0];
      } else {
        by_hand.output_b(&estimate[k], &se[k], &p[k], main_place[0][k]);
      }
      by_hand.output_e(env_estimate[k], env_se[k], env_p[k], env_place[random ? 1 : 0][k]);
    }

    EffectDesign design;
    design.pair_kinds = 1;
    design.environment = true;
    design.random_effects = random;
    mixed_model model = data.BaseModel(true);
    TraitRecord record = Planted::Record();
    record.loci.qtl.pop_back();
    FitTraitEffects(design, data.Columns(true), road, model, record);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(record.effects.qtl_a[k], estimate[k]);
      EXPECT_EQ(record.qtl_a_se[k], se[k]);
      EXPECT_EQ(record.effects.qtl_a_p[k], p[k]);
      EXPECT_EQ(record.effects.qtl_ae[k], env_estimate[k]);
      EXPECT_EQ(record.qtl_ae_se[k], env_se[k]);
      EXPECT_EQ(record.effects.qtl_ae_p[k], env_p[k]);
    }
    EXPECT_EQ(record.pairs.epi_aa[0], estimate[2]);
    EXPECT_EQ(record.epi_aa_se[0], se[2]);
    EXPECT_EQ(record.pairs.epi_aa_p[0], p[2]);
    EXPECT_EQ(record.pairs.epi_aae[0], env_estimate[2]);
    EXPECT_EQ(record.epi_aae_se[0], env_se[2]);
    EXPECT_EQ(record.pairs.epi_aae_p[0], env_p[2]);
    EXPECT_EQ(record.effects.qtl_ae[0].size(), 2u);
    // The planted interaction of A0 with the environments: +0.3 in the first, -0.3 in the
    // second, against none for A1.
    EXPECT_GT(record.effects.qtl_ae[0][0], record.effects.qtl_ae[0][1]);
  }
}

// The jackknife's refusal of too few records gains the road's text on a line of its own; the
// road is asked for it only then, and a road without one passes the refusal on as it is.
TEST(FitMixedModel, JackknifeRefusalGainsTheRoadsText) {
  auto small_model = [] {
    mixed_model model;
    model.import(dvector{1.0, 2.0, 4.0});
    model.push_back_X(dvector(3, 1.0));
    model.set_method_option(1, 1, 1);
    return model;
  };
  int asked = 0;
  FitRoad road;
  road.too_few_records = [&asked] {
    ++asked;
    return std::string("Trait \"t\" has too few records.");
  };
  std::string plain;
  try {
    mixed_model model = small_model();
    FitMixedModel(model, FitRoad{});
    FAIL() << "three records passed the jackknife";
  } catch (const Error& error) {
    plain = error.what();
  }
  EXPECT_EQ(plain.find('\n'), std::string::npos);
  try {
    mixed_model model = small_model();
    FitMixedModel(model, road);
    FAIL() << "three records passed the jackknife";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), plain + "\nTrait \"t\" has too few records.");
  }
  EXPECT_EQ(asked, 1);

  // Gibbs sampling does not ask.
  mixed_model model = Planted().BaseModel(false);
  road.gibbs_size = 50;
  FitMixedModel(model, road);
  EXPECT_EQ(asked, 1);
}

}  // namespace
