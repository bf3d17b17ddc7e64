// Simulated crosses, each in a folder in both dialects (MapMaker/QTL mm.map + mm.raw, QTL
// Cartographer qc.map + qc.cro): crosses labelled as another population that the ratios of all
// markers of a chromosome pooled refuse, naming the population they fit; real crosses that one
// or two chromosomes tell apart (lethal loci, gamete killers), which load with a warning that
// names the chromosomes, the class and the population the ratios would fit; inbred lines with
// residual heterozygotes, which load with a warning naming their share; and a cross file
// without its closing "-q".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/data_creator.h"
#include "tests/population/format_test_util.h"

namespace {

struct Outcome {
  std::string error = "(no error)";
  std::vector<std::string> warnings;
};

Outcome Load(FileDialect format, const std::string& map_path, const std::string& data_path) {
  Outcome outcome;
  AnalysisSettings settings;
  outcome.error = ErrorOf([&] {
    const std::unique_ptr<data> population =
        data_creator::create(format, map_path, data_path, settings);
    outcome.warnings = population->LoadWarnings();
  });
  return outcome;
}

// The warnings of the data file that tell of ratios or of genotypes read as missing: every one
// of a load but those of single markers.
std::vector<std::string> FileWarnings(const Outcome& outcome) {
  std::vector<std::string> found;
  for (const std::string& warning : outcome.warnings) {
    if (warning.rfind("Warning: marker \"", 0) != 0) found.push_back(warning);
  }
  return found;
}

// The refusal of a cross whose telling chromosomes depart toward another population. what: the
// class with its code as the file writes it; seen: "<count> of its <told> such genotypes
// (<percent>"; side: "under <cut>"; nearest: "<percent>"; after: what follows the nearest
// share (the chromosomes that hold, or how the chromosomes tell together), empty where every
// chromosome departs and tells alone; every: "every chromosome" or "most chromosomes".
std::string RatioRefusal(const std::string& population, const std::string& what,
                         const std::string& expected, const std::string& seen,
                         const std::string& side, int chromosomes, const std::string& nearest,
                         const std::string& other, const std::string& other_share,
                         const std::string& line, const std::string& after = "",
                         const std::string& every = "every chromosome") {
  return "The data file \"<data>\" is no " + population + " population: " + what +
         ", which population type " + population + " expects in " + expected +
         " % of the genotypes that tell it, stands in " + seen + " %), and " + side +
         " % of them on each of the " + std::to_string(chromosomes) +
         " chromosomes that tell it (at most " + nearest + " % on a chromosome)" + after +
         ". Distorted segregation moves the ratios around a locus, not on " + every +
         ": the genotypes fit those of " + other + ", which has it in " + other_share +
         " %. Check the population type in line " + line + " of the data file!";
}

// How ten chromosomes of 43 individuals, a dominant F2 named a backcross, tell it together.
std::string TogetherText(const std::string& backcross) {
  return "; 10 of them have fewer than the 60 individuals that a chromosome needs to tell it "
         "alone (43 each), but together, each counted by its individuals, the chromosomes favour "
         "an F2 over a " +
         backcross + " population by a LOD score of 20.9, past the 3 that tells";
}

// The warning of an F2 whose two or three telling chromosomes all depart toward a backcross.
std::string FewChromosomesWarning(const std::string& what, const std::string& seen,
                                  const std::string& chromosomes, const std::string& line,
                                  const std::string& backcross = "a backcross to P1 (B1)") {
  return "Warning: " + what + " stands in only " + seen +
         " %) of the data file \"<data>\", where population type F2 expects 25 %, and under "
         "12.5 % on chromosomes " +
         chromosomes + ", the only ones that tell an F2 from " + backcross +
         ", whose ratios the genotypes fit there: with fewer than 4 such chromosomes the data are "
         "read as an F2 population with distorted segregation (if they are of another "
         "population, correct the population type in line " +
         line + ").";
}

// The closing warning of inbred lines whose heterozygotes are read as missing.
std::string HeterozygoteWarning(const std::string& counts) {
  return "Warning: " + counts +
         " of the data file \"<data>\" read as missing: a RI population carries no heterozygote "
         "(residual heterozygosity or genotyping errors). The heterozygotes of its codominant "
         "markers are 680 of 11000 genotypes (6.18 %), within the 12.5 % that lines derived at F4 "
         "keep.";
}

// Each folder in each dialect: the refusal it gives, or that it loads with exactly the warnings
// of the file listed (markers' own warnings aside). QTL Cartographer files of the generator
// write the P1 homozygote as "2" and declare the population in line 4.
TEST(DeclaredPopulationFolders, EachCrossGivesWhatItsFolderAsks) {
  const std::string f2 = "an F2";
  const std::string b1 = "a backcross to P1 (B1)";
  const std::string no_q =
      "Can not find the key word \"-q\" in data file! The records end with \"-e\" in line 1610, "
      "but no line after it begins with \"-q\", which closes a cross file: the file ends there, "
      "cut short or written without it.\nIn the data file \"<data>\".";
  const struct {
    const char* folder;
    FileDialect format;
    const char* map;
    const char* data;
    std::string error;                  // empty: the file loads
    std::vector<std::string> warnings;  // of the file, when it loads
  } cases[] = {
      // A backcross of 60 with 2 % errors labelled F2: the P2 homozygote at 1.02 %.
      {"peer5/bc_errors_as_f2_10chr",
       FileDialect::mapmaker,
       "mm.map",
       "mm.raw",
       RatioRefusal("F2", "the homozygote P2 (\"B\")", "25", "67 of its 6600 such genotypes (1.02",
                    "under 12.5", 10, "2.12", b1, "0", "1"),
       {}},
      {"peer5/bc_errors_as_f2_10chr",
       FileDialect::qtl_cartographer,
       "qc.map",
       "qc.cro",
       RatioRefusal("F2", "the homozygote P2 (\"0\")", "25", "67 of its 6600 such genotypes (1.02",
                    "under 12.5", 10, "2.12", b1, "0", "4"),
       {}},
      // An F2 of 100 typed with dominant markers ("not P1" beside P1) labelled BC1.
      {"peer5/f2dom_as_bc1_n100",
       FileDialect::mapmaker,
       "mm.map",
       "mm.raw",
       RatioRefusal("BC1", "the homozygote P1 (\"A\")", "50",
                    "1293 of its 5500 such genotypes (23.5", "under 37.5", 5, "27.9", f2, "25",
                    "1"),
       {}},
      {"peer5/f2dom_as_bc1_n100",
       FileDialect::qtl_cartographer,
       "qc.map",
       "qc.cro",
       RatioRefusal("B1", "the homozygote P1 (\"2\")", "50",
                    "1293 of its 5500 such genotypes (23.5", "under 37.5", 5, "27.9", f2, "25",
                    "4"),
       {}},
      // An F2 of 200, dominant markers of both phases, labelled RIL.
      {"peer5/f2dom_mixed_as_ril",
       FileDialect::mapmaker,
       "mm.map",
       "mm.raw",
       RatioRefusal("RI", "the homozygote P2 (\"B\")", "50",
                    "1420 of its 5600 such genotypes (25.4", "under 37.5", 5, "26.8", f2, "25",
                    "1"),
       {}},
      {"peer5/f2dom_mixed_as_ril",
       FileDialect::qtl_cartographer,
       "qc.map",
       "qc.cro",
       RatioRefusal("RI", "the homozygote P2 (\"0\")", "50",
                    "1420 of its 5600 such genotypes (25.4", "under 37.5", 5, "26.8", f2, "25",
                    "4"),
       {}},
      // The same with 3 % full calls at the dominant markers, which stay dominant.
      {"peer5/f2dom_full_calls_as_ril",
       FileDialect::mapmaker,
       "mm.map",
       "mm.raw",
       RatioRefusal("RI", "the homozygote P2 (\"B\")", "50",
                    "2854 of its 11000 such genotypes (25.9", "under 37.5", 5, "29.1", f2, "25",
                    "1"),
       {}},
      {"peer5/f2dom_full_calls_as_ril",
       FileDialect::qtl_cartographer,
       "qc.map",
       "qc.cro",
       RatioRefusal("RI", "the homozygote P2 (\"0\")", "50",
                    "2854 of its 11000 such genotypes (25.9", "under 37.5", 5, "29.1", f2, "25",
                    "4"),
       {}},
      // An F2 of 45 on two chromosomes, each with a locus lethal to most P2 homozygotes.
      {"peer5/f2_lethal_on_both_of_2",
       FileDialect::mapmaker,
       "mm.map",
       "mm.raw",
       "",
       {FewChromosomesWarning("the homozygote P2 (\"B\")",
                              "31 of the 658 genotypes that tell it (4.71", "Chr1 and Chr2", "1")}},
      {"peer5/f2_lethal_on_both_of_2",
       FileDialect::qtl_cartographer,
       "qc.map",
       "qc.cro",
       "",
       {FewChromosomesWarning("the homozygote P2 (\"0\")",
                              "31 of the 658 genotypes that tell it (4.71", "CHR1 and CHR2", "4")}},
      // An F2 fine-mapping two regions of three markers, each with a female-gamete killer.
      {"peer5/gamete_killers",
       FileDialect::own,
       "killers.map",
       "killers.txt",
       "",
       {FewChromosomesWarning("the homozygote P2 (\"B\")",
                              "22 of the 1200 genotypes that tell it (1.83", "1 and 2", "3")}},
      // A dominant F2 of 43 on 10 chromosomes (the P1 allele dominant in the MapMaker/QTL file,
      // the P2 allele in the QTL Cartographer one) named a backcross: no chromosome has the 60
      // individuals to tell it alone, ten do together.
      {"peer6/dominant_f2_as_b2_n43_c10",
       FileDialect::mapmaker,
       "mm.map",
       "mm.raw",
       RatioRefusal("B1", "the homozygote P1 (\"A\")", "50",
                    "1264 of its 4730 such genotypes (26.7", "under 37.5", 10, "31.1", f2, "25",
                    "1", TogetherText("B1")),
       {}},
      {"peer6/dominant_f2_as_b2_n43_c10",
       FileDialect::qtl_cartographer,
       "qc.map",
       "qc.cro",
       RatioRefusal("B2", "the homozygote P2 (\"0\")", "50",
                    "1264 of its 4730 such genotypes (26.7", "under 37.5", 10, "31.1", f2, "25",
                    "4", TogetherText("B2")),
       {}},
      // A dominant F2 of 61 on 10 chromosomes named RIL: chromosome 3 keeps one homozygote at
      // 38.6 %, just inside its cut of 37.5 %; the nine others depart.
      {"peer6/dominant_f2_as_ril_n61_c10",
       FileDialect::mapmaker,
       "mm.map",
       "mm.raw",
       RatioRefusal("RI", "the homozygote P2 (\"B\")", "50", "834 of its 3603 such genotypes (23.1",
                    "under 37.5", 10, "30.3", f2, "25", "1",
                    "; of the 10 chromosomes that tell the two populations apart, 9 depart and "
                    "chromosome Chr3 holds (the homozygote P1 (\"A\") at 38.6 %)",
                    "most chromosomes"),
       {}},
      {"peer6/dominant_f2_as_ril_n61_c10",
       FileDialect::qtl_cartographer,
       "qc.map",
       "qc.cro",
       RatioRefusal("RI", "the homozygote P1 (\"2\")", "50", "834 of its 3603 such genotypes (23.1",
                    "under 37.5", 10, "30.3", f2, "25", "4",
                    "; of the 10 chromosomes that tell the two populations apart, 9 depart and "
                    "chromosome 3 holds (the homozygote P2 (\"0\") at 38.6 %)",
                    "most chromosomes"),
       {}},
      // A real F2 of 45 on 3 chromosomes of 100 cM, a gamete killer on each.
      {"peer6/real_f2_killers_on_3_of_3",
       FileDialect::mapmaker,
       "mm.map",
       "mm.raw",
       "",
       {FewChromosomesWarning("the homozygote P2 (\"B\")",
                              "99 of the 1108 genotypes that tell it (8.94", "Chr1, Chr2 and Chr3",
                              "1")}},
      {"peer6/real_f2_killers_on_3_of_3",
       FileDialect::qtl_cartographer,
       "qc.map",
       "qc.cro",
       "",
       {FewChromosomesWarning("the homozygote P1 (\"2\")",
                              "99 of the 1108 genotypes that tell it (8.94", "1, 2 and 3", "4",
                              "a backcross to P2 (B2)")}},
      // RI lines of 200 with 6 % residual heterozygotes.
      {"peer5/ril_6pct_het",
       FileDialect::mapmaker,
       "mm.map",
       "mm.raw",
       "",
       {HeterozygoteWarning("680 genotype(s) on 55 marker(s)")}},
      {"peer5/ril_6pct_het",
       FileDialect::qtl_cartographer,
       "qc.map",
       "qc.cro",
       "",
       {HeterozygoteWarning("680 genotype(s) on 55 marker(s)")}},
      // A cross file without its last line "-q", and the same file whole.
      {"peer5/cro_without_q", FileDialect::qtl_cartographer, "qc.map", "no_q.cro", no_q, {}},
      {"peer5/cro_without_q", FileDialect::qtl_cartographer, "qc.map", "with_q.cro", "", {}},
  };
  for (const auto& c : cases) {
    const std::string folder = Fixture(std::string(c.folder) + "/");
    const std::string data_path = folder + c.data;
    SCOPED_TRACE(data_path);
    const Outcome outcome = Load(c.format, folder + c.map, data_path);
    if (!c.error.empty()) {
      EXPECT_EQ(outcome.error, Replace(c.error, "<data>", data_path));
      continue;
    }
    EXPECT_EQ(outcome.error, "(no error)");
    std::vector<std::string> expected;
    for (const std::string& warning : c.warnings) {
      expected.push_back(Replace(warning, "<data>", data_path));
    }
    EXPECT_EQ(FileWarnings(outcome), expected);
  }
}

}  // namespace
