// Tests of the report file and the window-free document: the report text without the plot
// sections, the report's path, a report written only when it differs (a result on read-only
// media opens) and never over a result or another project file, the selectors' entries, the export
// without a population, and the progress window's state under the progress messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../app/app_test_files.h"
#include "app/progress_window.h"
#include "platform/run_status.h"
#include "results/coravel_doc.h"
#include "results/report_file.h"

namespace {

using app_test::ReadWhole;
using app_test::ScratchFolder;
using app_test::WriteWhole;

// The configuration section of a run of the triplet models without superior genotypes, with
// its closing empty line (a file holds the sections of the scans of pairs and triplets only
// when its "_General" sentence names them).
const std::string kConfig =
    "_Configuration_setting_in_computation\n"
    "_General  This process performed putative QTLs mapping and their effects estimation,\n"
    " as well as epistatic QTLs detection by 2D genomic scan,\n"
    " triplet interaction QTLs detection by 3D genomic scan.\n"
    "Replication is considered as block                no        \n"
    "Superior Genotype Prediction                      no        \n"
    "\n"
    "_Significance_Level_Configuration                 \n"
    "Candidate Interval and Interval Pairs             0.05      \n"
    "Putative QTLs and Epistatic QTLs Detection        0.05      \n"
    "QTL Effects (to present significant QTL effects)  0.05      \n"
    "\n"
    "_Genome_Scan_Configuration                        \n"
    "Testing Window                                    10.00     \n"
    "Walk Speed                                        1.00      \n"
    "Filtration Window                                 10.00     \n"
    "\n";
// The report opens the section after an empty line and leaves off the closing one.
const std::string kConfigReport = "\n" + kConfig.substr(0, kConfig.size() - 1);

const std::string kResult =
    "// Result file of Coravel\n\n\n"
    "_trait 1 a\n\n"
    "_plot_interval\n_critical_value 5.75\n_interval 1 2 ;\n10.31 14.78 ;\n\n"
    "_plot_interval_interaction\n_critical_value 3.32\n0.00 0.52 ;\n0.00 0.00 ;\n\n"
    "_plot_QTL\n_critical_value 5.28\n_interval 1 2 ;\n_distance 0.00 0.00 ;\n0.05 0.03 ;\n\n"
    "_plot_epistasis\n_critical_value 3.25\n_interval_x 2 ;\n_interval_y 1 ;\n_distance_x 0.00 ;\n"
    "_distance_y 0.00 ;\n1.0 ;\n\n"
    "_variance_components (population mean: 10.0000\tphenotypic variance: 1.0000)\n"
    "V(G)/V(P)      V(e)/V(P)      \n0.5000         0.5000         \n"
    "Q^2(A)         \n0.1000         \n\n"
    "_QTL_effect\n"
    "QTL       interval       position    range          A           SE          P-Value     ;\n"
    "1-1       M1-M2          1.0         0.0-2.0        0.5         0.1         0.000000    ;\n"
    "\n\n"
    "_QTL_heritability\nQTL       q^2(a)\n1-1       0.1\n\n"
    "_trait 2 b\n\n"
    "_plot_interval\n_critical_value 5.75\n_interval 1 2 ;\n10.31 14.78 ;\n\n"
    "_plot_QTL\n_critical_value 5.28\n_interval ;\n_distance ;\n;\n\n" +
    kConfig + "Time used: 0:0:1\n";

// The report as its lines are described: each block of non-empty lines that is no plot section,
// preceded by an empty line; a further empty line between blocks gives one more.
const std::string kReport =
    "\n// Result file of Coravel\n\n"
    "\n_trait 1 a\n"
    "\n_variance_components (population mean: 10.0000\tphenotypic variance: 1.0000)\n"
    "V(G)/V(P)      V(e)/V(P)      \n0.5000         0.5000         \n"
    "Q^2(A)         \n0.1000         \n"
    "\n_QTL_effect\n"
    "QTL       interval       position    range          A           SE          P-Value     ;\n"
    "1-1       M1-M2          1.0         0.0-2.0        0.5         0.1         0.000000    ;\n"
    "\n"
    "\n_QTL_heritability\nQTL       q^2(a)\n1-1       0.1\n"
    "\n_trait 2 b\n" +
    kConfigReport + "\nTime used: 0:0:1\n";

TEST(ReportFile, ResultWithoutItsPlotSections) {
  const ParsedResult parsed = ReadResult(ResultLines::FromText("r.crv", kResult));
  EXPECT_EQ(parsed.report_text, kReport);
  ASSERT_EQ(parsed.plots.size(), 2u);
  EXPECT_EQ(parsed.plots[0].m_nStatus, CPlotData::kWithEpistasis);
  EXPECT_EQ(parsed.plots[1].m_nStatus, CPlotData::kProfilesOnly);
  ASSERT_EQ(parsed.effects->m_traits.size(), 2u);
  EXPECT_TRUE(parsed.effects->m_traits[0].has_effects);
  EXPECT_FALSE(parsed.effects->m_traits[1].has_effects);
}

// The report leaves out the sections whose key begins with "_plot_interval" (the candidate
// triplets of "_plot_interval_triplet_interaction" too), "_plot_QTL" and "_plot_epistasis", and
// keeps the marker profiles and the grids of the three-dimensional scan as blocks of their own.
TEST(ReportFile, MarkerAndTripletSectionsStay) {
  const std::string marker_sections =
      "_plot_marker\n_critical_value 2.00\n_marker 1 2 3 ;\n1.00 2.00 3.00 ;\n\n"
      "_plot_marker_interaction\n_critical_value 3.00\n0 1 2 ;\n0 0 3 ;\n0 0 0 ;\n\n";
  const std::string triplet_grid =
      "_plot_triplet\n_critical_value 6.00\n_interval_x 1 2 ;\n_interval_y 3 ;\n"
      "_interval_z 5 6 ;\n_distance_x 0.00 1.00 ;\n_distance_y 0.00 ;\n"
      "_distance_z 0.00 2.00 ;\n1.00 2.00 ;\n\n3.00 4.00 ;\n\n\n";
  const std::string result =
      "// Result file of Coravel\n\n_trait 1 a\n\n" + marker_sections +
      "_plot_interval_triplet_interaction\n_critical_value 4.00\n_interval_x 1 2 ;\n"
      "_interval_y 3 4 ;\n_interval_z 5 6 ;\n7.50 8.50 ;\n\n"
      "_plot_QTL\n_critical_value 5.28\n_interval 1 2 ;\n_distance 0.00 0.00 ;\n0.05 0.03 ;\n\n" +
      triplet_grid + "_QTL_heritability\nQTL       q^2(a)\n\n" + kConfig + "Time used: 0:0:1\n";
  const ParsedResult parsed = ReadResult(ResultLines::FromText("r.crv", result));
  ASSERT_EQ(parsed.plots.size(), 1u);
  ASSERT_EQ(parsed.plots[0].m_tripletGrids.size(), 1u);
  EXPECT_EQ(parsed.report_text,
            "\n// Result file of Coravel\n\n_trait 1 a\n"
            "\n_plot_marker\n_critical_value 2.00\n_marker 1 2 3 ;\n1.00 2.00 3.00 ;\n"
            "\n_plot_marker_interaction\n_critical_value 3.00\n0 1 2 ;\n0 0 3 ;\n0 0 0 ;\n"
            "\n_plot_triplet\n_critical_value 6.00\n_interval_x 1 2 ;\n_interval_y 3 ;\n"
            "_interval_z 5 6 ;\n_distance_x 0.00 1.00 ;\n_distance_y 0.00 ;\n"
            "_distance_z 0.00 2.00 ;\n1.00 2.00 ;\n\n3.00 4.00 ;\n\n"
            "\n_QTL_heritability\nQTL       q^2(a)\n" +
                kConfigReport + "\nTime used: 0:0:1\n");
  for (const char* key :
       {"_plot_interval", "_plot_interval_interaction", "_plot_interval_triplet_interaction",
        "_plot_QTL", "_plot_epistasis", "_F_plot_for_R"}) {
    EXPECT_TRUE(LeftOutOfReport(key)) << key;
  }
  for (const char* key :
       {"_plot_marker", "_plot_marker_interaction", "_plot_triplet", "_trait", "_QTL_effect", ""}) {
    EXPECT_FALSE(LeftOutOfReport(key)) << key;
  }
}

TEST(ReportFile, PathsOfTheProject) {
  struct Case {
    std::string result, dir, name, report;
  };
  const std::vector<Case> cases = {
      {"C:\\data\\run1.final.crv", "C:\\data\\", "run1", "C:\\data\\run1.pre"},
      {"/d/p/trial.crv", "/d/p/", "trial", "/d/p/trial.pre"},
      {"trial.crv", "", "trial", "trial.pre"},
  };
  for (const Case& c : cases) {
    CCoravelDoc document;
    document.SetResultPath(c.result);
    EXPECT_EQ(document.GetProjectDir(), c.dir);
    EXPECT_EQ(document.GetProjectName(), c.name);
    EXPECT_EQ(document.m_strReportPath, c.report);
    EXPECT_EQ(document.m_strProjectPath, c.dir + c.name);
  }
}

TEST(ReportFile, WrittenOnlyWhenItDiffersSoThatReadOnlyResultsOpen) {
  ScratchFolder folder;
  WriteWhole(folder.File("run.crv"), kResult);
  CCoravelDoc document;
  document.SetResultPath(folder.File("run.crv"));
  document.LoadResult();
  EXPECT_EQ(document.TraitEntries(), (std::vector<std::string>{"trait1", "trait2"}));
  EXPECT_EQ(document.ChromosomeEntries(), (std::vector<std::string>{"ALL"}));
  ASSERT_EQ(document.CreatPreResultFile(), 1) << document.m_strReportError;
  EXPECT_EQ(ReadWhole(folder.File("run.pre")), kReport);

  // With the folder read-only the report already there is enough.
  ASSERT_EQ(chmod(folder.File("").c_str(), 0555), 0);
  ASSERT_EQ(chmod(folder.File("run.pre").c_str(), 0444), 0);
  CCoravelDoc again;
  again.SetResultPath(folder.File("run.crv"));
  again.LoadResult();
  EXPECT_EQ(again.CreatPreResultFile(), 1) << again.m_strReportError;
  if (geteuid() != 0) {
    // A report that differs cannot be written there: the load still succeeded, the failure is
    // reported with the file's name.
    again.m_strReportText += "x";
    EXPECT_EQ(again.CreatPreResultFile(), 0);
    EXPECT_NE(
        again.m_strReportError.find("Can't write the report file \"" + folder.File("run.pre")),
        std::string::npos)
        << again.m_strReportError;
  }
  chmod(folder.File("").c_str(), 0755);
}

// A result whose name ends in ".pre" is its own report's path: opening it in the document
// leaves its bytes as they were, and a report never replaces any file that begins like a
// result, nor the project's map and data files.
TEST(ReportFile, NeverWrittenOverTheResultOrAnotherResult) {
  ScratchFolder folder;
  const std::string stored = ReadWhole(CORAVEL_TEST_DATA "/../example_results/bc1.own.crv");
  ASSERT_FALSE(stored.empty());
  WriteWhole(folder.File("X.pre"), stored);
  CCoravelDoc document;
  document.SetResultPath(folder.File("X.pre"));
  document.LoadResult();
  EXPECT_EQ(document.CreatPreResultFile(), 0);
  EXPECT_EQ(document.m_strReportError, "The report file \"" + folder.File("X.pre") +
                                           "\" is the result file of the project: give it a "
                                           "name of its own!");
  EXPECT_EQ(ReadWhole(folder.File("X.pre")), stored);

  // Another result at the report's path stays as well, with the reason.
  WriteWhole(folder.File("run.crv"), kResult);
  WriteWhole(folder.File("run.pre"), stored);
  CCoravelDoc other;
  other.SetResultPath(folder.File("run.crv"));
  other.LoadResult();
  EXPECT_EQ(other.CreatPreResultFile(), 0);
  EXPECT_EQ(other.m_strReportError,
            "Can't write the report file \"" + folder.File("run.pre") +
                "\": it begins like a result file (\"// Result file of Coravel\"), which a "
                "report never replaces; give the report a name of its own");
  EXPECT_EQ(ReadWhole(folder.File("run.pre")), stored);
  // Nor does a copy of the report go over a result.
  EXPECT_THROW(other.OnSaveReport(folder.File("X.pre")), Error);
  EXPECT_EQ(ReadWhole(folder.File("X.pre")), stored);

  // The map and data files of the project are no report either.
  WriteWhole(folder.File("data.pre"), "data");
  CCoravelDoc data_named;
  data_named.SetResultPath(folder.File("data.crv"));
  WriteWhole(folder.File("data.crv"), kResult);
  data_named.LoadResult();
  data_named.m_strDataPath = folder.File("data.pre");
  EXPECT_EQ(data_named.CreatPreResultFile(), 0);
  EXPECT_EQ(ReadWhole(folder.File("data.pre")), "data");

  // An earlier report is replaced as before.
  std::remove(folder.File("run.pre").c_str());
  WriteWhole(folder.File("run.pre"), kReport + "old");
  EXPECT_EQ(other.CreatPreResultFile(), 1) << other.m_strReportError;
  EXPECT_EQ(ReadWhole(folder.File("run.pre")), kReport);
}

TEST(ReportFile, TraitListNeedsEqualCounts) {
  CCoravelDoc document;
  EXPECT_TRUE(document.TraitEntries().empty());
  document.m_arrPlotData.resize(3);
  document.m_pEffectReader = std::make_unique<CEffectReader>();
  document.m_pEffectReader->m_traits.resize(2);
  EXPECT_TRUE(document.TraitEntries().empty());
  document.m_pEffectReader->m_traits.resize(3);
  EXPECT_EQ(document.TraitEntries(), (std::vector<std::string>{"trait1", "trait2", "trait3"}));
}

TEST(ReportFile, ExportNeedsAPopulation) {
  CCoravelDoc document;
  EXPECT_THROW(document.ExportSourceData(FileDialect::own, "m.map", "d.txt"), Error);
}

TEST(ProgressWindow, FollowsTheProgressMessages) {
  std::vector<int> done;
  ProgressWindowState window([&done](int code) { done.push_back(code); });
  window.OnRunStatus(7, 5, "");
  EXPECT_FALSE(window.visible());
  window.OnRunStatus(RUNSTATUS_TEXT, 0, std::string(150, 'x'));
  EXPECT_TRUE(window.visible());
  EXPECT_EQ(window.text().size(), 150u);
  window.OnRunStatus(RUNSTATUS_RANGE, 0, "");
  EXPECT_EQ(window.range(), 0);
  window.OnRunStatus(RUNSTATUS_RANGE, 40, "");
  window.OnRunStatus(RUNSTATUS_POSITION, 12, "");
  EXPECT_EQ(window.range(), 40);
  EXPECT_EQ(window.position(), 12);
  window.OnRunStatus(RUNSTATUS_MAPPING_DONE, 0, "");
  EXPECT_FALSE(window.visible());
  window.OnRunStatus(RUNSTATUS_GROUPING_DONE, 0, "");
  EXPECT_EQ(done, (std::vector<int>{RUNSTATUS_MAPPING_DONE, RUNSTATUS_GROUPING_DONE}));
  // A new run starts from what the last one left until its first messages.
  EXPECT_EQ(window.position(), 12);
}

}  // namespace
