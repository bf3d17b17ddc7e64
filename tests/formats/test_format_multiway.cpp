// Tests of the multiway data reader: a complete file read into founder codes and parent groups,
// every reader message as exact text, and a failed read that leaves nothing half-loaded.
#include <gtest/gtest.h>

#include "../population/format_test_util.h"
#include "../population/multiway_fixture.h"
#include "formats/data_creator.h"
#include "formats/format_own.h"
#include "population/data_ri4.h"

namespace {

// The pieces "CD", "BC" and "AB" met in this order at marker m2 group six parents of four.
std::string SixGroupedParents(const std::string& data) {
  // Each replacement keeps the m1 token in its pattern, so only the m2 token of that one line
  // changes: L1 gets "CD", L2 "BC" and L3 "AB". The reader refuses the result with "The marker
  // data is invalid!".
  std::string text = Replace(data, "L1\tA/A\tAB", "L1\tA/A\tCD");
  text = Replace(text, "L2\tB/B\tB/B", "L2\tB/B\tBC");
  return Replace(text, "L3\tC/C\tC/C", "L3\tC/C\tAB");
}

// Two chromosomes of 3 and 2 markers, matching "_TotalMarker 5" of the data. Each row gives a
// marker's position in each chromosome's column, so row 3 holds only a Chr1 value. Markers 0 to 2
// form chr1 and markers 3 and 4 form chr2.
const char kMap[] =
    "_MapFunction\tH\n_DistanceUnit\tcM\n_Chromosomes\t2\n_MarkerNumbers\t3\t2\n\n"
    "*MapBegin*\nMarker#\tChr1\tChr2\n1\t0\t0\n2\t10\t15\n3\t12\n*MapEnd*\n";

// Three inbred lines, five markers and one trait. L1's "AB" at m2 is a one-piece token and "." is
// a missing genotype. L2's trait value is missing, which is what _miss_obs and TraitVal are
// checked against below.
const char kData[] =
    "_MultiwayCross\t4\n"
    "_Population\tRIL\n"
    "_Genotypes\t3\n"
    "_Observations\t3\n"
    "_Environments\tno\n"
    "_Replications\tno\n"
    "_TraitNumber\t1\n"
    "_TotalMarker\t5\n"
    "_MarkerCode\tP1=A\tP2=B\tP3=C\tP4=D\tConjunction=/\n"
    "*MarkerBegin*\n"
    "_Genotype\tm1\tm2\tm3\tm4\tm5\t;\n"
    "L1\tA/A\tAB\tC/C\t.\tD/D\t;\n"
    "L2\tB/B\tB/B\tD/D\tA/A\t.\t;\n"
    "L3\tC/C\tC/C\tC/C\tB/B\tB/B\t;\n"
    "*MarkerEnd*\n"
    "*TraitBegin*\n"
    "_Genotype\ty\t;\n"
    "L1\t1.5\t;\nL2\t.\t;\nL3\t2.5\t;\n"
    "*TraitEnd*\n";

// The using-declarations make the fixture's protected members visible, so the tests can read the
// parsed tables directly.
struct Lines : MultiwayFixture<data_RI4> {
  // The own-format dialect and the RI population code are given here to the data base, along with
  // the four founder codes "ABCD".
  Lines() : data(FileDialect::own, PopCode::RI, {}), MultiwayFixture<data_RI4>(true, "ABCD", "") {}
  using data::_env_num;
  using data::_miss_obs;
  using data::_parent_num;
  using data_MT::_mk_genos;
  using data_MT::_mk_tokens;
};

}  // namespace

// A full map-then-data read: ReadData relies on the markers that ReadMap has already set up.
TEST(FormatMultiway, ReadsFounderCodesAndGroups) {
  ScratchDir dir;
  Lines pop;
  AnalysisSettings settings;
  ReadMap(pop, dir.Write("m.map", kMap), 1.0);
  ReadData(pop, dir.Write("m.txt", kData), settings);
  EXPECT_EQ(pop._parent_num, 4);
  EXPECT_TRUE(pop.Inbred());
  EXPECT_EQ(pop.Conjunction(), "/");
  EXPECT_EQ(pop.GenoCodes(), (std::vector<std::string>{"A", "B", "C", "D"}));
  // The raw token is kept as written, while _mk_genos below holds the decoded genotype.
  EXPECT_EQ(pop._mk_tokens[0][0][1], "AB");
  // Indexed by chromosome, then individual, then marker: L1 on chr1 has A/A, AB and C/C, stored as
  // A, A and C.
  EXPECT_EQ(pop._mk_genos[0][0], (std::vector<std::string>{"A", "A", "C"}));
  EXPECT_EQ(pop._mk_genos[1][1], (std::vector<std::string>{"A", "."}));
  // At m2 of the first chromosome, the piece "AB" becomes one group of parents 0 and 1.
  EXPECT_EQ(pop.ParentGroupsOf(0)[1], (std::vector<std::vector<int>>{{0, 1}}));
  // Individual index 1 (L2) has no value for trait 0.
  EXPECT_EQ(pop._miss_obs[0], (std::vector<int>{1}));
  std::vector<double> y;
  // TraitVal returns only the observed values, so L2's "." leaves two values.
  pop.TraitVal(0, y);
  EXPECT_EQ(y, (std::vector<double>{1.5, 2.5}));
  EXPECT_TRUE(pop.IsChrFirstMk(0));
  // Marker 2 (m3) closes chr1 and marker 3 (m4) opens chr2, which has a second marker after it.
  EXPECT_TRUE(pop.IsChrLastMk(2));
  EXPECT_TRUE(pop.IsChrFirstMk(3));
  EXPECT_FALSE(pop.IsChrLastMk(3));
}

// Each case changes one piece of kData and compares the whole message with its place removed. "(no
// error)" is expected where the change must be accepted.
TEST(FormatMultiway, MessagesOfBadFiles) {
  const std::string data = kData;
  struct Case {
    std::string from, to, message;
  };
  const std::vector<Case> cases = {
      {"_MultiwayCross\t4\n", "_MultiwayCross\n",
       "No population name found after \"_MultiwayCross\" in data file!"},
      {"_MultiwayCross\t4\n", "_MultiwayCross\t5000000\n",
       "Invalid number of parents \"5000000\" after \"_MultiwayCross\" in data file: a "
       "multiway cross has 4 or 8 parents!"},
      {"_MultiwayCross\t4\n", "", "Too many marker codes specified in data file!"},
      {"_Population\tRIL\n", "_Population\n",
       "No population name found after \"_Population\" in data file!"},
      {"_Population\tRIL\n", "_PaternalEffects\n",
       "No information found after \"_PaternalEffects\" in data file!"},
      {"_Population\tRIL\n", "_HeterosisQTL\n",
       "No information found after \"_HeterosisQTL\" in data file!"},
      {"_Population\tRIL\n", "", "Can not find the key word \"_Population\" in data file!"},
      // The triplet switches of two-parent populations mean nothing here.
      {"_Population\tRIL\n", "_Population\tRIL T 3D\n",
       "The word \"T\" after the population name \"RIL\" is not understood: a multiway cross "
       "takes the name alone!"},
      {"_Genotypes\t3\n", "_Genotypes\t0\n", "Invalid genotype number in data file!"},
      {"_Genotypes\t3\n", "_Genotypes\n", "No number found after \"_Genotypes\" in data file!"},
      {"_Observations\t3\n", "_Observations\t-1\n", "Invalid observation number in data file!"},
      {"_TotalMarker\t5\n", "_TotalMarker\t6\n",
       "The total marker number are not the same in the map and data files!"},
      {"_TotalMarker\t5\n", "_TotalMarker\t0\n", "Invalid total marker number in data file!"},
      {"_TraitNumber\t1\n", "_TraitNumber\tx\n", "Invalid trait number in data file!"},
      {"_Environments\tno\n", "_Environments\n",
       "No information found after \"_Environments\" in data file!"},
      {"_Replications\tno\n", "", "Can not find the key word \"_Replications\" in data file!"},
      {"\tP4=D\tConjunction=/", "\tConjunction=/", "1 marker code is absent!\n"},
      {"\tP4=D\tConjunction=/", "\tP5=E\tConjunction=/", "Invalid marker code in 4th one!\n"},
      {"P1=A\tP2=B\tP3=C\tP4=D\tConjunction=/", "P1=A\tP2=B\tP3=C",
       "Too few marker codes specified in data file!"},
      // One code for two parents, or a parent's code as the conjunction.
      {"P2=B\tP3=C", "P2=B\tP3=B",
       "The marker code \"B\" is given to P2 and P3 in data file: every class needs a code of "
       "its own!"},
      {"Conjunction=/", "Conjunction=D",
       "The conjunction \"D\" is the marker code of P4 in data file: every class needs a code "
       "of its own!"},
      {"*MarkerBegin*", "*Marker*", "Can not find the key word \"*MarkerBegin*\" in data file!"},
      {"L1\tA/A\tAB", "L1\tA/E\tAB",
       "Invalid genotype type of marker \"m1\" from ind. L1 in data file!"},
      // A heterozygote cannot occur in inbred lines, nor a token of three founders.
      {"L2\tB/B\tB/B", "L2\tB/B\tB/C",
       "Invalid genotype type of marker \"m2\" from ind. L2 in data file!"},
      {"L2\tB/B\tB/B", "L2\tB/B\tB/B/B",
       "Invalid genotype type of marker \"m2\" from ind. L2 in data file!"},
      // A one-piece token names parents the marker cannot tell apart.
      {"L2\tB/B\tB/B\tD/D", "L2\tB/B\tB/B\tCD", "(no error)"},
      // The individual whose row or record is missing, and where it would stand.
      {"L3\tC/C\tC/C\tC/C\tB/B\tB/B\t;\n", "",
       "1 line(s) of marker data absent in data file!\nInd. L3 of the trait record in line 19 has "
       "no marker genotype row; it would stand after the row of ind. L2 in line 13."},
      {"L3\t2.5\t;\n", "",
       "1 trait data line(s) absent in data file!\nInd. L3 has no trait record; it would stand "
       "after the record of ind. L2 in line 19."},
      {"L1\t1.5\t;", "L1\tx\t;",
       "Invalid trait value \"x\" of trait \"y\" in trait record 1: a value is a number or "
       "\".\" for a missing one!"},
  };
  // The map is written once; each case starts from a fresh object that has read the map and no
  // data yet.
  ScratchDir dir;
  const std::string map = dir.Write("m.map", kMap);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    Lines pop;
    AnalysisSettings settings;
    ReadMap(pop, map, 1.0);
    // Every case overwrites the same file name, so the path stays the same across cases.
    const std::string path = dir.Write("bad.txt", Replace(data, c.from, c.to));
    EXPECT_EQ(WithoutPlace(ErrorOf([&] { ReadData(pop, path, settings); })), c.message);
  }
  Lines pop;
  AnalysisSettings settings;
  ReadMap(pop, map, 1.0);
  const std::string none = dir.File("none.txt");
  // Only part of this message is fixed, so it is matched with Contains rather than compared
  // exactly.
  EXPECT_TRUE(Contains(WithoutPlace(ErrorOf([&] { ReadData(pop, none, settings); })),
                       "Can not open the data file \"" + none + "\" !"));
}

// The code line and a genotype checked after the whole marker section are named by their own
// lines, in both layouts of the section.
TEST(FormatMultiway, PlacesOfCodesAndGenotypes) {
  ScratchDir dir;
  const std::string map = dir.Write("m.map", kMap);
  const std::string path = dir.File("bad.txt");
  const std::string per_marker =
      Replace(Replace(kData,
                      "_Genotype\tm1\tm2\tm3\tm4\tm5\t;\nL1\tA/A\tAB\tC/C\t.\tD/D\t;\n"
                      "L2\tB/B\tB/B\tD/D\tA/A\t.\t;\nL3\tC/C\tC/C\tC/C\tB/B\tB/B\t;\n",
                      "#mk\tL1\tL2\tL3\t;\nm1\tA/A\tB/B\tC/C\t;\nm2\tAB\tB/B\tC/C\t;\n"
                      "m3\tC/C\tD/D\tC/C\t;\nm4\t.\tA/A\tB/B\t;\nm5\tD/D\t.\tB/B\t;\n"),
              "m4\t.\tA/A", "m4\t.\tA/E");
  const struct {
    std::string text, expected;
  } cases[] = {
      {Replace(kData, "P2=B\tP3=C", "P2=B\tP3=B"),
       "The marker code \"B\" is given to P2 and P3 in data file: every class needs a code of "
       "its own!\nIn line 9 of the data file \"" +
           path + "\": \"_MarkerCode\tP1=A\tP2=B\tP3=B\tP4=D\t... (45 characters)\"."},
      {Replace(kData, "L2\tB/B\tB/B\tD/D\tA/A", "L2\tB/B\tB/B\tD/D\tA/E"),
       "Invalid genotype type of marker \"m4\" from ind. L2 in data file!\nIn line 13 of the "
       "data file \"" +
           path + "\", at \"A/E\"."},
      {per_marker,
       "Invalid genotype type of marker \"m4\" from ind. L2 in data file!\nIn line 15 of the "
       "data file \"" +
           path + "\", at \"A/E\"."},
  };
  for (const auto& c : cases) {
    Lines pop;
    AnalysisSettings settings;
    ReadMap(pop, map, 1.0);
    dir.Write("bad.txt", c.text);
    // The place is not removed here, so the line number and quoted token are checked as well.
    EXPECT_EQ(ErrorOf([&] { ReadData(pop, path, settings); }), c.expected);
  }
}

// A data file that fails to load must leave the tables of the earlier good read untouched.
TEST(FormatMultiway, FailedReadLeavesTheObjectAsItWas) {
  ScratchDir dir;
  Lines pop;
  AnalysisSettings settings;
  ReadMap(pop, dir.Write("m.map", kMap), 1.0);
  ReadData(pop, dir.Write("m.txt", kData), settings);
  const std::string bad = SixGroupedParents(kData);
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { ReadData(pop, dir.Write("bad.txt", bad), settings); })),
            "The marker data is invalid!\n");
  // These are the values of the first read; a partial second read would have replaced them.
  EXPECT_EQ(pop._mk_genos[0][0], (std::vector<std::string>{"A", "A", "C"}));
  EXPECT_EQ(pop.ParentGroupsOf(0)[1], (std::vector<std::vector<int>>{{0, 1}}));
}

// Two trait records of one individual (in one replication) are refused in the words of the
// two-parent form, at the line of the second; labels are compared ignoring case and quoted as
// written.
TEST(FormatMultiway, TwoTraitRecordsOfOneIndividualAreRefusedAtTheSecond) {
  ScratchDir dir;
  const std::string map = dir.Write("m.map", kMap);
  const std::string path = dir.File("bad.txt");
  // With replications switched on, each trait record starts with its replication and its
  // individual, as the new header line shows.
  std::string replicated = Replace(kData, "_Replications\tno", "_Replications\tyes");
  replicated = Replace(replicated, "_Genotype\ty\t;", "Rep#\tInd#\ty\t;");
  const std::string records = "L1\t1.5\t;\nL2\t.\t;\nL3\t2.5\t;\n";
  const struct {
    std::string text, expected;
  } cases[] = {
      {Replace(kData, "L2\t.\t;", "L1\t.\t;"),
       "Ind. L1 has two trait records in the data file \"" + path +
           "\" (trait data lines 1 and 2), which has no replications: remove one record or set "
           "\"_Replications\" to \"yes\"!\nIn line 19 of the data file \"" +
           path + "\", at \"L1\"."},
      {Replace(replicated, records, "R1\tL1\t1.5\t;\nR2\tL1\t.\t;\nR1\tl1\t2.5\t;\n"),
       "Ind. l1 has two trait records in replication R1 in the data file \"" + path +
           "\" (trait data lines 1 and 3): an individual has one record in each replication!\nIn "
           "line 20 of the data file \"" +
           path + "\", at \"l1\"."},
      // The same individual in another replication, another individual in the same one.
      {Replace(replicated, records, "R1\tL1\t1.5\t;\nR2\tL1\t.\t;\nR1\tL2\t2.5\t;\n"),
       "(no error)"},
  };
  for (const auto& c : cases) {
    Lines pop;
    AnalysisSettings settings;
    ReadMap(pop, map, 1.0);
    dir.Write("bad.txt", c.text);
    // The full message is compared, so the line of the second record and the label as written are
    // both checked.
    EXPECT_EQ(ErrorOf([&] { ReadData(pop, path, settings); }), c.expected);
  }
}

// The four-way example with the trait record of L100 given to L080 (line 318) loaded as a run
// loads it: refused at that line, where it was read silently with other critical values.
TEST(FormatMultiway, TheExampleWithAMovedTraitRecordIsRefused) {
  // The example map and data are read from the examples folder, located from the test-data path.
  const std::string examples = std::string(CORAVEL_TEST_DATA) + "/../../examples/";
  std::string text = ReadText(examples + "multiway4.txt");
  std::size_t at = 0;
  for (int line = 1; line < 318; ++line) at = text.find('\n', at) + 1;
  ASSERT_EQ(text.compare(at, 5, "L100\t"), 0);
  // Only the four characters of the label are replaced, so every line keeps its number.
  text.replace(at, 4, "L080");
  ScratchDir dir;
  const std::string path = dir.Write("moved.txt", text);
  AnalysisSettings settings;
  EXPECT_EQ(ErrorOf([&] {
              data_creator::create(FileDialect::own, examples + "multiway4.map", path, settings);
            }),
            "Ind. L080 has two trait records in the data file \"" + path +
                "\" (trait data lines 80 and 100), which has no replications: remove one record or "
                "set \"_Replications\" to \"yes\"!\nIn line 318 of the data file \"" +
                path + "\", at \"L080\".");
}
