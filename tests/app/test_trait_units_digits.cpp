// Every digit of a trait in other units: replications merged into their means give the results
// of the trait itself, scaled (also far from the trait's origin), the lists of individuals by
// genotypic value name the same individuals in any units, and the result file of a run on a
// trait of any size, written with any precision, reads back as `coravel report` and
// `coravel plot` read it, with the numbers read equal to those written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../common/scratch_folder.h"
#include "numerics/parallel.h"
#include "results/coravel_doc.h"
#include "results/report_file.h"
#include "results/result_lines.h"
#include "trait_units.h"

namespace {

using namespace trait_units;

const std::string kData = CORAVEL_TEST_DATA "/app/";

// An F2 in two environments with two replications each, merged into cell means.
const std::string kRepMap = kData + "f2_rep.map";
const std::string kRepData = kData + "f2_rep.txt";

// The results of the family follow every factor of units, and the scans keep their digits
// under added constants as large as 1e6.
void ExpectUnitsAndOriginsFollowed(const Family& family) {
  SetThreadCount(1);
  const Values base = trait_units::Run(family, 1.0, 0.0);
  ASSERT_FALSE(base.empty());
  for (double factor : kFactors) {
    char what[96];
    std::snprintf(what, sizeof what, "%s times %g", family.name, factor);
    ExpectUnitsFollowed(base, trait_units::Run(family, factor, 0.0), factor, 0.0, 1e-6, what);
  }
  for (double far : {1e3, 1e6}) {
    char what[96];
    std::snprintf(what, sizeof what, "%s plus %g", family.name, far);
    ExpectUnitsFollowed(base, Run(family, 1.0, far), 1.0, far, 1e-6, what, true);
  }
}

// Merged replicates are their means to the last digit: a mean rounded to a few digits would
// move every result with the units and, 1e6 from the origin, leave the trait without variation.
TEST(TraitUnitsDigits, MergedReplicationsFollowTheUnits) {
  ExpectUnitsAndOriginsFollowed({"f2_rep_jackknife", kRepMap.c_str(), kRepData.c_str(), 0, false});
}

// The individual genotypic values of a run: values, contributions and the records listed.
Values GenotypicValues(const Values& values) {
  Values out;
  for (const Value& v : values) {
    if (v.name.find(".ind_") != std::string::npos) out.push_back(v);
  }
  return out;
}

// The lists of the highest and lowest genotypic values of the two-environment F2 with its
// epistatic pair (display share 0.1 of 200 individuals): values that tie differ only in their
// last digits in other units, and ties are decided by the individuals' order in the file.
TEST(TraitUnitsDigits, IndividualListsFollowTheUnits) {
  SetThreadCount(1);
  const Family family{"f2_epi_env_jackknife", "f2_epi_env.map", "f2_epi_env.txt", 0, true};
  const Values base = GenotypicValues(trait_units::Run(family, 1.0, 0.0));
  int listed = 0;
  for (const Value& v : base) listed += v.name.find(".ind_listed") != std::string::npos ? 1 : 0;
  EXPECT_GT(listed, 0) << "no individual values listed";
  for (double factor : kFactors) {
    char what[96];
    std::snprintf(what, sizeof what, "%s times %g", family.name, factor);
    ExpectUnitsFollowed(base, GenotypicValues(trait_units::Run(family, factor, 0.0)), factor, 0.0,
                        1e-6, what);
  }
}

// ---- The result file of a run in extreme units reads back ----

struct ReadBackCase {
  Family family;
  double factor;
  int precision;
};

void PrintTo(const ReadBackCase& c, std::ostream* os) {
  *os << c.family.name << " times " << c.factor << ", precision " << c.precision;
}

// The numbers among the cells; an estimate of a multiway cross is followed by the serial number
// of its effect group in brackets ("0.1235(2)").
std::vector<double> Numbers(const std::vector<std::string_view>& tokens) {
  std::vector<double> numbers;
  for (std::string_view token : tokens) {
    if (!token.empty() && token.back() == ')') token = token.substr(0, token.find('('));
    double value = 0.0;
    if (ParseReal(token, value)) numbers.push_back(value);
  }
  return numbers;
}

// The numeric cells of every row of the effect tables of the file: the rows from a table's key
// line to the empty line that ends it.
std::vector<double> EffectTableNumbers(const ResultLines& lines) {
  std::vector<double> numbers;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& key = lines[i];
    const bool table = key.rfind("_QTL_effect", 0) == 0 || key.rfind("_epistasis_effect", 0) == 0 ||
                       key.rfind("_triplet_interaction_effect", 0) == 0;
    if (!table) continue;
    for (std::size_t row = i + 2; row < lines.size() && !IsEmptyLine(lines[row]); ++row) {
      const std::vector<double> cells = Numbers(RowCells(lines[row]));
      numbers.insert(numbers.end(), cells.begin(), cells.end());
    }
  }
  return numbers;
}

bool Holds(const std::vector<double>& numbers, double value) {
  for (double number : numbers) {
    if (number == value) return true;
  }
  return false;
}

// The value as the plot sections write it, read back: fixed with two decimals, or with four
// significant digits in the marker profiles of the SNP models.
double AsPlotted(double value, bool snp) {
  char text[64];
  std::snprintf(text, sizeof text, snp ? "%.4g" : "%.2f", value);
  return std::strtod(text, nullptr);
}

// Runs the case, writes its result file, reads it as `coravel report` does (and writes the
// report) and as `coravel plot` does (with the run's map and data), and compares the numbers
// read with those written: the effects and P values with the cells of the effect tables, the
// profile of the one-dimensional scan with the F values of the run.
void ExpectResultReadsBack(const ReadBackCase& c) {
  SCOPED_TRACE(std::string(c.family.name) + " times " + std::to_string(c.factor) + ", precision " +
               std::to_string(c.precision));
  test_support::ScratchFolder folder;
  RunFiles files;
  files.folder = folder.path();
  files.precision = c.precision;
  const Values values = Run(c.family, c.factor, 0.0, &files);
  const std::string result_path = (folder.path() / "result.crv").string();
  std::ofstream(result_path) << files.result << "\nTime used: 0:0:1\n";

  CCoravelDoc document;
  document.SetResultPath(result_path);
  document.m_strMapPath = ExampleFile(c.family.map);
  document.m_strDataPath = files.data_path;
  document.m_strReportPath = (folder.path() / "result.pre").string();
  try {
    document.LoadResult();
    WriteReportFile(document.m_strReportPath, document.m_strReportText);
    document.LoadPopulation();
    document.CheckResultOnMap();
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  ASSERT_TRUE(std::filesystem::exists(document.m_strReportPath));

  const ResultLines lines = ResultLines::FromText(result_path, files.result);
  const std::vector<double> written = EffectTableNumbers(lines);
  ASSERT_NE(document.m_pEffectReader, nullptr);
  int effects = 0;
  for (const TraitEffects& trait : document.m_pEffectReader->m_traits) {
    auto expect_written = [&](const std::vector<EffectEntry>& entries) {
      for (const EffectEntry& entry : entries) {
        if (!entry.estimated) continue;
        ++effects;
        EXPECT_TRUE(Holds(written, entry.estimate)) << entry.name << " " << entry.estimate;
        EXPECT_TRUE(Holds(written, entry.se)) << entry.name << " SE " << entry.se;
        EXPECT_TRUE(Holds(written, entry.p_value)) << entry.name << " P " << entry.p_value;
      }
    };
    for (const QtlEffectRow& row : trait.qtl) expect_written(row.effects);
    for (const EpiEffectRow& row : trait.epistasis) expect_written(row.effects);
    for (const TripletEffectRow& row : trait.triplets) expect_written(row.effects);
  }
  EXPECT_GT(effects, 0) << "no effect read";

  // The profile of trait t is the F of every test point of its scan.
  const bool snp = std::string(c.family.name).find("snp") != std::string::npos;
  for (std::size_t t = 0; t < document.m_arrPlotData.size(); ++t) {
    const std::string prefix = "trait" + std::to_string(t) + ".F[";
    std::vector<double> f;
    for (const Value& v : values) {
      if (v.name.rfind(prefix, 0) == 0) f.push_back(v.value);
    }
    if (f.empty()) continue;  // a trait group: its traits are scanned together
    const std::vector<double>& read = document.m_arrPlotData[t].m_pQTLF;
    ASSERT_EQ(read.size(), f.size()) << "trait " << t;
    for (std::size_t k = 0; k < f.size(); ++k) {
      EXPECT_EQ(read[k], AsPlotted(f[k], snp)) << "trait " << t << " point " << k;
    }
  }
}

class ResultReadsBack : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(ResultReadsBack, InEveryUnitAndPrecision) { ExpectResultReadsBack(GetParam()); }

// One example of every family of tables, at the largest factor of units with the default
// precision (cells wider than their columns) and at the smallest with the precision that a
// trait of such units needs (every 15-wide column overflowing).
INSTANTIATE_TEST_SUITE_P(
    Families, ResultReadsBack,
    ::testing::Values(
        ReadBackCase{{"bc1", "bc1.map", "bc1.txt", 0, false}, 1e8, 4},
        ReadBackCase{{"bc1", "bc1.map", "bc1.txt", 0, false}, 1e-10, 15},
        ReadBackCase{{"f2_epi_env", "f2_epi_env.map", "f2_epi_env.txt", 0, true}, 1e6, 4},
        ReadBackCase{{"f2_epi_env", "f2_epi_env.map", "f2_epi_env.txt", 0, true}, 1e-10, 15},
        ReadBackCase{{"f2_rep", kRepMap.c_str(), kRepData.c_str(), 0, false}, 1e8, 12},
        ReadBackCase{{"f2_traitgroup", "f2_traitgroup.map", "f2_traitgroup.txt", 0, false}, 1e8, 4},
        ReadBackCase{
            {"f2_traitgroup", "f2_traitgroup.map", "f2_traitgroup.txt", 0, false}, 1e-10, 15},
        ReadBackCase{{"multiway4_env", "multiway4_env.map", "multiway4_env.txt", 0, false}, 1e8, 4},
        ReadBackCase{
            {"multiway4_env", "multiway4_env.map", "multiway4_env.txt", 0, false}, 1e-10, 15},
        ReadBackCase{{"bc1_snp_env", "bc1_snp_env.map", "bc1_snp_env.txt", 0, false}, 1e8, 4},
        ReadBackCase{{"bc1_snp_env", "bc1_snp_env.map", "bc1_snp_env.txt", 0, false}, 1e-10, 15},
        ReadBackCase{
            {"dh_triplet_env", "dh_triplet_env.map", "dh_triplet_env.txt", 0, true}, 1e8, 4},
        ReadBackCase{
            {"dh_triplet_env", "dh_triplet_env.map", "dh_triplet_env.txt", 0, true}, 1e-10, 15}),
    [](const ::testing::TestParamInfo<ReadBackCase>& info) {
      return std::string(info.param.family.name) + (info.param.factor > 1.0 ? "_large" : "_small") +
             "_precision" + std::to_string(info.param.precision);
    });

}  // namespace
