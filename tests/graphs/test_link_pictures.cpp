// Pictures of the QTL link views and the effect plots measured for what a reader takes from
// them: every QTL glyph centred on its position (its middle in the picture where the marker
// ticks put the position), no line through a text (a tick through a digit makes "55.0" read
// "65.0"), and a value written once per chromosome.
#include <gtest/gtest.h>
#include <vtkActor2D.h>
#include <vtkCoordinate.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkTextMapper.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/plot_command.h"
#include "cli/run_options.h"
#include "graphs/effect_names.h"
#include "graphs/picture_check.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_picture.h"
#include "graphs/scene_text.h"
#include "numerics/error.h"
#include "picture_checks.h"
#include "population/data.h"
#include "render_probe.h"
#include "results/coravel_doc.h"
#include "stored_example.h"

namespace {

using render_probe::Rgb;

using picture_checks::At;
using picture_checks::TextBox;
using picture_checks::WorldTextBoxes;

class LinkPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no X display (the suite runs them under xvfb-run)";
  }
  static void Load(const std::string& example, CCoravelDoc& document) {
    LoadStoredExample(example, document);
  }
  // Draws a graph as `coravel plot --graph graph --size size --labels labels` does and renders
  // it; returns the pixels, top row first.
  static std::vector<unsigned char> Draw(CCoravelDoc& document, const std::string& graph,
                                         const std::string& size, const std::string& labels,
                                         CPlotScene& scene, PlotOptions& options) {
    options = ParsePlotOptions({"r.crv", "--map", "m.map", "--data", "d.txt", "--out", "p.bmp",
                                "--graph", graph, "--size", size, "--labels", labels});
    DrawPlotScene(options, document, scene);
    return RenderSceneRgb(scene, options.width, options.height);
  }
};

// A line's pixel: dark and without colour.
bool LinePixel(const Rgb& c) {
  const int low = std::min({c[0], c[1], c[2]}), high = std::max({c[0], c[1], c[2]});
  return high - low < 40 && c[0] + c[1] + c[2] < 300;
}

// The columns of the line pixels in row y between x0 and x1, runs of neighbours taken as one
// line at their middle.
std::vector<double> LineColumns(const std::vector<unsigned char>& rgb, int width, int height, int y,
                                int x0, int x1) {
  std::vector<double> columns;
  int run = -1;
  for (int x = std::max(0, x0); x <= std::min(width - 1, x1) + 1; ++x) {
    const bool on = x <= std::min(width - 1, x1) && LinePixel(At(rgb, width, height, x, y));
    if (on && run < 0) run = x;
    if (!on && run >= 0) {
      columns.push_back((run + x - 1) / 2.0);
      run = -1;
    }
  }
  return columns;
}

// The middle of the red glyph in row y around x: from its leftmost to its rightmost red pixel.
double RedMiddle(const std::vector<unsigned char>& rgb, int width, int height, int y, int x) {
  const auto red = render_probe::Dominant(0);
  int left = x, right = x;
  while (left > 0 && red(At(rgb, width, height, left - 1, y))) --left;
  while (right + 1 < width && red(At(rgb, width, height, right + 1, y))) ++right;
  return (left + right) / 2.0;
}

// The position of marker m (from 1) of chromosome c (from 1) in cM.
double MarkerPosition(const data& population, int c, int m) {
  double p = 0.0;
  for (int j = 1; j < m; ++j) p += population.IntvlDst(c - 1, j);
  return p;
}

// The QTL of the link views stand on their positions: the middle of each red glyph, in the
// picture, lies where the ticks of the two markers around it put its position (a linear
// scale along the chromosome), within two pixels. Before, bc1's sphere of 70.0 cM stood 21
// pixels right of it, "31.0" was drawn at 32.6 and multiway4's "33.0" at 35.5.
TEST_F(LinkPictures, GlyphsStandOnTheirPositions) {
  struct Case {
    const char* example;
    const char* graph;
    const char* size;
  };
  const Case cases[] = {{"bc1", "links", "833x643"},
                        {"bc1", "linksfull", "833x643"},
                        {"multiway4", "linksfull", "800x600"},
                        {"bc1", "links", "1600x1200"}};
  for (const Case& c : cases) {
    CCoravelDoc document;
    Load(c.example, document);
    const data& population = *document.m_pData;
    CPlotScene scene;
    PlotOptions options;
    const std::vector<unsigned char> rgb = Draw(document, c.graph, c.size, "none", scene, options);
    const int width = options.width, height = options.height;
    const TraitEffects& effects = document.m_pEffectReader->m_traits[0];
    int measured = 0;
    for (const QtlEffectRow& row : effects.qtl) {
      const std::string where = std::string(c.example) + " " + c.graph + " at " + c.size + ": " +
                                "the QTL at " + std::to_string(row.locus.position);
      // The red glyphs: a main effect alone significant.
      const std::array<int, 2> classes = QtlItemClasses(row.effects);
      if (classes[0] != 1 && classes[1] != 1) continue;
      // The chromosome's line in the picture, from the scene's layout: the QTL's world point
      // is on the chromosome's axis. The glyph is measured where the marker ticks stand clear
      // of it, above it.
      double y_world = 0.0, z_world = 0.0;
      if (options.full_links) {
        y_world = 0.2 * (row.locus.chromosome - 1) * scene.m_dChrSpace;
        z_world = row.locus.position * scene.m_dChrLength;
      } else {
        for (const CEffectItem& item : scene.m_aEffectItems) {
          if (item.m_nChr == row.locus.chromosome && item.m_dPosition == row.locus.position) {
            y_world = item.m_dY;
            z_world = item.m_dZ;
          }
        }
      }
      const ScenePoint centre = scene.WorldToPixel({0, y_world, z_world});
      const double reach = scene.m_dChrWidth + 0.8 * 5.0 * scene.m_nZoomEffect;
      const ScenePoint tick_row = scene.WorldToPixel({0, y_world + reach, z_world});
      const int y_glyph = static_cast<int>(std::lround(centre[1]));
      const int y_ticks = static_cast<int>(std::lround(tick_row[1]));
      if (!render_probe::Dominant(0)(
              At(rgb, width, height, static_cast<int>(std::lround(centre[0])), y_glyph))) {
        ADD_FAILURE() << where << ": no red glyph over the position's point";
        continue;
      }
      // The two flanking markers of the QTL's interval and their ticks, the nearest line
      // columns left and right of the glyph's middle at the markers' distance.
      const double middle =
          RedMiddle(rgb, width, height, y_glyph, static_cast<int>(std::lround(centre[0])));
      const int interval = row.locus.interval;
      const double left_cm = MarkerPosition(population, row.locus.chromosome, interval);
      const double right_cm = MarkerPosition(population, row.locus.chromosome, interval + 1);
      const std::vector<double> ticks = LineColumns(rgb, width, height, y_ticks, 0, width - 1);
      // The ticks around the glyph: the last one at or left of it and the first right of it
      // (a QTL on a marker stands on that marker's tick).
      double left_x = -1, right_x = -1;
      for (const double x : ticks) {
        if (x <= middle + 2.5) left_x = x;
        if (x > middle + 2.5 && right_x < 0) right_x = x;
      }
      ASSERT_GE(left_x, 0) << where;
      ASSERT_GE(right_x, 0) << where;
      double expected = 0.0;
      if (std::abs(row.locus.position - left_cm) < 1e-9) {
        expected = left_x;
      } else {
        // Left tick at left_cm, right tick at right_cm.
        expected =
            left_x + (row.locus.position - left_cm) / (right_cm - left_cm) * (right_x - left_x);
      }
      EXPECT_NEAR(middle, expected, 2.0) << where << " (ticks at " << left_x << " and " << right_x
                                         << " for " << left_cm << " and " << right_cm << " cM)";
      ++measured;
    }
    EXPECT_GT(measured, 0) << c.example;
  }
}

// The full link view of an F2 of 16 chromosomes that R/qtl simulated (QTL Cartographer dialect;
// its result by `coravel run --format qtlcart --permutations 20 --gibbs 0`) with every text, at the size the release before drew it: every text clear of every line, as a
// reader sees the pixels, and each support range's ends written next to their ticks. Before, the
// ends "27.6" and "46.7" stood beside their ticks, touching them ("|27.6"), at every size up to
// 4917 pixels wide, and the command drew the view only at 5607x4328 after two minutes.
TEST_F(LinkPictures, FullViewOfSixteenChromosomesWithEveryTextDrawsAtAModestSize) {
  const std::string base = CORAVEL_EXAMPLES "/../tests/data/graphs/sim_qtlcart/s16f2";
  CCoravelDoc document;
  document.m_nFormat = FileDialect::qtl_cartographer;
  LoadResultWithFiles(base + ".crv", base + ".map", base + ".cro", document);
  CPlotScene scene;
  PlotOptions options;
  try {
    Draw(document, "linksfull", "1983x1531", "all", scene, options);
  } catch (const UsageError& refusal) {
    FAIL() << refusal.what();
  }
  const std::vector<std::string> touched = picture_checks::TouchedTexts(scene, 1983, 1531);
  EXPECT_TRUE(touched.empty()) << touched.size() << " touches, first " << touched.front();
  // Each range end's value within two text heights of its tick's end (below the QTL's glyph),
  // or, at a marker's position, written once with the marker's name above the chromosome.
  const std::vector<TextBox> texts = WorldTextBoxes(scene.m_pRenderer);
  const TraitEffects& effects = document.m_pEffectReader->m_traits[0];
  const double drop = scene.m_dEffectSize + 5.0 * scene.m_nZoomEffect;
  int own = 0;
  for (const QtlEffectRow& row : effects.qtl) {
    const double y = 0.2 * (row.locus.chromosome - 1) * scene.m_dChrSpace - drop;
    for (const double end : {row.locus.range_low, row.locus.range_high}) {
      const std::string value = FormatOne(end);
      const ScenePoint tick = scene.WorldToPixel({0, y, end * scene.m_dChrLength});
      double nearest = 1e9;
      bool with_marker = false;
      for (const TextBox& t : texts) {
        const std::size_t line = t.text.find('\n');
        with_marker =
            with_marker || (line != std::string::npos && t.text.substr(line + 1) == value);
        if (t.text != value) continue;
        const double dx = std::max({t.left - tick[0], 0.0, tick[0] - t.right});
        const double dy = std::max({t.bottom - tick[1], 0.0, tick[1] - t.top});
        nearest = std::min(nearest, std::hypot(dx, dy));
      }
      const std::string where =
          "\"" + value + "\" of chromosome " + std::to_string(row.locus.chromosome);
      if (nearest > 1e8) {
        EXPECT_TRUE(with_marker) << where << " not written";
        continue;
      }
      EXPECT_LE(nearest, 2 * 12.0) << where;
      ++own;
    }
  }
  // Five of the eight ends stand apart from the markers, "27.6" and "46.7" among them.
  EXPECT_EQ(own, 5);
}

// No line, glyph, bar or surface under a text: the link views, the epistasis effect plot, the
// 3D effect plot and the 3D epistasis map of examples with QTL on neighbouring markers, support
// ranges ending at markers, environments and triplets, at three sizes, with the default texts and
// with all.
// One case an example, so that the pictures of the examples are drawn side by side.
class LinkPicturesOfExample : public LinkPictures,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(LinkPicturesOfExample, NothingDrawnThroughATextAndAValueWrittenOnce) {
  const char* const graphs[] = {"links", "linksfull", "epieffects", "effects3d", "epi3d"};
  const char* const sizes[] = {"800x600", "833x643", "1600x1200"};
  const char* const example = GetParam();
  {
    CCoravelDoc document;
    Load(example, document);
    for (const char* graph : graphs) {
      for (const char* size : sizes) {
        for (const char* labels : {"none", "all"}) {
          const std::string where =
              std::string(example) + " " + graph + " at " + size + " with labels " + labels;
          CPlotScene scene;
          PlotOptions options;
          // A result without an epistasis scan has no epistasis map.
          try {
            Draw(document, graph, size, labels, scene, options);
          } catch (const Error& error) {
            if (std::string(graph) == "epi3d") continue;
            // A link view whose captions need a larger picture refuses this one, naming the
            // size it needs (a scan of dense markers with every marker's texts).
            if (std::string(error.what()).find("; it draws at ") != std::string::npos) continue;
            throw;
          }
          for (const std::string& text : StruckTexts(scene)) {
            ADD_FAILURE() << where << ": " << text << " drawn over";
          }
          if (options.kind != CPlotScene::kQtlLinks) continue;
          // A value is written once on its chromosome: the link views stack the chromosomes
          // along y, 0.2 x the chromosome space apart.
          std::map<std::pair<long, std::string>, int> written;
          for (const TextBox& t : WorldTextBoxes(scene.m_pRenderer)) {
            if (t.text.empty() || !std::isdigit(static_cast<unsigned char>(t.text[0]))) continue;
            const double y = t.actor->GetPositionCoordinate()->GetValue()[1];
            const long chromosome = std::lround(y / (0.2 * scene.m_dChrSpace));
            if (++written[{chromosome, t.text}] == 2) {
              ADD_FAILURE() << where << ": \"" << t.text << "\" written twice on a chromosome";
            }
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, LinkPicturesOfExample,
                         ::testing::Values("f2_traitgroup_env", "dh_triplet", "bc1_snp", "f2_epi",
                                           "bc1_epi", "bc1_triplet", "multiway4"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// The captions of a link view by the chromosome row they belong to, as the result and the map
// ask for them: per row the texts (each line of a caption on its own) that must stand in that
// row once each, and the texts of links between chromosomes, which may stand anywhere.
struct RowCaptions {
  std::vector<int> chromosomes;                 // the row's chromosome, from 1, by row
  std::vector<std::set<std::string>> expected;  // by row
  std::multiset<std::string> anywhere;
};

// The global number (from 1) of marker m (from 1) of chromosome c (from 1).
int GlobalMarker(const data& population, int c, int m) {
  int g = m;
  for (int k = 0; k + 1 < c; ++k) g += population.MkNumChr(k);
  return g;
}

RowCaptions ExpectedCaptions(const CPlotScene& scene, const data& population,
                             const TraitEffects& effects, bool full, bool all) {
  RowCaptions rows;
  const auto row_of = [&rows](int c) {
    for (std::size_t r = 0; r < rows.chromosomes.size(); ++r) {
      if (rows.chromosomes[r] == c) return static_cast<int>(r);
    }
    rows.chromosomes.push_back(c);
    rows.expected.emplace_back();
    return static_cast<int>(rows.chromosomes.size()) - 1;
  };
  const auto marker = [&](int c, int m) {
    std::set<std::string>& row = rows.expected[row_of(c)];
    row.insert(population.MkName(GlobalMarker(population, c, m)));
    row.insert(FormatOne(MarkerPosition(population, c, m)));
  };
  const auto value = [&](int c, double cm) { rows.expected[row_of(c)].insert(FormatOne(cm)); };
  const auto link = [&](int ci, int cj, const std::string& caption) {
    if (ci == cj) {
      rows.expected[row_of(ci)].insert(caption);
    } else {
      rows.anywhere.insert(caption);
    }
  };
  if (full) {
    // Every chromosome of the map in a row of its own; the markers flanking each drawn locus,
    // or with every marker's texts all of them.
    for (int c = 1; c <= population.ChrNum(); ++c) {
      rows.expected[row_of(c)].insert("Ch" + std::to_string(c));
      for (int m = 1; all && m <= population.MkNumChr(c - 1); ++m) marker(c, m);
    }
    const auto flanks = [&](const EffectLocus& locus) {
      if (all || locus.interval < 1 || locus.interval >= population.MkNumChr(locus.chromosome - 1))
        return;
      marker(locus.chromosome, locus.interval);
      marker(locus.chromosome, locus.interval + 1);
    };
    static const char* const kA[] = {"", "A", "AE", "AAE"};
    static const char* const kD[] = {"", "D", "DE", "DDE"};
    static const char* const kPairs[4] = {"AA", "AD", "DA", "DD"};
    for (const QtlEffectRow& row : effects.qtl) {
      const std::array<int, 2> classes = QtlItemClasses(row.effects);
      if (classes[0] == 0 && classes[1] == 0) continue;
      flanks(row.locus);
      if (!all) continue;
      value(row.locus.chromosome, row.locus.position);
      value(row.locus.chromosome, row.locus.range_low);
      value(row.locus.chromosome, row.locus.range_high);
      if (classes[0] != 0) rows.expected[row_of(row.locus.chromosome)].insert(kA[classes[0]]);
      if (classes[1] != 0) rows.expected[row_of(row.locus.chromosome)].insert(kD[classes[1]]);
    }
    // The glyphs drawn: an end of a link that is no drawn glyph (by its label and position)
    // gets one, with its own position and support range.
    std::set<std::pair<std::string, double>> glyphs;
    for (const QtlEffectRow& row : effects.qtl) {
      const std::array<int, 2> classes = QtlItemClasses(row.effects);
      const std::string c = std::to_string(row.locus.chromosome);
      if (classes[0] != 0) glyphs.insert({"A" + c, row.locus.position});
      if (classes[1] != 0) glyphs.insert({"D" + c, row.locus.position});
    }
    for (const EpiEffectRow& row : effects.epistasis) {
      const std::array<int, 4> classes = PairItemClasses(row.effects);
      for (int type = 0; type < 4; ++type) {
        if (classes[type] == 0) continue;
        const EffectLocus* ends[2] = {&row.locus_i, &row.locus_j};
        for (int side = 0; side < 2; ++side) {
          const EffectLocus* locus = ends[side];
          flanks(*locus);
          const std::string label =
              std::string(1, kPairs[type][side]) + std::to_string(locus->chromosome);
          if (!glyphs.insert({label, locus->position}).second || !all) continue;
          value(locus->chromosome, locus->position);
          value(locus->chromosome, locus->range_low);
          value(locus->chromosome, locus->range_high);
        }
        if (all) {
          link(row.locus_i.chromosome, row.locus_j.chromosome,
               LinkCaption(std::string(1, kPairs[type][0]), std::string(1, kPairs[type][1]),
                           classes[type]));
        }
      }
    }
    return rows;
  }
  // The compressed form: a row for each chromosome with an effect item, in their order, its
  // name and the markers each item marks.
  for (const CEffectItem& item : scene.m_aEffectItems) {
    rows.expected[row_of(item.m_nChr)].insert("Ch" + std::to_string(item.m_nChr));
    for (int m = item.m_nFirstMarker; m <= item.m_nLastMarker; ++m) marker(item.m_nChr, m);
    if (!all) continue;
    value(item.m_nChr, item.m_dPosition);
    value(item.m_nChr, item.m_dRangeLeft);
    value(item.m_nChr, item.m_dRangeRight);
  }
  for (const CEffectPair& pair : scene.m_aEffectPairs) {
    if (all) {
      link(pair.m_first.m_nChr, pair.m_second.m_nChr,
           LinkCaption(pair.m_first.m_strLabel, pair.m_second.m_strLabel, pair.m_nSignif));
    }
  }
  return rows;
}

// The link views of the examples and of a result of 17 chromosomes, at the smallest picture
// that the plot command accepts for them, at the default size and a large one, with the
// default texts and with all: every caption stands within its chromosome's row (from the
// middle of the gap below the chromosome up to the middle of the gap above it; with every
// marker's two-line texts above the chromosome, 0.6 of that gap; beside a row that holds only
// its name, 0.75), every text the labels ask for is written, none twice in a row, and nothing
// is drawn through a text. Before, at 400x300
// chromosome 3's "A" and "74.0" of bc1 stood in chromosome 2's row, bc1_epi lost the captions
// of five markers, and the 17 chromosomes' markers stood in their neighbours' rows.
class LinkRowsOfResult : public LinkPictures, public ::testing::WithParamInterface<const char*> {};

TEST_P(LinkRowsOfResult, EveryCaptionInItsChromosomesRowOnce) {
  const std::string example = GetParam();
  CCoravelDoc document;
  if (example == "sim17") {
    const std::string folder = CORAVEL_TEST_DATA "/graphs/";
    document.SetResultPath(folder + "sim17.own.crv");
    document.m_strMapPath = folder + "sim17.map";
    document.m_strDataPath = folder + "sim17.txt";
    document.LoadPopulation();
    document.LoadResult();
    document.m_nTrait = 0;
  } else {
    Load(example, document);
  }
  const data& population = *document.m_pData;
  const TraitEffects& effects = document.m_pEffectReader->m_traits[0];
  for (const char* graph : {"links", "linksfull"}) {
    for (const char* labels : {"none", "all"}) {
      // The smallest picture accepted: the floor of the graph kind, or larger where the
      // captions need it.
      std::vector<std::string> sizes;
      {
        // From 400x300 to the size that each refusal names: the floor of the result first,
        // then the size that shows every caption.
        std::string size = "400x300";
        for (int tries = 0; tries < 4 && sizes.empty(); ++tries) {
          CPlotScene scene;
          const PlotOptions options =
              ParsePlotOptions({"r.crv", "--map", "m.map", "--data", "d.txt", "--out", "p.bmp",
                                "--graph", graph, "--size", size, "--labels", labels});
          try {
            DrawPlotScene(options, document, scene);
            sizes.push_back(size);
          } catch (const UsageError& refusal) {
            // "The graph links does not draw at --size 400x300; it draws at 523x392 pixels
            // (see coravel plot --help)."
            const std::string message = refusal.what();
            const std::size_t from = message.find("; it draws at ");
            const std::size_t to = message.find(" pixels (see coravel plot --help)");
            ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << message;
            size = message.substr(from + 14, to - from - 14);
          }
        }
        ASSERT_FALSE(sizes.empty()) << example << " " << graph << " " << labels;
      }
      sizes.push_back("833x643");
      sizes.push_back("1600x1200");
      for (const std::string& size : sizes) {
        const std::string where = example + " " + graph + " at " + size + " with labels " + labels;
        CPlotScene scene;
        PlotOptions options;
        try {
          Draw(document, graph, size, labels, scene, options);
        } catch (const UsageError& refusal) {
          // Refused only where the captions need more than a picture of the smallest size
          // found: the 17 chromosomes with every marker's texts.
          EXPECT_NE(size, sizes.front()) << where << ": " << refusal.what();
          continue;
        }
        const bool full = options.full_links;
        const bool all = std::string(labels) == "all";
        const RowCaptions rows = ExpectedCaptions(scene, population, effects, full, all);
        // The rows' bounds in pixels: the chromosome axes stand 0.2 x the chromosome space
        // apart from y = 0 upward; the texts above an axis take half of the gap above it, 0.6
        // with every marker's two-line texts, 0.75 below a row that holds nothing but its
        // name; such a row takes 0.25 of the gap above it below an occupied one.
        const double above = all && full ? 0.6 : 0.5;
        const auto occupied = [&rows](std::size_t r) { return rows.expected[r].size() > 1; };
        const auto share = [&](std::size_t r) {
          if (occupied(r) && !occupied(r + 1)) return 0.75;
          if (!occupied(r) && occupied(r + 1)) return 0.25;
          return above;
        };
        std::vector<double> axis;
        for (std::size_t r = 0; r < rows.chromosomes.size(); ++r) {
          const int k = full ? rows.chromosomes[r] - 1 : static_cast<int>(r);
          axis.push_back(scene.WorldToPixel({0, 0.2 * k * scene.m_dChrSpace, 0})[1]);
        }
        std::vector<std::multiset<std::string>> found(axis.size());
        std::multiset<std::string> crossing;
        for (const TextBox& t : WorldTextBoxes(scene.m_pRenderer)) {
          int row = -1;
          for (std::size_t r = 0; r < axis.size(); ++r) {
            const double low =
                r == 0 ? -1e9 : axis[r] - (1 - share(r - 1)) * (axis[r] - axis[r - 1]);
            const double high =
                r + 1 == axis.size() ? 1e9 : axis[r] + share(r) * (axis[r + 1] - axis[r]);
            if (t.bottom >= low - 0.5 && t.top <= high + 0.5) row = static_cast<int>(r);
          }
          std::istringstream lines(t.text);
          for (std::string line; std::getline(lines, line);) {
            if (row < 0) {
              crossing.insert(line);
            } else {
              found[row].insert(line);
            }
          }
        }
        for (std::size_t r = 0; r < axis.size(); ++r) {
          const std::string chr = " of chromosome " + std::to_string(rows.chromosomes[r]);
          for (const std::string& text : rows.expected[r]) {
            if (found[r].count(text) == 0 && crossing.count(text) == 0 &&
                rows.anywhere.count(text) == 0) {
              ADD_FAILURE() << where << ": \"" << text << "\"" << chr << " not in its row";
            }
          }
          for (const std::string& text : found[r]) {
            if (found[r].count(text) > 1 && rows.anywhere.count(text) == 0) {
              ADD_FAILURE() << where << ": \"" << text << "\" twice in the row" << chr;
              break;
            }
            if (rows.expected[r].count(text) == 0 && rows.anywhere.count(text) == 0) {
              ADD_FAILURE() << where << ": \"" << text << "\" in the row" << chr;
            }
          }
        }
        for (const std::string& text : crossing) {
          if (rows.anywhere.count(text) == 0) {
            ADD_FAILURE() << where << ": \"" << text << "\" outside its chromosome's row";
          }
        }
        for (const std::string& text : rows.anywhere) {
          std::size_t seen = crossing.count(text);
          for (const auto& row : found) seen += row.count(text);
          EXPECT_GE(seen, rows.anywhere.count(text)) << where << ": \"" << text << "\" missing";
        }
        for (const std::string& text : StruckTexts(scene)) {
          ADD_FAILURE() << where << ": " << text << " drawn over";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Results, LinkRowsOfResult,
                         ::testing::Values("bc1", "bc1_epi", "dh_triplet", "multiway4", "sim17"));

// The legend of the 3D effect plot shows all its eighteen entries whole in a small picture
// too: at 400x300 its rows wrap instead of running out of the picture.
TEST_F(LinkPictures, RingLegendWholeInSmallPictures) {
  CCoravelDoc document;
  Load("f2_epi", document);
  for (const char* size : {"400x300", "600x450", "833x643"}) {
    CPlotScene scene;
    PlotOptions options;
    Draw(document, "effects3d", size, "none", scene, options);
    vtkRenderer* renderer = scene.m_pRenderer;
    int entries = 0;
    vtkPropCollection* props = renderer->GetViewProps();
    props->InitTraversal();
    for (vtkProp* prop = props->GetNextProp(); prop != nullptr; prop = props->GetNextProp()) {
      auto* actor = vtkActor2D::SafeDownCast(prop);
      if (actor == nullptr || !actor->GetVisibility()) continue;
      auto* mapper = vtkTextMapper::SafeDownCast(actor->GetMapper());
      if (mapper == nullptr ||
          actor->GetPositionCoordinate()->GetCoordinateSystem() != VTK_NORMALIZED_DISPLAY) {
        continue;
      }
      int box[4];
      ASSERT_TRUE(TextPixelBox(mapper, renderer, box));
      const double* at = actor->GetPositionCoordinate()->GetComputedDoubleDisplayValue(renderer);
      EXPECT_TRUE(at[0] + box[0] >= 0 && at[0] + box[1] <= options.width && at[1] + box[2] >= 0 &&
                  at[1] + box[3] <= options.height)
          << size << ": \"" << mapper->GetInput() << "\" at " << at[0] + box[0] << ".."
          << at[0] + box[1];
      ++entries;
    }
    EXPECT_EQ(entries, 18) << size;
  }
}

}  // namespace
