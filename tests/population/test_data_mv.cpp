// The trait-group wrapper: every trait-indexed operation answers for the records on which every
// trait of the group has a value (checked against the wrapped population for one-trait groups
// and by hand for a two-trait group with scattered missing values), group order and names, the
// reading of the "_TraitNumber" line and the permutation orders within environments.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "formats/data_files.h"
#include "platform/file_access.h"
#include "formats/data_creator.h"
#include "population/data_mv.h"
#include "settings/analysis_settings.h"
#include "tests/population/format_test_util.h"

namespace {

// The f2 fixture: records i1 (12.5, 3.1), i2 (., 2.8), i3 (11, .), i4 (9.5, 4).
std::unique_ptr<data> LoadGrouped(ScratchDir& dir, const std::string& fixture,
                                  const std::string& groups) {
  AnalysisSettings settings;
  const std::string text = ReadText(Fixture("roundtrip/" + fixture));
  const std::string path =
      dir.Write("grouped.txt", Replace(text, "_TraitNumber\t2", "_TraitNumber\t2\t" + groups));
  const int open_mode = g_nOpenMode;
  g_nOpenMode = 0;
  std::unique_ptr<data> pop =
      data_creator::create(FileDialect::own, Fixture("roundtrip/f2.map"), path, settings);
  g_nOpenMode = open_mode;
  return pop;
}

TEST(DataMV, OneTraitGroupsAnswerAsTheirTrait) {
  ScratchDir dir;
  for (const char* fixture : {"f2.txt", "f2_env.txt"}) {
    const std::unique_ptr<data> pop = LoadGrouped(dir, fixture, "1 2");
    const auto& mv = dynamic_cast<const data_MV&>(*pop);
    const data& w = mv.Wrapped();
    ASSERT_EQ(pop->TraitNum(), 2);
    for (int t = 0; t < 2; ++t) {
      SCOPED_TRACE(std::string(fixture) + " trait " + std::to_string(t));
      EXPECT_EQ(pop->TraitName(t), w.TraitName(t));
      std::vector<double> a, b;
      pop->TraitVal(t, a);
      w.TraitVal(t, b);
      EXPECT_EQ(a, b);
      matrix values;
      pop->TraitGrpVal(t, values);
      ASSERT_EQ(values.size(), 1u);
      EXPECT_EQ(values[0], b);
      pop->TraitGrpValRaw(t, values);
      w.TraitValRaw(t, b);
      EXPECT_EQ(values[0], b);
      std::vector<std::string> la, lb;
      pop->PopLabel(t, la);
      w.PopLabel(t, lb);
      EXPECT_EQ(la, lb);
      pop->PopLabelRaw(t, la);
      w.PopLabelRaw(t, lb);
      EXPECT_EQ(la, lb);
      EXPECT_EQ(pop->RepLabel(t), w.RepLabel(t));
      EXPECT_EQ(pop->EnvLabel(t), w.EnvLabel(t));
      EXPECT_EQ(pop->IndLabel(t), w.IndLabel(t));
      EXPECT_EQ(pop->RepLabelRaw(t), w.RepLabelRaw(t));
      EXPECT_EQ(pop->EnvLabelRaw(t), w.EnvLabelRaw(t));
      EXPECT_EQ(pop->IndLabelRaw(t), w.IndLabelRaw(t));
      EXPECT_EQ(pop->MissObs(t), w.MissObs(t));
      matrix ca, cb;
      pop->MkCoeffA(t, ca);
      w.MkCoeffA(t, cb);
      EXPECT_EQ(ca, cb);
      pop->MkCoeffD(t, ca);
      w.MkCoeffD(t, cb);
      EXPECT_EQ(ca, cb);
      for (double rL : {0.0, 0.05}) {
        std::vector<double> pa, pb;
        pop->PosCoeffA(pa, t, 0, 1, rL, 0.03);
        w.PosCoeffA(pb, t, 0, 1, rL, 0.03);
        EXPECT_EQ(pa, pb);
        pop->PosCoeffD(pa, t, 1, 0, rL, 0.2);
        w.PosCoeffD(pb, t, 1, 0, rL, 0.2);
        EXPECT_EQ(pa, pb);
      }
      std::vector<std::vector<int>> pa, pb;
      pop->GenertPermuSeq(t, pa, 5);
      w.GenertPermuSeq(t, pb, 5);
      EXPECT_EQ(pa, pb);
    }
    // The map and cross queries are the wrapped population's.
    EXPECT_TRUE(pop->IsMultiTrait());
    EXPECT_EQ(pop->TotalMkNum(), w.TotalMkNum());
    EXPECT_EQ(pop->PopType(), w.PopType());
    EXPECT_EQ(pop->EnvNum(), w.EnvNum());
    EXPECT_EQ(pop->MkPos(5), w.MkPos(5));
    EXPECT_EQ(pop->IsChrLastMk(3), w.IsChrLastMk(3));
    EXPECT_EQ(pop->MkName(2), w.MkName(2));
    EXPECT_EQ(pop->CoeffSqA(), w.CoeffSqA());
  }
}

TEST(DataMV, TwoTraitGroupKeepsRecordsWithEveryValue) {
  ScratchDir dir;
  // The same two traits as two groups, in either order: each group is read in its own order
  // (and mapped), with a warning that names both.
  const std::unique_ptr<data> pop = LoadGrouped(dir, "f2.txt", "2,1 1+2");
  const auto& mv = dynamic_cast<const data_MV&>(*pop);
  EXPECT_EQ(pop->TraitName(0), "weight, height");
  EXPECT_EQ(pop->TraitName(1), "height, weight");
  ASSERT_EQ(pop->LoadWarnings().size(), 1u);
  EXPECT_EQ(pop->LoadWarnings()[0],
            "Warning: the trait group \"1+2\" (line 7) lists the same traits as the trait group "
            "\"2,1\" (line 7) of the data file \"" +
                dir.File("grouped.txt") + "\": the group is mapped twice.");
  matrix values;
  pop->TraitGrpVal(0, values);
  // Group order kept: weight first; only i1 and i4 carry both values.
  EXPECT_EQ(values, (matrix{{3.1, 4}, {12.5, 9.5}}));
  EXPECT_EQ(pop->IndLabel(0), (std::vector<std::string>{"I1", "I4"}));
  EXPECT_EQ(pop->MissObs(0), (std::vector<int>{1, 2}));
  std::vector<std::string> labels;
  pop->PopLabel(1, labels);
  EXPECT_EQ(labels.size(), 2u);
  // Coefficients of the group's records are those of individuals i1 and i4.
  matrix all, grouped;
  pop->MkCoeffA(0, grouped);
  mv.Wrapped().MkCoeffOf({0, 1, 2, 3}, true, all);
  ASSERT_EQ(grouped.size(), all.size());
  for (std::size_t m = 0; m < all.size(); ++m) {
    EXPECT_EQ(grouped[m], (dvector{all[m][0], all[m][3]})) << "marker " << m;
  }
  std::vector<double> pos;
  pop->PosCoeffA(pos, 0, 0, 0, 0.0, 0.1);
  EXPECT_EQ(pos, (std::vector<double>{all[0][0], all[0][3]}));
  std::vector<std::vector<int>> orders;
  pop->GenertPermuSeq(0, orders, 3);
  ASSERT_EQ(orders.size(), 3u);
  for (const auto& order : orders) EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 2u);
}

TEST(DataMV, PermutationStaysWithinTheGroupsEnvironments) {
  ScratchDir dir;
  const std::unique_ptr<data> pop = LoadGrouped(dir, "f2_env.txt", "1,2");
  const std::vector<std::string> envs = pop->EnvLabel(0);
  // Records with both values: e1 i1, e1 i4, e2 i1, e2 i3, e2 i4.
  EXPECT_EQ(envs, (std::vector<std::string>{"E1", "E1", "E2", "E2", "E2"}));
  std::vector<std::vector<int>> orders;
  pop->GenertPermuSeq(0, orders, 20);
  ASSERT_EQ(orders.size(), 20u);
  for (const auto& order : orders) {
    ASSERT_EQ(order.size(), envs.size());
    for (std::size_t pos = 0; pos < order.size(); ++pos) EXPECT_EQ(envs[order[pos]], envs[pos]);
  }
}

TEST(DataMV, KeywordSearchAndMessages) {
  ScratchDir dir;
  const std::string text = ReadText(Fixture("roundtrip/f2.txt"));
  AnalysisSettings settings;
  auto wrap = [&](const std::string& changed) {
    const std::string path = dir.Write("d.txt", changed);
    std::unique_ptr<data> plain = data_creator::construct(FileDialect::own, "F2", 2, 0);
    ReadFiles(*plain, Fixture("roundtrip/f2.map"), path, settings);
    return std::make_unique<data_MV>(std::move(plain), Fixture("roundtrip/f2.map"), path);
  };
  // Lower case is found.
  EXPECT_EQ(wrap(Replace(text, "_TraitNumber\t2", "_traitnumber 2 1+2"))->TraitNum(), 1);
  // A "_TraitNumber" only after "*MarkerBegin*" is not found.
  std::string late = Replace(text, "_TraitNumber\t2\n", "");
  late = Replace(late, "*MarkerEnd*", "*MarkerEnd*\n_TraitNumber 2 1,2");
  EXPECT_EQ(ErrorOf([&] {
              std::unique_ptr<data> plain = data_creator::construct(FileDialect::own, "F2", 2, 0);
              ReadFiles(*plain, 
                  Fixture("roundtrip/f2.map"),
                  dir.Write("ok.txt", Replace(text, "_TraitNumber\t2", "_TraitNumber\t2 1,2")),
                  settings);
              data_MV(std::move(plain), "", dir.Write("late.txt", late));
            }),
            "Multiple traits analysis:: Can not find the key word \"_TraitNumber\" in data file!");
  const std::string absent = ErrorOf([&] {
    data_MV(data_creator::construct(FileDialect::own, "F2", 2, 0), "", dir.File("absent.txt"));
  });
  EXPECT_EQ(absent.substr(0, absent.find('\n')),
            "Can not open the data file \"" + dir.File("absent.txt") + "\" !");
  // The count and the groups of a line that the population itself was not read from.
  // The first line is the text of old; the second says what is wrong and where.
  const struct {
    const char* line;
    const char* message;
    const char* reason;
  } lines[] = {
      {"_TraitNumber 1 1", "Multiple traits analysis:: Invalid trait number in data file!",
       "lists trait groups, which need at least 2 traits; it gives \"1\"."},
      {"_TraitNumber x 1,2", "Multiple traits analysis:: Invalid trait number in data file!",
       "lists trait groups, which need at least 2 traits; it gives \"x\"."},
      {"_TraitNumber",
       "Multiple traits analysis:: No number found after \"_TraitNumber\" in data file!",
       "gives no number of traits."},
  };
  for (const auto& c : lines) {
    const std::string path = dir.Write("line.txt", Replace(text, "_TraitNumber\t2", c.line));
    const std::string message = ErrorOf([&] {
      std::unique_ptr<data> plain = data_creator::construct(FileDialect::own, "F2", 2, 0);
      ReadFiles(*plain, Fixture("roundtrip/f2.map"), Fixture("roundtrip/f2.txt"), settings);
      data_MV(std::move(plain), "", path);
    });
    EXPECT_EQ(message.substr(0, message.find('\n')), c.message) << c.line;
    EXPECT_TRUE(Contains(message, "line 7 of the data file \"" + path + "\")")) << c.line;
    EXPECT_TRUE(Contains(message, c.reason)) << c.line;
  }
}

}  // namespace
