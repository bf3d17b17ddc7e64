// The other parent's homozygote in a backcross, as files of other packages carry it (R/qtl codes
// the hemizygous individuals of a sex chromosome so): read as a missing genotype, exactly, with
// one warning per marker and a closing count; a population whose genotypes carry it throughout
// (an F2 file labelled as a backcross) is refused.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "formats/data_creator.h"
#include "numerics/matrix.h"
#include "tests/population/format_test_util.h"

namespace {

const std::string kExamples = std::string(CORAVEL_TEST_DATA) + "/../../examples/";

struct Loaded {
  std::unique_ptr<data> population;
  std::string error = "(no error)";
};

Loaded Load(int format, const std::string& map_path, const std::string& data_path) {
  Loaded loaded;
  AnalysisSettings settings;
  loaded.error = ErrorOf([&] {
    loaded.population =
        data_creator::create(static_cast<FileDialect>(format), map_path, data_path, settings);
  });
  return loaded;
}

// The additive coefficients of every individual at every marker for the first trait.
matrix AdditiveCoefficients(const data& population) {
  matrix coefficients;
  population.MkCoeffA(0, coefficients);
  return coefficients;
}

// The file with the code planted loads with its warnings and reads exactly like the file with
// a missing genotype in its place.
void ExpectReadAsMissing(int format, const std::string& map_path, const std::string& planted,
                         const std::string& as_missing, const std::vector<std::string>& warnings) {
  const Loaded coded = Load(format, map_path, planted);
  const Loaded missing = Load(format, map_path, as_missing);
  ASSERT_EQ(coded.error, "(no error)");
  ASSERT_EQ(missing.error, "(no error)");
  EXPECT_EQ(coded.population->LoadWarnings(), warnings);
  EXPECT_TRUE(missing.population->LoadWarnings().empty());
  EXPECT_EQ(AdditiveCoefficients(*coded.population), AdditiveCoefficients(*missing.population));
}

std::string Closing(long long genotypes, int markers, const std::string& data_path,
                    const std::string& population, const std::string& parent) {
  return "Warning: " + std::to_string(genotypes) + " genotype(s) on " + std::to_string(markers) +
         " marker(s) of the data file \"" + data_path + "\" read as missing: a " + population +
         " population carries no homozygote of the other parent " + parent + ".";
}

// A stray code in each dialect: one genotype of the other parent's homozygote.
TEST(OtherHomozygote, AStrayCodeIsReadAsMissingInEveryDialect) {
  const ScratchDir dir;
  const struct {
    const char* what;
    int format;
    std::string map, data, from, coded, missing;
    std::string marker, as_written, population, parent;
  } cases[] = {
      {"own BC1", 0, kExamples + "bc1.map", kExamples + "bc1.txt", "I002\tH\t", "I002\tB\t",
       "I002\t.\t", "C1M01", "B", "BC1", "P2"},
      {"QTL Cartographer B2", 1, Fixture("qtlcart/rqtl_bc.map"), Fixture("qtlcart/rqtl_bc.cro"),
       "       0 0 0 0\n        118.3", "       0 0 0 2\n        118.3",
       "       0 0 0 -1\n        118.3", "D2M4", "2", "B2", "P1"},
      {"MapMaker/QTL backcross", 2, Fixture("mapmaker/basic.map"),
       Fixture("mapmaker/backcross.raw"), "*m1 AHHA", "*m1 AHBA", "*m1 AH-A", "m1", "B", "B1",
       "P2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = ReadText(c.data);
    const std::string coded = dir.Write("coded.dat", Replace(text, c.from, c.coded));
    const std::string missing = dir.Write("missing.dat", Replace(text, c.from, c.missing));
    ExpectReadAsMissing(
        c.format, c.map, coded, missing,
        {"Warning: marker \"" + c.marker + "\": 1 genotype(s) of the other parent's homozygote " +
             c.parent + " (\"" + c.as_written + "\") read as missing.",
         Closing(1, 1, coded, c.population, c.parent)});
  }
}

// The file of another package: chromosome 5 of a backcross exported with about half of its P1
// genotypes as the other homozygote (code 0), against the same file with them written as -1.
TEST(OtherHomozygote, AnExportedSexChromosomeIsReadAsMissing) {
  const std::string coded = Fixture("qtlcart/bc1_other_homozygote_chr5.cro");
  const std::string missing = Fixture("qtlcart/bc1_other_homozygote_chr5_as_missing.cro");
  // The count of every marker: the codes 0 of chromosome 5 (the last eleven of the 55 codes that
  // follow the two numbers heading each individual's record), counted from the file's words.
  const std::string text = ReadText(coded);
  std::istringstream records(text.substr(text.find("\n-s\n") + 4));
  std::vector<std::string> warnings;
  std::vector<int> per_marker(11, 0);
  long long total = 0;
  std::string word;
  while (records >> word && word != "-e") {
    records >> word;
    for (int m = 0; m < 55; ++m) {
      records >> word;
      if (m >= 44 && word == "0") {
        ++per_marker[m - 44];
        ++total;
      }
    }
    records >> word;  // the trait value
  }
  int markers = 0;
  for (int j = 0; j < 11; ++j) {
    if (per_marker[j] == 0) continue;
    ++markers;
    warnings.push_back("Warning: marker \"C5M" + std::string(j < 9 ? "0" : "") +
                       std::to_string(j + 1) + "\": " + std::to_string(per_marker[j]) +
                       " genotype(s) of the other parent's homozygote P2 (\"0\") read as missing.");
  }
  warnings.push_back(Closing(total, markers, coded, "B1", "P2"));
  EXPECT_GT(total, 100);
  ExpectReadAsMissing(1, kExamples + "bc1_qtlcart.map", coded, missing, warnings);
}

// Map and data files of a backcross of 10 chromosomes of 3 markers and 40 individuals, where
// the genotypes for which coded(chromosome, individual) holds (0-based) carry the code `code`.
struct CodedFiles {
  std::string map, data;
};
template <class Coded>
CodedFiles BackcrossWithCodes(const ScratchDir& dir, const std::string& stem, char code,
                              Coded coded) {
  const int chromosomes = 10, markers = 3, individuals = 40;
  std::string map = "_Chromosomes\t10\n_MarkerNumbers";
  for (int c = 0; c < chromosomes; ++c) map += "\t3";
  map += "\n_MapFunction\tK\n*MapBegin*\nMarker#";
  for (int c = 1; c <= chromosomes; ++c) map += "\tChr" + std::to_string(c);
  map += "\n";
  for (int j = 1; j <= markers; ++j) {
    map += std::to_string(j);
    for (int c = 0; c < chromosomes; ++c) map += j == 1 ? "\t0" : "\t10";
    map += "\n";
  }
  map += "*MapEnd*\n";
  std::string text =
      "_Population\tBC1\n_Genotypes\t40\n_Observations\t40\n_Environments\tno\n"
      "_Replications\tno\n_TraitNumber\t1\n_TotalMarker\t30\n"
      "_MarkerCode\tP1=A\tP2=B\tF1=H\n*MarkerBegin*\n_Genotype";
  for (int c = 1; c <= chromosomes; ++c) {
    for (int j = 1; j <= markers; ++j) {
      text += "\tc" + std::to_string(c) + "m" + std::to_string(j);
    }
  }
  text += "\t;\n";
  for (int i = 0; i < individuals; ++i) {
    text += "i" + std::to_string(i + 1);
    for (int c = 0; c < chromosomes; ++c) {
      for (int j = 0; j < markers; ++j) {
        const bool p1 = (i * 7 + c * 3 + (j > 0 && i % 5 == 0 ? 1 : 0)) % 2 == 0;
        text += '\t';
        text += coded(c, i) ? code : p1 ? 'A' : 'H';
      }
    }
    text += "\t;\n";
  }
  text += "*MarkerEnd*\n*TraitBegin*\nInd#\ty\t;\n";
  for (int i = 0; i < individuals; ++i) {
    text += "i" + std::to_string(i + 1) + "\t" + std::to_string(10 + (i * 13) % 7) + "\t;\n";
  }
  text += "*TraitEnd*\n";
  return {dir.Write(stem + ".map", map), dir.Write(stem + ".txt", text)};
}

// A sex chromosome among ten: chromosome 10 holds the other homozygote in half of its
// genotypes (every second individual hemizygous), 5 % of the genotypes of the file; it loads.
TEST(OtherHomozygote, OneChromosomeOfTenHalfCodedLoads) {
  const ScratchDir dir;
  const auto hemizygous = [](int c, int i) { return c == 9 && i % 2 == 1; };
  const CodedFiles coded = BackcrossWithCodes(dir, "coded", 'B', hemizygous);
  const CodedFiles missing = BackcrossWithCodes(dir, "missing", '.', hemizygous);
  std::vector<std::string> warnings;
  for (int j = 1; j <= 3; ++j) {
    warnings.push_back("Warning: marker \"c10m" + std::to_string(j) +
                       "\": 20 genotype(s) of the other parent's homozygote P2 (\"B\") read as "
                       "missing.");
  }
  warnings.push_back(Closing(60, 3, coded.data, "BC1", "P2"));
  ExpectReadAsMissing(0, coded.map, coded.data, missing.data, warnings);
}

// The two rules that refuse a backcross file, each on its own: more than 10 % of all genotypes,
// or more than 5 % of the genotypes of each of more than half of the chromosomes. Below both
// the code is read as missing.
TEST(OtherHomozygote, EachRuleOfRefusalHoldsOnItsOwn) {
  const ScratchDir dir;
  const struct {
    const char* what;
    bool (*coded)(int c, int i);
    std::string refusal;  // empty: the file loads
  } cases[] = {
      {"6 chromosomes of 10 with 7.5 % (4.5 % of all)", [](int c, int i) { return c < 6 && i < 3; },
       "54 of its 1200 genotypes (4.5 %), on markers of 6 of its 10 chromosomes, in more than 5 % "
       "of the genotypes of each of 6 of them"},
      {"2 chromosomes of 10 with 65 % (13 % of all)", [](int c, int i) { return c < 2 && i < 26; },
       "156 of its 1200 genotypes (13 %), on markers of 2 of its 10 chromosomes"},
      {"5 chromosomes of 10 with 7.5 % (3.75 % of all)",
       [](int c, int i) { return c < 5 && i < 3; }, ""},
      {"6 chromosomes of 10 with 5 % (3 % of all)", [](int c, int i) { return c < 6 && i < 2; },
       ""},
      {"2 chromosomes of 10 with 50 % (10 % of all)", [](int c, int i) { return c < 2 && i < 20; },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CodedFiles files = BackcrossWithCodes(dir, "coded", 'B', c.coded);
    const Loaded loaded = Load(0, files.map, files.data);
    if (c.refusal.empty()) {
      EXPECT_EQ(loaded.error, "(no error)");
      continue;
    }
    EXPECT_EQ(loaded.error, "The data file \"" + files.data +
                                "\" is no BC1 population: the other parent's homozygote P2 "
                                "(\"B\"), which a backcross does not carry, stands in " +
                                c.refusal +
                                ". Check the population type in line 1 of the data file!");
  }
}

// A few genotyping errors scattered over the genome (three in examples/bc1, on three of its five
// chromosomes) are read as missing, with a warning each and the count.
TEST(OtherHomozygote, StrayErrorsOnMostChromosomesAreReadAsMissing) {
  const std::string coded = Fixture("peer/bc1_stray_p2.txt");
  ExpectReadAsMissing(
      0, kExamples + "bc1.map", coded, Fixture("peer/bc1_stray_p2_as_missing.txt"),
      {"Warning: marker \"C1M06\": 1 genotype(s) of the other parent's homozygote P2 (\"B\") "
       "read as missing.",
       "Warning: marker \"C2M01\": 1 genotype(s) of the other parent's homozygote P2 (\"B\") "
       "read as missing.",
       "Warning: marker \"C3M01\": 1 genotype(s) of the other parent's homozygote P2 (\"B\") "
       "read as missing.",
       Closing(3, 3, coded, "BC1", "P2")});
}

// A population that carries the other homozygote throughout is no backcross: examples/f2
// labelled as one in each dialect (the code on every chromosome, in 23 % of the genotypes), and
// a one-chromosome file where it stands in 3 of 5 genotypes.
TEST(OtherHomozygote, AnF2LabelledAsABackcrossIsRefused) {
  const ScratchDir dir;
  const struct {
    const char* what;
    int format;
    std::string map, data, from, to, as_written, population, share, line;
  } cases[] = {
      {"own", 0, kExamples + "f2.map", kExamples + "f2.txt", "_Population\tF2", "_Population\tBC1",
       "B", "BC1", "2525 of its 10770 genotypes (23.4 %), on markers of 5 of its 5", "3"},
      {"QTL Cartographer", 1, kExamples + "f2_qtlcart.map", kExamples + "f2.cro", "-cross    SF2",
       "-cross    B1", "0", "B1", "2525 of its 10770 genotypes (23.4 %), on markers of 5 of its 5",
       "7"},
      {"MapMaker/QTL", 2, kExamples + "f2_mapmaker.map", kExamples + "f2.raw",
       "data type f2 intercross", "data type f2 backcross", "B", "B1",
       "2525 of its 10770 genotypes (23.4 %), on markers of 5 of its 5", "1"},
      {"own, one chromosome", 0, Fixture("one_chromosome.map"), Fixture("f2_three_individuals.txt"),
       "_Population\tF2", "_Population\tBC1", "2", "BC1",
       "3 of its 5 genotypes (60 %), on markers of 1 of its 1", "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data_path = dir.Write("f2.dat", Replace(ReadText(c.data), c.from, c.to));
    const Loaded loaded = Load(c.format, c.map, data_path);
    EXPECT_EQ(loaded.error, "The data file \"" + data_path + "\" is no " + c.population +
                                " population: the other parent's homozygote P2 (\"" + c.as_written +
                                "\"), which a backcross does not carry, stands in " + c.share +
                                " chromosomes. Check the population type in line " + c.line +
                                " of the data file!");
  }
}

}  // namespace
