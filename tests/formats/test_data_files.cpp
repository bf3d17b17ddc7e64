// The place that every reader's refusal ends with: one table over the readers of each dialect
// (map and data, and the scan of the data file by the factory), each case a small valid pair of
// files with one text changed, the message as the readers give it followed by the file, the
// line and the value. Also the checks that came with it: whole header counts, keywords given
// once, one code per marker class, the MapMaker/QTL order list and names in printable ASCII.
// Last the export of a loaded population: the targets it refuses before writing anything, and
// the pair of files that replaces the earlier pair whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "formats/data_files.h"
#include "formats/format_mapmaker.h"
#include "formats/data_creator.h"
#include "tests/formats/load_variant.h"
#include "tests/population/format_test_util.h"

using format_test::LoadError;
using format_test::Variant;

namespace {

// Each pair of names below is a small valid map and data file of one dialect; every variant in the
// table starts from one of these pairs and changes a single text in it.
const char kOwnMap[] = "one_chromosome.map";
const char kOwnData[] = "f2_three_individuals.txt";
const char kCartMap[] = "qtlcart/basic.map";
const char kCartData[] = "qtlcart/basic.cro";
const char kMmMap[] = "mapmaker/basic.map";
const char kMmData[] = "mapmaker/basic.raw";

// Each case swaps one text for another in the map file, when its boolean is true, or else in the
// data file. The expected message is the reader's own sentence, then a line naming the file and
// the line number, then the value read or the whole line in quotes. The second field is 0, 1 or 2
// with the own, QTL Cartographer and MapMaker/QTL pairs in turn.
TEST(ReaderPlaces, EveryReaderEndsItsMessageWithFileLineAndValue) {
  const ScratchDir dir;
  // The messages quote the paths of the variant files as they are written into the scratch folder,
  // so the expected strings are built from the same folder.
  const std::string map = "\"" + dir.File("v.map") + "\"";
  const std::string dat = "\"" + dir.File("v.dat") + "\"";
  const Variant cases[] = {
      // Own map.
      {"own map: count with junk", 0, kOwnMap, kOwnData, true, "_Chromosomes 1",
       "_Chromosomes 1abc",
       "Invalid chromosome number after \"_Chromosomes\" in map file!\nIn line 1 of the map file " +
           map + ", at \"1abc\"."},
      {"own map: marker count not whole", 0, kOwnMap, kOwnData, true, "_MarkerNumbers 2",
       "_MarkerNumbers 2.5",
       "The 1th marker number after \"_MarkerNumbers\" is invalid in map file!\nThe marker count "
       "\"2.5\" of chromosome 1 is no whole number.\nIn line 2 of the map file " +
           map + ", at \"2.5\"."},
      {"own map: distance out of bounds", 0, kOwnMap, kOwnData, true, "2 10", "2 300",
       "Invalid distance of the 2th marker in the 1th chromosome!\nIn line 6 of the map file " +
           map + ", at \"300\"."},
      {"own map: surplus distance", 0, kOwnMap, kOwnData, true, "1 0\n", "1 0 0\n",
       "Too many distances specified in line 2 in map file!\nIn line 5 of the map file " + map +
           ": \"1 0 0\"."},
      {"own map: keyword twice", 0, kOwnMap, kOwnData, true, "_MarkerNumbers 2\n",
       "_MarkerNumbers 2\n_markernumbers 2\n",
       "The key word \"_markernumbers\" is given twice in map file, in lines 2 and 3!\nIn line 3 "
       "of "
       "the map file " +
           map + ", at \"_markernumbers\"."},
      {"own map: end keyword missing", 0, kOwnMap, kOwnData, true, "*MapEnd*", "",
       "Can not find the key word \"*MapEnd*\"!\nIn the map file " + map + "."},
      // Own data.
      {"own data: count not whole", 0, kOwnMap, kOwnData, false, "_Genotypes\t3", "_Genotypes\t3.7",
       "Invalid genotype number in data file!\nIn line 3 of the data file " + dat +
           ", at \"3.7\"."},
      {"own data: display scale no number", 0, kOwnMap, kOwnData, false, "_Genotypes\t3",
       "_Genotypes\t3 abc",
       "Invalid display scale of individual genotype estimation in data file!\nIn line 3 of the "
       "data file " +
           dat + ", at \"abc\"."},
      {"own data: keyword twice", 0, kOwnMap, kOwnData, false, "_Replications\tno",
       "_Replications\tno\n_Population\tBC1",
       "The key word \"_Population\" is given twice in data file, in lines 2 and 7!\nIn line 7 of "
       "the data file " +
           dat + ", at \"_Population\"."},
      {"own data: surplus genotype", 0, kOwnMap, kOwnData, false, "i2\t3\t.\t;", "i2\t3\t.\t7\t;",
       "Too many marker data of ind. I2 specified in data file!\nIn line 14 of the data file " +
           dat + ": \"i2\t3\t.\t7\t;\"."},
      {"own data: undeclared genotype", 0, kOwnMap, kOwnData, false, "i3\t2\t2\t;", "i3\t2\tX\t;",
       "Invalid genotype type of marker \"m2\" from ind. I3 in data file!\nIn line 15 of the data "
       "file " +
           dat + ", at \"X\"."},
      {"own data: record of an individual not genotyped", 0, kOwnMap, kOwnData, false, "i3\t11.0",
       "i9\t11.0",
       "No predefined ind. I9 in data file!\nIn line 21 of the data file " + dat + ", at \"I9\"."},
      {"own data: one code for two classes", 0, kOwnMap, kOwnData, false, "F1=3", "F1=1",
       "The marker code \"1\" is given to P1 and F1 in data file: every class needs a code of its "
       "own!\nIn line 9 of the data file " +
           dat + ": \"_MarkerCode\tP1=1\tP2=2\tF1=1\tF1P1=4\tF1P2=5\"."},
      {"own data: trait section missing", 0, kOwnMap, kOwnData, false, "*TraitEnd*", "",
       "Can not find the key word \"*TraitEnd*\" in data file!\nIn the data file " + dat + "."},
      {"own data: name outside printable ASCII", 0, kOwnMap, kOwnData, false, "i2\t3",
       "Ji\xC5\x99\xC3\xAD\t3",
       "A character outside printable ASCII in the data file: names and values are read in "
       "printable ASCII only!\nIn line 14 of the data file " +
           dat + ", at \"Ji\xC5\x99\xC3\xAD\"."},
      {"own map: name outside printable ASCII", 0, kOwnMap, kOwnData, true, "LG1",
       "\xE6\xA0\x87\xE8\xAE\xB0"
       "2",
       "A character outside printable ASCII in the map file: names and values are read in "
       "printable ASCII only!\nIn line 4 of the map file " +
           map +
           ", at \"\xE6\xA0\x87\xE8\xAE\xB0"
           "2\"."},
      {"factory scan: no trait count", 0, kOwnMap, kOwnData, false, "_TraitNumber\t1",
       "_TraitNumber",
       "data_creator:: No traits found after \"_TraitNumber\" in data file! "
       "data_creator::read_trait_type\nThe line of \"_TraitNumber\" gives no number of "
       "traits.\nIn line 7 of the data file " +
           dat + ": \"_TraitNumber\"."},
      // QTL Cartographer.
      {"QTL Cartographer map: marker count", 1, kCartMap, kCartData, true,
       "-Number   |       3       2", "-Number   |       3       1",
       "The 2th marker number after \"-Numbers\" is invalid in map file!\nThe marker count \"1\" "
       "of chromosome 2 is too small: a chromosome needs at least 2 markers, the ends of its "
       "intervals.\nIn line 30 of the map file " +
           map + ", at \"1\"."},
      {"QTL Cartographer map: chromosome count", 1, kCartMap, kCartData, true, "-c          2",
       "-c          0",
       "Invalid chromosome number after \"-c\" in map file!\nIn line 14 of the map file " + map +
           ", at \"0\"."},
      {"QTL Cartographer cross: sample size", 1, kCartMap, kCartData, false, "-n          4",
       "-n          0",
       "Invalid genotype number in data file!\nIn line 5 of the data file " + dat + ", at \"0\"."},
      {"QTL Cartographer cross: genotype code", 1, kCartMap, kCartData, false,
       "          2   1   0", "          2   7   0",
       "Invalid marker type at marker \"m2\" of ind. 1 in data file!\nIn line 14 of the data "
       "file " +
           dat + ", at \"7\"."},
      // MapMaker/QTL.
      {"MapMaker/QTL map: chromosome count", 2, kMmMap, kMmData, true, "*Chromosomes: 2",
       "*Chromosomes: x",
       "Invalid chromosome number!\nIn line 9 of the map file " + map + ", at \"x\"."},
      {"MapMaker/QTL map: marker index", 2, kMmMap, kMmData, true, "0 1 2", "0 1 7",
       "Invalid marker index in marker 3 of chromosome 1!\nIn line 11 of the map file " + map +
           ", at \"7\"."},
      {"MapMaker/QTL raw: genotype symbol", 2, kMmMap, kMmData, false, "*m4 BBAA", "*m4 BBXA",
       "Invalid marker type exist at marker 4\nIn line 7 of the data file " + dat + ", at \"X\"."},
      {"MapMaker/QTL raw: sample size", 2, kMmMap, kMmData, false, "4 5 2", "0 5 2",
       "Invalid sample number(genotype number) in data file!\nIn line 2 of the data file " + dat +
           ": \"0 5 2\"."},
  };
  // EXPECT_EQ goes on after a mismatch and tags it with the case's description, so one run reports
  // every reader whose message drifted.
  for (const Variant& v : cases) {
    EXPECT_EQ(LoadError(dir, v), v.expected) << v.what;
  }
}

// The MapMaker/QTL map places markers by the order of the list lines that start with "*", not by
// anything written after a name on those lines.
TEST(ReaderPlaces, MapMakerOrderListKeepsTheOrderOfItsLines) {
  const ScratchDir dir;
  // The fixture's list holds *m1 to *m5, one per line, and its first chromosome takes the first
  // three, so the in-order probe serves as the reference for the variants below.
  const std::string text = ReadText(Fixture(kMmMap));
  Probe in_order(2);
  ReadMapMM(in_order, dir.Write("a.map", text));
  EXPECT_EQ(in_order._mk_names[0], (std::vector<std::string>{"m1", "m2", "m3"}));
  // MapMaker writes columns of its own after each name, the first 0 for every marker: they are
  // not read, and the list keeps the order of its lines.
  const std::string list = "*m1 1\n*m2 2\n*m3 3\n*m4 4\n*m5 5\n";
  // The same five names with MapMaker's trailing columns replace the plain list whole; Replace
  // needs the list text exactly as in the fixture, or nothing would change.
  const std::string columns =
      "*m1      0   0.01000   -1   -1   -1   -1   -1    0    0\n"
      "*m2      0   0.01000   -1   -1   -1   -1   -1    0    0\n"
      "*m3      0   0.01000   -1   -1   -1   -1   -1    0    0\n"
      "*m4      0   0.01000   -1   -1   -1   -1   -1    0    0\n"
      "*m5      0   0.01000   -1   -1   -1   -1   -1    0    0\n";
  Probe mapmaker(2);
  ReadMapMM(mapmaker, dir.Write("b.map", Replace(text, list, columns)));
  // Both the names per chromosome and the distances must match the plain list, so the extra
  // columns are neither read as positions nor as distances.
  EXPECT_EQ(mapmaker._mk_names, in_order._mk_names);
  EXPECT_EQ(mapmaker._mk_dst, in_order._mk_dst);
  // Numbers that would place the markers otherwise change nothing either.
  Probe numbered(2);
  // Repeated numbers, a non-number "x" and a zero would all fail if they were parsed as indexes,
  // so an equal result shows the column after the name is skipped.
  ReadMapMM(numbered,
            dir.Write("c.map", Replace(text, list, "*m1 5\n*m2 5\n*m3 x\n*m4 0\n*m5 9\n")));
  EXPECT_EQ(numbered._mk_names, in_order._mk_names);
  // Lines in another order give the markers other places.
  Probe reordered(2);
  // With the lines m4, m2, m5, m1, m3 the first chromosome takes the first three in that order:
  // m4, m2, m5.
  ReadMapMM(reordered,
            dir.Write("d.map", Replace(text, list, "*m4 4\n*m2 2\n*m5 5\n*m1 1\n*m3 3\n")));
  EXPECT_EQ(reordered._mk_names[0], (std::vector<std::string>{"m4", "m2", "m5"}));
  // A name listed twice stays a fault.
  const std::string path = dir.Write("e.map", Replace(text, "*m2 2", "*m1 2"));
  Probe twice(2);
  EXPECT_EQ(ErrorOf([&] { ReadMapMM(twice, path); }),
            "Marker \"m1\" is listed twice in line 3 of the map file \"" + path + "\"!");
}

// The export of a loaded own-format pair, with the files it read in a scratch folder.
class Export : public testing::Test {
 protected:
  // SetUp copies the own pair into the scratch folder and loads it. This way links, folders and
  // export targets can point at the very files that were read without touching the fixtures.
  void SetUp() override {
    map_path = dir.Write("in.map", ReadText(Fixture(kOwnMap)));
    data_path = dir.Write("in.txt", ReadText(Fixture(kOwnData)));
    // ErrorOf yields "(no error)" when the call throws nothing; ASSERT stops the test here, since
    // every check below needs a loaded population.
    ASSERT_EQ(ErrorOf([&] { ReadFiles(population, map_path, data_path, settings); }), "(no error)");
    // An earlier pair with known text, which the export tests overwrite or must leave as it was.
    old_map = dir.Write("old.map", "earlier map\n");
    old_data = dir.Write("old.txt", "earlier data\n");
  }
  // The names in the folder, so that a test sees every file an export left behind.
  std::set<std::string> Names() const {
    // The iterator lists only the folder's direct entries, and the set sorts them, so two listings
    // compare equal whatever order the file system gives.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  ScratchDir dir;
  AnalysisSettings settings;
  // The 0 goes with the own dialect, the same as the pair that SetUp reads.
  Probe population{0};
  std::string map_path, data_path, old_map, old_data;
};

TEST_F(Export, RefusesEveryTargetThatIsNoNewOutputBeforeWritingAnything) {
  const std::string link_to_map = dir.File("link.map");
  // A symbolic link that resolves to the map file read, so a refusal must follow the link rather
  // than compare names.
  ASSERT_EQ(symlink(map_path.c_str(), link_to_map.c_str()), 0);
  const std::string hard_data = dir.File("hard.txt");
  // A hard link shares the data file's inode under another name; only a comparison of file
  // identity, not of paths, can find it.
  ASSERT_EQ(link(data_path.c_str(), hard_data.c_str()), 0);
  const std::string sub = dir.File("sub");
  std::filesystem::create_directory(sub);
  const std::string fifo = dir.File("pipe");
  // A FIFO with no reader; opening it for writing would block under POSIX, so this case expects
  // the refusal from the file's type.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A file passed to SaveFiles as an extra input under the kind "result"; exporting onto it must
  // be refused like exporting onto the map or data file read.
  const std::string result = dir.Write("r.crv", "// Result file of Coravel\n");
  // Never created, so its absence after each case shows that a refused export left no output
  // behind.
  const std::string fresh = dir.File("new.txt");
  // The message names the target as the caller gave it and the input by the path it was read from.
  // In the link case, for instance, it quotes link.map and then the real in.map.
  const auto input_clash = [](const std::string& what, const std::string& target,
                              const std::string& kind, const std::string& input) {
    return "The exported " + what + " file \"" + target + "\" is the " + kind + " file \"" +
           input + "\": give the exported " + what + " file a name of its own!";
  };
  // The map target comes first in each case and the data target second; when both are refusable,
  // the expected message shows which one is checked first, as in the device case where only the
  // data target is.
  const struct {
    const char* what;
    std::string map, data, expected;
  } cases[] = {
      {"the data file read, as map", data_path, fresh,
       input_clash("map", data_path, "data", data_path)},
      {"a link to the map file read", dir.File("m.map"), link_to_map,
       input_clash("data", link_to_map, "map", map_path)},
      {"a hard link of the data file read", hard_data, fresh,
       input_clash("map", hard_data, "data", data_path)},
      {"the map file read through another folder", sub + "/../in.map", fresh,
       input_clash("map", sub + "/../in.map", "map", map_path)},
      {"an input the caller names", dir.File("m.map"), result,
       input_clash("data", result, "result", result)},
      {"one file for both", fresh, dir.File("sub/../new.txt"),
       "The exported map file and data file are the same file \"" + fresh +
           "\": give each a name of its own!"},
      {"a folder", sub, fresh,
       "Can not open the file to save map information!\n\"" + sub + "\": it is a folder."},
      {"a device", dir.File("m.map"), "/dev/null",
       "Can not open a file to save data!\n\"/dev/null\": it is no regular file (a device, a "
       "pipe or a socket)."},
      {"a pipe without a reader", fifo, fresh,
       "Can not open the file to save map information!\n\"" + fifo +
           "\": it is no regular file (a device, a pipe or a socket)."},
  };
  // Taken once before the loop: every case, in each dialect, must leave both inputs byte for byte
  // as they were and the folder with exactly the same names, so no temporary or half-written file
  // may stay.
  const std::string map_text = ReadText(map_path), data_text = ReadText(data_path);
  const std::set<std::string> before = Names();
  for (const auto& c : cases) {
    // Every refusal is checked for both export dialects, since the checks of the targets must come
    // before any dialect-specific writing; the trace labels a failure with case and dialect.
    for (FileDialect format : {FileDialect::own, FileDialect::qtl_cartographer}) {
      SCOPED_TRACE(std::string(c.what) + (format == FileDialect::own ? ", own" : ", QTL Cart"));
      EXPECT_EQ(ErrorOf([&] {
                  population.SaveFiles(format, c.map, c.data, settings.precision,
                                       {{"result", result}});
                }),
                c.expected);
      EXPECT_EQ(ReadText(map_path), map_text);
      EXPECT_EQ(ReadText(data_path), data_text);
      EXPECT_EQ(Names(), before);
    }
  }
}

// The mode is set to 0600 before the export so that the check after it shows the replaced map file
// kept the permissions of the file it replaced.
TEST_F(Export, ReplacesThePairWholeKeepingPermissionsOrLeavesBothAsTheyWere) {
  chmod(old_map.c_str(), 0600);
  population.SaveFiles(FileDialect::own, old_map, old_data, settings.precision);
  std::string map_text = ReadText(old_map), data_text = ReadText(old_data);
  // rfind with position 0 matches only at the very start, so this checks that the new map text
  // begins with the header line.
  EXPECT_EQ(map_text.rfind("#\tFile format for Coravel 2.0\n", 0), 0u);
  EXPECT_NE(data_text.find("_Population\tF2\n"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(old_map.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The written pair reads back as the population.
  Probe again(0);
  ASSERT_EQ(ErrorOf([&] { ReadFiles(again, old_map, old_data, settings); }), "(no error)");
  EXPECT_EQ(again._genotypes, population._genotypes);
  EXPECT_EQ(again._trait_vals, population._trait_vals);

  // A population the data format cannot hold fails after its map text is written: neither
  // earlier file changes and no temporary file stays.
  const std::set<std::string> before = Names();
  // A copy with an emptied genotype table cannot be written in the own data format, yet its map
  // can, so the failure comes after one text is ready and must still leave both earlier files
  // untouched.
  Probe incomplete = population;
  incomplete._genotypes.clear();
  EXPECT_EQ(ErrorOf([&] {
              incomplete.SaveFiles(FileDialect::own, old_map, old_data, settings.precision);
            }),
            "The population does not hold the complete genotype and trait tables of the own "
            "data format; it can not be saved in it!");
  EXPECT_EQ(ReadText(old_map), map_text);
  EXPECT_EQ(ReadText(old_data), data_text);
  EXPECT_EQ(Names(), before);
  // The same for new targets: neither appears.
  EXPECT_NE(ErrorOf([&] {
              incomplete.SaveFiles(FileDialect::qtl_cartographer, dir.File("c.map"),
                                   dir.File("c.cro"), settings.precision);
            }),
            "(no error)");
  EXPECT_EQ(Names(), before);
}

}  // namespace
