// The additive epistasis model of trait groups: which pairs each trait's plots lower (the rule
// of the QTL), the lowering of a pair's peak region in the "_plot_epistasis" grid with its stops
// at chromosome starts and grid edges, and a whole run on the example with planted epistatic
// pairs: the pairs of the groups, the epistasis tables, heritabilities and variance components
// of every trait, and the result file with one "_plot_epistasis" section per trait.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "multitrait/mcim_mv_i.h"
#include "mv_fixture.h"
#include "population/data.h"
#include "selection/intv_slct_mv_i.h"

using mv_test::Plant;

namespace {

class OpenMVI : public MCIM_MV_I {
 public:
  OpenMVI(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV_I>(pop, settings), settings) {}

  using MCIM::_records;
  using MCIM::_trait_num;
  using MCIM::QtlLoci;
  using MCIM_MV::_groups_mv;
  using MCIM_MV::_records_mv;
};

const std::string kPrefix = std::string(CORAVEL_EXAMPLES "/") + "bc1_traitgroup_epi";

AnalysisSettings EpistasisSettings() {
  AnalysisSettings settings = mv_test::QuickSettings();
  settings.epistasis = true;
  settings.scan_2d = true;
  return settings;
}

class PairPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = EpistasisSettings();
    pop_ = mv_test::LoadTraitGroups(kPrefix + ".map", kPrefix + ".txt", settings_);
    model_ = std::make_unique<OpenMVI>(pop_.get(), settings_);
    model_->ImportData(0);
  }

  // The grid rows of a "_plot_epistasis" section.
  static std::vector<dvector> GridOf(const std::string& section) {
    std::vector<dvector> grid;
    std::istringstream lines(section);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.empty() || line[0] == '_') continue;
      std::istringstream cells(line);
      dvector row;
      std::string cell;
      while (cells >> cell && cell != ";") row.push_back(std::stod(cell));
      grid.push_back(row);
    }
    return grid;
  }

  AnalysisSettings settings_;
  std::unique_ptr<data> pop_;
  std::unique_ptr<OpenMVI> model_;
};

// Three pairs of a group of three traits: pair 0 significant for the first trait only, pair 1
// for none, pair 2 for all. A trait's plots lower only the pairs another trait reports and it
// does not, as for the QTL; the pairs no trait reports keep their peaks in every trait's plot.
TEST_F(PairPlotTest, PairsAreLoweredByTheRuleOfTheQtl) {
  OpenMVI& m = *model_;
  m._records.resize(m._trait_num);
  for (TraitRecord& record : m._records) record.pairs.epi_pair = std::vector<LocusPair>();
  m._records[0].pairs.epi_pair.resize(3);
  m._records_mv.resize(m._trait_num);
  m._groups_mv.resize(m._trait_num);
  Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_sig,
        {{{1, 0, 1}, {0, 0, 1}, {0, 0, 1}}});
  for (TraitGroupRecord& group : m._groups_mv) group.pair_unreported.clear();
  m._groups_mv[0].pair_unreported = {1};
  EXPECT_EQ(m.MaskedPairs(0, 0), ivector());
  EXPECT_EQ(m.MaskedPairs(0, 1), ivector{0});
  EXPECT_EQ(m.MaskedPairs(0, 2), ivector{0});
  // A group without pairs lowers nothing.
  EXPECT_EQ(m.MaskedPairs(1, 0), ivector());
}

// Rows along the first intervals (chromosome 1 intervals 9 and 10, then chromosome 2 interval
// 12, two walk points each), columns along chromosome 3 intervals 23 and 24. The peak at row 4,
// column 1 lies at the start of chromosome 2: the region above the critical F stops there
// upward (row 3 keeps its 9) and at the grid's last row downward; along its row it runs from
// the first column to column 2.
TEST_F(PairPlotTest, PeakRegionStopsAtChromosomeStartAndGridEdge) {
  OpenMVI& m = *model_;
  const int G = m._trait_num;
  m._records.resize(G);
  for (TraitRecord& record : m._records) record.pair_scan.epi_tp_interval = std::vector<ivector>(2);
  m._records[0].pair_scan.epi_tp_interval = {{9, 9, 10, 10, 12, 12}, {23, 23, 24, 24}};
  m._records.resize(G);
  for (TraitRecord& record : m._records) record.pair_scan.epi_tp_distance = std::vector<dvector>(2);
  m._records[0].pair_scan.epi_tp_distance = {{0, 5, 0, 5, 0, 5}, {0, 5, 0, 5}};
  m._records.resize(G);
  for (TraitRecord& record : m._records) record.pair_scan.epi_f_value = std::vector<dvector>();
  const std::vector<dvector> grid = {{1, 1, 1, 1}, {1, 7, 1, 1},  {1, 8, 1, 1},
                                     {1, 9, 1, 1}, {6, 20, 7, 2}, {1, 9, 1, 8}};
  m._records[0].pair_scan.epi_f_value = grid;
  m._records.resize(G);
  for (TraitRecord& record : m._records) record.pair_scan.epi_crit_f = 0.0;
  m._records[0].pair_scan.epi_crit_f = 5.0;
  LocusPair peak;
  peak[0] = Locus{.point = 4, .interval = 12, .position = 0.0};
  peak[1] = Locus{.point = 1, .interval = 23, .position = 5.0};
  LocusPair elsewhere = peak;
  elsewhere[0].interval = 10;
  m._records.resize(G);
  for (TraitRecord& record : m._records) record.pairs.epi_peak_interval = std::vector<LocusPair>();
  m._records[0].pairs.epi_peak_interval = {peak};
  m._records.resize(G);
  for (TraitRecord& record : m._records) record.pairs.epi_pair = std::vector<LocusPair>();
  m._records[0].pairs.epi_pair = {elsewhere, peak};

  // The result file's stream: fixed-point numbers.
  std::ostringstream os;
  os.setf(std::ios::fixed, std::ios::floatfield);
  m.OutputPlotEpistasis(0, {1}, os, 2);
  const std::string section = os.str();
  EXPECT_EQ(section.rfind("_plot_epistasis\n_critical_value 5.00\n_interval_x 23 23 24 24 ;\n"
                          "_interval_y 9 9 10 10 12 12 ;\n_distance_x 0.00 5.00 0.00 5.00 ;\n",
                          0),
            0u)
      << section;
  std::vector<dvector> lowered = grid;
  for (int r = 4; r <= 5; ++r) {
    for (int c = 0; c <= 2; ++c) lowered[r][c] = 5.0;
  }
  EXPECT_EQ(GridOf(section), lowered);

  // A pair whose intervals are no peak's, and the peak of a pair below the critical F, lower
  // nothing.
  std::ostringstream none;
  m.OutputPlotEpistasis(0, {0}, none, 2);
  EXPECT_EQ(GridOf(none.str()), grid);
  m._records[0].pair_scan.epi_crit_f = 25.0;
  std::ostringstream below;
  m.OutputPlotEpistasis(0, {1}, below, 2);
  EXPECT_EQ(GridOf(below.str()), grid);
  // A group without a two-dimensional scan writes no section.
  std::ostringstream empty;
  m.OutputPlotEpistasis(1, {}, empty, 2);
  EXPECT_EQ(empty.str(), "");
}

// One run of the example with the critical values by the false-discovery-rate rule.
class ExampleRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without prediction, which sets the effects that are not significant to 0.
    settings_ = new AnalysisSettings(EpistasisSettings());
    settings_->superior_prediction = false;
    pop_ = mv_test::LoadTraitGroups(kPrefix + ".map", kPrefix + ".txt", *settings_).release();
    model_ = new OpenMVI(pop_, *settings_);
    testing::internal::CaptureStdout();
    model_->Run(0);
    testing::internal::GetCapturedStdout();
    std::ostringstream out;
    model_->OutputResult(out, settings_->precision, 15, true, true);
    result_ = new std::string(out.str());
  }
  static void TearDownTestSuite() {
    delete result_;
    delete model_;
    delete pop_;
    delete settings_;
  }

  // The 1-based chromosome of a global interval number (11 markers a chromosome).
  static int Chromosome(int interval) { return (interval - 1) / 11 + 1; }

  // The pair of a group on the chromosomes given (either order), or -1.
  static int PairOn(int group, int chr_i, int chr_j) {
    const std::vector<LocusPair>& pairs = model_->Record(group).pairs.epi_pair;
    for (int z = 0; z < static_cast<int>(pairs.size()); ++z) {
      const int a = Chromosome(pairs[z][0].interval), b = Chromosome(pairs[z][1].interval);
      if ((a == chr_i && b == chr_j) || (a == chr_j && b == chr_i)) return z;
    }
    return -1;
  }

  static AnalysisSettings* settings_;
  static data* pop_;
  static OpenMVI* model_;
  static std::string* result_;
};

AnalysisSettings* ExampleRunTest::settings_ = nullptr;
data* ExampleRunTest::pop_ = nullptr;
OpenMVI* ExampleRunTest::model_ = nullptr;
std::string* ExampleRunTest::result_ = nullptr;

// The pair planted on every trait (chromosome 2 x chromosome 3) is found in the group of all
// traits and in that of the first two, significant for every trait; the AA estimates of the
// second and third traits lie near their planted values (the first trait's also carries its
// own second pair, chromosome 1 x chromosome 3), so the estimates are read from their columns.
TEST_F(ExampleRunTest, FindsThePlantedPairOfEveryGroup) {
  const OpenMVI& m = *model_;
  ASSERT_EQ(m._trait_num, 3);
  const double planted[] = {0.9, 0.8, 0.7};
  for (int group : {0, 1}) {
    SCOPED_TRACE("group " + std::to_string(group));
    const int common = PairOn(group, 2, 3);
    ASSERT_GE(common, 0);
    for (int t = 0; t < m.TraitGroup(group).trait_num; ++t) {
      EXPECT_EQ(m.GroupRecord(group, t).pairs.epi_sig[common], 1) << "trait " << t;
      if (t == 0) {
        EXPECT_GT(m.GroupRecord(group, t).pairs.epi_aa[common], 0.5);
      } else {
        EXPECT_NEAR(m.GroupRecord(group, t).pairs.epi_aa[common], planted[t], 0.35)
            << "trait " << t;
      }
    }
    // The main-effect QTL on chromosome 1 at 35 cM comes first and keeps its additive effect.
    ASSERT_FALSE(m.QtlLoci(group).empty());
    EXPECT_EQ(Chromosome(m.QtlLoci(group)[0].interval), 1);
    EXPECT_NEAR(m.GroupRecord(group, 1).effects.qtl_a[0], 0.68, 0.3);
  }
}

// Every trait's epistasis table holds the header and one row per pair significant for it; the
// heritability text lists those pairs; Q^2(I) sums cA^2 aa^2 / V(P) over every pair of the
// group (cA = 1/4 in a backcross) and Q^2(A+AA) adds Q^2(A); the variance text shows the totals
// whose rows the trait has; pairs significant for no trait are the group's unreported ones.
TEST_F(ExampleRunTest, TablesAndTextsOfEveryTrait) {
  const OpenMVI& m = *model_;
  const int w = std::max(2 * pop_->MaxMkNameLen() + 5, 12);
  std::ostringstream head;
  head << std::left << std::setw(10) << "QTL_i" << std::setw(w) << "interval_i" << std::setw(12)
       << "position_i" << std::setw(15) << "range_i" << std::setw(10) << "QTL_j" << std::setw(w)
       << "interval_j" << std::setw(12) << "position_j" << std::setw(15) << "range_j"
       << std::setw(12) << "AA" << std::setw(12) << "SE" << std::setw(12) << "P-Value";
  for (int g = 0; g < m._trait_num; ++g) {
    const int pairs = static_cast<int>(m.Record(g).pairs.epi_pair.size());
    ivector unreported;
    for (int z = 0; z < pairs; ++z) {
      int reported_by = 0;
      for (int t = 0; t < m.TraitGroup(g).trait_num; ++t)
        reported_by += m.GroupRecord(g, t).pairs.epi_sig[z];
      if (reported_by == 0) unreported.push_back(z);
    }
    EXPECT_EQ(m.TraitGroup(g).pair_unreported, unreported);
    for (int t = 0; t < m.TraitGroup(g).trait_num; ++t) {
      SCOPED_TRACE("group " + std::to_string(g) + " trait " + std::to_string(t));
      const std::vector<std::string>& rows = m.GroupRecord(g, t).pairs.epi_rows;
      int significant = 0;
      double herit_i = 0.0;
      for (int z = 0; z < pairs; ++z) {
        significant += m.GroupRecord(g, t).pairs.epi_sig[z];
        EXPECT_EQ(m.GroupRecord(g, t).pairs.epi_sig[z],
                  m.GroupRecord(g, t).pairs.epi_aa_p[z] < settings_->sl_effect ? 1 : 0);
        const double share = 0.25 * 0.25 * m.GroupRecord(g, t).pairs.epi_aa[z] *
                             m.GroupRecord(g, t).pairs.epi_aa[z] / m.GroupRecord(g, t).herit.var_p;
        EXPECT_NEAR(m.GroupRecord(g, t).herit.epi_herit_aa[z], share, 1e-12);
        herit_i += share;
      }
      if (pairs == 0) {
        EXPECT_TRUE(rows.empty());
        continue;
      }
      ASSERT_EQ(static_cast<int>(rows.size()), 1 + significant);
      EXPECT_EQ(rows[0], head.str());
      EXPECT_NEAR(m.GroupRecord(g, t).herit.sum_herit_i, herit_i, 1e-12);
      EXPECT_NEAR(m.GroupRecord(g, t).herit.sum_herit_a_aa,
                  m.GroupRecord(g, t).herit.sum_herit_a + herit_i, 1e-12);
      const std::string& herit = m.GroupRecord(g, t).texts.epi_herit_text;
      const std::string& varcomp = m.GroupRecord(g, t).texts.var_comp_text;
      if (significant > 0) {
        EXPECT_EQ(herit.rfind("_epistasis_heritability\nQTL_i     QTL_j     q^2(aa)        \n", 0),
                  0u);
        EXPECT_EQ(std::count(herit.begin(), herit.end(), '\n'), 2 + significant);
        EXPECT_NE(varcomp.find("Q^2(I)         Q^2(A+AA)      "), std::string::npos);
      } else {
        EXPECT_EQ(herit, "");
        EXPECT_EQ(varcomp.find("Q^2(I)"), std::string::npos);
      }
      EXPECT_EQ(varcomp.find("Q^2(A)") != std::string::npos,
                m.GroupRecord(g, t).effects.effect_rows.size() >= 2);
    }
  }
}

// The result file: one "_plot_epistasis" section in every trait block of a group with a pair
// grid; a trait's grid differs from the group's grid only where a pair another trait reports
// (and it does not) was lowered, so traits that report the same pairs get the same grid.
TEST_F(ExampleRunTest, EveryTraitGetsItsPlotOfTheGroupsPairs) {
  const OpenMVI& m = *model_;
  const std::string& result = *result_;
  std::vector<std::string> sections;
  for (std::size_t at = result.find("_plot_epistasis\n"); at != std::string::npos;
       at = result.find("_plot_epistasis\n", at + 1)) {
    sections.push_back(result.substr(at, result.find("\n\n", at) - at));
  }
  int expected = 0;
  for (int g = 0; g < m._trait_num; ++g) {
    if (!m.Record(g).pair_scan.epi_f_value.empty()) expected += m.TraitGroup(g).trait_num;
  }
  ASSERT_EQ(static_cast<int>(sections.size()), expected);
  std::size_t section = 0;
  for (int g = 0; g < m._trait_num; ++g) {
    if (m.Record(g).pair_scan.epi_f_value.empty()) continue;
    for (int t = 0; t < m.TraitGroup(g).trait_num; ++t, ++section) {
      const bool first_alike =
          m.GroupRecord(g, t).pairs.epi_sig == m.GroupRecord(g, 0).pairs.epi_sig;
      const std::string& first = sections[section - t];
      if (first_alike) {
        EXPECT_EQ(sections[section], first) << "group " << g << " trait " << t;
      }
    }
  }
  EXPECT_EQ(std::count(result.begin(), result.end(), '\0'), 0);
  EXPECT_EQ(result.find("nan"), std::string::npos);
  EXPECT_NE(result.find("_epistasis_effect\nQTL_i"), std::string::npos);
  EXPECT_NE(result.find("_plot_interval_interaction\n"), std::string::npos);
}

}  // namespace
