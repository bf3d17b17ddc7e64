// Tests of the command line of `coravel plot`: the options with their defaults, and the exact
// message of every argument it cannot use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/plot_command.h"
#include "cli/run_options.h"
#include "graphs/plot_scene.h"

namespace {

const std::vector<std::string> kFiles = {"r.crv", "--map", "m.map", "--data",
                                         "d.txt", "--out", "p.bmp"};

std::vector<std::string> With(std::vector<std::string> extra) {
  std::vector<std::string> args = kFiles;
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST(PlotCommand, OptionsAndDefaults) {
  const PlotOptions plain = ParsePlotOptions(With({"--graph", "epi3d"}));
  EXPECT_EQ(plain.result_path, "r.crv");
  EXPECT_EQ(plain.map_path, "m.map");
  EXPECT_EQ(plain.data_path, "d.txt");
  EXPECT_EQ(plain.out_path, "p.bmp");
  EXPECT_EQ(plain.kind, CPlotScene::kEpi3D);
  EXPECT_EQ(plain.trait, 1);
  EXPECT_EQ(plain.chromosome, 0);
  EXPECT_EQ(plain.width, 833);
  EXPECT_EQ(plain.height, 643);
  EXPECT_EQ(plain.format, FileDialect::own);
  const PlotOptions set = ParsePlotOptions(With({"--graph=qtl", "--trait", "2", "--chromosome", "3",
                                                 "--size", "320x200", "--format", "mapmaker"}));
  EXPECT_EQ(set.kind, CPlotScene::kQTL);
  EXPECT_EQ(set.trait, 2);
  EXPECT_EQ(set.chromosome, 3);
  EXPECT_EQ(set.width, 320);
  EXPECT_EQ(set.height, 200);
  EXPECT_EQ(set.format, FileDialect::mapmaker);
  EXPECT_EQ(ParsePlotOptions(With({"--graph", "mi", "--chromosome", "all"})).chromosome, 0);
  EXPECT_TRUE(ParsePlotOptions({"--help"}).help);
  // The graphs of the marker strips, effect plots and the two forms of the QTL link view.
  const std::pair<const char*, int> kinds[] = {
      {"strip", CPlotScene::kMarkerStrip},     {"effects", CPlotScene::kQtlEffects},
      {"epieffects", CPlotScene::kEpiEffects}, {"geneticmap", CPlotScene::kGeneticMap},
      {"effects3d", CPlotScene::kEffectRing},  {"links", CPlotScene::kQtlLinks},
      {"linksfull", CPlotScene::kQtlLinks}};
  for (const auto& [name, kind] : kinds) {
    const PlotOptions options = ParsePlotOptions(With({"--graph", name}));
    EXPECT_EQ(options.kind, kind) << name;
    EXPECT_EQ(options.full_links, std::string(name) == "linksfull") << name;
  }
}

TEST(PlotCommand, ArgumentsItCannotUse) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string see = " (see coravel plot --help).";
  const Case cases[] = {
      {{"--graph", "mi"}, "No result file given: coravel plot RESULT.crv" + see},
      {{"r.crv", "--data", "d", "--out", "o", "--graph", "mi"},
       "The option --map is missing" + see},
      {{"r.crv", "--map", "m", "--data", "d", "--graph", "mi"},
       "The option --out is missing" + see},
      {With({}), "The option --graph is missing" + see},
      {With({"--graph", "map"}),
       "The option --graph takes mi, mii2d, mii3d, qtl, epi2d, epi3d, strip, effects, epieffects, "
       "geneticmap, effects3d, links or linksfull, not \"map\"" +
           see},
      {With({"--graph", "mi", "--graph", "qtl"}), "The option --graph is given twice" + see},
      {With({"--graph", "mi", "--trait", "0"}),
       "The option --trait needs a number of 1 or more, not \"0\"" + see},
      {With({"--graph", "mi", "--chromosome", "x"}),
       "The option --chromosome needs a whole number, not \"x\" (see coravel --help)."},
      {With({"--graph", "mi", "--size", "320"}),
       "The option --size needs WIDTHxHEIGHT in pixels, not \"320\"" + see},
      {With({"--graph", "mi", "--size", "9000x10"}),
       "The option --size allows at most 8192 pixels a side, not \"9000x10\"" + see},
      {With({"--graph", "mi", "--colour", "red"}), "Unknown option \"--colour\" of plot" + see},
      {With({"--graph", "mi", "s.crv"}),
       "A second result file \"s.crv\": plot reads one result file" + see},
  };
  for (const Case& c : cases) {
    try {
      ParsePlotOptions(c.args);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

}  // namespace
