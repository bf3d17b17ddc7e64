// The marker-interval selector on hand-made populations: the interval list, the base designs,
// interval blocks, the candidate windows, the cofactor rule, model selection among candidates
// and the result section.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "numerics/hend3.h"
#include "numerics/hend3_permu.h"
#include "platform/run_status.h"
#include "selection/intv_slct.h"
#include "selection_fixtures.h"
#include "selector_probe.h"
#include "settings/analysis_settings.h"

namespace {

using selection_test::HandMadePopulation;
using selection_test::SelectorProbe;
using selection_test::TraitRecords;

// Markers at the given distances per chromosome; one trait of `records` records whose
// additive coefficient of marker k (from 1) and record r is k * 100 + r, so every column
// names its marker.
HandMadePopulation NumberedPopulation(const std::vector<dvector>& distances, int records = 4) {
  int markers = 0;
  for (const dvector& chr : distances) markers += static_cast<int>(chr.size());
  TraitRecords trait;
  trait.name = "yield";
  for (int r = 0; r < records; ++r) trait.values.push_back(1.0 + r * r);
  for (int k = 1; k <= markers; ++k) {
    dvector column;
    for (int r = 0; r < records; ++r) column.push_back(k * 100.0 + r);
    trait.coeff_a.push_back(column);
    trait.coeff_d.push_back(dvector(records, 0.5));
  }
  return HandMadePopulation(distances, {trait});
}

// Evenly spaced markers: `counts` markers per chromosome, 10 cM apart.
std::vector<dvector> EvenMap(const std::vector<int>& counts) {
  std::vector<dvector> distances;
  for (int count : counts) {
    dvector chr(count, 10.0);
    chr[0] = 0.0;
    distances.push_back(chr);
  }
  return distances;
}

// Records every status message while alive.
struct StatusLog {
  std::vector<std::string> texts;
  std::vector<std::pair<int, long long>> messages;
  ScopedRunStatusReceiver receiver{[this](int code, long long value) {
    messages.emplace_back(code, value);
    if (code == RUNSTATUS_TEXT) texts.push_back(RunStatusText());
  }};
};

class SelectorTest : public ::testing::Test {
 protected:
  AnalysisSettings settings;
};

}  // namespace

TEST_F(SelectorTest, IntervalListFollowsTheMap) {
  struct Case {
    std::vector<int> markers;
    ivector intervals;
  };
  const Case cases[] = {
      {{5, 4}, {1, 2, 3, 4, 6, 7, 8}},
      {{3, 2}, {1, 2, 4}},
      {{2, 1, 3}, {1, 4, 5}},  // a single-marker chromosome has no interval
      {{1, 1}, {}},
  };
  for (const Case& c : cases) {
    HandMadePopulation pop = NumberedPopulation(EvenMap(c.markers));
    intv_slct selector(&pop, settings);
    selector.Prepare(0);
    ivector intervals;
    selector.GetIntervals(intervals);
    EXPECT_EQ(intervals, c.intervals);
    // A second preparation describes the same map, without repeated intervals.
    selector.Prepare(0);
    selector.GetIntervals(intervals);
    EXPECT_EQ(intervals, c.intervals);
  }
}

TEST_F(SelectorTest, MapWithoutIntervalsSelectsNothing) {
  HandMadePopulation pop = NumberedPopulation(EvenMap({1, 1}), 6);
  for (int permutations : {9, 0}) {
    SelectorProbe selector(&pop);
    selector.IntervalSlct(permutations);
    EXPECT_TRUE(selector._cand[0].empty());
    matrix cofactors;
    EXPECT_FALSE(selector.GetCofactors(0, 1, cofactors));
    std::ostringstream out;
    selector.OutputResult(0, out, 2);
    EXPECT_EQ(out.str().substr(out.str().find("_interval ")), "_interval ;\n;\n\n");
  }
}

TEST_F(SelectorTest, PreparationReportsProgress) {
  TraitRecords first;
  first.name = "height";
  first.values = {1.0, 2.0, 4.0};
  first.coeff_a.assign(3, dvector{1.0, -1.0, 1.0});
  first.coeff_d.assign(3, dvector{-0.5, 0.5, -0.5});
  TraitRecords second = first;
  second.name = "weight";
  HandMadePopulation pop(EvenMap({3}), {first, second});
  StatusLog log;
  intv_slct selector(&pop, settings);
  selector.Prepare(0);
  EXPECT_EQ(log.texts, std::vector<std::string>{"Preparing for computing ......"});
  const std::vector<std::pair<int, long long>> expected = {
      {RUNSTATUS_TEXT, 0},     {RUNSTATUS_RANGE, 4},    {RUNSTATUS_POSITION, 1},
      {RUNSTATUS_POSITION, 2}, {RUNSTATUS_POSITION, 3}, {RUNSTATUS_POSITION, 4}};
  EXPECT_EQ(log.messages, expected);
}

TEST_F(SelectorTest, BaseDesignOfTheTestObjects) {
  // The population block always; replications only as blocks and with more than one;
  // environments with more than one.
  struct Case {
    int env_num;
    int rep_num;
    bool rep_as_block;
    std::string blocks;  // the columns of each base block, as Hend3_ST::Print lists them
  };
  const Case cases[] = {
      {1, 1, false, "1 "}, {1, 2, false, "1 "},   {1, 2, true, "1 2 "},
      {1, 1, true, "1 "},  {3, 1, false, "1 3 "}, {2, 2, true, "1 2 2 "},
  };
  for (const Case& c : cases) {
    settings.rep_as_block = c.rep_as_block;
    TraitRecords trait;
    trait.name = "t";
    trait.values = {1.0, 2.0, 3.0, 5.0, 8.0, 13.0};
    trait.env = {"E1", "E2", "E3", "E1", "E2", "E3"};
    if (c.env_num == 2) trait.env = {"E1", "E1", "E1", "E2", "E2", "E2"};
    if (c.env_num == 1) trait.env = {};
    trait.rep = {"R1", "R1", "R1", "R2", "R2", "R2"};
    if (c.rep_num == 1) trait.rep = {};
    trait.coeff_a.assign(2, dvector{1, -1, 1, -1, 1, 1});
    trait.coeff_d.assign(2, dvector(6, 0.5));
    HandMadePopulation pop(EvenMap({2}), {trait}, c.env_num, c.rep_num);
    intv_slct selector(&pop, settings);
    selector.Prepare(0);

    std::unique_ptr<Hend3_ST> plain = selector.NewHend3(0, 0);
    EXPECT_EQ(dynamic_cast<Hend3_Permu_ST*>(plain.get()), nullptr);
    std::ostringstream dump;
    plain->Print(dump);
    std::istringstream lines(dump.str());
    std::string line;
    std::getline(lines, line);  // observation count
    EXPECT_EQ(line, "_n = 6");
    std::getline(lines, line);  // heading
    std::getline(lines, line);
    EXPECT_EQ(line, c.blocks) << "environments " << c.env_num << ", replications " << c.rep_num;

    std::unique_ptr<Hend3_ST> permuted = selector.NewHend3(0, 9);
    EXPECT_NE(dynamic_cast<Hend3_Permu_ST*>(permuted.get()), nullptr);
  }
}

TEST_F(SelectorTest, IntervalBlockHoldsTheFlankingMarkers) {
  HandMadePopulation pop = NumberedPopulation(EvenMap({5, 4}));
  intv_slct selector(&pop, settings);
  selector.Prepare(0);
  matrix block = {{9.0}, {9.0}, {9.0}};  // replaced, whatever it held
  // Interval 4 is the last of chromosome 1: its right marker is that chromosome's last, 5.
  for (int interval : {1, 4, 6, 8}) {
    selector.IntervalCoeff(0, interval, block);
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(block[0], (dvector{interval * 100.0, interval * 100.0 + 1, interval * 100.0 + 2,
                                 interval * 100.0 + 3}));
    EXPECT_EQ(block[1][0], (interval + 1) * 100.0);
  }
}

TEST_F(SelectorTest, CandidatesAreLocalMaximaWithinTwoIntervals) {
  // Chromosome A: intervals 1-5 (positions 0-4); B: interval 7 (position 5) alone;
  // C: intervals 9-11 (positions 6-8).
  struct Case {
    const char* what;
    dvector f;
    double crit;
    ivector cand;
  };
  const Case cases[] = {
      {"windows stop at chromosome ends", {1, 5, 2, 6, 3, 4, 2, 2, 1}, 2.5, {4, 7}},
      {"a larger F three intervals away does not count; equal neighbours are both candidates",
       {7, 1, 1, 7.5, 1, 1, 9, 9, 1},
       2.0,
       {1, 4, 9, 10}},
      {"an F equal to the critical value is enough", {2, 1, 1, 1, 1, 1, 1, 1, 1}, 2.0, {1}},
      {"nothing at or above the critical value", {1, 1, 1, 1, 1, 1.9, 1, 1, 1}, 2.0, {}},
      {"a single interval on its chromosome is its own window",
       {0, 0, 0, 0, 0, 3, 9, 9, 9},
       2.0,
       {7, 9, 10, 11}},
  };
  HandMadePopulation pop = NumberedPopulation(EvenMap({6, 2, 4}));
  for (const Case& c : cases) {
    SelectorProbe selector(&pop);
    selector.Prepare(0);
    selector._f_value = {c.f};
    selector._crit_f = {c.crit};
    selector.SearchPeak();
    EXPECT_EQ(selector._cand[0], c.cand) << c.what;
    ASSERT_EQ(selector._cand_coeff[0].size(), c.cand.size());
    for (std::size_t k = 0; k < c.cand.size(); ++k) {
      matrix block;
      selector.IntervalCoeff(0, c.cand[k], block);
      EXPECT_EQ(selector._cand_coeff[0][k], block);
    }
    matrix cofactors = {{1.0}};
    EXPECT_EQ(selector.GetCofactors(0, 1, cofactors), !c.cand.empty()) << c.what;
    if (c.cand.empty()) {
      EXPECT_TRUE(cofactors.empty());
    }
  }
}

TEST_F(SelectorTest, CofactorsOutsideTheTestingWindow) {
  // Chromosome 1: markers at 0, 5, then the third marker 9.9 or 10.0 cM beyond the second,
  // then 10 cM steps; chromosome 2: three markers 10 cM apart.
  struct Case {
    const char* what;
    double gap;          // distance from marker 2 to marker 3
    double window;       // testing window
    ivector candidates;  // selected intervals
    int tested;          // tested interval
    ivector used;        // the candidates whose blocks become cofactors, in order
  };
  const Case cases[] = {
      {"nearer marker 9.9 cM away: left out", 9.9, 10.0, {3, 7}, 1, {7}},
      {"nearer marker 10.0 cM away: used", 10.0, 10.0, {3, 7}, 1, {3, 7}},
      {"the tested interval and its neighbours share a marker", 10.0, 0.0, {1, 2, 3}, 2, {}},
      {"window 0: only shared markers exclude", 10.0, 0.0, {1, 3, 4}, 1, {3, 4}},
      {"another chromosome is always used", 10.0, 200.0, {1, 2, 7}, 1, {7}},
  };
  for (const Case& c : cases) {
    settings.testing_window = c.window;
    HandMadePopulation pop = NumberedPopulation({{0.0, 5.0, c.gap, 10.0, 10.0}, {0, 10, 10}});
    SelectorProbe selector(&pop, settings);
    selector.Prepare(0);
    selector._cand = {c.candidates};
    selector._cand_coeff = {std::vector<matrix>(c.candidates.size())};
    for (std::size_t k = 0; k < c.candidates.size(); ++k) {
      selector.IntervalCoeff(0, c.candidates[k], selector._cand_coeff[0][k]);
    }
    matrix expected;
    for (int interval : c.used) {
      matrix block;
      selector.IntervalCoeff(0, interval, block);
      expected.insert(expected.end(), block.begin(), block.end());
    }
    matrix cofactors = {{1.0}};
    EXPECT_TRUE(selector.GetCofactors(0, c.tested, cofactors)) << c.what;
    EXPECT_EQ(cofactors, expected) << c.what;
  }
}

TEST_F(SelectorTest, ModelSelectionKeepsTheRealCandidates) {
  // QTL on chromosome 1 at 35 cM (interval 4) only; interval 15 (chromosome 2) is noise.
  HandMadePopulation pop =
      selection_test::SimulatedBackcross(150, 2, 11, 10.0, {{0, 35.0, 1.2}}, 0.5);
  {
    SelectorProbe selector(&pop);
    selector.Prepare(0);
    selector._cand = {{15}};
    selector._cand_coeff = {std::vector<matrix>(1)};
    selector.IntervalCoeff(0, 15, selector._cand_coeff[0][0]);
    StatusLog log;
    selector.IntervalModelSlct();
    EXPECT_EQ(selector._cand[0], ivector{15});  // one candidate: kept, no selection
    EXPECT_TRUE(log.texts.empty());
  }
  SelectorProbe selector(&pop);
  selector.Prepare(0);
  selector._cand = {{4, 15}};
  selector._cand_coeff = {std::vector<matrix>(2)};
  selector.IntervalCoeff(0, 4, selector._cand_coeff[0][0]);
  selector.IntervalCoeff(0, 15, selector._cand_coeff[0][1]);
  StatusLog log;
  selector.IntervalModelSlct();
  EXPECT_EQ(selector._cand[0], ivector{4});
  ASSERT_EQ(selector._cand_coeff[0].size(), 1u);
  matrix block;
  selector.IntervalCoeff(0, 4, block);
  EXPECT_EQ(selector._cand_coeff[0][0], block);
  EXPECT_EQ(log.texts,
            std::vector<std::string>{"Model selection on marker interval for trait trait1"});
}

TEST_F(SelectorTest, ResultSection) {
  HandMadePopulation pop = NumberedPopulation(EvenMap({3, 2}));
  SelectorProbe selector(&pop);
  selector.Prepare(0);
  selector._f_value = {{1.23456, 0.5, 12.0}};
  selector._crit_f = {3.14159};
  std::ostringstream out;
  selector.OutputResult(0, out, 2);
  EXPECT_EQ(out.str(),
            "_plot_interval\n"
            "_critical_value 3.14\n"
            "_interval 1 2 4 ;\n"
            "1.23 0.50 12.00 ;\n"
            "\n");
  // The fixed-point and left-adjusted flags and the precision stay set.
  out.str("");
  out.width(6);
  out << 1.5;
  EXPECT_EQ(out.str(), "1.50  ");
}
