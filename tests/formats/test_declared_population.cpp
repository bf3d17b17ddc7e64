// A population whose genotypes contradict its declared type: backcross and doubled-haploid data
// named as an F2 type lack a class an F2 carries in a quarter or half of its codominant
// genotypes but for genotyping errors, and are refused with the class, its share, the
// population they clearly look like and the line of the population type; a class far below its
// share yet above the level of errors loads with a warning; data of an F2 type with too few
// genotypes to tell, or the class among dominant markers only, load (distorted F2 data:
// test_distorted_segregation.cpp).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/formats/declared_population_util.h"

namespace {

using namespace declared_population;

// seen: "<count> of its <typed> codominant genotypes (<percent>"; look_alike empty where the
// message leaves it out.
std::string Refusal(const std::string& data_path, const std::string& population,
                    const std::string& what, const std::string& expected, const std::string& seen,
                    const std::string& look_alike, const std::string& line) {
  return "The data file \"" + data_path + "\" is no " + population + " population: " + what +
         ", which population type " + population + " expects in " + expected +
         " % of the codominant genotypes, stands in " + seen +
         " %), under the 1 % that genotyping errors account for." +
         (look_alike.empty() ? "" : " Its genotypes look like those of " + look_alike + ".") +
         " Check the population type in line " + line + " of the data file!";
}

// seen: "<count> of the <typed> codominant genotypes (<percent>".
std::string Warning(const std::string& data_path, const std::string& population,
                    const std::string& what, const std::string& seen, const std::string& expected,
                    const std::string& line) {
  return "Warning: " + what + " stands in only " + seen + " %) of the data file \"" + data_path +
         "\", where population type " + population + " expects " + expected +
         " %: the data are read as an " + population +
         " population with distorted segregation (if they are of another population, correct "
         "the population type in line " +
         line + ").";
}

// The warning of ratios that depart toward another population on the one to three chromosomes
// that tell them apart. seen: "<count> of the <told> genotypes that tell it (<percent>"; side:
// "under <cut>" or "over <cut>"; chromosomes: "chromosome 1" or "chromosomes 1 and 2"; after:
// how the chromosomes tell together, where they do.
std::string ChromosomeWarning(const std::string& data_path, const std::string& population,
                              const std::string& what, const std::string& seen,
                              const std::string& expected, const std::string& side,
                              const std::string& chromosomes, const std::string& other,
                              const std::string& line, const std::string& after = "") {
  const bool one = chromosomes.find(" and ") == std::string::npos;
  const std::string article = population[0] == 'F' || population[0] == 'I' ? "an " : "a ";
  return "Warning: " + what + " stands in " + (side[0] == 'u' ? "only " : "") + seen +
         " %) of the data file \"" + data_path + "\", where population type " + population +
         " expects " + expected + " %, and " + side + " % on " + chromosomes +
         (one ? ", the only one that tells " : ", the only ones that tell ") + article +
         population + " from " + other + ", whose ratios the genotypes fit there" + after +
         ": with fewer than 4 such chromosomes the data are read as " + article + population +
         " population with distorted segregation (if they are of another population, correct "
         "the population type in line " +
         line + ").";
}

// The refusal of ratios that depart toward another population on every chromosome of three or
// more that tell them apart. seen: "<count> of its <told> such genotypes (<percent>"; side:
// "under <cut>" or "over <cut>"; nearest: "at most <percent>" or "at least <percent>", the share
// of the chromosome nearest the declared share.
std::string RatioRefusal(const std::string& data_path, const std::string& population,
                         const std::string& what, const std::string& expected,
                         const std::string& seen, const std::string& side, int chromosomes,
                         const std::string& nearest, const std::string& other,
                         const std::string& other_share, const std::string& line) {
  return "The data file \"" + data_path + "\" is no " + population + " population: " + what +
         ", which population type " + population + " expects in " + expected +
         " % of the genotypes that tell it, stands in " + seen + " %), and " + side +
         " % of them on each of the " + std::to_string(chromosomes) +
         " chromosomes that tell it (" + nearest +
         " % on a chromosome). Distorted segregation moves the ratios around a locus, not on "
         "every chromosome: the genotypes fit those of " +
         other + ", which has it in " + other_share + " %. Check the population type in line " +
         line + " of the data file!";
}

// Backcross and doubled-haploid examples under an F2 name, one per dialect: the own backcross
// as "F2", its MapMaker/QTL file as "f2 intercross" and the doubled haploids of the QTL
// Cartographer dialect as "SF2". The counts are those of the example files: examples/bc1 holds
// 5411 P1 homozygotes and 5363 heterozygotes (226 missing), examples/dh_triplet_env 2164 P1
// and 2058 P2 homozygotes (98 missing).
TEST(DeclaredPopulation, BackcrossAndDoubledHaploidsNamedF2AreRefused) {
  const ScratchDir dir;
  const struct {
    const char* what;
    int format;
    std::string map, data, from, to, file;
    std::string class_text, expected, seen, look_alike, line;
  } cases[] = {
      {"own BC1 named F2", 0, kExamples + "bc1.map", kExamples + "bc1.txt", "_Population\tBC1",
       "_Population\tF2", "bc1_declared_F2.txt", "the homozygote P2 (\"B\")", "25",
       "0 of its 10774 codominant genotypes (0", "a backcross to P1 (B1)", "3"},
      {"MapMaker/QTL backcross named f2 intercross", 2, kExamples + "bc1_mapmaker.map",
       kExamples + "bc1.raw", "data type bc1 backcross", "data type f2 intercross",
       "bc1_declared_f2_intercross.raw", "the homozygote P2 (\"B\")", "25",
       "0 of its 10774 codominant genotypes (0", "a backcross to P1 (B1)", "1"},
      {"QTL Cartographer doubled haploids named SF2", 1, kExamples + "dh_triplet_env_qtlcart.map",
       kExamples + "dh_triplet_env.cro", "-cross    ri0", "-cross    SF2", "dh_declared_SF2.cro",
       "the heterozygote F1 (\"1\")", "50", "0 of its 4222 codominant genotypes (0",
       "doubled haploids or recombinant inbred lines (DH or RI)", "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data_path = dir.Write(c.file, Replace(ReadText(c.data), c.from, c.to));
    EXPECT_EQ(LoadError(c.format, c.map, data_path),
              Refusal(data_path, "F2", c.class_text, c.expected, c.seen, c.look_alike, c.line));
  }
}

// An own-format F2 file of the given individuals on two chromosomes of markers/2 markers 10 cM
// apart: the genotypes, individual by individual, are first `p2` times B, then `het` times H,
// then `missing` times '.', the rest A; then `dominant` (at most markers/2) markers per
// individual on a third chromosome, coded C (F1P1) or, with `dominant_p2`, C and B by turns
// (the P2 homozygote beside the dominant code of the other parent).
struct Genotypes {
  int individuals;
  int markers;
  int p2;
  int het;
  int missing;
  int dominant = 0;
  const char* population = "F2";
  bool dominant_p2 = false;
  bool one_chromosome = false;  // the codominant markers on one chromosome (without dominant)
};

void WriteF2(const ScratchDir& dir, const Genotypes& g, std::string& map_path,
             std::string& data_path) {
  const int half = g.one_chromosome ? g.markers : g.markers / 2;
  const int chromosomes = g.one_chromosome ? 1 : g.dominant > 0 ? 3 : 2;
  std::ostringstream map;
  map << "_Chromosomes\t" << chromosomes << "\n_MarkerNumbers\t" << half;
  if (!g.one_chromosome) map << "\t" << half;
  if (g.dominant > 0) map << "\t" << g.dominant;
  map << "\n_MapFunction\tK\n*MapBegin*\nMarker#";
  for (int c = 1; c <= chromosomes; ++c) map << "\tChr" << c;
  map << "\n";
  // Line j holds the distance of marker j on every chromosome that has one: the third
  // chromosome, of fewer markers, is the last column.
  for (int j = 0; j < half; ++j) {
    const char* distance = j == 0 ? "\t0" : "\t10";
    map << j + 1 << distance;
    if (!g.one_chromosome) map << distance;
    if (j < g.dominant) map << distance;
    map << "\n";
  }
  map << "*MapEnd*\n";
  std::ostringstream text;
  const int total = g.markers + g.dominant;
  text << "_Population\t" << g.population << "\n_Genotypes\t" << g.individuals
       << "\n_Observations\t" << g.individuals
       << "\n_Environments\tno\n_Replications\tno\n_TraitNumber\t1\n_TotalMarker\t" << total
       << "\n_MarkerCode\tP1=A\tP2=B\tF1=H\tF1P1=C\tF1P2=D\n*MarkerBegin*\n_Genotype";
  for (int m = 1; m <= total; ++m) text << "\tm" << m;
  text << "\t;\n";
  int slot = 0;
  for (int i = 0; i < g.individuals; ++i) {
    text << "i" << i + 1;
    for (int m = 0; m < g.markers; ++m, ++slot) {
      const char code = slot < g.p2                       ? 'B'
                        : slot < g.p2 + g.het             ? 'H'
                        : slot < g.p2 + g.het + g.missing ? '.'
                                                          : 'A';
      text << '\t' << code;
    }
    for (int m = 0; m < g.dominant; ++m) text << '\t' << (g.dominant_p2 && i % 2 == 1 ? 'B' : 'C');
    text << "\t;\n";
  }
  text << "*MarkerEnd*\n*TraitBegin*\nInd#\ty\t;\n";
  for (int i = 0; i < g.individuals; ++i)
    text << "i" << i + 1 << "\t" << 10 + (i * 13) % 7 << "\t;\n";
  text << "*TraitEnd*\n";
  map_path = dir.Write("f2.map", map.str());
  data_path = dir.Write("f2.txt", text.str());
}

// The rule, its two levels and its floor: a class expected at a quarter (homozygotes) or half
// (heterozygote) of the codominant genotypes refuses the file under 1 % of them and loads with a
// warning from 1 % up to a tenth of its share, with at least 20 individuals typed and an
// expected count of the class of at least 50 (the heterozygote far below its share on one
// chromosome is told as that chromosome's departure toward doubled haploids, which names the
// chromosome in place of the warning of the class); the dominant markers count neither their
// dominant nor their homozygote codes. The look-alike is said only where the other two classes
// stand at most 2:1, or one class holds all. The heterozygotes of the P2 cases are the other half
// of the file; the data file declares its population in line 1. Beside a chromosome of dominant
// markers that shows no P2 homozygote, the two codominant chromosomes at 5 and 0 % of it make
// three chromosomes of 20 individuals, each under the floor of 28, that together favour a
// backcross to P1 (by 1.778, 2.877 and 5.553 nats, a LOD score of 4.43) and are warned of.
TEST(DeclaredPopulation, TheRuleItsTwoLevelsAndItsFloor) {
  const ScratchDir dir;
  const std::string b1 = "a backcross to P1 (B1)";
  const std::string dh = "doubled haploids or recombinant inbred lines (DH or RI)";
  const std::string p2 = "the homozygote P2 (\"B\")";
  const std::string het = "the heterozygote F1 (\"H\")";
  // Fields of a refusal: what|expected|seen|look alike; of a warning: what|seen|expected, and
  // of a warning of the chromosomes that tell the class also side|chromosomes|other.
  const struct {
    const char* what;
    Genotypes genotypes;
    std::string refusal;  // empty: the file loads
    std::string warning;  // empty: without a warning
  } cases[] = {
      {"P2 in 1 of 200 (0.5 %)",
       {20, 10, 1, 100, 0},
       p2 + "|25|1 of its 200 codominant genotypes (0.5|" + b1,
       ""},
      {"P2 in 2 of 200 (1 %)",
       {20, 10, 2, 100, 0},
       "",
       p2 + "|2 of the 200 codominant genotypes (1|25"},
      {"P2 in 4 of 200 (2 %)",
       {20, 10, 4, 100, 0},
       "",
       p2 + "|4 of the 200 codominant genotypes (2|25"},
      {"P2 in 5 of 200 (2.5 %)", {20, 10, 5, 100, 0}, "", ""},
      {"no P2 in 19 individuals (57 expected)", {19, 12, 0, 114, 0}, "", ""},
      {"no P2 in 180 codominant genotypes (45 expected)", {20, 10, 0, 90, 20}, "", ""},
      {"no P2 in 200 codominant genotypes (50 expected)",
       {20, 10, 0, 100, 0},
       p2 + "|25|0 of its 200 codominant genotypes (0|" + b1,
       ""},
      {"heterozygote in 1 of 200 (0.5 %)",
       {20, 10, 100, 1, 0},
       het + "|50|1 of its 200 codominant genotypes (0.5|" + dh,
       ""},
      {"heterozygote in 2 of 200 (1 %) on one chromosome",
       {20, 10, 100, 2, 0, 0, "F2", false, true},
       "",
       het + "|2 of the 200 genotypes that tell it (1|50|under 25|chromosome 1|" + dh},
      {"heterozygote in 9 of 200 (4.5 %) on one chromosome",
       {20, 10, 100, 9, 0, 0, "F2", false, true},
       "",
       het + "|9 of the 200 genotypes that tell it (4.5|50|under 25|chromosome 1|" + dh},
      {"heterozygote in 9 of 200 (4.5 %) on two chromosomes",
       {20, 10, 100, 9, 0},
       "",
       het + "|9 of the 200 genotypes that tell it (4.5|50|under 25|chromosomes 1 and 2|" + dh},
      {"heterozygote in 10 of 200 (5 %) on one chromosome",
       {20, 10, 100, 10, 0, 0, "F2", false, true},
       "",
       het + "|10 of the 200 genotypes that tell it (5|50|under 25|chromosome 1|" + dh},
      {"no P2, heterozygote in 30 of 200: P1 and F1 at 17:3, no look-alike",
       {20, 10, 0, 30, 0},
       p2 + "|25|0 of its 200 codominant genotypes (0|",
       ""},
      {"P1 alone",
       {20, 10, 0, 0, 0},
       het + "|50|0 of its 200 codominant genotypes (0|a population of one genotype class",
       ""},
      {"P2 in 5 of 200 beside 40 dominant genotypes",
       {20, 10, 5, 100, 0, 2},
       "",
       p2 + "|5 of the 240 genotypes that tell it (2.08|25|under 12.5|chromosomes 1, 2 and 3|" +
           b1 +
           "|; 3 of them have fewer than the 28 individuals that a chromosome needs to tell it "
           "alone (20 each), but together, each counted by its individuals, the chromosomes "
           "favour a backcross to P1 (B1) over an F2 population by a LOD score of 4.4, past the 3 "
           "that tells"},
      {"P2 only at dominant markers",
       {20, 10, 0, 100, 0, 2, "F2", true},
       p2 + "|25|0 of its 200 codominant genotypes (0|" + b1,
       ""},
      {"IF2RI without P2",
       {20, 10, 0, 100, 0, 0, "IF2RI"},
       p2 + "|25|0 of its 200 codominant genotypes (0|" + b1,
       ""},
  };
  auto fields = [](const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, '|');) parts.push_back(part);
    if (!text.empty() && text.back() == '|') parts.push_back("");
    return parts;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string map_path;
    std::string data_path;
    WriteF2(dir, c.genotypes, map_path, data_path);
    const Loaded loaded = Load(0, map_path, data_path);
    const std::string population = c.genotypes.population;
    if (!c.refusal.empty()) {
      const std::vector<std::string> parts = fields(c.refusal);
      ASSERT_EQ(parts.size(), 4u);
      EXPECT_EQ(loaded.error,
                Refusal(data_path, population, parts[0], parts[1], parts[2], parts[3], "1"));
      continue;
    }
    EXPECT_EQ(loaded.error, "(no error)");
    std::vector<std::string> expected;
    if (!c.warning.empty()) {
      const std::vector<std::string> parts = fields(c.warning);
      if (parts.size() >= 6u) {
        expected.push_back(ChromosomeWarning(data_path, population, parts[0], parts[1], parts[2],
                                             parts[3], parts[4], parts[5], "1",
                                             parts.size() == 7u ? parts[6] : ""));
      } else {
        ASSERT_EQ(parts.size(), 3u);
        expected.push_back(Warning(data_path, population, parts[0], parts[1], parts[2], "1"));
      }
    }
    EXPECT_EQ(ClassWarnings(loaded), expected);
  }
}

// A backcross to P2 named F2 lacks the P1 homozygote.
TEST(DeclaredPopulation, ABackcrossToP2LooksLikeOne) {
  const ScratchDir dir;
  const std::string data_path = dir.Write(
      "b2.txt",
      Replace(Replace(ReadText(kExamples + "bc1.txt"), "_Population\tBC1", "_Population\tF2"),
              "P1=A\tP2=B", "P1=B\tP2=A"));
  EXPECT_EQ(LoadError(0, kExamples + "bc1.map", data_path),
            Refusal(data_path, "F2", "the homozygote P1 (\"B\")", "25",
                    "0 of its 10774 codominant genotypes (0", "a backcross to P2 (B2)", "3"));
}

// Files that R/qtl and QTL Cartographer wrote of one F2 of 200 individuals typed with dominant
// markers only (R/qtl's codes 4 and 5 beside the homozygote of the other parent) load in both
// dialects, and so does the same cross with one codominant marker among 57; a fine-mapping F2 of
// four markers around a locus lethal to the P2 homozygote loads with a warning; backcross and
// RIL data named F2 (R/qtl writes the RIL genotypes with the codes A and H) stay refused.
TEST(DeclaredPopulation, PeerFilesOfDominantMarkersLethalRegionsAndWrongTypes) {
  const std::string peer = Fixture("peer/");
  for (const auto& [format, map, cross] :
       {std::tuple{2, "dominant_f2_maps.txt", "dominant_f2.raw"},
        std::tuple{1, "dominant_f2.map", "dominant_f2.cro"},
        std::tuple{2, "dominant_f2_maps.txt", "dominant97_f2.raw"}}) {
    SCOPED_TRACE(cross);
    const Loaded loaded = Load(format, peer + map, peer + cross);
    EXPECT_EQ(loaded.error, "(no error)");
    EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings.front();
  }
  const std::string lethal = peer + "lethal_region.raw";
  const Loaded loaded = Load(2, peer + "lethal_region_maps.txt", lethal);
  EXPECT_EQ(loaded.error, "(no error)");
  EXPECT_EQ(loaded.warnings, std::vector<std::string>{
                                 Warning(lethal, "F2", "the homozygote P2 (\"B\")",
                                         "51 of the 2121 codominant genotypes (2.4", "25", "1")});
  const struct {
    std::string data, seen;
  } refused[] = {{"bc_as_f2.raw", "0 of its 11197 codominant genotypes (0"},
                 {"ril_as_f2.raw", "0 of its 11400 codominant genotypes (0"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.data);
    EXPECT_EQ(LoadError(2, peer + "dominant_f2_maps.txt", peer + r.data),
              Refusal(peer + r.data, "F2", "the homozygote P2 (\"B\")", "25", r.seen,
                      "a backcross to P1 (B1)", "1"));
  }
}

// Crosses that R/qtl simulated and wrote in both dialects under the name of another population
// (120 to 150 of their individuals; the QTL Cartographer files name the parents the other way
// round): a backcross named F2 with one stray dominant code per marker ("D", "10"), which leaves
// its markers codominant; F2 data of dominant markers named RI (with two codominant markers), DH
// and BC1, whose dominant markers segregate 3:1 where those populations show 1:1; and a
// backcross with 3 % genotyping errors named F2, whose P2 homozygote is short on every
// chromosome. Each is refused naming the population its ratios fit. An F2 whose chromosome 3
// is lethal to most P2 homozygotes around one locus loads without a word in both dialects.
TEST(DeclaredPopulation, CrossesLabelledAsAnotherPopulationAreRefusedByTheirRatios) {
  const std::string peer = Fixture("peer4/");
  const std::string f2 = "an F2";
  const std::string b1 = "a backcross to P1 (B1)";
  const std::string b2 = "a backcross to P2 (B2)";
  const struct {
    const char* cross;
    int format;
    std::string expected;  // with <data> for the data file's path
  } cases[] = {
      {"bc_as_f2_stray.raw", 2,
       Refusal("<data>", "F2", "the homozygote P2 (\"B\")", "25",
               "0 of its 5470 codominant genotypes (0", b1, "1")},
      {"bc_as_f2_stray.cro", 1,
       Refusal("<data>", "F2", "the homozygote P1 (\"2\")", "25",
               "0 of its 5470 codominant genotypes (0", b2, "4")},
      {"f2dom_as_ril.raw", 2,
       RatioRefusal("<data>", "RI", "the homozygote P1 (\"A\")", "50",
                    "1049 of its 4350 such genotypes (24.1", "under 37.5", 5, "at most 27.9", f2,
                    "25", "1")},
      {"f2dom_as_ril.cro", 1,
       RatioRefusal("<data>", "RI", "the homozygote P2 (\"0\")", "50",
                    "1049 of its 4350 such genotypes (24.1", "under 37.5", 5, "at most 27.9", f2,
                    "25", "4")},
      {"f2dom_as_dh.raw", 2,
       RatioRefusal("<data>", "DH", "the homozygote P2 (\"B\")", "50",
                    "2169 of its 8250 such genotypes (26.3", "under 37.5", 5, "at most 29.5", f2,
                    "25", "1")},
      {"f2dom_as_dh.cro", 1,
       RatioRefusal("<data>", "DH", "the homozygote P1 (\"2\")", "50",
                    "2169 of its 8250 such genotypes (26.3", "under 37.5", 5, "at most 29.5", f2,
                    "25", "4")},
      {"bc_as_f2_errors.raw", 2,
       RatioRefusal("<data>", "F2", "the homozygote P2 (\"B\")", "25",
                    "109 of its 6600 such genotypes (1.65", "under 12.5", 5, "at most 2.12", b1,
                    "0", "1")},
      {"bc_as_f2_errors.cro", 1,
       RatioRefusal("<data>", "F2", "the homozygote P1 (\"2\")", "25",
                    "109 of its 6600 such genotypes (1.65", "under 12.5", 5, "at most 2.12", b2,
                    "0", "4")},
      {"f2dom_as_bc1.raw", 2,
       RatioRefusal("<data>", "BC1", "the homozygote P1 (\"A\")", "50",
                    "2169 of its 8250 such genotypes (26.3", "under 37.5", 5, "at most 29.5", f2,
                    "25", "1")},
      {"f2dom_as_bc1.cro", 1,
       RatioRefusal("<data>", "B1", "the homozygote P1 (\"2\")", "50",
                    "2169 of its 8250 such genotypes (26.3", "under 37.5", 5, "at most 29.5", f2,
                    "25", "4")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cross);
    const std::string data_path = peer + c.cross;
    const std::string map = peer + (c.format == 2 ? "five_maps.txt" : "five.map");
    EXPECT_EQ(LoadError(c.format, map, data_path), Replace(c.expected, "<data>", data_path));
  }
  for (const auto& [format, map, cross] :
       {std::tuple{2, "lethal_maps.txt", "lethal_one_chromosome.raw"},
        std::tuple{1, "lethal.map", "lethal_one_chromosome.cro"}}) {
    SCOPED_TRACE(cross);
    const Loaded loaded = Load(format, peer + map, peer + cross);
    EXPECT_EQ(loaded.error, "(no error)");
    EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings.front();
  }
}

// Where one chromosome alone tells the populations apart, its departure may be a distorted
// region: F2 data of dominant markers named BC1 whose chromosomes 2 to 5 are untyped load with
// a warning that names the class, its share, the chromosome and the population it is like.
TEST(DeclaredPopulation, OneChromosomeThatDepartsIsWarnedOf) {
  const ScratchDir dir;
  std::istringstream in(ReadText(Fixture("peer4/f2dom_as_bc1.raw")));
  std::string text;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("*D", 0) == 0 && line.rfind("*D1M", 0) != 0) {
      const std::size_t codes = line.find(' ');
      for (std::size_t k = codes; k < line.size(); ++k) {
        if (line[k] == 'A' || line[k] == 'C') line[k] = '-';
      }
    }
    text += line + "\n";
  }
  const std::string data_path = dir.Write("one.raw", text);
  const Loaded loaded = Load(2, Fixture("peer4/five_maps.txt"), data_path);
  EXPECT_EQ(loaded.error, "(no error)");
  ASSERT_FALSE(loaded.warnings.empty());
  EXPECT_EQ(loaded.warnings.front(),
            "Warning: the homozygote P1 (\"A\") stands in only 455 of the 1650 genotypes that tell "
            "it (27.6 %) of the data file \"" +
                data_path +
                "\", where population type BC1 expects 50 %, and under 37.5 % on chromosome chr1, "
                "the only one that tells a BC1 from an F2, whose ratios the genotypes fit there: "
                "with fewer than 4 such chromosomes the data are read as a BC1 population with "
                "distorted segregation (if they are of another population, correct the population "
                "type in line 1).");
}

// The heterozygotes of inbred lines are counted against the markers that can show them, the
// codominant ones: RI lines of 40 individuals, four dominant markers ("not P2" beside P2, 1:1)
// on chromosome 1 and two codominant markers on chromosome 2, the last with heterozygotes. The
// limit for 40 lines is 12.5 % and two binomial standard deviations, 12.5 + 2 sqrt(0.125 *
// 0.875 / 40) = 22.96 %. Against all 240 genotypes 19 heterozygotes would be a few (7.9 %) and
// read as missing; against the 80 genotypes of the markers that can show them (23.75 %) they
// are a wrong population's and refused, with the share, the limit and the population the
// codominant genotypes come nearest (30 P1, 19 F1 and 31 P2, nearest 1:2:1). With 18 heterozygotes
// (22.5 %) and with 2 (2.5 %) they are read as missing, with their share.
TEST(DeclaredPopulation, HeterozygotesOfLinesAreCountedAtCodominantMarkers) {
  const ScratchDir dir;
  const std::string map = dir.Write(
      "ri.map",
      "_Chromosomes\t2\n_MarkerNumbers\t4\t2\n_MapFunction\tK\n*MapBegin*\nMarker#\tChr1\tChr2\n"
      "1\t0\t0\n2\t10\t10\n3\t10\n4\t10\n*MapEnd*\n");
  auto lines = [&](int heterozygotes) {
    std::ostringstream text;
    text << "_Population\tRI\n_Genotypes\t40\n_Observations\t40\n_Environments\tno\n"
            "_Replications\tno\n_TraitNumber\t1\n_TotalMarker\t6\n"
            "_MarkerCode\tP1=A\tP2=B\tF1=H\tF1P1=D\tF1P2=C\n*MarkerBegin*\n"
            "_Genotype\tm1\tm2\tm3\tm4\tm5\tm6\t;\n";
    for (int i = 0; i < 40; ++i) {
      text << "i" << i + 1;
      for (int m = 0; m < 4; ++m) text << '\t' << ((i + m) % 2 == 0 ? 'D' : 'B');
      text << '\t' << (i % 2 == 0 ? 'A' : 'B');
      text << '\t' << (i < heterozygotes ? 'H' : i % 2 == 0 ? 'A' : 'B') << "\t;\n";
    }
    text << "*MarkerEnd*\n*TraitBegin*\nInd#\ty\t;\n";
    for (int i = 0; i < 40; ++i) text << "i" << i + 1 << "\t" << 10 + i % 7 << "\t;\n";
    text << "*TraitEnd*\n";
    return dir.Write("ri" + std::to_string(heterozygotes) + ".txt", text.str());
  };
  const std::string many = lines(19);
  EXPECT_EQ(LoadError(0, map, many),
            "Marker genotype \"H\" of marker \"m6\" from ind. I1 can not occur in population RI! "
            "Please check the data file.\nA RI population carries no heterozygote beyond residual "
            "heterozygosity: the heterozygote F1 (\"H\") stands in 19 of the 80 genotypes of its "
            "codominant markers (23.8 %) in the data file \"" +
                many +
                "\" (line 11), above the limit of 23 % for 40 lines (the 12.5 % that lines derived "
                "at F4 keep, raised by two binomial standard deviations). Its codominant genotypes "
                "come nearest those of an F2. Check the population type in line 1 "
                "of the data file!");
  const struct {
    int heterozygotes;
    std::string share;
  } read[] = {
      {18,
       "18 of 80 genotypes (22.5 %), above the 12.5 % that lines derived at F4 keep, but "
       "within the 23 % that 40 such lines can show."},
      {2, "2 of 80 genotypes (2.5 %), within the 12.5 % that lines derived at F4 keep."},
  };
  for (const auto& r : read) {
    SCOPED_TRACE(r.heterozygotes);
    const std::string few = lines(r.heterozygotes);
    const Loaded loaded = Load(0, map, few);
    EXPECT_EQ(loaded.error, "(no error)");
    ASSERT_GE(loaded.warnings.size(), 2u);
    EXPECT_EQ(loaded.warnings.back(),
              "Warning: " + std::to_string(r.heterozygotes) +
                  " genotype(s) on 1 marker(s) of the data file \"" + few +
                  "\" read as missing: a RI population carries no heterozygote (residual "
                  "heterozygosity or genotyping errors). The heterozygotes of its codominant "
                  "markers are " +
                  r.share);
  }
}

}  // namespace
