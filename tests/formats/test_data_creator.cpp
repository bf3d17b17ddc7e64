// Tests of the data factory: the population class chosen for every two-parent population, the
// scan of the data file, loading in the three dialects, its messages, and the export of an
// own-format population to QTL Cartographer files read back.
#include <gtest/gtest.h>

#include <cmath>
#include <typeindex>

#include "formats/data_files.h"
#include "formats/data_creator.h"
#include "formats/format_qtlcart.h"
#include "numerics/text.h"
#include "platform/file_access.h"
#include "population/data_bc.h"
#include "population/data_bc_sw.h"
#include "population/data_bxfy.h"
#include "population/data_dh.h"
#include "population/data_dh4.h"
#include "population/data_f2.h"
#include "population/data_f2_sw.h"
#include "population/data_fb4_sw.h"
#include "population/data_if2ri.h"
#include "population/data_if2ri4.h"
#include "population/data_mv.h"
#include "population/data_ri.h"
#include "population/data_ri4.h"
#include "population/data_ri4_sib.h"
#include "population/data_ri8.h"
#include "population/data_ri8_sib.h"
#include "population/data_ri_sib.h"
#include "population/data_ribc.h"
#include "population/data_rix.h"
#include "population/data_rix4.h"
#include "population/input_file.h"
#include "settings/analysis_settings.h"
#include "tests/population/format_test_util.h"

namespace {

// These are the organism codes that construct takes and read_organism returns. A data file that
// names no organism, or names one not among these (such as maize), reads as kPlant.
const int kSilkworm = 0;
const int kPlant = 2;
const int kAnimal = 3;

// One row of the class table: the population name as a file writes it, the organism, the expected
// dynamic class, the code PopType must give, and the single row CrossInfo must hold.
struct ClassCase {
  const char* name;
  int organism;
  // std::type_index wraps typeid so that it can be stored in the aggregate and compared with
  // EXPECT_EQ.
  std::type_index type;
  int pop_type;
  std::vector<int> cross_info;
};

// Plant names are read in any case ("f2", "bc"), and one name can give different classes by
// organism. "ri" for an animal gives data_RI_sib. "FB4" for a silkworm gives data_FB4_SW with code
// 5, while for a plant it gives data_BxFy with code 4 and steps {0, 4}.
TEST(DataCreator, ClassOfEveryTwoParentPopulation) {
  // Recombinant inbred lines carry ten zeros as their cross information, for both the selfed class
  // and the sib-mated class.
  const std::vector<int> ten_selfings(10, 0);
  const ClassCase cases[] = {
      {"DH", kPlant, typeid(data_DH), 0, {-1}},
      {"dh", kAnimal, typeid(data_DH), 0, {-1}},
      {"RI", kPlant, typeid(data_RI), 1, ten_selfings},
      {"RIL", kPlant, typeid(data_RI), 1, ten_selfings},
      {"ri", kAnimal, typeid(data_RI_sib), 1, ten_selfings},
      {"B1", kPlant, typeid(data_BC), 2, {1}},
      {"BC1", kPlant, typeid(data_BC), 2, {1}},
      {"bc", kPlant, typeid(data_BC), 2, {1}},
      {"B1", kSilkworm, typeid(data_BC_SW), 2, {1}},
      {"BC1", kSilkworm, typeid(data_BC_SW), 2, {1}},
      {"B2", kPlant, typeid(data_BC), 3, {2}},
      {"BC2", kAnimal, typeid(data_BC), 3, {2}},
      {"F2", kPlant, typeid(data_F2), 5, {0}},
      {"f2", kPlant, typeid(data_F2), 5, {0}},
      {"IF2DH", kPlant, typeid(data_F2), 5, {0}},
      {"PF2DH", kPlant, typeid(data_F2), 5, {0}},
      {"F2", kSilkworm, typeid(data_F2_SW), 5, {0}},
      {"FB4", kSilkworm, typeid(data_FB4_SW), 5, {0}},
      {"IF2RI", kPlant, typeid(data_IF2RI), 6, {-2}},
      {"RIX", kPlant, typeid(data_RIX), 9, {-5}},
      {"PF2RI", kAnimal, typeid(data_IF2RI), 6, {-2}},
      {"RIBC1", kPlant, typeid(data_RIBC), 7, {-3}},
      {"RIB1", kPlant, typeid(data_RIBC), 7, {-3}},
      {"RIBC2", kPlant, typeid(data_RIBC), 8, {-4}},
      {"RIB2", kPlant, typeid(data_RIBC), 8, {-4}},
      {"FB4", kPlant, typeid(data_BxFy), 4, {0, 4}},
      {"B1F", kPlant, typeid(data_BxFy), 4, {1, 0}},
      {"FFF", kAnimal, typeid(data_BxFy), 4, {0, 0, 0}},
      {"B2D", kPlant, typeid(data_BxFy), 4, {2, -1}},
  };
  // construct is called with the QTL Cartographer dialect and multiway index 0, which stands for
  // two parents, as the ParentNum check confirms.
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " organism " + std::to_string(c.organism));
    const std::unique_ptr<data> population =
        data_creator::construct(FileDialect::qtl_cartographer, c.name, c.organism, 0);
    ASSERT_NE(population, nullptr);
    EXPECT_EQ(std::type_index(typeid(*population)), c.type);
    EXPECT_EQ(population->PopType(), c.pop_type);
    // CrossInfo is a vector of rows; a two-parent population must hold exactly the one row of its
    // case.
    EXPECT_EQ(population->CrossInfo(), std::vector<std::vector<int>>{c.cross_info});
    EXPECT_EQ(population->ParentNum(), 2);
  }
}

// The last argument of construct is the multiway index that read_multiway returns: 1 gives a
// four-parent class and 2 gives an eight-parent class, as ParentNum checks below.
TEST(DataCreator, MultiwayClasses) {
  const struct {
    const char* name;
    int organism;
    int parents;
    // Each captureless lambda converts to this function pointer and tests the class with
    // dynamic_cast. Unlike the typeid checks of the two-parent table, a subclass of the named
    // class also passes here.
    bool (*is)(const data*);
    int code;
  } cases[] = {
      {"DH", kPlant, 1, [](const data* p) { return dynamic_cast<const data_DH4*>(p) != nullptr; },
       0},
      {"RIL", kPlant, 1, [](const data* p) { return dynamic_cast<const data_RI4*>(p) != nullptr; },
       1},
      {"RI", kAnimal, 1,
       [](const data* p) { return dynamic_cast<const data_RI4_sib*>(p) != nullptr; }, 1},
      {"PF2RI", kPlant, 1,
       [](const data* p) { return dynamic_cast<const data_IF2RI4*>(p) != nullptr; }, 6},
      {"RI", kPlant, 2, [](const data* p) { return dynamic_cast<const data_RI8*>(p) != nullptr; },
       1},
      {"RIX", kPlant, 1, [](const data* p) { return dynamic_cast<const data_RIX4*>(p) != nullptr; },
       9},
      {"RIL", kAnimal, 2,
       [](const data* p) { return dynamic_cast<const data_RI8_sib*>(p) != nullptr; }, 1},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<data> pop =
        data_creator::construct(FileDialect::own, c.name, c.organism, c.parents);
    EXPECT_TRUE(c.is(pop.get())) << c.name << " parents " << c.parents;
    EXPECT_EQ(pop->PopType(), c.code) << c.name;
    EXPECT_EQ(pop->ParentNum(), c.parents == 2 ? 8 : 4) << c.name;
  }
  // The same four-parent RI through the QTL Cartographer dialect is refused, because only the own
  // dialect reads multiway crosses.
  EXPECT_EQ(WithoutPlace(ErrorOf(
                [&] { data_creator::construct(FileDialect::qtl_cartographer, "RI", kPlant, 1); })),
            "Multiway crosses (\"_MultiwayCross\") are read from the own data format only!");
}

// Two refusals are told apart. A name the program knows but has no class for, with this organism
// or parent count, gives "Method for such data is not available!". A name it cannot read at all
// gives "Invalid population type in data file!". For the silkworm, case matters: "F2" and "BC1"
// build classes in the first table, while "f2" and "BC" are refused.
TEST(DataCreator, CombinationsWithoutAClass) {
  const struct {
    const char* name;
    int organism;
    int parents;
    const char* message;
  } cases[] = {
      {"f2", kSilkworm, 0, "Method for such data is not available!"},
      {"BC", kSilkworm, 0, "Method for such data is not available!"},
      {"F2", kAnimal, 0, "Method for such data is not available!"},
      {"BC1", kAnimal, 0, "Method for such data is not available!"},
      {"dh", kPlant, 1, "Method for such data is not available!"},
      {"F2", kPlant, 1, "Method for such data is not available!"},
      {"DH", kPlant, 2, "Method for such data is not available!"},
      {"RIX", kPlant, 2, "Method for such data is not available!"},
      {"IF2", kPlant, 0, "Invalid population type in data file!"},
      {"IF2", kPlant, 1, "Invalid population type in data file!"},
      {"BFD", kPlant, 0, "Invalid population type in data file!"},
      {"B5", kPlant, 0, "Invalid population type in data file!"},
      {"F3", kPlant, 0, "Invalid population type in data file!"},
      {"XYZ", kPlant, 0, "Invalid population type in data file!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutPlace(ErrorOf([&] {
                data_creator::construct(FileDialect::own, c.name, c.organism, c.parents);
              })),
              c.message)
        << c.name << " organism " << c.organism << " parents " << c.parents;
  }
}

// generation_steps turns each part of the name into one step, in any case: B with its digit gives
// that digit, F gives 0 and D gives -1. So "b1d" is {1, -1} and "FB4" is {0, 4}. "B", "BX" and
// "BFD", which have no digit after B, are refused, and so are "B5" and "F3".
TEST(DataCreator, GenerationSteps) {
  EXPECT_EQ(data_creator::generation_steps("B1F"), (std::vector<int>{1, 0}));
  EXPECT_EQ(data_creator::generation_steps("b1d"), (std::vector<int>{1, -1}));
  EXPECT_EQ(data_creator::generation_steps("FB4"), (std::vector<int>{0, 4}));
  EXPECT_EQ(data_creator::generation_steps("FF"), (std::vector<int>{0, 0}));
  for (const char* name : {"BFD", "B5", "B", "F3", "BX"}) {
    EXPECT_EQ(WithoutPlace(ErrorOf([&] { data_creator::generation_steps(name); })),
              "Invalid population type in data file!")
        << name;
  }
}

// file rewrites the same scratch file on each call, so each check reads only its own text.
TEST(DataCreator, ScanOfTheDataFile) {
  ScratchDir dir;
  auto file = [&](const std::string& text) { return dir.Write("scan.txt", text); };
  // The keyword is found in any case and after other words on its line, as in "x _ORGANISM
  // animal". Only its first occurrence counts, so "maize" wins over a later "animal", and a file
  // without the keyword reads as kPlant.
  EXPECT_EQ(data_creator::read_organism(file("_Organism Silkworm\n")), kSilkworm);
  EXPECT_EQ(data_creator::read_organism(file("x _ORGANISM animal\n")), kAnimal);
  EXPECT_EQ(data_creator::read_organism(file("_Organism maize\n_Organism animal\n")), kPlant);
  EXPECT_EQ(data_creator::read_organism(file("_Population F2\n")), kPlant);

  // read_multiway maps 2, 4 and 8 parents to indices 0, 1 and 2, and gives 0 when the keyword is
  // absent. Any other number, a missing number, or trailing characters as in "4x" are refused.
  EXPECT_EQ(data_creator::read_multiway(file("_MultiwayCross 2\n")), 0);
  EXPECT_EQ(data_creator::read_multiway(file("_multiwaycross 4\n")), 1);
  EXPECT_EQ(data_creator::read_multiway(file("_MultiwayCross 8\n")), 2);
  EXPECT_EQ(data_creator::read_multiway(file("_Population F2\n")), 0);
  for (const char* text : {"_MultiwayCross 6\n", "_MultiwayCross\n", "_MultiwayCross 4x\n"}) {
    EXPECT_EQ(WithoutPlace(ErrorOf([&] { data_creator::read_multiway(file(text)); })),
              "Invalid number after the key word \"_MultiwayCross\" in the data file!")
        << text;
  }

  // The population name is the word after the first "_Population", ended by a blank, a tab or ';'.
  // So "B1F;" gives "B1F", and the later "_Population F2" is never read.
  EXPECT_EQ(data_creator::read_pop_own(file("# own data\n_Population f2 T\n")), "f2");
  EXPECT_EQ(data_creator::read_pop_own(file("_Population\tB1F;\n_Population F2\n")), "B1F");
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { data_creator::read_pop_own(file("_Genotypes 4\n")); })),
            "Can not find the key word \"_Population\" in data file!");
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { data_creator::read_pop_own(file("_Population ;\n")); })),
            "Can not find the population type after the key word \"_Population\" in data file!");

  // read_pop_cart maps QTL Cartographer's cross types to the program's names. SF3 becomes FFF and
  // B12 becomes B1B1; RI0 is DH; RI1 and RI2 are both RI; SF2 and RF2 are both F2; the bare digits
  // 1, 2 and 3 are B1, B2 and F2. Values are read in any case.
  const struct {
    const char* value;
    const char* name;
  } crosses[] = {{"SF3", "FFF"}, {"B12", "B1B1"}, {"ri1", "RI"}, {"RI0", "DH"}, {"SF2", "F2"},
                 {"RF2", "F2"},  {"ri2", "RI"},   {"1", "B1"},   {"2", "B2"},   {"3", "F2"}};
  for (const auto& c : crosses) {
    EXPECT_EQ(data_creator::read_pop_cart(file(std::string("-cross ") + c.value + " x\n")), c.name);
  }
  // Values outside that list are refused with the population-type message, followed by the value
  // as written and the list of known cross types.
  for (const char* value : {"RI3", "B31", "SF", "XX", "4"}) {
    EXPECT_EQ(WithoutPlace(ErrorOf(
                  [&] { data_creator::read_pop_cart(file(std::string("-cross ") + value)); })),
              "Invalid population type in data file!\nThe cross type \"" + std::string(value) +
                  "\" after \"-cross\" is none this program knows. " + CartCrossTypesText())
        << value;
  }
  // R/qtl writes its four-way cross as "-cross 4way": refused as what it is, with the value as
  // written, its line and the list.
  EXPECT_EQ(ErrorOf([&] { data_creator::read_pop_cart(file("-n 4\n-cross 4way\n")); }),
            "Invalid population type in data file!\nThe cross type \"4way\" after \"-cross\" is "
            "none this program knows. A four-way cross (as R/qtl writes it, the offspring of two "
            "F1 hybrids of four inbred parents) is no cross type of QTL Cartographer and no "
            "population this program maps. " +
                CartCrossTypesText() + "\nIn line 2 of the data file \"" + dir.File("scan.txt") +
                "\", at \"4way\".");
  // Without the "-cross" keyword there is nothing to read; the message is compared without its
  // place.
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { data_creator::read_pop_cart(file("-n 4\n")); })),
            "Can not find the key word \"-cross\" in data file!");

  // MapMaker's "data type" line gives B1 for an f2 backcross, F2 for an f2 intercross, and RI for
  // ri self.
  EXPECT_EQ(data_creator::read_pop_mm(file("data type f2 backcross\n")), "B1");
  EXPECT_EQ(data_creator::read_pop_mm(file("data type f2 intercross\n")), "F2");
  EXPECT_EQ(data_creator::read_pop_mm(file("data type ri self\n")), "RI");
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { data_creator::read_pop_mm(file("4 5 2\n")); })),
            "Can not find the key word \"data type\" in data file!");
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { data_creator::read_pop_mm(file("data type ;\n")); })),
            "Can not find the population type after key word \"data type\" in data file!");
  // Dialect number 3 is none of the three dialects, and read_pop_type refuses it even for a file
  // with a readable "_Population" line.
  EXPECT_EQ(WithoutPlace(ErrorOf([&] {
              data_creator::read_pop_type(static_cast<FileDialect>(3), file("_Population F2\n"));
            })),
            "Invalid format of data file!");

  // read_trait_type is true only when a group list follows the trait count. A count alone, or a
  // lone "+", gives false; a missing count is an error.
  EXPECT_TRUE(data_creator::read_trait_type(file("_TraitNumber 3 yield,height weight\n")));
  EXPECT_FALSE(data_creator::read_trait_type(file("_TraitNumber 3\n")));
  EXPECT_FALSE(data_creator::read_trait_type(file("_TraitNumber 3 +\n")));
  EXPECT_FALSE(data_creator::read_trait_type(file("_Population F2\n")));
  EXPECT_EQ(
      WithoutPlace(ErrorOf([&] { data_creator::read_trait_type(file("_TraitNumber\n")); })),
      "data_creator:: No traits found after \"_TraitNumber\" in data file! "
      "data_creator::read_trait_type\nThe line of \"_TraitNumber\" gives no number of traits.");
}

// What the data factory reads from small data texts in each dialect: organism, parents,
// population name and trait groups, or the message of the first keyword it cannot read (in the
// order organism, parents, population, trait groups), whatever order the keywords have in the
// file. "@" stands for the path of the data file.
TEST(DataCreator, DescriptionOfSmallDataTexts) {
  const FileDialect own = FileDialect::own, cart = FileDialect::qtl_cartographer,
                    mm = FileDialect::mapmaker;
  struct Case {
    FileDialect format;
    const char* text;
    int organism;
    int parents;
    const char* name;
    bool groups;
    const char* message;  // "" when the description is read
  };
  const char* const kNoPopulation = "Can not find the key word \"_Population\" in data file!";
  const char* const kNoCross = "Can not find the key word \"-cross\" in data file!";
  const char* const kNoType = "Can not find the key word \"data type\" in data file!";
  const char* const kBadParents =
      "Invalid number after the key word \"_MultiwayCross\" in the data file!";
  const char* const kNoTraits =
      "data_creator:: No traits found after \"_TraitNumber\" in data file! "
      "data_creator::read_trait_type\nThe line of \"_TraitNumber\" gives no number of traits.";
  // Dialects read different keywords from the same text. With "-cross B1" and "data type ri sib"
  // in one file, the own dialect reads F2 from "_Population", QTL Cartographer reads B1, and
  // MapMaker reads RI with kAnimal. QTL Cartographer's ri2 likewise gives kAnimal despite an
  // "_Organism silkworm" line. MapMaker's keyword may also be split, with "data" and "type" on
  // separate lines.
  const Case cases[] = {
      {own, "_Population F2\n_TraitNumber 2\n", kPlant, 0, "F2", false, ""},
      {own, "# notes\n_Organism Silkworm\n_Population f2\n", kSilkworm, 0, "f2", false, ""},
      // Two keywords on one line: each takes the words behind it.
      {own, "_ORGANISM animal _Population RI\n", kAnimal, 0, "RI", false, ""},
      {own, "_Population RI\n_MultiwayCross 4\n_TraitNumber 3 a,b c\n", kPlant, 1, "RI", true, ""},
      // Only the first organism counts; a later "_TraitNumber" line may still list groups.
      {own,
       "_Organism maize\n_Organism animal\n_Population F2\n_TraitNumber 2\n_TraitNumber 2 a+b\n",
       kPlant, 0, "F2", true, ""},
      {own, "_Population F2\n_TraitNumber 3 +\n", kPlant, 0, "F2", false, ""},
      // Keywords of two dialects: each dialect reads its own.
      {own, "_Population F2\n-cross B1\ndata type ri sib\n", kPlant, 0, "F2", false, ""},
      {cart, "_Population F2\n-cross B1\ndata type ri sib\n", kPlant, 0, "B1", false, ""},
      {mm, "_Population F2\n-cross B1\ndata type ri sib\n", kAnimal, 0, "RI", false, ""},
      {cart, "-n 4\n-cross SF3\n", kPlant, 0, "FFF", false, ""},
      {cart, "_Organism silkworm\n-cross ri2\n", kAnimal, 0, "RI", false, ""},
      {cart, "-cross B1\n_TraitNumber 2 a,b\n", kPlant, 0, "B1", true, ""},
      {mm, "data type f2 intercross\n", kPlant, 0, "F2", false, ""},
      {mm, "data\ntype f2 backcross\n", kPlant, 0, "B1", false, ""},
      {mm, "data type ri self\n_Organism animal\n", kAnimal, 0, "RI", false, ""},
      // Refusals.
      {own, "_MultiwayCross 6\n", 0, 0, "", false, kBadParents},
      {own, "_TraitNumber\n_Population F2\n_MultiwayCross 4x\n", 0, 0, "", false, kBadParents},
      {own, "_Organism animal\n-cross B1\n", 0, 0, "", false, kNoPopulation},
      {own, "_TraitNumber\n_Population ;\n", 0, 0, "", false,
       "Can not find the population type after the key word \"_Population\" in data file!"},
      {own, "_Population F2\n_TraitNumber 2\n_TraitNumber\n_TraitNumber 2 a,b\n", 0, 0, "", false,
       kNoTraits},
      {cart, "_Population F2\n-n 4\n", 0, 0, "", false, kNoCross},
      {cart, "-cross\n", 0, 0, "", false, kNoCross},
      {cart, "-cross XX\n", 0, 0, "", false,
       "Invalid population type in data file!\nThe cross type \"XX\" after \"-cross\" is none "
       "this program knows. The cross types read are RI0 (doubled "
       "haploids), RI1 and RI2 (recombinant inbred lines by selfing and by sib mating), SF2 and "
       "RF2 (F2), B1 and B2 (backcrosses), B1k, B2k and SFk (k generations, k a digit 1 to 9), 1, "
       "2 and 3 (B1, B2 and F2 in older files), and DH and HAPLOID (the doubled haploids and "
       "haploids of R/qtl's export), in any case."},
      {mm, "4 5 2\n_Population F2\n", 0, 0, "", false, kNoType},
      {mm, "data type\n", 0, 0, "", false, kNoType},
      {mm, "data type ;\n", 0, 0, "", false,
       "Can not find the population type after key word \"data type\" in data file!"},
      {static_cast<FileDialect>(3), "_Population F2\n", 0, 0, "", false,
       "Invalid format of data file!"},
  };
  ScratchDir dir;
  // The refusal order ignores the order in the file. "_TraitNumber", "_Population F2",
  // "_MultiwayCross 4x" gives the parents message even though the empty "_TraitNumber" line comes
  // first. In the row with three "_TraitNumber" lines, the empty middle one is refused even after
  // a readable one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    InputFile file;
    // The text is written to one scratch file and loaded into an InputFile; describe works on that
    // loaded file, not on a path.
    ASSERT_TRUE(file.Load(dir.Write("describe.txt", c.text)));
    data_creator::DataDescription description;
    std::string message = ErrorOf([&] { description = data_creator::describe(c.format, file); });
    // An empty message in the row means the description must be read; a non-empty one is the
    // expected refusal.
    if (*c.message != '\0') {
      std::string expected = c.message;
      const std::size_t at = expected.find('@');
      if (at != std::string::npos) expected.replace(at, 1, dir.File("describe.txt"));
      EXPECT_EQ(WithoutPlace(message), expected);
      continue;
    }
    // "(no error)" is the text the test expects from ErrorOf when describe throws nothing; only
    // then are the four fields compared.
    EXPECT_EQ(message, "(no error)");
    EXPECT_EQ(description.organism, c.organism);
    EXPECT_EQ(description.parents, c.parents);
    EXPECT_EQ(description.name, c.name);
    EXPECT_EQ(description.groups, c.groups);
  }
}

// The place that a refusal of the description names: the line of the keyword and the value
// behind it.
TEST(DataCreator, DescriptionRefusalsNameTheirLine) {
  ScratchDir dir;
  const struct {
    FileDialect format;
    const char* text;
    const char* place;
  } cases[] = {
      {FileDialect::own, "_Population F2\n\n_MultiwayCross 6\n", "In line 3 of the data file"},
      {FileDialect::own, "x\n_Population ;\n", "In line 2 of the data file"},
      {FileDialect::own, "_Population F2\n_TraitNumber 2\n_TraitNumber\n_TraitNumber 2 a,b\n",
       "In line 3 of the data file"},
      {FileDialect::mapmaker, "x\ndata type ;\n", "In line 2 of the data file"},
      {FileDialect::qtl_cartographer, "-n 4\n-p 3\n-cross XX\n", "In line 3 of the data file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    InputFile file;
    ASSERT_TRUE(file.Load(dir.Write("describe.txt", c.text)));
    const std::string message = ErrorOf([&] { data_creator::describe(c.format, file); });
    // The place is looked for on its own line after the message, ending with the quoted path of
    // the data file.
    EXPECT_NE(message.find(std::string("\n") + c.place + " \"" + dir.File("describe.txt") + "\""),
              std::string::npos)
        << message;
  }
}

// The integer format is cast to FileDialect: 0 pairs with the own-format fixtures, 1 with QTL
// Cartographer's .map and .cro files, and 2 with MapMaker's .map and .raw files.
TEST(DataCreator, LoadsEachDialect) {
  AnalysisSettings settings;
  const struct {
    int format;
    const char* map;
    const char* data;
    std::type_index type;
    int pop_type;
  } cases[] = {
      {0, "roundtrip/f2.map", "roundtrip/f2.txt", typeid(data_F2), 5},
      {1, "qtlcart/basic.map", "qtlcart/basic.cro", typeid(data_F2), 5},
      {2, "mapmaker/basic.map", "mapmaker/basic.raw", typeid(data_F2), 5},
      {2, "mapmaker/basic.map", "mapmaker/backcross.raw", typeid(data_BC), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    // Options switched by an earlier data file do not outlive it.
    settings.snp_mapping = settings.triplet = true;
    settings.interval_mapping = false;
    const std::unique_ptr<data> population = data_creator::create(
        static_cast<FileDialect>(c.format), Fixture(c.map), Fixture(c.data), settings);
    // create resets these options for each file: interval mapping back on, and SNP mapping and
    // triplets off, whatever the line above set.
    EXPECT_TRUE(settings.interval_mapping);
    EXPECT_FALSE(settings.snp_mapping);
    EXPECT_FALSE(settings.triplet);
    ASSERT_NE(population, nullptr);
    EXPECT_EQ(std::type_index(typeid(*population)), c.type);
    EXPECT_EQ(population->PopType(), c.pop_type);
    // The MapMaker backcross fixture holds one trait and the others hold two; the own-format map
    // has six markers, against five in the other two maps.
    EXPECT_EQ(population->TraitNum(), c.data == std::string("mapmaker/backcross.raw") ? 1 : 2);
    EXPECT_EQ(population->TotalMkNum(), c.format == 0 ? 6 : 5);
  }
  // Recombinant inbred lines of MapMaker's "ri sib" type are bred by sib mating.
  ScratchDir dir;
  // A MapMaker text of type "ri sib" written on the fly; it reuses the basic MapMaker map.
  const std::string raw =
      dir.Write("sib.raw",
                "data type ri sib\n4 5 1\n*m1 ABAB\n*m2 AABB\n*m3 BBAA\n*m4 ABBA\n*m5 A-BB\n"
                "*yield 1 2 3 4\n");
  const std::unique_ptr<data> sib =
      data_creator::create(FileDialect::mapmaker, Fixture("mapmaker/basic.map"), raw, settings);
  EXPECT_EQ(std::type_index(typeid(*sib)), std::type_index(typeid(data_RI_sib)));
  // So are those of QTL Cartographer's cross type RI2; RF2, an F2 by random mating, is an F2.
  const std::unique_ptr<data> cart_sib =
      data_creator::create(FileDialect::qtl_cartographer, Fixture("qtlcart/rqtl_risib.map"),
                           Fixture("qtlcart/rqtl_risib.cro"), settings);
  EXPECT_EQ(std::type_index(typeid(*cart_sib)), std::type_index(typeid(data_RI_sib)));
  // and their export names the mating again, so that it reads back as the same class.
  cart_sib->SaveFiles(FileDialect::qtl_cartographer, dir.File("sib.map"), dir.File("sib.cro"),
                      settings.precision);
  EXPECT_NE(ReadText(dir.File("sib.cro")).find("\n-cross    ri2   is the type of cross\n"),
            std::string::npos);
  const std::unique_ptr<data> read_back = data_creator::create(
      FileDialect::qtl_cartographer, dir.File("sib.map"), dir.File("sib.cro"), settings);
  EXPECT_EQ(std::type_index(typeid(*read_back)), std::type_index(typeid(data_RI_sib)));
  const std::unique_ptr<data> random_mated =
      data_creator::create(FileDialect::qtl_cartographer, Fixture("qtlcart/rqtl_f2.map"),
                           Fixture("qtlcart/rqtl_f2.cro"), settings);
  EXPECT_EQ(std::type_index(typeid(*random_mated)), std::type_index(typeid(data_F2)));
}

// The data file's option tokens go into the settings value the caller hands in (the run's
// copy), never into the program-wide settings.
TEST(DataCreator, DataFileOptionsSetTheGivenSettingsOnly) {
  // The two replaced lines add option tokens after "_Genotypes" and "_TotalMarker". The
  // expectations below show their effect on the run's copy: interval mapping off, SNP mapping and
  // individual genotypes on, and display scale 0.5.
  ScratchDir dir;
  std::string text = ReadText(Fixture("roundtrip/f2.txt"));
  text = Replace(text, "_Genotypes\t4", "_Genotypes 4 0.5");
  text = Replace(text, "_TotalMarker\t6", "_TotalMarker 6 S");
  // A copy of the program-wide settings is taken before the load so that each option can be
  // compared afterwards; the run's copy, snapshot, starts equal to it.
  const AnalysisSettings program_before = program_settings();
  AnalysisSettings snapshot = program_settings();
  const std::unique_ptr<data> population = data_creator::create(
      FileDialect::own, Fixture("roundtrip/f2.map"), dir.Write("tokens.txt", text), snapshot);
  ASSERT_NE(population, nullptr);
  EXPECT_FALSE(snapshot.interval_mapping);
  EXPECT_TRUE(snapshot.snp_mapping);
  EXPECT_TRUE(snapshot.individual_genotype);
  EXPECT_DOUBLE_EQ(snapshot.display_scale, 0.5);
  const AnalysisSettings& program = program_settings();
  EXPECT_EQ(program.interval_mapping, program_before.interval_mapping);
  EXPECT_EQ(program.snp_mapping, program_before.snp_mapping);
  EXPECT_EQ(program.individual_genotype, program_before.individual_genotype);
  EXPECT_EQ(program.display_scale, program_before.display_scale);
  // The program-wide values stay interval mapping on and SNP mapping off, which are the values the
  // tokens changed in the run's copy.
  EXPECT_TRUE(program.interval_mapping);
  EXPECT_FALSE(program.snp_mapping);
}

TEST(DataCreator, MessagesOfTheFactory) {
  AnalysisSettings settings;
  ScratchDir dir;
  const std::string map = Fixture("roundtrip/f2.map");
  const std::string own = ReadText(Fixture("roundtrip/f2.txt"));
  const std::string absent = dir.File("absent.txt");
  const std::string data_message =
      WithoutPlace(ErrorOf([&] { data_creator::create(FileDialect::own, map, absent, settings); }));
  // rfind with start 0 can match only at the beginning, so this checks that the message starts
  // with the open-file text; the system's reason appears further on.
  EXPECT_EQ(data_message.rfind("Can not open the data file \"" + absent + "\" !\n", 0), 0u)
      << data_message;
  EXPECT_TRUE(Contains(data_message, "No such file or directory"));
  const std::string map_message = WithoutPlace(ErrorOf([&] {
    data_creator::create(FileDialect::own, dir.File("absent.map"), Fixture("roundtrip/f2.txt"),
                         settings);
  }));
  EXPECT_EQ(
      map_message.rfind("Can not open the map file \"" + dir.File("absent.map") + "\" !\n", 0), 0u)
      << map_message;
  // A dialect number outside the three is refused with the format message.
  EXPECT_EQ(WithoutPlace(ErrorOf([&] {
              data_creator::create(static_cast<FileDialect>(5), map, Fixture("roundtrip/f2.txt"),
                                   settings);
            })),
            "Invalid format of data file!");
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"_Population\tF2", "_Population\tXYZ", "Invalid population type in data file!"},
      {"_Population\tF2", "_Organism silkworm\n_Population\tf2",
       "Method for such data is not available!"},
      {"_Population\tF2", "_MultiwayCross 4\n_Population\tdh",
       "Method for such data is not available!"},
      // A four-parent population is built and read as such: the two-parent codes name only
      // parents P1 and P2.
      {"_Population\tF2", "_MultiwayCross 4\n_Population\tDH", "2 marker code is absent!"},
      {"_Population\tF2", "_MultiwayCross 6\n_Population\tDH",
       "Invalid number after the key word \"_MultiwayCross\" in the data file!"},
      // The records of RIX data name strains: two parent lines joined by x, X or -.
      {"_Population\tF2", "_Population\tRIX", "I1 is an invalid name of RIX strain!"},
      {"_Population\tF2", "_Genotypes_", "Can not find the key word \"_Population\" in data file!"},
  };
  for (const auto& c : cases) {
    // The message of the population type comes first; context may follow on the next line.
    EXPECT_EQ(StrBefore(WithoutPlace(ErrorOf([&] {
                          // Each row rewrites v.txt. A newline is appended so that even a one-line
                          // message has one, and the text before the first newline is what the row
                          // compares.
                          data_creator::create(FileDialect::own, map,
                                               dir.Write("v.txt", Replace(own, c.from, c.to)),
                                               settings);
                        })) +
                            "\n",
                        '\n'),
              c.message)
        << c.to;
  }
}

// g_nOpenMode decides the wrapping: with 0, a file with trait groups loads as data_MV around
// data_F2; with 1, the same file loads as plain data_F2. The global's value is saved first and put
// back at the end.
TEST(DataCreator, TraitGroupsAreWrappedOnlyForNewProjects) {
  AnalysisSettings settings;
  ScratchDir dir;
  const std::string text = ReadText(Fixture("roundtrip/f2.txt"));
  // "2,1 2" lists two groups by trait numbers counted from 1. TraitGroups holds them counted from
  // 0, so "2,1" becomes {1, 0} and "2" becomes {1}.
  const std::string grouped =
      dir.Write("groups.txt", Replace(text, "_TraitNumber\t2", "_TraitNumber\t2\t2,1 2"));
  const int open_mode = g_nOpenMode;
  g_nOpenMode = 0;
  const std::unique_ptr<data> wrapped =
      data_creator::create(FileDialect::own, Fixture("roundtrip/f2.map"), grouped, settings);
  const auto* groups = dynamic_cast<const data_MV*>(wrapped.get());
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(std::type_index(typeid(groups->Wrapped())), std::type_index(typeid(data_F2)));
  EXPECT_EQ(wrapped->TraitNum(), 2);
  EXPECT_TRUE(wrapped->IsMultiTrait());
  EXPECT_EQ(groups->TraitGroups(), (std::vector<std::vector<int>>{{1, 0}, {1}}));
  // Bad group lists name the file and the group.
  const struct {
    const char* line;
    const char* message;
  } bad[] = {
      {"_TraitNumber\t2\theight,weight",
       "The trait \"height\" in the trait group \"height,weight\" "
       "after \"_TraitNumber\" on line "},
      {"_TraitNumber\t2\t1,3", "The trait \"3\" in the trait group"},
      {"_TraitNumber\t2\t1,0", "The trait \"0\" in the trait group"},
      {"_TraitNumber\t2\t1,1", "The trait 1 is listed twice in"},
  };
  // Each bad list is refused: a name instead of a number, trait 3 of two, trait 0 below the first,
  // and trait 1 twice. Only the start of each message is compared.
  for (const auto& c : bad) {
    const std::string path = dir.Write("bad.txt", Replace(text, "_TraitNumber\t2", c.line));
    const std::string message = WithoutPlace(ErrorOf([&] {
      data_creator::create(FileDialect::own, Fixture("roundtrip/f2.map"), path, settings);
    }));
    EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << c.line;
  }
  g_nOpenMode = 1;
  const std::unique_ptr<data> plain =
      data_creator::create(FileDialect::own, Fixture("roundtrip/f2.map"), grouped, settings);
  EXPECT_EQ(std::type_index(typeid(*plain)), std::type_index(typeid(data_F2)));
  g_nOpenMode = open_mode;
}

// ---------------------------------------------------------------------------------------------
// Own format -> QTL Cartographer export -> read back

// The genotype class (index into the code list, 5 for missing) of every cell.
std::vector<std::vector<std::vector<int>>> GenotypeClasses(const Probe& pop) {
  // The result is indexed like _genotypes, then by individual, then by marker. Each code becomes
  // its position in _mk_code and '.' becomes 5; a code not in the list gives the list's length,
  // because find then returns the end. Comparing positions lets two populations match whenever
  // their code lists order the genotypes alike, even if they use different characters.
  std::vector<std::vector<std::vector<int>>> classes(pop._genotypes.size());
  for (std::size_t c = 0; c < pop._genotypes.size(); ++c) {
    for (const std::vector<char>& individual : pop._genotypes[c]) {
      std::vector<int> row;
      for (char code : individual) {
        const auto at = std::find(pop._mk_code.begin(), pop._mk_code.end(), code);
        row.push_back(code == '.' ? 5 : int(at - pop._mk_code.begin()));
      }
      classes[c].push_back(row);
    }
  }
  return classes;
}

// The map must survive the export: the same marker counts, names and map function; chromosome
// names upper-cased; and distances within 1e-4 cM, the precision of a written value such as
// 12.5000.
void ExpectSameMap(const Probe& original, const Probe& copy) {
  EXPECT_EQ(copy._mk_num, original._mk_num);
  EXPECT_EQ(copy._mk_names, original._mk_names);
  EXPECT_EQ(copy._map_func, original._map_func);
  ASSERT_EQ(copy._chr_names.size(), original._chr_names.size());
  for (std::size_t c = 0; c < copy._chr_names.size(); ++c) {
    EXPECT_EQ(copy._chr_names[c], Upper(original._chr_names[c]));
    for (int j = 0; j < original._mk_num[c]; ++j) {
      EXPECT_NEAR(copy._mk_dst[c][j], original._mk_dst[c][j], 1e-4) << c << " " << j;
    }
  }
}

TEST(CartExport, OwnFormatReadsBackTheSame) {
  AnalysisSettings settings;
  ScratchDir dir;
  Probe original(0);
  ReadFiles(original, Fixture("roundtrip/f2.map"), Fixture("roundtrip/f2.txt"), settings);
  original.SaveFiles(FileDialect::qtl_cartographer, dir.File("out.map"), dir.File("out.cro"),
                     settings.precision);
  // The 150 cM interval follows 12.5 cM on its row and keeps a blank between them.
  EXPECT_TRUE(Contains(ReadText(dir.File("out.map")), "-l      1 |  12.5000 150.0000\n"));

  Probe copy(1);
  ReadFiles(copy, dir.File("out.map"), dir.File("out.cro"), settings);
  ExpectSameMap(original, copy);
  // Genotypes are compared by class, so the exported population's codes and the codes read back
  // from QTL Cartographer only need the same order.
  EXPECT_EQ(GenotypeClasses(copy), GenotypeClasses(original));
  EXPECT_EQ(copy._trait_names, original._trait_names);
  for (int t = 0; t < original._trait_num; ++t) {
    std::vector<double> before, after;
    original.TraitVal(t, before);
    copy.TraitVal(t, after);
    // Trait values must come back exactly, compared with ==, and MissObs must match for each
    // trait.
    EXPECT_EQ(after, before);
    EXPECT_EQ(copy.MissObs(t), original.MissObs(t));
  }
  // The exported pair must also load through the factory, as data_F2.
  const std::unique_ptr<data> loaded = data_creator::create(
      FileDialect::qtl_cartographer, dir.File("out.map"), dir.File("out.cro"), settings);
  EXPECT_EQ(std::type_index(typeid(*loaded)), std::type_index(typeid(data_F2)));
}

TEST(CartExport, EnvironmentsBecomeTraits) {
  AnalysisSettings settings;
  ScratchDir dir;
  Probe original(0);
  ReadFiles(original, Fixture("roundtrip/f2.map"), Fixture("roundtrip/f2_env.txt"), settings);
  original.SaveFiles(FileDialect::qtl_cartographer, dir.File("out.map"), dir.File("out.cro"),
                     settings.precision);
  Probe copy(1);
  ReadFiles(copy, dir.File("out.map"), dir.File("out.cro"), settings);
  // Each trait is split into one trait per environment, named trait_Env_environment, so two traits
  // in two environments give four.
  EXPECT_EQ(copy._trait_names, (std::vector<std::string>{"height_Env_E1", "height_Env_E2",
                                                         "weight_Env_E1", "weight_Env_E2"}));
  // The raw value texts are compared; "." marks an individual without a value for that trait in
  // that environment.
  EXPECT_EQ(copy._trait_vals, (std::vector<std::vector<std::string>>{{"12.5", ".", "11", "9.5"},
                                                                     {"13.5", ".", "10", "9"},
                                                                     {"3.1", "2.8", ".", "4"},
                                                                     {"3.3", ".", "2.9", "4.2"}}));
  EXPECT_EQ(GenotypeClasses(copy), GenotypeClasses(original));
}

}  // namespace

namespace {

// Every '\n' becomes "\r\n"; every other character, '\r' included, is copied unchanged.
std::string WithWindowsLineEnds(const std::string& text) {
  std::string converted;
  for (char c : text) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return converted;
}

// The same fixtures loaded from LF files and from CRLF copies must agree in marker names and
// positions, trait names and values, and the MkCoeffA matrix of each trait.
TEST(DataCreator, WindowsLineEndsReadTheSame) {
  AnalysisSettings settings;
  const struct {
    int format;
    const char* map;
    const char* data;
  } cases[] = {{0, "roundtrip/f2.map", "roundtrip/f2_env.txt"},
               {1, "qtlcart/basic.map", "qtlcart/basic.cro"},
               {2, "mapmaker/basic.map", "mapmaker/basic.raw"}};
  ScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    const std::unique_ptr<data> unix_files = data_creator::create(
        static_cast<FileDialect>(c.format), Fixture(c.map), Fixture(c.data), settings);
    const std::unique_ptr<data> windows_files = data_creator::create(
        static_cast<FileDialect>(c.format),
        dir.Write("w.map", WithWindowsLineEnds(ReadText(Fixture(c.map)))),
        dir.Write("w.dat", WithWindowsLineEnds(ReadText(Fixture(c.data)))), settings);
    ASSERT_EQ(windows_files->TotalMkNum(), unix_files->TotalMkNum());
    // Markers are numbered from 1 to TotalMkNum in MkName and MkPos.
    for (int n = 1; n <= unix_files->TotalMkNum(); ++n) {
      EXPECT_EQ(windows_files->MkName(n), unix_files->MkName(n));
      EXPECT_EQ(windows_files->MkPos(n), unix_files->MkPos(n));
    }
    for (int t = 0; t < unix_files->TraitNum(); ++t) {
      EXPECT_EQ(windows_files->TraitName(t), unix_files->TraitName(t));
      std::vector<double> expected, values;
      unix_files->TraitVal(t, expected);
      windows_files->TraitVal(t, values);
      EXPECT_EQ(values, expected);
      matrix expected_coeff, coeff;
      unix_files->MkCoeffA(t, expected_coeff);
      windows_files->MkCoeffA(t, coeff);
      EXPECT_EQ(coeff, expected_coeff);
    }
  }
}

}  // namespace

namespace {

// The simulated example crosses are written in all three dialects; each dialect must load the
// same population: class, map, marker coefficients and trait values.
TEST(DataCreator, ExamplesAgreeAcrossDialects) {
  // Both example crosses are loaded from the own files and from the QTL Cartographer and MapMaker
  // files, and every foreign load must match the own one.
  AnalysisSettings settings;
  const std::string examples = std::string(CORAVEL_TEST_DATA) + "/../../examples/";
  // Each name is copied into a std::string so that cross + ".map" concatenates strings rather than
  // adding to a pointer.
  for (const std::string cross : {"f2", "bc1"}) {
    SCOPED_TRACE(cross);
    const std::unique_ptr<data> own = data_creator::create(
        FileDialect::own, examples + cross + ".map", examples + cross + ".txt", settings);
    const std::unique_ptr<data> foreign[] = {
        data_creator::create(FileDialect::qtl_cartographer, examples + cross + "_qtlcart.map",
                             examples + cross + ".cro", settings),
        data_creator::create(FileDialect::mapmaker, examples + cross + "_mapmaker.map",
                             examples + cross + ".raw", settings)};
    for (const std::unique_ptr<data>& other : foreign) {
      EXPECT_EQ(std::type_index(typeid(*other)), std::type_index(typeid(*own)));
      EXPECT_EQ(other->PopType(), own->PopType());
      ASSERT_EQ(other->TotalMkNum(), own->TotalMkNum());
      // The map length is compared within 1e-9 and the marker positions within 1e-4, while marker
      // names, trait values and coefficient matrices must be exactly equal.
      EXPECT_NEAR(other->MapLength(), own->MapLength(), 1e-9);
      for (int n = 1; n <= own->TotalMkNum(); ++n) {
        EXPECT_EQ(other->MkName(n), own->MkName(n));
        EXPECT_NEAR(other->MkPos(n), own->MkPos(n), 1e-4);
      }
      ASSERT_EQ(other->TraitNum(), own->TraitNum());
      for (int t = 0; t < own->TraitNum(); ++t) {
        std::vector<double> expected, values;
        own->TraitVal(t, expected);
        other->TraitVal(t, values);
        EXPECT_EQ(values, expected);
        matrix expected_coeff, coeff;
        own->MkCoeffA(t, expected_coeff);
        other->MkCoeffA(t, coeff);
        EXPECT_EQ(coeff, expected_coeff);
      }
    }
  }
}

}  // namespace
