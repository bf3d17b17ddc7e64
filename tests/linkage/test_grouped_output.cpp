// The grouped map and marker data: exact layout, files that the mapping reader loads, and
// outputs that appear only when both are complete.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "linkage/linkage_dh.h"
#include "linkage/linkage_f2.h"
#include "linkage/nocross_linkage.h"
#include "linkage_test_util.h"
#include "numerics/error.h"
#include "population/data.h"
#include "formats/data_creator.h"
#include "settings/analysis_settings.h"

namespace {

using linkage_test::ReadWhole;
using linkage_test::Scratch;
using linkage_test::SetRows;

// Five markers of two individuals in groups of three and two markers.
linkage_DH Grouped() {
  linkage_DH model;
  SetRows(model, {"AB", "AA", "BB", "BA", "AB"});
  model.population_name = "DH";
  model.marker_codes = {'A', 'B', '\0', '\0', '\0'};
  model.ordered_groups = {{2, 0, 4}, {3, 1}};
  // Haldane distances of grid estimates: r = 1/4 is 34.657 cM, r = 1/2048 0.048852 cM, and
  // r = 1023/2048 the cap of unlinked pairs, 120 cM.
  model.map_function = 0;
  model.r_matrix.assign(5);
  model.r_matrix.set(2, 0, 0.25f);
  model.r_matrix.set(0, 4, 1.0f / 2048);
  model.r_matrix.set(3, 1, 1023.0f / 2048);
  return model;
}

TEST(GroupedOutput, DataFileLayout) {
  const linkage_DH model = Grouped();
  std::ostringstream out;
  model.write_grouped_data(out);
  EXPECT_EQ(out.str(),
            "_Population\tDH\n_Genotypes\t2\n_TotalMarker\t5\n_MarkerCode\tP1=A\tP2=B\n\n"
            "*markerbegin*\nind#\tM3\tM1\tM5\tM4\tM2;\n"
            "I1\tB\tA\tA\tB\tA;\nI2\tB\tB\tB\tA\tA;\n*markerend*");
}

TEST(GroupedOutput, MapFileLayout) {
  linkage_DH model = Grouped();
  std::ostringstream out;
  model.write_grouped_map(out);
  EXPECT_EQ(out.str(),
            "_Distance\tcM\n_Mapfunction\tH\n_Chromosomes\t2\n_Markernumbers\t3\t2\n\n"
            "*MapBegin*\n"
            "marker#     chr1        chr2        \n"
            "1           0           0           \n"
            "2           34.657      120         \n"
            "3           0.048852                \n"
            "*MapEnd*");
  model.map_function = 1;
  model.ordered_groups.clear();
  std::ostringstream empty;
  model.write_grouped_map(empty);
  EXPECT_EQ(empty.str(),
            "_Distance\tcM\n_Mapfunction\tK\n_Chromosomes\t0\n_Markernumbers\n\n*MapBegin*\n"
            "marker#     \n1           \n*MapEnd*");
}

TEST(GroupedOutput, FilesAppearOnlyWhenBothAreWritten) {
  Scratch scratch;
  linkage_DH model = Grouped();
  model.map_path = scratch.Write("grouped.map", "earlier map");
  model.data_path = scratch.File("absent/grouped.txt");
  try {
    model.output();
    FAIL();
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to open the file " + model.data_path + "!\n\"" +
                                             model.data_path + "\": No such file or directory");
  }
  EXPECT_EQ(ReadWhole(model.map_path), "earlier map");
  model.data_path = scratch.File("grouped.txt");
  model.output();
  std::ostringstream data, map;
  model.write_grouped_data(data);
  model.write_grouped_map(map);
  EXPECT_EQ(ReadWhole(model.data_path), data.str());
  EXPECT_EQ(ReadWhole(model.map_path), map.str());
  model.map_path = model.data_path;
  EXPECT_THROW(model.output(), Error);
}

// Grouped files that a mapping run would refuse are not put in place: the run's message, its
// place told in the marker data file where the grouped line repeats one of its lines (the trait
// section), the grouped files named by their own names (not the temporary ones read), and
// nothing written. The file read is the one written: header lines of a trait section without
// the section are refused; marker data with neither give a grouped data file without traits.
TEST(GroupedOutput, FilesThatAMappingRunRefusesAreNotWritten) {
  struct Case {
    const char* what;
    const char* population;
    const char* trait_value;
    std::string error;  // @ for the path of the grouped data file
    bool trait_header = true;
    bool trait_section = true;
  };
  const std::string refused =
      "\nA mapping run (coravel run) would refuse the grouped map and marker data: neither is "
      "written.";
  const Case cases[] = {
      {"trait value", "DH", "abc",
       "Invalid trait value \"abc\" of trait \"t\" in trait record 2: a value is a number or "
       "\".\" for a missing one!\nIn line 25 of the marker data file \"markers.txt\", at "
       "\"abc\"." +
           refused},
      {"population", "DH2", "2.5",
       "~Invalid population type in data file!\nThe population type of the data file \"@\" is "
       "\"DH2\"."},
      {"intact", "DH", "2.5", ""},
      {"trait header without a trait section", "DH", "2.5",
       "Can not find the key word \"*TraitBegin*\" in data file!\nIn the data file \"@\"." +
           refused,
       true, false},
      {"neither trait header nor trait section", "DH", "2.5", "", false, false},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    linkage_DH model = Grouped();
    model.population_name = c.population;
    model.input_path = "markers.txt";
    if (c.trait_header) {
      model.other_header_lines = {"_Observations\t2", "_TraitNumber\t1", "_Environments\tno",
                                  "_Replications\tno"};
      model.other_header_line_numbers = {2, 3, 4, 5};
    }
    if (c.trait_section) {
      model.text_after_markers = "\n*TraitBegin*\nind#\tt;\nI1\t1.5;\nI2\t" +
                                 std::string(c.trait_value) + ";\n*TraitEnd*\n";
    }
    model.text_after_markers_line = 20;
    model.map_path = scratch.Write("grouped.map", "earlier map");
    model.data_path = scratch.Write("grouped.txt", "earlier data");
    std::string message;
    try {
      model.output();
    } catch (const Error& error) {
      message = error.what();
    }
    std::string error = c.error;
    const std::size_t at = error.find('@');
    if (at != std::string::npos) error.replace(at, 1, model.data_path);
    if (error.empty()) {
      EXPECT_EQ(message, "") << c.what;
      std::ostringstream written;
      model.write_grouped_data(written);
      EXPECT_EQ(ReadWhole(model.data_path), written.str()) << c.what;
      continue;
    }
    if (error[0] == '~') {
      EXPECT_NE(message.find(error.substr(1)), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(refused), std::string::npos) << c.what << ": " << message;
    } else {
      EXPECT_EQ(message, error) << c.what;
    }
    EXPECT_EQ(ReadWhole(model.map_path), "earlier map") << c.what;
    EXPECT_EQ(ReadWhole(model.data_path), "earlier data") << c.what;
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"grouped.map", "grouped.txt"}))
        << c.what << ": a temporary file left";
  }
}

// A map without a chromosome is no input of a mapping run: without a group to write, the run
// ends with the reason and writes nothing.
TEST(GroupedOutput, NothingIsWrittenWithoutAGroup) {
  Scratch scratch;
  linkage_DH model = Grouped();
  model.map_path = scratch.File("grouped.map");
  model.data_path = scratch.File("grouped.txt");
  model.groups = {{0}, {1, 2}, {3}, {4}};
  model.ordered_groups.clear();
  model.min_group_size = 3;
  try {
    model.output();
    FAIL();
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(),
                 "No linkage group has the 3 markers a written group needs (the largest group "
                 "formed has 2 marker(s)): no grouped map or marker data is written!");
  }
  EXPECT_FALSE(std::filesystem::exists(model.map_path));
  EXPECT_FALSE(std::filesystem::exists(model.data_path));
}

TEST(GroupedOutput, WriteErrorsAreReported) {
  Scratch scratch;
  linkage_DH model = Grouped();
  model.map_path = scratch.Write("grouped.map", "earlier map");
  model.data_path = scratch.File("grouped.txt");
  // A file-size limit of 64 bytes makes the writes of the data file fail (EFBIG).
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string message;
  try {
    model.output();
  } catch (const Error& error) {
    message = error.what();
  }
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_EQ(message.rfind("Unable to write the file " + model.data_path + ": ", 0), 0u) << message;
  EXPECT_EQ(ReadWhole(model.map_path), "earlier map");
  // A device is no file to replace.
  model.data_path = "/dev/full";
  EXPECT_THROW(model.output(), Error);
}

// A whole grouping run on an F2 with two chromosomes of four markers and a trait section
// gives files that the mapping reader loads.
TEST(GroupedOutput, GroupedFilesLoadForMapping) {
  Scratch scratch;
  std::ostringstream text;
  const int n = 60;
  text << "_Population F2\n_Genotypes " << n
       << "\n_Observations 60\n_Environments no\n_Replications no\n_TraitNumber 1\n"
          "_TotalMarker 8\n_MarkerCode P1=A P2=B F1=H\n*MarkerBegin*\nind# Sex";
  // Chromosome 1 markers a1..a4 and chromosome 2 markers b1..b4, interleaved.
  for (const char* name : {"a1", "b1", "a2", "b2", "a3", "b3", "a4", "b4"}) text << " " << name;
  text << "\n";
  const char codes[] = {'A', 'H', 'B'};
  for (int ind = 0; ind < n; ++ind) {
    // Genotypes in the ratio 1:2:1 at both chromosomes, independently.
    const int ratio[4] = {0, 1, 1, 2};
    const int first = ratio[ind % 4], second = ratio[(ind / 4) % 4];
    // One recombinant in ten individuals between neighbours.
    const int shift = ind % 10 == 0 ? 1 : 0;
    text << "I" << ind << " 0 " << codes[first] << " " << codes[second] << " " << codes[first]
         << " " << codes[second] << " " << codes[(first + shift) % 3] << " " << codes[second] << " "
         << codes[(first + shift) % 3] << " " << codes[(second + shift) % 3] << "\n";
  }
  text << "*MarkerEnd*\n\n*TraitBegin*\nInd# y;\n";
  for (int ind = 0; ind < n; ++ind) text << "I" << ind << " " << (ind % 7) * 0.5 << ";\n";
  text << "*TraitEnd*\n";
  const linkage_data reader(scratch.Write("markers.txt", text.str()));
  const std::unique_ptr<linkage> analysis = create_linkage(reader);
  analysis->init(reader, scratch.File("grouped.map"), scratch.File("grouped.txt"),
                 LinkageSettings());
  analysis->run();
  analysis->output();
  ASSERT_EQ(analysis->ordered_groups.size(), 2u);
  AnalysisSettings settings;
  const std::unique_ptr<data> population = data_creator::create(
      FileDialect::own, scratch.File("grouped.map"), scratch.File("grouped.txt"), settings);
  EXPECT_EQ(population->ChrNum(), 2);
  EXPECT_EQ(population->TotalMkNum(), 8);
  EXPECT_EQ(population->TraitNum(), 1);
}

TEST(LinkageRun, SettingsAndClassChoice) {
  Scratch scratch;
  const auto reader_of = [&](const std::string& population, const std::string& sex) {
    return linkage_data(
        scratch.Write("pop.txt", "_Population " + population +
                                     "\n_Genotypes 1\n_TotalMarker 1\n_MarkerCode P1=A P2=B\n"
                                     "*MarkerBegin*\nind# Sex m1\nI1 " +
                                     sex + " A\n*MarkerEnd*\n"));
  };
  const struct {
    const char* population;
    std::vector<std::vector<int>> generations;
  } chains[] = {{"F2", {{1, 1}}},           {"BC1", {{2, 1}}}, {"B2", {{3, 1}}},
                {"B1FF", {{2, 1}, {1, 2}}}, {"DH", {}},        {"RIL", {}}};
  for (const auto& c : chains) {
    const linkage_data reader = reader_of(c.population, "0");
    const std::unique_ptr<linkage> analysis = create_linkage(reader);
    analysis->init(reader, "m", "d", LinkageSettings());
    EXPECT_EQ(analysis->generations, c.generations) << c.population;
  }
  EXPECT_NE(dynamic_cast<linkage_DH*>(create_linkage(reader_of("DH", "0")).get()), nullptr);
  EXPECT_NE(dynamic_cast<linkage_F2*>(create_linkage(reader_of("BC1", "0")).get()), nullptr);
  EXPECT_NE(dynamic_cast<Nocrosslinkage_F2*>(create_linkage(reader_of("F2", "1")).get()), nullptr);

  const struct {
    LinkageSettings settings;
    std::string message;
  } settings_cases[] = {
      {{0.02, 1, 0.05, 50, 3, 0}, "Invalid significant level for filter markers!"},
      {{0.0050000005, 1, 0.05, 50, 3, 0}, ""},
      {{0.05, 2, 0.05, 50, 3, 0}, "Invalid map function for linkage grouping!"},
      {{0.05, 1, 0.3, 50, 3, 0}, "Invalid significant level for grouping!"},
      {{0.05, 1, 0.3, 120.5, 3, 0}, "Invalid significant level for grouping!"},
      {{0.05, 1, 0.3, 120, 3, 1}, ""},
      {{0.05, 1, 0.05, 0, 3, 1}, ""},
      {{0.05, 1, 0.05, -1, 3, 1}, "Invalid critical distance for grouping!"},
      {{0.05, 1, 0.05, 120.5, 3, 1}, "Invalid critical distance for grouping!"},
      {{0.05, 1, 0.05, 50, 3, 2}, "Invalid grouping criteria!"},
  };
  for (const auto& c : settings_cases) EXPECT_EQ(c.settings.Validate(), c.message);
  const linkage_data bad_chain = reader_of("F3", "0");
  EXPECT_THROW(create_linkage(bad_chain)->init(bad_chain, "m", "d", LinkageSettings()), Error);
}

}  // namespace
