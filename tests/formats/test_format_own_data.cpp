// Tests of the own data reader: the section example, both marker layouts, the option tokens
// of the header, the marker code check and the messages of malformed files.
#include <gtest/gtest.h>

#include "formats/data_files.h"
#include "formats/format_own.h"
#include "numerics/genetic_map.h"
#include "../population/population_test_util.h"
#include "settings/analysis_settings.h"

namespace {

using Strings = std::vector<std::string>;
using Codes = std::vector<char>;

// Fixture for tests that read a whole file pair; each test gets fresh settings, and the reads
// below may change them. TestPopulation's second argument is the population type, the same one
// CheckMkCode checks in MarkerCodeCheck.
class OwnDataReader : public testing::Test {
 protected:
  AnalysisSettings settings;
  // The example text is the base for the Replaced edits. Those edits look for literal substrings
  // such as "_Genotypes\t3", so the fixture's header fields must stay tab-separated or the
  // replacements silently do nothing.
  const std::string example_ = ReadText(Fixture("f2_three_individuals.txt"));
  const std::string map_ = Fixture("one_chromosome.map");
};

// Traces the three-individual F2 example through every field the reader fills, with I2's height
// "." as the one missing trait value.
TEST_F(OwnDataReader, ReadsTheSectionExample) {
  TestPopulation pop(0, 5, {0});
  ReadFiles(pop, map_, Fixture("f2_three_individuals.txt"), settings);
  EXPECT_EQ(pop._pop_name, "F2");
  EXPECT_EQ(pop._parent_num, 2);
  EXPECT_EQ(pop._ind_num, 3);
  EXPECT_EQ(pop._obs_num, 3);
  EXPECT_EQ(pop._obs_num_raw, 3);
  EXPECT_EQ(pop._total_mk, 2);
  EXPECT_EQ(pop._trait_num, 1);
  // The fixture's marker-code line lists P1 to F1P2 with the values 1 to 5, and the codes are kept
  // in that slot order.
  EXPECT_EQ(pop._mk_code, Codes({'1', '2', '3', '4', '5'}));
  EXPECT_EQ(pop._ind_names, Strings({"I1", "I2", "I3"}));
  EXPECT_EQ(pop._mk_names, std::vector<Strings>({{"m1", "m2"}}));
  // Genotypes nest as chromosome, then individual, then marker. I2's missing m2 genotype stays
  // stored as '.' and is not removed.
  EXPECT_EQ(pop._genotypes,
            std::vector<std::vector<Codes>>({{{'1', '2'}, {'3', '.'}, {'2', '2'}}}));
  EXPECT_EQ(pop._trait_names, Strings({"height"}));
  EXPECT_EQ(pop._trait_vals, std::vector<Strings>({{"12.5", ".", "11.0"}}));
  EXPECT_EQ(pop._ind_labels, Strings({"I1", "I2", "I3"}));
  // Index 1 is I2, the record whose height is ".". The raw and merged lists agree because this
  // file has neither environments nor replications.
  EXPECT_EQ(pop._miss_obs, std::vector<std::vector<int>>({{1}}));
  EXPECT_EQ(pop._miss_obs_raw, std::vector<std::vector<int>>({{1}}));
  // The kept observations map back to individuals 0 and 2. The missing value of I2 is skipped, so
  // TraitVal below yields only two numbers.
  EXPECT_EQ(pop._ind_index, std::vector<std::vector<int>>({{0, 2}}));
  EXPECT_EQ(pop.EnvNum(), 1);
  EXPECT_EQ(pop.RepNum(), 1);
  EXPECT_FALSE(pop._paternal || pop._maternal || pop._heterosis_qtl);
  // The length comes from the one_chromosome.map fixture, not from the data file.
  EXPECT_DOUBLE_EQ(pop.MapLength(), 10.0);
  std::vector<double> values;
  pop.TraitVal(0, values);
  EXPECT_EQ(values, std::vector<double>({12.5, 11.0}));
  EXPECT_EQ(pop.IndLabel(0), Strings({"I1", "I3"}));
}

// In this layout each marker is a row across the individuals named in the title. For example, rows
// "m1 A H . ;" and "m2 H H A ;" are turned into per-individual pairs: i1 gets A,H, i2 gets H,H and
// i3 gets .,A.
TEST_F(OwnDataReader, ReadsOneRecordPerMarker) {
  TestPopulation pop(0, 2, {1});
  ReadFiles(pop, map_, Fixture("per_marker_layout.txt"), settings);
  // Population type 2 gives no P2 code, so that slot keeps its default '2', as the type-2 case in
  // MarkerCodeCheck also shows.
  EXPECT_EQ(pop._mk_code, Codes({'A', '2', 'H'}));
  // Individual names of the title keep their case; only first columns are upper-cased.
  EXPECT_EQ(pop._ind_names, Strings({"i1", "i2", "i3"}));
  EXPECT_EQ(pop._mk_names, std::vector<Strings>({{"M1", "M2"}}));
  EXPECT_EQ(pop._genotypes,
            std::vector<std::vector<Codes>>({{{'A', 'H'}, {'H', 'H'}, {'.', 'A'}}}));
  // The trait records come in the order i3, i1, i2. The labels are upper-cased, and the index
  // gives each one's position in the title, which is 2, 0 and 1.
  EXPECT_EQ(pop._ind_labels, Strings({"I3", "I1", "I2"}));
  EXPECT_EQ(pop._ind_index, std::vector<std::vector<int>>({{2, 0, 1}}));
  std::vector<double> values;
  pop.TraitVal(0, values);
  // The values follow trait record order, not title order.
  EXPECT_EQ(values, std::vector<double>({2.5, 1.0, -0.5}));
}

// Every "\n" becomes "\r\n". If the reader did not drop the '\r', the last token of each line,
// such as "11.0" or "m2", would keep it and these comparisons would fail.
TEST_F(OwnDataReader, AcceptsWindowsLineEnds) {
  ScratchFolder dir;
  std::string crlf;
  for (char ch : example_) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  TestPopulation pop(0, 5, {0});
  ReadFiles(pop, map_, dir.Write("crlf.txt", crlf), settings);
  EXPECT_EQ(pop._trait_vals, std::vector<Strings>({{"12.5", ".", "11.0"}}));
  EXPECT_EQ(pop._mk_names, std::vector<Strings>({{"m1", "m2"}}));
}

// The option tokens of the header and the AnalysisSettings fields they set.
struct OptionCase {
  // The name labels the test, and from/to is the substring swapped in the example file.
  const char* name;
  std::string from, to;
  // These are the values each AnalysisSettings field must hold after the read.
  bool interval_mapping, snp_mapping, triplet, scan_3d, rep_as_block, individual_genotype;
  double display_scale;
};

// Test names in the output instead of a byte dump.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class OwnDataOptions : public testing::TestWithParam<OptionCase> {
 protected:
  AnalysisSettings settings;
};

// Presets every option to a non-default value first. Only the options the header's tokens name may
// then differ from the defaults.
TEST_P(OwnDataOptions, SetTheAnalysisSettings) {
  const OptionCase& c = GetParam();
  ScratchFolder dir;
  settings = AnalysisSettings();
  // Options left by an earlier population never carry over to the next one.
  settings.snp_mapping = true;
  settings.interval_mapping = false;
  settings.triplet = settings.scan_3d = settings.rep_as_block = true;
  settings.individual_genotype = true;
  settings.display_scale = 0.1;
  // The "None" case replaces "_Population" with itself, so the file is unchanged and only the
  // resetting of options is tested.
  const std::string text = Replaced(ReadText(Fixture("f2_three_individuals.txt")), c.from, c.to);
  TestPopulation pop(0, 5, {0});
  ReadFiles(pop, Fixture("one_chromosome.map"), dir.Write("d.txt", text), settings);
  EXPECT_EQ(settings.interval_mapping, c.interval_mapping);
  EXPECT_EQ(settings.snp_mapping, c.snp_mapping);
  EXPECT_EQ(settings.triplet, c.triplet);
  EXPECT_EQ(settings.scan_3d, c.scan_3d);
  EXPECT_EQ(settings.rep_as_block, c.rep_as_block);
  EXPECT_EQ(settings.individual_genotype, c.individual_genotype);
  EXPECT_DOUBLE_EQ(settings.display_scale, c.display_scale);
}

// The tokens are case-insensitive (S/s, T/t, 3D/3d). An S after the marker count turns SNP mapping
// on and interval mapping off. 3D takes effect only together with T. A number after the genotype
// count sets both individual_genotype and display_scale. A trailing B after "_Replications no"
// leaves rep_as_block false.
INSTANTIATE_TEST_SUITE_P(
    Cases, OwnDataOptions,
    testing::Values(OptionCase{"None", "_Population", "_Population", true, false, false, false,
                               false, false, 0.1},
                    OptionCase{"SnpUpper", "_TotalMarker\t2", "_TotalMarker 2 S", false, true,
                               false, false, false, false, 0.1},
                    OptionCase{"SnpLower", "_TotalMarker\t2", "_TotalMarker 2 s", false, true,
                               false, false, false, false, 0.1},
                    OptionCase{"Triplet3D", "_Population\tF2", "_Population F2 T 3D", true, false,
                               true, true, false, false, 0.1},
                    OptionCase{"TripletLower", "_Population\tF2", "_Population F2 t 3d", true,
                               false, true, true, false, false, 0.1},
                    OptionCase{"TripletOnly", "_Population\tF2", "_Population F2 T", true, false,
                               true, false, false, false, 0.1},
                    OptionCase{"IndividualGenotype", "_Genotypes\t3", "_Genotypes 3 0.2", true,
                               false, false, false, false, true, 0.2},
                    OptionCase{"RepsNoBlock", "_Replications\tno", "_Replications no B", true,
                               false, false, false, false, false, 0.1}),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// With "_Replications yes b", replicates are used as blocks, so all six records stay observations.
// The trait values then equal the raw ones, because nothing is merged.
TEST_F(OwnDataReader, ReplicationsAsBlocksKeepReplicates) {
  ScratchFolder dir;
  const std::string text = Replaced(ReadText(Fixture("dh_replicates_environments.txt")),
                                    "_Replications\tyes", "_Replications yes b");
  TestPopulation pop(0, 0, {-1});
  ReadFiles(pop, map_, dir.Write("d.txt", text), settings);
  EXPECT_TRUE(settings.rep_as_block);
  EXPECT_EQ(pop._obs_num, 6);
  EXPECT_EQ(pop._trait_vals, pop._trait_vals_raw);
}

// The yes/no values of the effect switches are read without regard to case: "yes", "No" and "YES"
// all work.
TEST_F(OwnDataReader, EffectSwitchesAndParents) {
  ScratchFolder dir;
  std::string text = Replaced(example_, "_Population",
                              "_PaternalEffects yes\n_MaternalEffects No\n_HeterosisQTL YES\n"
                              "_Population");
  TestPopulation pop(0, 5, {0});
  ReadFiles(pop, map_, dir.Write("d.txt", text), settings);
  EXPECT_TRUE(pop._paternal);
  EXPECT_FALSE(pop._maternal);
  EXPECT_TRUE(pop.IsHeterosisQTL());
}

// Each case gives a population type, the "_MarkerCode" items, and the expected code slots in P1,
// P2, F1, F1P1, F1P2 order. Slots that are not given keep their digit default, such as '5' in the
// fifth case. An empty value stores '\0', and a value longer than one character keeps only its
// first character ('x' from "xC").
TEST_F(OwnDataReader, MarkerCodeCheck) {
  struct Case {
    int pop_type;
    Strings items;
    Codes codes;
  };
  const Case cases[] = {
      {0, {"P1=A", "P2=B"}, {'A', 'B'}},
      {5, {"P1=A", "P2=B", "F1=H"}, {'A', 'B', 'H'}},
      {2, {"P1=A", "F1=H"}, {'A', '2', 'H'}},
      {1, {"P1=A", "P2=B", "F1=H"}, {'A', 'B', 'H'}},
      {0, {"P1=A", "P2=B", "F1=H", "F1P1=D"}, {'A', 'B', 'H', 'D', '5'}},
      {0, {"p1=A", "P2", "F1P2=x=C"}, {'1', '2', '3'}},
      {5, {"P1=A", "P2=B", "F1P2=xC", "F1P1="}, {'A', 'B', '3', '\0', 'x'}},
  };
  for (const Case& c : cases) {
    TestPopulation pop(0, c.pop_type, {0});
    pop.CheckMkCode(c.items);
    // Streams the type and first item so that a failure shows which case it was.
    EXPECT_EQ(pop._mk_code, c.codes) << c.pop_type << " " << c.items[0];
  }
  // Type 5 needs an F1 code, so P1 and P2 alone give the absent-type message.
  TestPopulation f2(0, 5, {0});
  EXPECT_EQ(WithoutPlace(ErrorText([&] {
              f2.CheckMkCode({"P1=A", "P2=B"});
            })),
            "1 marker code type is absent. Please check it!\n");
}

// Each declared count near a billion must fail with a shortfall message computed from what was
// found. Examples: 999999999 genotype lines minus the 3 present gives 999999996. For trait names,
// the title needs count+1 tokens, so 1000000000 minus the 2 present gives 999999998.
TEST_F(OwnDataReader, HugeHeaderCountsAllocateNothing) {
  ScratchFolder dir;
  const struct {
    std::string from, to, message;
  } cases[] = {
      {"_Genotypes\t3", "_Genotypes 999999999",
       "999999996 line(s) of marker data absent in data file!"},
      {"_Observations\t3", "_Observations 999999999",
       "999999996 trait data line(s) absent in data file!"},
      {"_TraitNumber\t1", "_TraitNumber 999999999",
       "999999998 trait name(s) absent in the data file!"},
      {"_TotalMarker\t2", "_TotalMarker 999999999",
       "The total marker number are not the same in the map and data files!"},
  };
  for (const auto& c : cases) {
    TestPopulation pop(0, 5, {0});
    const std::string path = dir.Write("d.txt", Replaced(example_, c.from, c.to));
    EXPECT_EQ(WithoutPlace(ErrorText([&] { ReadFiles(pop, map_, path, settings); })), c.message);
  }
}

// A successful load followed by a failing one: the second load's header switches options before
// the "NA" trait value fails it. The settings, the global g_map_function and the population must
// all keep what they held before that second load.
TEST_F(OwnDataReader, FailedLoadLeavesSettingsAndObjectAsTheyWere) {
  ScratchFolder dir;
  TestPopulation pop(0, 5, {0});
  ReadFiles(pop, map_, Fixture("f2_three_individuals.txt"), settings);
  // Copy of the population after the first load, the baseline for the comparisons at the end.
  const TestPopulation before = pop;
  settings.snp_mapping = true;
  settings.interval_mapping = false;
  settings.display_scale = 0.3;
  // A global that is not part of AnalysisSettings; the failed load must not reset it either.
  g_map_function = 2;
  // The header switches options, then a trait value fails the load.
  std::string text = Replaced(example_, "_Genotypes\t3", "_Genotypes 3 0.9");
  text = Replaced(text, "_Population\tF2", "_Population F2 T 3D");
  text = Replaced(text, "11.0", "NA");
  const std::string path = dir.Write("d.txt", text);
  // Only asks for a non-empty message; the exact text for "NA" is checked in the TraitValueNA
  // case.
  EXPECT_NE(WithoutPlace(ErrorText([&] { ReadFiles(pop, map_, path, settings); })), "");
  EXPECT_TRUE(settings.snp_mapping);
  EXPECT_FALSE(settings.interval_mapping);
  // Stays false because the triplet and individual-genotype options of the failed header are
  // rolled back. Their values from the first load remain.
  EXPECT_FALSE(settings.triplet);
  EXPECT_FALSE(settings.individual_genotype);
  EXPECT_DOUBLE_EQ(settings.display_scale, 0.3);
  EXPECT_EQ(g_map_function, 2);
  EXPECT_EQ(pop._trait_vals, before._trait_vals);
  EXPECT_EQ(pop._genotypes, before._genotypes);
  EXPECT_EQ(pop._ind_names, before._ind_names);
  EXPECT_EQ(pop._mk_dst, before._mk_dst);
  EXPECT_EQ(pop._miss_obs, before._miss_obs);
}

// The message may contain PATH, which the test replaces with the path of the written file.
struct BadData {
  const char* name;
  std::string from, to;
  std::string message;
};

// Test names in the output instead of a byte dump.
void PrintTo(const BadData& c, std::ostream* os) { *os << c.name; }

class OwnDataReaderErrors : public testing::TestWithParam<BadData> {
 protected:
  AnalysisSettings settings;
};

// Reads the map first so the data read can compare the total marker number against it, then calls
// ReadData alone to get its exact message.
TEST_P(OwnDataReaderErrors, NamesTheFault) {
  ScratchFolder dir;
  // Resets to defaults so the checks at the end see only what a failed read could leave behind.
  settings = AnalysisSettings();
  const BadData& c = GetParam();
  const std::string text = Replaced(ReadText(Fixture("f2_three_individuals.txt")), c.from, c.to);
  const std::string path = dir.Write("bad.txt", text);
  std::string expected = c.message;
  const std::size_t at = expected.find("PATH");
  // Replaces the four characters of the placeholder with the actual path.
  if (at != std::string::npos) expected.replace(at, 4, path);
  TestPopulation pop(0, 5, {0});
  ReadMap(pop, Fixture("one_chromosome.map"), settings.walk_speed);
  // The message as the reader gives it, then its place, which names the file.
  const std::string message = ErrorText([&] { ReadData(pop, path, settings); });
  EXPECT_EQ(WithoutPlace(message), expected);
  // WithoutPlace strips the place part, so the full message is also checked for the quoted file
  // path.
  EXPECT_NE(message.find("file \"" + path + "\""), std::string::npos) << message;
  // Nothing of the failed read stays in the object or in the settings.
  EXPECT_TRUE(pop._ind_names.empty());
  EXPECT_TRUE(pop._trait_vals.empty());
  EXPECT_TRUE(pop._genotypes.empty());
  EXPECT_EQ(pop._total_mk, 0);
  // The defaults: interval mapping on and every other option off, whatever the header had
  // switched.
  EXPECT_TRUE(settings.interval_mapping);
  EXPECT_FALSE(settings.snp_mapping || settings.triplet || settings.individual_genotype);
}

// Shared text for the case where the title has more names than the trait number plus the
// individual column.
const std::string kTooManyTraitNames =
    "Please check the data file: 1. Whether too many trait names are specified in data file?\n"
    " 2. Please omit the environmental column data if your data is collected from one "
    "environment.\n 3. Please omit the replicational column data if your data is collected "
    "without replication.\n 4. Have you terminated each trait data line with a \";\"? ";

// Header faults. Each one edits a single header field of the example, or drops it.
INSTANTIATE_TEST_SUITE_P(
    Header, OwnDataReaderErrors,
    testing::Values(
        BadData{"NoPopulationName", "_Population\tF2", "_Population",
                "No population name found after \"_Population\" in data file!"},
        BadData{"NoParents", "_Population", "_MultiwayCross\n_Population",
                "No population name found after \"_MultiwayCross\" in data file!"},
        BadData{"GenotypeNumberNotANumber", "_Population\tF2", "_Population F2 T 3D\n_Genotypes x",
                "Invalid genotype number in data file!"},
        BadData{"NoPaternalValue", "_Population", "_PaternalEffects\n_Population",
                "No information found after \"_PaternalEffects\" in data file!"},
        BadData{"NoHeterosisValue", "_Population", "_HeterosisQTL\n_Population",
                "No information found after \"_HeterosisQTL\" in data file!"},
        BadData{"NoGenotypeNumber", "_Genotypes\t3", "_Genotypes",
                "No number found after \"_Genotypes\" in data file!"},
        BadData{"ZeroGenotypes", "_Genotypes\t3", "_Genotypes 0",
                "Invalid genotype number in data file!"},
        BadData{"DisplayScale", "_Genotypes\t3", "_Genotypes 3 1.5",
                "Invalid display scale of individual genotype estimation in data file!"},
        BadData{"NoObservationNumber", "_Observations\t3", "_Observations",
                "No number found after \"_Observations\" in data file!"},
        BadData{"ZeroObservations", "_Observations\t3", "_Observations 0",
                "Invalid observation number in data file!"},
        BadData{"NoTotalMarker", "_TotalMarker\t2", "_TotalMarker",
                "No number found after \"_TotalMarker\" in data file!"},
        BadData{"ZeroTotalMarker", "_TotalMarker\t2", "_TotalMarker 0",
                "Invalid total marker number in data file!"},
        BadData{"TotalMarkerDiffers", "_TotalMarker\t2", "_TotalMarker 3 S",
                "The total marker number are not the same in the map and data files!"},
        BadData{"NoTraitNumber", "_TraitNumber\t1", "_TraitNumber",
                "No number found after \"_TraitNumber\" in data file!"},
        BadData{"ZeroTraits", "_TraitNumber\t1", "_TraitNumber 0",
                "Invalid trait number in data file!"},
        BadData{"ManyCodes", "F1P2=5", "F1P2=5 X=1",
                "Too many marker codes specified in data file!"},
        BadData{"FewCodes", "_MarkerCode\tP1=1\tP2=2\tF1=3\tF1P1=4\tF1P2=5", "_MarkerCode P1=A",
                "Too few marker codes specified in data file!"},
        BadData{"MissingF1Code", "_MarkerCode\tP1=1\tP2=2\tF1=3\tF1P1=4\tF1P2=5",
                "_MarkerCode P1=A P2=B", "1 marker code type is absent. Please check it!\n"},
        BadData{"NoEnvValue", "_Environments\tno", "_Environments",
                "No information found after \"_Environments\" in data file!"},
        BadData{"NoRepValue", "_Replications\tno", "_Replications",
                "No information found after \"_Replications\" in data file!"},
        BadData{"NoMarkerBegin", "*MarkerBegin*", "",
                "Can not find the key word \"*MarkerBegin*\" in data file!"},
        BadData{"NoPopulation", "_Population\tF2\n", "",
                "Can not find the key word \"_Population\" in data file!"},
        BadData{"NoGenotypes", "_Genotypes\t3\n", "",
                "Can not find the key word \"_Genotypes\" in data file!"},
        BadData{"NoReplications", "_Replications\tno\n", "",
                "Can not find the key word \"_Replications\" in data file!"}),
    [](const testing::TestParamInfo<BadData>& info) { return std::string(info.param.name); });

// Section faults in the marker and trait blocks of the example.
INSTANTIATE_TEST_SUITE_P(
    Sections, OwnDataReaderErrors,
    testing::Values(
        BadData{"FewMarkerNames", "m1\tm2\t;", "m1\t;", "1 marker name(s) absent in data file!"},
        BadData{"ManyMarkerNames", "m1\tm2\t;", "m1 m2 m3 ;",
                "Please check the data file again: 1. Whether too many marker names are specified "
                "in data file?\n 2. Have you terminated each marker data line with a \";\"? "},
        BadData{"ManyIndividuals", "i3\t2\t2\t;", "i3\t2\t2\t;\ni4 1 1 ;",
                "Too many marker genotype data lines specified in data file!"},
        BadData{"FewMarkerData", "i2\t3\t.\t;", "i2\t3\t;",
                "1 marker data of the 2th ind. absent in data file!"},
        BadData{"ManyMarkerData", "i2\t3\t.\t;", "i2\t3\t.\t1;",
                "Too many marker data of ind. I2 specified in data file!"},
        BadData{"MissingSemicolon", "i2\t3\t.\t;", "i2\t3\t.",
                "Too many marker data of ind. I2 specified in data file!"},
        BadData{"FewIndividuals", "i3\t2\t2\t;\n", "",
                "1 line(s) of marker data absent in data file!\nInd. i3 of the trait record in "
                "line 20 has no marker genotype row; it would stand after the row of ind. i2 in "
                "line 14."},
        BadData{"NoMarkerEnd", "*MarkerEnd*", "",
                "Too many marker genotype data lines specified in data file!"},
        BadData{"UnknownCode", "i3\t2\t2", "i3\t2\tX",
                "Invalid genotype type of marker \"m2\" from ind. I3 in data file!"},
        BadData{"LongGenotypeToken", "i3\t2\t2", "i3\t22\t2",
                "Invalid genotype \"22\" of marker \"m1\" from ind. I3 in data file \"PATH\": a "
                "genotype is a single code character!"},
        BadData{"NoTraitBegin", "*TraitBegin*", "",
                "Can not find the key word \"*TraitBegin*\" in data file!"},
        BadData{"FewTraitNames", "Ind#\theight\t;", "height ;",
                "1 trait name(s) absent in the data file!"},
        BadData{"ManyTraitNames", "Ind#\theight\t;", "Ind# height weight ;", kTooManyTraitNames},
        BadData{"FewTraitData", "i2\t.\t;", "i2 ;",
                "1 trait data absent in line 2 in data file!\nThat is trait record 2, counted "
                "from the first record after the title record."},
        BadData{"ManyTraitData", "i2\t.\t;", "i2 . 3 ;",
                "Please check the data file: 1. Whether too many trait data specified in line 2 "
                "in data file?\n 2. Please omit the environmental column data if your data is "
                "collected from one environment.\n 3. Please omit the replicational column data "
                "if your data is collected without replication.\n 4. Have you terminated each "
                "trait data line with a \";\"? \nThat is trait record 2, counted from the first "
                "record after the title record."},
        BadData{"ManyTraitLines", "i3\t11.0\t;", "i3\t11.0\t;\ni1 4 ;",
                "Too many trait data lines specified in data file!\nThe trait records in lines 19 "
                "and 22 both hold ind. I1: is one of them repeated?"},
        BadData{"FewTraitLines", "i3\t11.0\t;\n", "",
                "1 trait data line(s) absent in data file!\nInd. I3 has no trait record; it would "
                "stand after the record of ind. I2 in line 20."},
        BadData{"NoTraitEnd", "*TraitEnd*", "",
                "Can not find the key word \"*TraitEnd*\" in data file!"},
        BadData{"UnknownIndividual", "i3\t11.0", "ind9\t11.0",
                "No predefined ind. IND9 in data file!"},
        BadData{"TraitValueNA", "i3\t11.0", "i3\tNA",
                "Invalid trait value \"NA\" of trait \"height\" in trait record 3: a value is a "
                "number or \".\" for a missing one!"},
        BadData{"TraitValueDots", "i1\t12.5", "i1\t..",
                "Invalid trait value \"..\" of trait \"height\" in trait record 1: a value is a "
                "number or \".\" for a missing one!"},
        BadData{"OneEnvironment", "_Environments\tno", "_Environments yes",
                "1 trait name(s) absent in the data file!"}),
    [](const testing::TestParamInfo<BadData>& info) { return std::string(info.param.name); });

// With "_Environments yes", every record gets an environment column. Because e1 and E1 count as
// the same environment, the reader finds just one and rejects the option.
TEST_F(OwnDataReader, EnvironmentAndReplicationCounts) {
  ScratchFolder dir;
  std::string text = Replaced(example_, "_Environments\tno", "_Environments yes");
  text = Replaced(text, "Ind#", "Env# Ind#");
  text = Replaced(text, "\ni1\t12.5", "\ne1 i1\t12.5");
  text = Replaced(text, "\ni2\t.", "\nE1 i2\t.");
  text = Replaced(text, "\ni3\t11.0", "\ne1 i3\t11.0");
  TestPopulation pop(0, 5, {0});
  const std::string path = dir.Write("env.txt", text);
  EXPECT_EQ(WithoutPlace(ErrorText([&] { ReadFiles(pop, map_, path, settings); })),
            "Your data is actually collected from one environment, please set \"_Environments\" "
            "to \"no\"!");
  // Turns the same column into a replication column. The old "_Replications\tno" line is removed
  // so only "yes" remains. One replication is then rejected the same way.
  text = Replaced(text, "_Environments yes", "_Environments no\n_Replications yes");
  text = Replaced(text, "_Replications\tno\n", "");
  text = Replaced(text, "Env#", "Rep#");
  const std::string rep_path = dir.Write("rep.txt", text);
  EXPECT_EQ(WithoutPlace(ErrorText([&] { ReadFiles(pop, map_, rep_path, settings); })),
            "Your data actually have no replication, please set \"_Replications\" to \"no\"!");
}

// The triplet option is refused unless epistasis mapping is selected in the settings.
TEST_F(OwnDataReader, TripletsNeedEpistasis) {
  ScratchFolder dir;
  settings.epistasis = false;
  TestPopulation pop(0, 5, {0});
  const std::string path =
      dir.Write("t.txt", Replaced(example_, "_Population\tF2", "_Population F2 T 3D"));
  EXPECT_EQ(WithoutPlace(ErrorText([&] { ReadFiles(pop, map_, path, settings); })),
            "Please select the choice \"Map Epistasis\" if you want to map triplet interacting "
            "QTLs!");
}

// The message adds the system's error text for the failed open after the quoted path.
TEST_F(OwnDataReader, MissingFile) {
  TestPopulation pop(0, 5, {0});
  ReadMap(pop, map_, settings.walk_speed);
  EXPECT_EQ(WithoutPlace(ErrorText([&] { ReadData(pop, "/nonexistent/d.txt", settings); })),
            "Can not open the data file \"/nonexistent/d.txt\" !\n\"/nonexistent/d.txt\": No such "
            "file or directory");
}

}  // namespace

namespace {

// Faults of the layout with one marker record per marker.
TEST(OwnDataReaderPerMarker, NamesTheFault) {
  // Faults in the layout with one marker row per marker. Each case edits the per-marker fixture
  // and expects the text with PATH replaced by the written file's path.
  AnalysisSettings settings;
  settings = AnalysisSettings();
  ScratchFolder dir;
  const std::string base = ReadText(Fixture("per_marker_layout.txt"));
  const struct {
    std::string from, to, message;
  } cases[] = {
      {"#mk i1 i2 i3 ;", "#mk i1 i2 ;", "1 indiviudal name(s) absent in data file!"},
      {"#mk i1 i2 i3 ;", "#mk i1 i2 i3 i4 ;",
       "Please check the data file again: 1. Whether too many individual names are specified in "
       "data file?\n 2. Have you terminated each marker data line with a \";\"?"},
      {"m2 H H A ;", "m2 H H A ; m3 A A A ;", "Too many marker data lines specified in data file!"},
      {"m2 H H A ;", "m2 H H ;", "1 marker data point(s) of marker \"M2\" absent in data file!"},
      {"m2 H H A ;", "m2 H H A A ;",
       "Too many marker data points of marker \"M2\" absent in data file!"},
      {"m2 H H A ;", "", "1 line(s) marker data absent in data file!"},
      {"m1 A H . ;", "m1 A B . ;",
       "Invalid genotype type of marker \"M1\" from ind. i2 in data file!"},
      {"m1 A H . ;", "m1 A HH . ;",
       "Invalid genotype \"HH\" of marker \"M1\" from ind. i2 in data file \"PATH\": a genotype is "
       "a single code character!"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.Write("bad.txt", Replaced(base, c.from, c.to));
    std::string expected = c.message;
    const std::size_t at = expected.find("PATH");
    if (at != std::string::npos) expected.replace(at, 4, path);
    TestPopulation pop(0, 2, {1});
    EXPECT_EQ(WithoutPlace(
                  ErrorText([&] { ReadFiles(pop, Fixture("one_chromosome.map"), path, settings); })),
              expected);
    // A failed read leaves neither individual names nor map distances in the population.
    EXPECT_TRUE(pop._ind_names.empty());
    EXPECT_TRUE(pop._mk_dst.empty());
  }
}

// The first argument 7 selects no known file format. The read fails on that before touching
// "x.txt", which is never written.
TEST(OwnDataReaderPerMarker, InvalidFormatIsRejected) {
  AnalysisSettings settings;
  TestPopulation pop(7, 2, {1});
  EXPECT_EQ(WithoutPlace(ErrorText(
                [&] { ReadFiles(pop, Fixture("one_chromosome.map"), "x.txt", settings); })),
            "Invalid format of data file!");
}

}  // namespace
