// Forward, backward and stepwise selection of candidate blocks with Henderson III F tests,
// with the progress messages they send.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <utility>
#include <vector>

#include "numerics/hend3.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"

namespace {

using Messages = std::vector<std::pair<int, long long>>;

const dvector kY = {1, 2, 3, 4, 5, 6};
const matrix kOnes = {{1, 1, 1, 1, 1, 1}};
const matrix kA = {{0, 0, 0, 1, 1, 1}};
const matrix kB = {{1, 0, 1, 0, 1, 0}};
const matrix kC = {{0, 1, 2, 3, 4, 6}};

class SelectFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    h.init(kY);
    h.CalcuYtY();
    h.PushBackX(kOnes);
  }
  // Runs the selection and collects the progress messages it sends.
  ivector Select(const std::vector<matrix>& candidates, double pEnter, double pStay, int option,
                 bool fdr = false) {
    ScopedRunStatusReceiver scope(
        [this](int code, long long value) { messages.emplace_back(code, value); });
    return h.ModelSlct(candidates, pEnter, pStay, static_cast<SelectionMethod>(option), fdr);
  }
  // The design must again hold the base model alone: y on the mean against the block A.
  void ExpectBaseOnly() {
    std::ostringstream out;
    h.Print(out);
    EXPECT_NE(out.str().find("Factor level number: \n1 \nData lines: "), std::string::npos);
    h.FitBase();
    double F = 0.0;
    h.FTest(kA, &F, false);
    EXPECT_NEAR(F, 13.5, 1e-9);
  }
  Hend3_ST h;
  Messages messages;
};

TEST_F(SelectFixture, SingleTestsOfTheCandidates) {
  h.FitBase();
  const std::pair<const matrix*, double> cases[] = {{&kA, 0.0213}, {&kB, 0.5734}, {&kC, 0.000157}};
  for (const auto& [block, p] : cases) {
    double F = 0.0;
    EXPECT_NEAR(h.FTest(*block, &F, true), p, 5e-5 * (p < 0.001 ? 0.02 : 1.0));
  }
  // Given C, neither A nor B adds anything significant.
  h.PushBackX(kC);
  h.FitBase();
  double F = 0.0;
  EXPECT_NEAR(h.FTest(kA, &F, true), 0.339, 5e-4);
  EXPECT_NEAR(h.FTest(kB, &F, true), 0.610, 5e-4);
}

TEST_F(SelectFixture, StepwiseKeepsOnlyTheStrongestCandidate) {
  const ivector selected = Select({kA, kB, kC}, 0.05, 0.05, 2);
  EXPECT_EQ(selected, ivector({2}));
  EXPECT_EQ(messages, Messages({{1, 3}, {0, 1}, {0, 3}}));
  ExpectBaseOnly();
}

TEST_F(SelectFixture, StepwiseStopsWhenABlockWouldEnterAgain) {
  // A enters at the loose entry level and leaves at the strict stay level; its second entry
  // repeats a selected list seen before, so the selection stops with A included.
  const ivector selected = Select({kA}, 0.5, 0.01, 2);
  EXPECT_EQ(selected, ivector({0}));
  EXPECT_EQ(messages, Messages({{1, 1}, {0, 1}, {0, 2}, {0, 1}}));
  ExpectBaseOnly();
}

TEST_F(SelectFixture, ForwardSelectionAndTies) {
  // Two identical candidates tie for the smallest p value: the earlier one enters, and the
  // other then adds no rank (p = 1).
  const ivector selected = Select({kB, kA, kA}, 0.05, 0.05, 0);
  EXPECT_EQ(selected, ivector({1}));
  EXPECT_EQ(messages, Messages({{1, 3}, {0, 1}}));
  ExpectBaseOnly();
}

TEST_F(SelectFixture, BackwardEliminationFromAllCandidates) {
  // With A, B and C together, B goes first; then A (p 0.339 given C) goes, and C stays.
  const std::vector<matrix> candidates = {kA, kB, kC};
  const ivector selected = Select(candidates, 0.05, 0.05, 1);
  EXPECT_EQ(selected, ivector({2}));
  EXPECT_TRUE(messages.empty());
  ivector kept = {0, 1, 2};
  ivector removed;
  EXPECT_TRUE(h.BackwardStep(candidates, kept, removed, 0.05, false));
  EXPECT_TRUE(h.BackwardStep(candidates, kept, removed, 0.05, false));
  EXPECT_FALSE(h.BackwardStep(candidates, kept, removed, 0.05, false));
  EXPECT_EQ(removed, ivector({1, 0}));
  ExpectBaseOnly();
}

TEST_F(SelectFixture, FalseDiscoveryRateThresholdOnTheStepwisePath) {
  // Forward p values (0.0213, 0.5734, 0.000157): the first crossing k q / m = 0.05 / 3 lies
  // between 0.000157 and 0.0213, so C enters; then A and B stay out.
  const ivector selected = Select({kA, kB, kC}, 0.05, 0.05, 2, true);
  EXPECT_EQ(selected, ivector({2}));
  ExpectBaseOnly();
}

TEST(Hend3Select, FalseDiscoveryRateThresholdRemovesAMarginalBlock) {
  // Given each other, D has p 0.0015 and E p 0.041. At the stay level 0.05 both stay; the
  // false-discovery-rate threshold of the two p values is the first crossing 1 x 0.05 / 2 =
  // 0.025, so E leaves, and D alone (one p value: threshold 0.05) stays.
  const dvector y = {1, 3, 2, 4, 6, 5, 8, 7};
  const matrix ones = {dvector(8, 1.0)};
  const std::vector<matrix> candidates = {{{0, 0, 0, 0, 1, 1, 1, 1}}, {{1, 0, 0, 0, 0, 1, 0, 0}}};
  for (const bool fdr : {false, true}) {
    Hend3_ST h;
    h.init(y);
    h.CalcuYtY();
    h.PushBackX(ones);
    EXPECT_EQ(h.ModelSlct(candidates, 0.05, 0.05, SelectionMethod::kBackward, fdr),
              fdr ? ivector({0}) : ivector({0, 1}));
  }
}

TEST_F(SelectFixture, NoCandidates) {
  EXPECT_TRUE(Select({}, 0.05, 0.05, 1).empty());
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(Select({}, 0.05, 0.05, 0).empty());
  EXPECT_EQ(messages, Messages({{1, 0}}));
  messages.clear();
  EXPECT_TRUE(Select({}, 0.05, 0.05, 2).empty());
  EXPECT_EQ(messages, Messages({{1, 0}, {0, 0}}));
  ExpectBaseOnly();
}

TEST_F(SelectFixture, IllegalOption) {
  try {
    h.ModelSlct({kA}, 0.05, 0.05, static_cast<SelectionMethod>(3), false);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Illegal method Option! Hend3_ST::ModelSlct");
  }
}

TEST_F(SelectFixture, StepsChangeTheirListsInPlace) {
  const std::vector<matrix> candidates = {kA, kB, kC};
  ivector selected;
  ivector remaining = {0, 1, 2};
  EXPECT_TRUE(h.ForwardStep(candidates, selected, remaining, 0.05, false));
  EXPECT_EQ(selected, ivector({2}));
  EXPECT_EQ(remaining, ivector({0, 1}));
  EXPECT_FALSE(h.ForwardStep(candidates, selected, remaining, 0.05, false));
  // At a stay level above C's p value the backward step removes C to the end of the list.
  ivector removed = {7};
  EXPECT_TRUE(h.BackwardStep(candidates, selected, removed, 1e-5, false));
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(removed, ivector({7, 2}));
  EXPECT_FALSE(h.BackwardStep(candidates, selected, removed, 1e-5, false));
  ExpectBaseOnly();
}

TEST_F(SelectFixture, StepwiseSelectionMarksTheChosenCandidates) {
  // The stepwise example: of A, B and C only C stays at the level 0.05.
  EXPECT_EQ(SelectStepwise(h, {kA, kB, kC}, 0.05), std::vector<bool>({false, false, true}));
  EXPECT_EQ(SelectStepwise(h, {}, 0.05), std::vector<bool>());
  ExpectBaseOnly();
}

// Two loci i (interval 3 at 5 cM) and j (interval 8 at 2 cM) of a backcross coded 0 / -1, every
// genotype combination six times, with purely additive effects at both; the main-effect QTL were
// placed a little away from them (interval 3 at 1 cM, interval 8 at 6 cM), so their columns miss
// five recombinants, all of the class qq x qq that the uncentred product column marks. With the
// QTL alone in the model the product column takes up the main effects they miss.
class ProductAbsorbsMainEffects : public ::testing::Test {
 protected:
  static constexpr int kN = 24;
  void SetUp() override {
    xi.assign(1, dvector(kN));
    xj.assign(1, dvector(kN));
    qi.assign(1, dvector(kN));
    qj.assign(1, dvector(kN));
    product.assign(1, dvector(kN));
    for (int k = 0; k < kN; ++k) {
      const int combination = k % 4;
      xi[0][k] = -(combination & 1);
      xj[0][k] = -((combination >> 1) & 1);
      product[0][k] = xi[0][k] * xj[0][k];
      // Small residuals: -0.2, -0.1, 0, 0.1, 0.2 in turn.
      y.push_back(10.0 + xi[0][k] + xj[0][k] + 0.1 * ((7 * k) % 5 - 2));
    }
    qi = xi;
    qj = xj;
    for (int k : {3, 7, 11}) qi[0][k] = 0.0;
    for (int k : {15, 19}) qj[0][k] = 0.0;
  }
  // A test object with the mean and the two QTL in its base; the response gets interaction times
  // the product column added.
  void Prepare(Hend3_ST& h, double interaction) {
    dvector response = y;
    for (int k = 0; k < kN; ++k) response[k] += interaction * product[0][k];
    h.init(response);
    h.CalcuYtY();
    h.PushBackX(ones);
    h.PushBackX(qi);
    h.PushBackX(qj);
  }
  // The main-effect block of a pair locus, as the models build it from the locus.
  void Block(const PairLocus& locus, matrix& block) const {
    ++built;
    block = locus.interval == 3 ? (IsEqual(locus.position, 1.0) ? qi : xi)
                                : (IsEqual(locus.position, 6.0) ? qj : xj);
  }
  std::vector<bool> SelectBeside(Hend3_ST& h, const std::array<PairLocus, 2>& pair) const {
    return SelectPairsBesideMainEffects(
        h, {product}, {pair}, {{3, 1.0}, {8, 6.0}},
        [this](const PairLocus& locus, matrix& block) { Block(locus, block); }, 0.05);
  }
  dvector y;
  const matrix ones = {dvector(kN, 1.0)};
  matrix xi, xj, qi, qj, product;
  mutable int built = 0;
};

TEST_F(ProductAbsorbsMainEffects, NoPairBesideTwoMainEffectQtl) {
  Hend3_ST h;
  Prepare(h, 0.0);
  // Beside the QTL alone the product column of the pair loci is significant ...
  h.FitBase();
  double F = 0.0;
  EXPECT_LT(h.FTest(product, &F, true), 0.001);
  EXPECT_EQ(SelectInteractions(h, {product}, 0.05, true), std::vector<bool>({true}));
  // ... and with both loci's main effects in the model it explains nothing: no pair.
  EXPECT_EQ(SelectBeside(h, {PairLocus{3, 5.0}, PairLocus{8, 2.0}}), std::vector<bool>({false}));
  EXPECT_EQ(built, 2);
  // The loci's blocks left the design again: the product is as significant as before.
  h.FitBase();
  EXPECT_LT(h.FTest(product, &F, true), 0.001);
}

TEST_F(ProductAbsorbsMainEffects, ARealInteractionStaysAndQtlLociAddNoBlock) {
  Hend3_ST h;
  Prepare(h, 1.0);
  EXPECT_EQ(SelectBeside(h, {PairLocus{3, 5.0}, PairLocus{8, 2.0}}), std::vector<bool>({true}));
  // A pair whose loci are the QTL themselves is tested over the QTL alone.
  built = 0;
  EXPECT_EQ(SelectBeside(h, {PairLocus{3, 1.0}, PairLocus{8, 6.0}}),
            SelectInteractions(h, {product}, 0.05, true));
  EXPECT_EQ(built, 0);
}

TEST_F(ProductAbsorbsMainEffects, ASingleCandidateIsKeptUntestedOnlyWhenAsked) {
  Hend3_ST h;
  Prepare(h, 0.0);
  h.PushBackX(xi);
  h.PushBackX(xj);
  EXPECT_EQ(SelectInteractions(h, {product}, 0.05, false), std::vector<bool>({true}));
  EXPECT_EQ(SelectInteractions(h, {product}, 0.05, true), std::vector<bool>({false}));
  EXPECT_EQ(SelectInteractions(h, {}, 0.05, true), std::vector<bool>());
}

TEST(KeepChosen, KeepsTheChosenEntriesInOrder) {
  const std::vector<bool> chosen = {true, false, false, true, true};
  std::vector<int> numbers = {10, 11, 12, 13, 14};
  KeepChosen(chosen, numbers);
  EXPECT_EQ(numbers, std::vector<int>({10, 13, 14}));
  std::vector<matrix> blocks = {{{1.0}}, {{2.0}}, {{3.0}}, {{4.0}}, {{5.0}}};
  KeepChosen(chosen, blocks);
  EXPECT_EQ(blocks, std::vector<matrix>({{{1.0}}, {{4.0}}, {{5.0}}}));
  std::vector<int> none = {1, 2};
  KeepChosen({false, false}, none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
