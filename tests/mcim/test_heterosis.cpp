// Tests of the heterosis step against the genotypic values of the parents and the F1 written out
// locus by locus: the trait's mid-parent and better-parent heterosis, general and in every
// environment, for both designs (every locus counts; only the loci with a row count), the
// components of every QTL and pair, and the refusal of a missing environment entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mcim/heterosis.h"
#include "numerics/error.h"

namespace {

// A QTL's effects: a, d and their interactions with two environments.
struct Qtl {
  double a, d;
  dvector ae, de;
  int sig;
};
// A pair's effects and their interactions with two environments.
struct Pair {
  double aa, ad, da, dd;
  dvector aae, ade, dae, dde;
  int sig;
};

TraitRecord RecordOf(const std::vector<Qtl>& qtl, const std::vector<Pair>& pairs) {
  TraitRecord record;
  for (const Qtl& q : qtl) {
    record.effects.qtl_a.push_back(q.a);
    record.effects.qtl_d.push_back(q.d);
    record.effects.qtl_ae.push_back(q.ae);
    record.effects.qtl_de.push_back(q.de);
    record.effects.qtl_sig.push_back(q.sig);
  }
  for (const Pair& p : pairs) {
    record.pairs.epi_aa.push_back(p.aa);
    record.pairs.epi_ad.push_back(p.ad);
    record.pairs.epi_da.push_back(p.da);
    record.pairs.epi_dd.push_back(p.dd);
    record.pairs.epi_aae.push_back(p.aae);
    record.pairs.epi_ade.push_back(p.ade);
    record.pairs.epi_dae.push_back(p.dae);
    record.pairs.epi_dde.push_back(p.dde);
    record.pairs.epi_sig.push_back(p.sig);
  }
  record.effects.qtl_num = static_cast<int>(qtl.size());
  record.pairs.epi_num = static_cast<int>(pairs.size());
  return record;
}

// Genotypic value of a line with the same genotype at every locus (x = +1 QQ, 0 Qq, -1 qq;
// z = -0.5 homozygote, +0.5 heterozygote), in environment env (general with env < 0), over the
// loci that count: x a + z d per QTL, AA x x + AD x z + DA z x + DD z z per pair.
double LineValue(double x, double z, const std::vector<Qtl>& qtl, const std::vector<Pair>& pairs,
                 int env, bool kept_only) {
  auto in_env = [env](double general, const dvector& by_env) {
    return env < 0 ? general : general + by_env[env];
  };
  double value = 0.0;
  for (const Qtl& q : qtl) {
    if (kept_only && q.sig != 1) continue;
    value += in_env(q.a, q.ae) * x + in_env(q.d, q.de) * z;
  }
  for (const Pair& p : pairs) {
    if (kept_only && p.sig != 1) continue;
    value += in_env(p.aa, p.aae) * x * x + in_env(p.ad, p.ade) * x * z +
             in_env(p.da, p.dae) * z * x + in_env(p.dd, p.dde) * z * z;
  }
  return value;
}

struct Expected {
  double mid_parent, better_parent;
};
Expected FromLines(const std::vector<Qtl>& qtl, const std::vector<Pair>& pairs, int env,
                   bool kept_only) {
  const double p1 = LineValue(1.0, -0.5, qtl, pairs, env, kept_only);
  const double p2 = LineValue(-1.0, -0.5, qtl, pairs, env, kept_only);
  const double f1 = LineValue(0.0, 0.5, qtl, pairs, env, kept_only);
  return {f1 - (p1 + p2) / 2, f1 - std::max(p1, p2)};
}

const std::vector<Qtl> kQtl = {
    {0.4, 0.6, {0.1, -0.3}, {0.2, -0.5}, 1},
    {-0.7, 0.1, {0.5, 0.2}, {-0.1, 0.3}, 0},
    {0.2, -0.3, {-0.6, 0.6}, {0.4, 0.0}, 1},
};
const std::vector<Pair> kPairs = {
    {0.5, 0.3, -0.1, 0.4, {0.2, -0.2}, {0.1, 0.3}, {-0.4, 0.2}, {0.0, 0.5}, 1},
    {-0.3, -0.6, 0.2, 0.1, {0.1, 0.4}, {0.0, -0.2}, {0.3, 0.1}, {0.2, 0.2}, 0},
};

TEST(HeterosisStep, TraitHeterosisIsThatOfTheParentsAndTheF1InEveryEnvironment) {
  for (bool kept_only : {false, true}) {
    SCOPED_TRACE(kept_only ? "only the loci with a row" : "every locus");
    TraitRecord record = RecordOf(kQtl, kPairs);
    HeterosisDesign design;
    design.env_num = 2;
    design.environment = true;
    design.kept_only = kept_only;
    Heterosis& h = record.heterosis;
    HeterosisStep::QtlComponents(record, 3, design, h);
    HeterosisStep::QtlComponentsByEnv(record, 3, design, h);
    HeterosisStep::PairComponents(record, 2, design, h);
    HeterosisStep::PairComponentsByEnv(record, 2, design, h, "test");
    HeterosisStep::TraitHeterosis(record, 3, design, h);

    const Expected general = FromLines(kQtl, kPairs, -1, kept_only);
    EXPECT_NEAR(h.hmp_general, general.mid_parent, 1e-12);
    EXPECT_NEAR(h.hbp_general, general.better_parent, 1e-12);
    ASSERT_EQ(h.hmp_env.size(), 2u);
    ASSERT_EQ(h.hbp_env.size(), 2u);
    for (int e = 0; e < 2; ++e) {
      const Expected in_env = FromLines(kQtl, kPairs, e, kept_only);
      EXPECT_NEAR(h.hmp_env[e], in_env.mid_parent, 1e-12) << "environment " << e + 1;
      EXPECT_NEAR(h.hbp_env[e], in_env.better_parent, 1e-12) << "environment " << e + 1;
    }

    // Each QTL and pair on its own: its share of the mid-parent value and, for a QTL, of the
    // better-parent value; a locus that does not count holds 0.0.
    ASSERT_EQ(h.hmp_q.size(), 3u);
    for (std::size_t i = 0; i < kQtl.size(); ++i) {
      const bool counts = !kept_only || kQtl[i].sig == 1;
      const Expected alone = FromLines({kQtl[i]}, {}, -1, false);
      EXPECT_NEAR(h.hmp_q[i], counts ? alone.mid_parent : 0.0, 1e-12) << "QTL " << i;
      EXPECT_NEAR(h.hbp_q[i], counts ? alone.better_parent : 0.0, 1e-12) << "QTL " << i;
      for (int e = 0; e < 2; ++e) {
        const Expected there = FromLines({kQtl[i]}, {}, e, false);
        EXPECT_NEAR(h.hmp_qe[i][e], counts ? there.mid_parent - alone.mid_parent : 0.0, 1e-12);
        EXPECT_NEAR(h.hbp_qe[i][e], counts ? there.better_parent - alone.better_parent : 0.0,
                    1e-12);
      }
    }
    ASSERT_EQ(h.hr_qq.size(), 2u);
    for (std::size_t k = 0; k < kPairs.size(); ++k) {
      const bool counts = !kept_only || kPairs[k].sig == 1;
      const Expected alone = FromLines({}, {kPairs[k]}, -1, false);
      EXPECT_NEAR(h.hr_qq[k], counts ? alone.mid_parent : 0.0, 1e-12) << "pair " << k;
      for (int e = 0; e < 2; ++e) {
        const Expected there = FromLines({}, {kPairs[k]}, e, false);
        EXPECT_NEAR(h.hr_qqe[k][e], counts ? there.mid_parent - alone.mid_parent : 0.0, 1e-12);
      }
    }
  }
}

// Without environments only the general heterosis is computed. A model without pair heterosis
// (no pair components) counts only its QTL in the mid-parent heterosis, while its parents still
// differ by the pairs' AD and DA.
TEST(HeterosisStep, GeneralHeterosisWithoutPairComponents) {
  std::vector<Pair> pairs = kPairs;
  pairs[1].ad = 0.6;
  TraitRecord record = RecordOf(kQtl, pairs);
  HeterosisDesign design;
  HeterosisStep::QtlComponents(record, 3, design, record.heterosis);
  HeterosisStep::TraitHeterosis(record, 3, design, record.heterosis);
  const Heterosis& h = record.heterosis;
  EXPECT_NEAR(h.hmp_general, 0.6 + 0.1 - 0.3, 1e-12);
  EXPECT_EQ(h.hr_sum, 0.0);
  // |P1 - P2| / 2 = |(0.4 - 0.7 + 0.2) - (0.3 + 0.6) / 2 - (-0.1 + 0.2) / 2| = 0.6.
  const double p1 = LineValue(1.0, -0.5, kQtl, pairs, -1, false);
  const double p2 = LineValue(-1.0, -0.5, kQtl, pairs, -1, false);
  EXPECT_NEAR(std::abs(p1 - p2) / 2, 0.6, 1e-12);
  EXPECT_NEAR(h.hbp_general, h.hmp_general - 0.6, 1e-12);
  EXPECT_TRUE(h.hmp_env.empty());
  EXPECT_TRUE(h.hmp_sum_env.empty());
}

TEST(HeterosisStep, MissingEnvironmentEntryIsRefusedWithTheCaller) {
  std::vector<Pair> pairs = kPairs;
  pairs[0].aae = {0.2};  // one environment only
  TraitRecord record = RecordOf(kQtl, pairs);
  HeterosisDesign design;
  design.env_num = 2;
  design.environment = true;
  try {
    HeterosisStep::PairComponentsByEnv(record, 2, design, record.heterosis, "Caller::Step");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "A heterosis list does not cover every trait, QTL or environment! Caller::Step");
  }
}

TEST(HeterosisStep, TraitTextGeneralAndByEnvironment) {
  Heterosis h;
  h.hmp_general = 0.3125;
  h.hbp_general = -0.125;
  EXPECT_EQ(HeterosisStep::TraitText(h, 1, 4, 15, "test"),
            "_heterosis\n"
            "Hr             general        \n"
            "mid-parent     0.3125         \n"
            "better parent  -0.1250        \n");
  h.hmp_env = {0.45, 0.35};
  h.hbp_env = {-0.15};
  EXPECT_THROW(HeterosisStep::TraitText(h, 2, 4, 15, "test"), Error);
  h.hbp_env = {-0.15, -0.25};
  EXPECT_EQ(HeterosisStep::TraitText(h, 2, 2, 15, "test"),
            "_heterosis\n"
            "Hr             e1             e2             \n"
            "mid-parent     0.45           0.35           \n"
            "better parent  -0.15          -0.25          \n");
}

}  // namespace
