// Tests of the checks every dialect shares: each case changes one line of a small valid pair
// of files and expects the load (or the check before a run) to refuse it with a message that
// names the file, the place and what is wrong.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "format_test_util.h"
#include "formats/data_creator.h"
#include "formats/data_files.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "tests/formats/load_variant.h"

using format_test::LoadError;
using format_test::Variant;

namespace {

// Each Variant rewrites one line of a pair of fixture files. The cases marked true change the map
// file and expect messages naming it; the others change the data file. LoadError returns the
// message the load throws. The dialect numbers 0, 1 and 2 match the labels own, QTL Cartographer
// and MapMaker.
TEST(InputChecks, EachReaderRefusesBadInputNamingFileAndPlace) {
  const ScratchDir dir;
  const std::string map = dir.File("v.map");
  const std::string dat = dir.File("v.dat");
  // A case can replace a line with itself and change nothing. Such cases test a valid file read in
  // the wrong dialect, or a map and data file given in each other's place, where only the keyword
  // hint tells the user what is wrong.
  const Variant cases[] = {
      {"own data: marker name twice", 0, "one_chromosome.map", "f2_three_individuals.txt", false,
       "m1\tm2\t;", "m1\tm1\t;",
       "The marker name \"m1\" is given twice in the data file \"" + dat + "\" (line 12)"},
      {"own data: individual twice without replications", 0, "one_chromosome.map",
       "f2_three_individuals.txt", false, "i3\t11.0", "i1\t11.0",
       "has two trait records in the data file \"" + dat +
           "\" (trait data lines 1 and 3), which has no replications"},
      {"own data: huge token quoted as an excerpt", 0, "one_chromosome.map",
       "f2_three_individuals.txt", false, "12.5", std::string(5000, 'x'),
       "Invalid trait value \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... (5000 characters)\" of trait"},
      {"own data given as QTL Cartographer", 1, "one_chromosome.map", "f2_three_individuals.txt",
       false, "# Own", "# Own",
       "Can not find the key word \"-cross\" in data file!\nThe data file \"" + dat +
           "\" holds \"_Population\" in line 2, a keyword of a Coravel's own data file: try "
           "--format own."},
      {"QTL Cartographer distance above the bound", 1, "qtlcart/basic.map", "qtlcart/basic.cro",
       true, "12.5000 30.0000", "1e300 30.0000",
       "Invalid distance of the 2th marker in the 1th chromosome!\nIts distance of 1e+300 cM "
       "from the marker before it in the map file \"" +
           map + "\" is above the bound of 200 cM between adjacent markers."},
      {"QTL Cartographer marker numbers contradict", 1, "qtlcart/basic.map", "qtlcart/basic.cro",
       true, "    1    2 m2", "    1    1 m2",
       "The marker number of marker \"m2\" contradicts the others of chromosome 1: each number "
       "from 1 to 3 is given to one marker in line 38 of the map file \"" +
           map + "\"!"},
      {"QTL Cartographer chromosome name twice", 1, "qtlcart/basic.map", "qtlcart/basic.cro", true,
       "2            chr2", "2            chr1",
       "The chromosome name \"CHR1\" is given twice in the map file \"" + map + "\" (line 50)"},
      {"QTL Cartographer unknown cross type", 1, "qtlcart/basic.map", "qtlcart/basic.cro", false,
       "-cross    SF2", "-cross    XYZ",
       "Invalid population type in data file!\nThe cross type \"XYZ\" after \"-cross\" is none "
       "this program knows. The cross types read are"},
      {"MapMaker marker not in the map", 2, "mapmaker/basic.map", "mapmaker/basic.raw", false,
       "*m5 AH-B", "*m9 AH-B",
       "The NO. 5 marker name cannot be found in map file!\nThe marker \"m9\" in line 8 of the "
       "data file \"" +
           dat +
           "\" is not in the map file; 1 marker(s) of the map have no record before it (the "
           "first \"m5\"), so a marker record may be missing."},
      {"MapMaker distance above the bound", 2, "mapmaker/basic.map", "mapmaker/basic.raw", true,
       "30\n0.0 30.0", "300\n0.0 300.0", "Its distance of 300 cM from the marker before it"},
      {"MapMaker files swapped", 2, "mapmaker/basic.raw", "mapmaker/basic.map", false, "*m1 1",
       "*m1 1",
       "holds \"*OrderInfo:\" in line 1, a keyword of a MapMaker/QTL map file: check that the "
       "map and data files are not swapped."},
      {"unknown own population named", 0, "one_chromosome.map", "f2_three_individuals.txt", false,
       "_Population\tF2", "_Population\tQQ",
       "Invalid population type in data file!\nThe population type of the data file \"" + dat +
           "\" is \"QQ\"."},
  };
  // Contains is used rather than equality, because most expected texts are only a part of the
  // message, for example the front of a longer list of types.
  for (const Variant& c : cases) {
    EXPECT_TRUE(Contains(LoadError(dir, c), c.expected)) << c.what;
  }
}

TEST(InputChecks, OwnMapWithChromosomeNameTwiceIsRefused) {
  AnalysisSettings settings;
  const ScratchDir dir;
  const std::string map = dir.Write("twice.map",
                                    "_Chromosomes 2\n_MarkerNumbers 2 2\n*MapBegin*\n"
                                    "Marker# LG1 LG1\n1 0 0\n2 10 10\n*MapEnd*\n");
  // The first argument is the dialect number, as in load below, where 0 reads own-format files.
  Probe population(0);
  EXPECT_EQ(ErrorOf([&] { ReadFiles(population, map, Fixture("roundtrip/f2.txt"), settings); }),
            "The chromosome name \"LG1\" is given twice in the map file \"" + map +
                "\" (line 4): every chromosome needs a name of its own!");
}

// Every '\n' becomes '\r', so each file has carriage returns only. The load must still find two
// markers and the trait name. Markers are numbered from 1, so MkName(2) is the second marker, m2.
TEST(InputChecks, OwnFilesWithCarriageReturnLineEndsReadLikeLineFeeds) {
  AnalysisSettings settings;
  const ScratchDir dir;
  auto with_cr = [](std::string text) {
    for (char& c : text) {
      if (c == '\n') c = '\r';
    }
    return text;
  };
  const std::string map = dir.Write("cr.map", with_cr(ReadText(Fixture("one_chromosome.map"))));
  const std::string records =
      dir.Write("cr.txt", with_cr(ReadText(Fixture("f2_three_individuals.txt"))));
  const std::unique_ptr<data> population =
      data_creator::create(FileDialect::own, map, records, settings);
  EXPECT_EQ(population->TotalMkNum(), 2);
  EXPECT_EQ(population->TraitName(0), "height");
  EXPECT_EQ(population->MkName(2), "m2");
}

// dir.File("") gives the folder's own path. Each file position is tried in turn, and both must
// name the folder as a folder rather than fail to read it.
TEST(InputChecks, FolderGivenAsMapOrDataIsNamedAsFolder) {
  AnalysisSettings settings;
  const ScratchDir dir;
  const std::string folder = dir.File("");
  EXPECT_TRUE(Contains(ErrorOf([&] {
                         data_creator::create(FileDialect::own, Fixture("one_chromosome.map"),
                                              folder, settings);
                       }),
                       "\"" + folder + "\" is a folder, not a file."));
  EXPECT_TRUE(Contains(ErrorOf([&] {
                         data_creator::create(FileDialect::own, folder,
                                              Fixture("f2_three_individuals.txt"), settings);
                       }),
                       "\"" + folder + "\" is a folder, not a file."));
}

// The lines of m1 and m2 are swapped so that m2, numbered 2, comes first. The names must still
// come out in number order, with MkName(1) = m1.
TEST(InputChecks, QtlCartographerMarkerNumbersOrderTheNames) {
  AnalysisSettings settings;
  const ScratchDir dir;
  std::string map = ReadText(Fixture("qtlcart/basic.map"));
  map = Replace(map, "    1    1 m1\n    1    2 m2", "    1    2 m2\n    1    1 m1");
  const std::unique_ptr<data> population =
      data_creator::create(FileDialect::qtl_cartographer, dir.Write("order.map", map),
                           Fixture("qtlcart/basic.cro"), settings);
  EXPECT_EQ(population->MkName(1), "m1");
  EXPECT_EQ(population->MkName(2), "m2");
}

// Own data of five F2 individuals whose genotype and trait lines the cases change.
const char kFiveF2[] =
    "_Population\tF2\n_Genotypes\t5\n_Observations\t5\n_Environments\tno\n"
    "_Replications\tno\n_TraitNumber\t1\n_TotalMarker\t2\n_MarkerCode\tP1=1\tP2=2\tF1=3\n"
    "*MarkerBegin*\n_Genotype\tm1\tm2\t;\n"
    "i1\t1\t2\t;\ni2\t3\t3\t;\ni3\t2\t2\t;\ni4\t1\t1\t;\ni5\t3\t2\t;\n*MarkerEnd*\n"
    "*TraitBegin*\nInd#\theight\t;\n"
    "i1\t12.5\t;\ni2\t10\t;\ni3\t11.0\t;\ni4\t9\t;\ni5\t13\t;\n*TraitEnd*\n";

// Every file here loads without error. Only CheckMappable, run before an analysis, refuses them,
// so ErrorOf wraps that call rather than create.
TEST(InputChecks, TraitsAndMarkersThatNoRunCanMapAreRefused) {
  AnalysisSettings settings;
  const ScratchDir dir;
  struct Case {
    const char* what;
    std::string data;
    std::string expected;
  };
  // Each of the five trait values becomes ".", so the trait has no value at all.
  std::string all_missing = kFiveF2;
  for (const char* value : {"12.5", "10", "11.0", "9", "13"}) {
    all_missing = Replace(all_missing, std::string("\t") + value + "\t;", "\t.\t;");
  }
  std::string monomorphic = kFiveF2;
  // substr(0, 2) keeps the individual's name, for example "i1", and sets both markers to 1. i4
  // already reads 1 1, so every individual ends up 1 1 and neither marker segregates.
  for (const char* row : {"i1\t1\t2", "i2\t3\t3", "i3\t2\t2", "i5\t3\t2"}) {
    monomorphic = Replace(monomorphic, row, std::string(row).substr(0, 2) + "\t1\t1");
  }
  // The last case makes i5's value missing, which leaves 4 records. That is one below the 5 that
  // TooFewRecordsText asks for with one environment.
  const Case cases[] = {
      {"all values missing", all_missing,
       "All values of trait \"height\" are missing: a trait needs values of individuals to be "
       "mapped."},
      {"values so large that sums of squares overflow", Replace(kFiveF2, "12.5", "1e300"),
       "The values of trait \"height\" are too large to analyse (largest 1e+300 in magnitude)"},
      {"no marker segregates", monomorphic, "No marker segregates"},
      // Checked once before any stage, whichever way the effects are estimated.
      {"four records where the tests of effects need five", Replace(kFiveF2, "\t13\t;", "\t.\t;"),
       "Too few jackknife sampling times!\nTrait \"height\" has values of 4 record(s) only: the "
       "tests of QTL effects need the values of at least 5 records."},
  };
  const std::string map = Fixture("one_chromosome.map");
  for (const Case& c : cases) {
    const std::unique_ptr<data> population =
        data_creator::create(FileDialect::own, map, dir.Write("case.txt", c.data), settings);
    EXPECT_TRUE(Contains(ErrorOf([&] { population->CheckMappable(); }), c.expected)) << c.what;
  }
  const std::unique_ptr<data> sound =
      data_creator::create(FileDialect::own, map, dir.Write("sound.txt", kFiveF2), settings);
  // ErrorOf returns "(no error)" when the call throws nothing, so the unchanged five-individual
  // file must pass the check.
  EXPECT_EQ(ErrorOf([&] { sound->CheckMappable(); }), "(no error)");
}

// A trait group holds every one of its traits to the bound a single trait is held to, naming
// the trait: a value of 1e300 in the group's second trait would overflow its sums of squares.
TEST(InputChecks, EveryTraitOfATraitGroupIsHeldToTheBoundOfUsableValues) {
  AnalysisSettings settings;
  const ScratchDir dir;
  // "_TraitNumber\t2\t1,2" declares two traits and groups traits 1 and 2 together, which
  // IsMultiTrait confirms.
  std::string group = Replace(kFiveF2, "_TraitNumber\t1", "_TraitNumber\t2\t1,2");
  group = Replace(group, "Ind#\theight\t;", "Ind#\theight\tweight\t;");
  for (const char* row : {"i1\t12.5", "i2\t10", "i3\t11.0", "i4\t9", "i5\t13"}) {
    // row[1] is the individual's digit, so i1 gets weight 4.1 and i3 gets 4.3. This is the exact
    // text the huge case replaces with 1e300.
    group = Replace(group, std::string(row) + "\t;", std::string(row) + "\t4." + row[1] + "\t;");
  }
  const std::string map = Fixture("one_chromosome.map");
  const std::unique_ptr<data> sound =
      data_creator::create(FileDialect::own, map, dir.Write("group.txt", group), settings);
  ASSERT_TRUE(sound->IsMultiTrait());
  EXPECT_EQ(ErrorOf([&] { sound->CheckMappable(); }), "(no error)");
  const std::unique_ptr<data> huge = data_creator::create(
      FileDialect::own, map,
      dir.Write("huge.txt", Replace(group, "i3\t11.0\t4.3\t;", "i3\t11.0\t1e300\t;")), settings);
  EXPECT_TRUE(Contains(ErrorOf([&] { huge->CheckMappable(); }),
                       "The values of trait \"weight\" are too large to analyse (largest 1e+300 in "
                       "magnitude): scale the trait"));
}

// The five F2 records are relabelled DH, so their heterozygotes "3" are judged against what
// doubled haploids can show.
TEST(InputChecks, HeterozygoteInDoubledHaploidsIsRefused) {
  AnalysisSettings settings;
  const ScratchDir dir;
  const std::string f2_as_dh = Replace(kFiveF2, "_Population\tF2", "_Population\tDH");
  // Heterozygotes in 5 of the 10 genotypes of 5 individuals are above what lines derived at F4
  // show: 12.5 % and two binomial standard deviations, 12.5 + 2 sqrt(0.125 * 0.875 / 5) =
  // 42.1 %. They are refused by name, with the share, the limit and the population the
  // genotypes come nearest (1 P1, 5 F1, 4 P2: a backcross to P2).
  const std::string declared = ErrorOf([&] {
    data_creator::create(FileDialect::own, Fixture("one_chromosome.map"),
                         dir.Write("f2.txt", Replace(f2_as_dh, "i4\t1\t1", "i4\t3\t3")), settings);
  });
  EXPECT_EQ(declared,
            "Marker genotype \"3\" of marker \"m1\" from ind. I2 can not occur in population DH! "
            "Please check the data file.\nA DH population carries no heterozygote beyond residual "
            "heterozygosity: the heterozygote F1 (\"3\") stands in 5 of the 10 genotypes of its "
            "codominant markers (50 %) in the data file \"" +
                dir.File("f2.txt") +
                "\" (line 12), above the limit of 42.1 % for 5 lines (the 12.5 % that lines "
                "derived at F4 keep, raised by two binomial standard deviations). Its codominant "
                "genotypes come nearest those of a backcross to P2 (B2). Check the population "
                "type in line 1 of the data file!");
  // One of ten is read as missing, with a warning.
  const std::string dh = Replace(f2_as_dh, "i2\t3\t3", "i2\t1\t1");
  const std::string few = dir.Write("dh.txt", dh);
  const auto read =
      data_creator::create(FileDialect::own, Fixture("one_chromosome.map"), few, settings);
  // Two warnings are expected, one for the marker and one for the whole file, in that order.
  EXPECT_EQ(read->LoadWarnings(),
            (std::vector<std::string>{
                "Warning: marker \"m1\": 1 heterozygous genotype(s) read as missing.",
                "Warning: 1 genotype(s) on 1 marker(s) of the data file \"" + few +
                    "\" read as missing: a DH population carries no heterozygote (residual "
                    "heterozygosity or genotyping errors). The heterozygotes of its codominant "
                    "markers are 1 of 10 genotypes (10 %), within the 12.5 % that lines derived "
                    "at F4 keep."}));
  // With F1=3 dropped from the code line, "3" is no code of this file at all. The load fails with
  // a different message about an invalid genotype type, at I5.
  const std::string undeclared = ErrorOf([&] {
    data_creator::create(FileDialect::own, Fixture("one_chromosome.map"),
                         dir.Write("dh2.txt", Replace(dh, "P1=1\tP2=2\tF1=3", "P1=1\tP2=2")),
                         settings);
  });
  EXPECT_TRUE(Contains(undeclared, "Invalid genotype type of marker \"m1\" from ind. I5"));
  // The other dialects name the heterozygote as their file writes it, not by the code it is
  // stored as (the files of 4 individuals given heterozygotes in half of their codominant
  // genotypes, above the 45.6 % that 4 lines derived at F4 can show).
  const std::string symbols =
      Replace(Replace(Replace(Replace(ReadText(Fixture("mapmaker/basic.raw")), "4 5 2",
                                      "4 5 2 symbols A=A B=B h=H C=C D=D -=-"),
                              "*m1 ABHC", "*m1 ABhC"),
                      "*m3 HH", "*m3 hh"),
              "*m5 AH-B", "*m5 Ah-B");
  // In each dialect, the text from→to switches the declared population to DH (RI0 for QTL
  // Cartographer). The expected message quotes the heterozygote as its file writes it: "1", "H" or
  // "h". The individual is named "1" in all three dialects.
  const struct {
    const char* what;
    FileDialect format;
    std::string map, data, from, to, genotype, marker;
  } dialects[] = {
      {"QTL Cartographer", FileDialect::qtl_cartographer, Fixture("qtlcart/basic.map"),
       Replace(ReadText(Fixture("qtlcart/basic.cro")), "   3  1   2   2\n   2   2   2 11.0",
               "   3  1   1   1\n   1   1   1 11.0"),
       "-cross    SF2", "-cross    RI0", "1", "m2"},
      {"MapMaker/QTL", FileDialect::mapmaker, Fixture("mapmaker/basic.map"),
       Replace(Replace(ReadText(Fixture("mapmaker/basic.raw")), "*m4 BBAA", "*m4 HHHH"), "*m5 AH-B",
               "*m5 HH-B"),
       "data type f2 intercross", "data type dh", "H", "m3"},
      {"MapMaker/QTL symbols", FileDialect::mapmaker, Fixture("mapmaker/basic.map"),
       Replace(Replace(symbols, "*m4 BBAA", "*m4 hhhh"), "*m5 Ah-B", "*m5 hh-B"),
       "data type f2 intercross", "data type dh", "h", "m3"},
  };
  // SCOPED_TRACE labels a failure with its dialect, because the three dialects share the same
  // checks.
  for (const auto& c : dialects) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("dh.dat", Replace(c.data, c.from, c.to));
    const std::string message =
        ErrorOf([&] { data_creator::create(c.format, c.map, path, settings); });
    EXPECT_TRUE(Contains(message, "Marker genotype \"" + c.genotype + "\" of marker \"" + c.marker +
                                      "\" from ind. 1 can not occur in population DH!"))
        << message;
  }
}

// Doubled haploids and recombinant inbred lines carry no heterozygote, so their dominant codes
// tell the genotype: "not P2" is P1 and "not P1" is P2. They are read so, with one warning per
// marker and a closing count, in every dialect, and the lines load as the same file with the
// homozygotes written out.
TEST(InputChecks, DominantCodesOfHomozygousLinesAreReadAsTheirHomozygote) {
  AnalysisSettings settings;
  const ScratchDir dir;
  // RI records get the dominant codes 4 (F1P1, not P2) and 5 (F1P2, not P1). i2 gets 4 at m1 and 5
  // at m2, and i5 gets 5 at m1.
  std::string ri = Replace(kFiveF2, "_Population\tF2", "_Population\tRI");
  ri = Replace(ri, "P1=1\tP2=2\tF1=3", "P1=1\tP2=2\tF1P1=4\tF1P2=5");
  ri = Replace(Replace(ri, "i2\t3\t3", "i2\t4\t5"), "i5\t3\t2", "i5\t5\t2");
  // The same file with each dominant code written as the homozygote it leaves: 4 → 1 and 5 → 2.
  const std::string written_out =
      Replace(Replace(ri, "i2\t4\t5", "i2\t1\t2"), "i5\t5\t2", "i5\t2\t2");
  const std::string map = Fixture("one_chromosome.map");
  const std::string path = dir.Write("ri.txt", ri);
  // The first argument is the dialect number, and the population is built as RI before the files
  // are read.
  auto load = [&](int format, const std::string& map_path, const std::string& data_path) {
    auto pop = std::make_unique<Probe>(format, int(PopCode::RI));
    ReadFiles(*pop, map_path, data_path, settings);
    return pop;
  };
  const auto dominant = load(0, map, path);
  const auto homozygotes = load(0, map, dir.Write("ri_out.txt", written_out));
  // Three dominant codes are counted: two at m1 (i2 and i5) and one at m2 (i2). That gives 3
  // genotypes on 2 markers, with one warning per marker and then the total.
  EXPECT_EQ(dominant->LoadWarnings(),
            (std::vector<std::string>{
                "Warning: marker \"m1\": 2 genotype(s) of a dominant code read as the homozygote "
                "it leaves.",
                "Warning: marker \"m2\": 1 genotype(s) of a dominant code read as the homozygote "
                "it leaves.",
                "Warning: 3 genotype(s) on 2 marker(s) of the data file \"" + path +
                    "\" carry a dominant code, read as the homozygote it leaves: a RI population "
                    "carries no heterozygote, so \"4\" (not P2) is P1 and \"5\" (not P1) is P2."}));
  EXPECT_TRUE(homozygotes->LoadWarnings().empty());
  // _genotypes is indexed by chromosome, then individual, then marker. [0][1] holds i2's two
  // codes, and [0][4] holds i5's two codes.
  EXPECT_EQ(dominant->_genotypes, homozygotes->_genotypes);
  EXPECT_EQ(dominant->_genotypes[0][1], (std::vector<char>{'1', '2'}));
  EXPECT_EQ(dominant->_genotypes[0][4], (std::vector<char>{'2', '2'}));

  // R/qtl exports recombinant inbred lines to QTL Cartographer with its own dominant codes as
  // 10 (not P1) and 12 (not P2); a heterozygote (1) stays refused.
  const std::string cro = ReadText(Fixture("qtlcart/rqtl_risib.cro"));
  const std::string cart_map = Fixture("qtlcart/rqtl_risib.map");
  // This is the text of the first individual's codes. Its first and fifth codes are rewritten as
  // the dominant codes 10 and 12, which must read back to exactly the genotypes of the unchanged
  // file.
  const std::string first = "1 1\n       0 0 0 0 2 2 2 2 2 2 2 2\n";
  const std::string cart =
      dir.Write("ri.cro", Replace(cro, first, "1 1\n       10 0 0 0 12 2 2 2 2 2 2 2\n"));
  const auto cart_dominant = load(1, cart_map, cart);
  const auto cart_plain = load(1, cart_map, Fixture("qtlcart/rqtl_risib.cro"));
  EXPECT_EQ(cart_dominant->_genotypes, cart_plain->_genotypes);
  EXPECT_EQ(cart_dominant->LoadWarnings().back(),
            "Warning: 2 genotype(s) on 2 marker(s) of the data file \"" + cart +
                "\" carry a dominant code, read as the homozygote it leaves: a RI population "
                "carries no heterozygote, so \"12\" (not P2) is P1 and \"10\" (not P1) is P2.");
  // A single heterozygote (1) is residual heterozygosity or an error: read as missing.
  const std::string heterozygote =
      dir.Write("het.cro", Replace(cro, first, "1 1\n       10 0 0 0 1 2 2 2 2 2 2 2\n"));
  const auto cart_heterozygote = load(1, cart_map, heterozygote);
  std::vector<std::vector<std::vector<char>>> expected = cart_plain->_genotypes;
  expected[0][0][4] = '.';
  EXPECT_EQ(cart_heterozygote->_genotypes, expected);
  const std::vector<std::string>& warnings = cart_heterozygote->LoadWarnings();
  // The 10 in the same line also gives dominant-code warnings, so only the last two warnings are
  // compared.
  ASSERT_GE(warnings.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(warnings.end() - 2, warnings.end()),
            (std::vector<std::string>{
                "Warning: marker \"D1M5\": 1 heterozygous genotype(s) read as missing.",
                "Warning: 1 genotype(s) on 1 marker(s) of the data file \"" + heterozygote +
                    "\" read as missing: a RI population carries no heterozygote (residual "
                    "heterozygosity or genotyping errors). The heterozygotes of its codominant "
                    "markers are 1 of 480 genotypes (0.208 %), within the 12.5 % that lines "
                    "derived at F4 keep."}));
}

// An unknown population type is followed by the list of the types read.
TEST(InputChecks, UnknownPopulationTypesListThoseRead) {
  // The own reader's message is compared in full. The MapMaker message shows the type it read
  // upper-cased, "XYZ" from "xyz". QTL Cartographer has its own list of cross types, so only its
  // start is checked.
  AnalysisSettings settings;
  const ScratchDir dir;
  const std::string types =
      "The population types are DH, RI (or RIL), B1 (or BC1, BC), B2 (or BC2), F2 (or IF2DH, "
      "PF2DH), IF2RI (or PF2RI), RIB1 (or RIBC1), RIB2 (or RIBC2), RIX, and names of generation "
      "steps B1 to B4, F and D (a BxFy cross, such as B1F), in any case.";
  const std::string own =
      dir.Write("own.txt", Replace(kFiveF2, "_Population\tF2", "_Population\tQQ"));
  EXPECT_EQ(ErrorOf([&] {
              data_creator::create(FileDialect::own, Fixture("one_chromosome.map"), own, settings);
            }),
            "Invalid population type in data file!\nThe population type of the data file \"" + own +
                "\" is \"QQ\". " + types);
  const std::string raw =
      dir.Write("mm.raw", Replace(ReadText(Fixture("mapmaker/basic.raw")), "f2 intercross", "xyz"));
  EXPECT_TRUE(Contains(ErrorOf([&] {
                         data_creator::create(FileDialect::mapmaker, Fixture("mapmaker/basic.map"),
                                              raw, settings);
                       }),
                       "is \"XYZ\". " + types));
  const std::string cro = dir.Write(
      "qc.cro", Replace(ReadText(Fixture("qtlcart/basic.cro")), "-cross    SF2", "-cross    F3"));
  EXPECT_TRUE(Contains(ErrorOf([&] {
                         data_creator::create(FileDialect::qtl_cartographer,
                                              Fixture("qtlcart/basic.map"), cro, settings);
                       }),
                       "is none this program knows. The cross types read are RI0"));
}

// Five records are needed with one environment and nine with two. Excerpt keeps a short word whole
// but cuts a 41-character word to 32 characters and appends its length. NumberText writes 1e300 as
// "1e+300" and 12.5 unchanged.
TEST(InputChecks, MessagePiecesStayShortAndReadable) {
  EXPECT_EQ(input_checks::TooFewRecordsText("height", 2, 1),
            "Trait \"height\" has values of 2 record(s) only: the tests of QTL effects need the "
            "values of at least 5 records.");
  EXPECT_EQ(input_checks::TooFewRecordsText("height", 6, 2),
            "Trait \"height\" has values of 6 record(s) only: the tests of QTL effects need the "
            "values of at least 9 records (2 environments).");
  EXPECT_EQ(input_checks::Excerpt("abc"), "abc");
  EXPECT_EQ(input_checks::Excerpt(std::string(41, 'a')),
            std::string(32, 'a') + "... (41 characters)");
  EXPECT_EQ(input_checks::NumberText(1e300), "1e+300");
  EXPECT_EQ(input_checks::NumberText(12.5), "12.5");
  // Only the quoted 100-digit word is cut. The 53-character path given as the second argument
  // stays whole, even though it is longer than the 32-character excerpt.
  EXPECT_EQ(
      input_checks::ShortenLongWords(
          "bad \"" + std::string(100, '9') + "\" in /a/" + std::string(50, 'p'),
          "/a/" + std::string(50, 'p')),
      "bad \"" + std::string(32, '9') + "... (100 characters)\" in /a/" + std::string(50, 'p'));
}

}  // namespace
