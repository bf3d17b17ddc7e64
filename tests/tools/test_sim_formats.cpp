// Structure checks of the files written for a simulated cross in the three dialects: the
// files are read back with simple token rules like those of the program's readers and
// compared with the simulated map, genotypes and trait values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sim_format_mapmaker.h"
#include "tools/sim_format_own.h"
#include "tools/sim_format_qtlcart.h"
#include "tools/sim_output.h"
#include "tools/sim_text.h"

namespace sim {

// Short description of a configuration for the names of parameterised tests.
void PrintTo(const SimConfig& c, std::ostream* os) {
  *os << CrossName(c.cross) << ", " << c.environments << " env, " << c.replications << " rep, "
      << c.traits << " traits";
}

namespace {

// Tokens of a text split at any of the readers' delimiters (blank, comma, tab, semicolon,
// line end) and at carriage returns.
std::vector<std::string> Tokens(const std::string& text) {
  // Runs of delimiters yield no empty tokens, and the last token is kept even without a delimiter
  // after it. For example, "a, b;;c" gives a, b and c.
  std::vector<std::string> tokens;
  std::string token;
  for (char ch : text) {
    if (ch == ' ' || ch == ',' || ch == '\t' || ch == ';' || ch == '\n' || ch == '\r') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += ch;
    }
  }
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

std::vector<std::string> Lines(const std::string& text) {
  // std::getline drops each line end, and a text ending in a newline yields no empty last line.
  // Carriage returns stay inside the lines.
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> Words(const std::string& text) {
  // Unlike Tokens, this splits only at whitespace, so commas and semicolons stay inside a word.
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// Tokens of the line that begins with the keyword, without the keyword.
std::vector<std::string> KeywordValues(const std::string& text, const std::string& keyword) {
  // Only the first line whose first token is the keyword counts. A missing keyword records a
  // non-fatal failure and returns an empty list.
  for (const std::string& line : Lines(text)) {
    std::vector<std::string> tokens = Tokens(line);
    if (!tokens.empty() && tokens[0] == keyword) return {tokens.begin() + 1, tokens.end()};
  }
  ADD_FAILURE() << "no line begins with " << keyword;
  return {};
}

std::string Between(const std::string& text, const std::string& begin, const std::string& end) {
  // Returns the text strictly between the first begin marker and the first end marker after it;
  // for "x*A*12*B*" with *A* and *B* it gives "12". A search from npos finds nothing, so the check
  // below also catches a missing begin marker.
  const size_t from = text.find(begin);
  const size_t to = text.find(end, from);
  if (from == std::string::npos || to == std::string::npos) {
    ADD_FAILURE() << "no " << begin << " ... " << end;
    return "";
  }
  return text.substr(from + begin.size(), to - from - begin.size());
}

// Records of a section: text up to each ";", split into tokens; empty records dropped.
std::vector<std::vector<std::string>> Records(const std::string& section) {
  // Text after the last ';' is dropped, so a record is seen only if a semicolon ends it. Blank
  // text between semicolons yields no record.
  std::vector<std::vector<std::string>> records;
  std::string record;
  for (char ch : section) {
    if (ch == ';') {
      std::vector<std::string> tokens = Tokens(record);
      if (!tokens.empty()) records.push_back(tokens);
      record.clear();
    } else {
      record += ch;
    }
  }
  return records;
}

template <typename Writer>
std::string Written(const SimulatedCross& cross, Writer write) {
  // Runs a writer into a string stream so a whole file can be checked in memory.
  std::ostringstream out;
  write(cross, out);
  return out.str();
}

std::vector<std::string> AllMarkerNames(const GeneticMap& map) {
  // Marker names are flattened chromosome by chromosome, which is the global marker order the
  // files use.
  std::vector<std::string> names;
  for (const auto& chromosome : map.marker_names)
    names.insert(names.end(), chromosome.begin(), chromosome.end());
  return names;
}

std::string ExpectedValue(const TraitRecord& record, int trait, const char* missing) {
  // A missing value becomes the dialect's placeholder, and the rest go through ValueText, so
  // values are compared as the exact text written.
  return record.missing[trait] ? missing : ValueText(record.values[trait]);
}

class Formats : public ::testing::TestWithParam<SimConfig> {
 protected:
  // Each test simulates the cross of its parameter afresh, and the chromosome and marker counts
  // come from the simulated map.
  void SetUp() override { cross_ = SimulateCross(GetParam()); }
  int Chromosomes() const { return static_cast<int>(cross_.map.chr_names.size()); }
  int MarkersOn(int chr) const { return static_cast<int>(cross_.map.marker_names[chr].size()); }
  SimulatedCross cross_;
};

TEST_P(Formats, OwnMapListsEveryDistance) {
  const std::string text = Written(cross_, WriteOwnMap);
  EXPECT_EQ(KeywordValues(text, "_MapFunction"), std::vector<std::string>{"H"});
  EXPECT_EQ(KeywordValues(text, "_DistanceUnit"), std::vector<std::string>{"cM"});
  EXPECT_EQ(KeywordValues(text, "_Chromosomes"),
            std::vector<std::string>{std::to_string(Chromosomes())});
  std::vector<std::string> counts;
  int longest = 0;
  for (int chr = 0; chr < Chromosomes(); ++chr) {
    counts.push_back(std::to_string(MarkersOn(chr)));
    longest = std::max(longest, MarkersOn(chr));
  }
  EXPECT_EQ(KeywordValues(text, "_MarkerNumbers"), counts);

  // Blank lines inside the block are skipped, and every other line becomes its tokens.
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : Lines(Between(text, "*MapBegin*", "*MapEnd*"))) {
    if (!Tokens(line).empty()) rows.push_back(Tokens(line));
  }
  // The table has a header row plus one row per rank of the longest chromosome; with markers {4,
  // 2, 3} that makes 5 rows.
  ASSERT_EQ(static_cast<int>(rows.size()), longest + 1);
  ASSERT_EQ(static_cast<int>(rows[0].size()), Chromosomes() + 1);
  for (int chr = 0; chr < Chromosomes(); ++chr)
    EXPECT_EQ(rows[0][chr + 1], cross_.map.chr_names[chr]);
  std::vector<double> position(Chromosomes(), 0.0);
  for (int k = 1; k <= longest; ++k) {
    const std::vector<std::string>& row = rows[k];
    EXPECT_EQ(row[0], std::to_string(k));
    size_t column = 1;
    for (int chr = 0; chr < Chromosomes(); ++chr) {
      // A chromosome shorter than rank k leaves no cell in that row. In rank 3 the second
      // chromosome, with 2 markers, is skipped and the row has 3 cells.
      if (MarkersOn(chr) < k) continue;
      ASSERT_LT(column, row.size()) << "line of marker " << k;
      // Cells hold distances from the previous marker, and their running sum must give each
      // position; the first cell gives the first marker's position.
      position[chr] += std::atof(row[column++].c_str());
      EXPECT_NEAR(position[chr], cross_.map.positions[chr][k - 1], 1e-4);
    }
    // No cell may follow the last chromosome that reaches rank k.
    EXPECT_EQ(column, row.size()) << "line of marker " << k;
  }
}

TEST_P(Formats, OwnDataHoldsEveryGenotypeAndRecord) {
  const std::string text = Written(cross_, WriteOwnData);
  const SimConfig& config = cross_.config;
  const bool has_env = config.environments > 1;
  const bool has_rep = config.replications > 1;
  EXPECT_EQ(KeywordValues(text, "_Population"), std::vector<std::string>{CrossName(config.cross)});
  EXPECT_EQ(KeywordValues(text, "_Genotypes")[0], std::to_string(config.individuals));
  EXPECT_EQ(KeywordValues(text, "_Observations")[0], std::to_string(cross_.records.size()));
  EXPECT_EQ(KeywordValues(text, "_Environments")[0], has_env ? "yes" : "no");
  EXPECT_EQ(KeywordValues(text, "_Replications")[0], has_rep ? "yes" : "no");
  EXPECT_EQ(KeywordValues(text, "_TraitNumber")[0], std::to_string(config.traits));
  EXPECT_EQ(KeywordValues(text, "_TotalMarker")[0], std::to_string(cross_.map.TotalMarkers()));
  // DH and RI lines show no heterozygotes, so their code list leaves out F1=H.
  const bool homozygous = config.cross == CrossType::kDH || config.cross == CrossType::kRI;
  const std::vector<std::string> codes = homozygous
                                             ? std::vector<std::string>{"P1=A", "P2=B"}
                                             : std::vector<std::string>{"P1=A", "P2=B", "F1=H"};
  EXPECT_EQ(KeywordValues(text, "_MarkerCode"), codes);

  // A header record holds "_Genotype" and every marker name. Then comes one record per individual:
  // its name and one genotype character per marker, in chromosome order.
  const auto markers = Records(Between(text, "*MarkerBegin*", "*MarkerEnd*"));
  ASSERT_EQ(static_cast<int>(markers.size()), config.individuals + 1);
  std::vector<std::string> title = {"_Genotype"};
  for (const std::string& name : AllMarkerNames(cross_.map)) title.push_back(name);
  EXPECT_EQ(markers[0], title);
  for (int ind = 0; ind < config.individuals; ++ind) {
    const std::vector<std::string>& record = markers[ind + 1];
    ASSERT_EQ(record.size(), title.size());
    EXPECT_EQ(record[0], cross_.individual_names[ind]);
    size_t column = 1;
    for (int chr = 0; chr < Chromosomes(); ++chr) {
      for (std::int8_t genotype : cross_.genotypes[chr][ind]) {
        EXPECT_EQ(record[column++], std::string(1, OwnGenotypeChar(genotype)));
      }
    }
  }

  const auto traits = Records(Between(text, "*TraitBegin*", "*TraitEnd*"));
  // Columns are the optional environment, the optional replication, the individual and one per
  // trait. The F2 case with 2 environments, 2 replications and 1 trait has 4.
  const size_t width = config.traits + 1 + (has_env ? 1 : 0) + (has_rep ? 1 : 0);
  ASSERT_EQ(traits.size(), cross_.records.size() + 1);
  ASSERT_EQ(traits[0].size(), width);
  for (int t = 0; t < config.traits; ++t) {
    // Trait names fill the last config.traits cells of the header.
    EXPECT_EQ(traits[0][width - config.traits + t], cross_.trait_names[t]);
  }
  for (size_t r = 0; r < cross_.records.size(); ++r) {
    const std::vector<std::string>& row = traits[r + 1];
    const TraitRecord& record = cross_.records[r];
    ASSERT_EQ(row.size(), width);
    size_t column = 0;
    if (has_env) {
      EXPECT_EQ(row[column++], cross_.env_labels[record.env]);
    }
    if (has_rep) {
      EXPECT_EQ(row[column++], cross_.rep_labels[record.rep]);
    }
    EXPECT_EQ(row[column++], cross_.individual_names[record.ind]);
    for (int t = 0; t < config.traits; ++t) EXPECT_EQ(row[column++], ExpectedValue(record, t, "."));
  }
}

TEST_P(Formats, QtlCartMapTableMatchesTheMap) {
  const std::string text = Written(cross_, WriteQtlCartMap);
  EXPECT_EQ(KeywordValues(text, "-f")[0], "1");
  EXPECT_EQ(KeywordValues(text, "-u")[0], "c");
  EXPECT_EQ(KeywordValues(text, "-c")[0], std::to_string(Chromosomes()));
  EXPECT_EQ(KeywordValues(text, "-i")[0], std::to_string(cross_.map.TotalMarkers()));

  const std::vector<std::string> lines = Lines(text);
  size_t at = 0;
  while (at < lines.size() && lines[at].rfind("Marker", 0) != 0) ++at;
  ASSERT_LT(at, lines.size());
  at += 2;  // the chromosome numbers, then the rule
  std::vector<double> position(Chromosomes(), 0.0);
  int row = 0;
  // Each interval row is "-l", its 0-based rank, one cell the test skips, then a cell for each
  // chromosome long enough. Rows stop at a line beginning with "--".
  for (; at < lines.size() && lines[at].rfind("--", 0) != 0; ++at, ++row) {
    const std::vector<std::string> tokens = Tokens(lines[at]);
    ASSERT_GE(tokens.size(), 3u);
    EXPECT_EQ(tokens[0], "-l");
    EXPECT_EQ(tokens[1], std::to_string(row));
    size_t column = 3;
    for (int chr = 0; chr < Chromosomes(); ++chr) {
      // A chromosome of n markers has cells for ranks 0 to n, the last a closing 0. With markers
      // {4, 2, 3}, rank 2 holds distances for chromosomes 1 and 3 and the closing 0 for chromosome
      // 2.
      if (row > MarkersOn(chr)) continue;
      ASSERT_LT(column, tokens.size());
      const double value = std::atof(tokens[column++].c_str());
      if (row == MarkersOn(chr)) {
        EXPECT_EQ(value, 0.0);  // closing cell of the column
      } else {
        position[chr] += value;
        EXPECT_NEAR(position[chr], cross_.map.positions[chr][row], 1e-4);
      }
    }
    EXPECT_EQ(column, tokens.size()) << lines[at];
  }
  int longest = 0;
  for (int chr = 0; chr < Chromosomes(); ++chr) longest = std::max(longest, MarkersOn(chr));
  // The closing cells add one row beyond the longest chromosome: ranks 0 to 4, so 5 rows.
  EXPECT_EQ(row, longest + 1);

  std::vector<std::string> counts = KeywordValues(text, "-Number");
  ASSERT_EQ(static_cast<int>(counts.size()), Chromosomes() + 1);
  // After "-Number" the first token is "|", then one count per chromosome.
  EXPECT_EQ(counts[0], "|");
  for (int chr = 0; chr < Chromosomes(); ++chr)
    EXPECT_EQ(counts[chr + 1], std::to_string(MarkersOn(chr)));

  std::vector<std::vector<std::string>> name_lines;
  // There is one line per marker: 1-based chromosome, 1-based rank and name. The counter must end
  // at the line count, so no extra lines may appear.
  for (const std::string& line : Lines(Between(text, "-b MarkerNames\n", "-e MarkerNames"))) {
    name_lines.push_back(Tokens(line));
  }
  size_t line = 0;
  for (int chr = 0; chr < Chromosomes(); ++chr) {
    for (int mk = 0; mk < MarkersOn(chr); ++mk, ++line) {
      ASSERT_LT(line, name_lines.size());
      EXPECT_EQ(name_lines[line],
                (std::vector<std::string>{std::to_string(chr + 1), std::to_string(mk + 1),
                                          cross_.map.marker_names[chr][mk]}));
    }
  }
  EXPECT_EQ(line, name_lines.size());
  // The begin marker has two blanks before its keyword and one after, and Between matches it
  // exactly.
  const std::vector<std::string> chr_lines =
      Lines(Between(text, "-b  ChromosomeNames \n", "-e ChromosomeNames"));
  ASSERT_EQ(static_cast<int>(chr_lines.size()), Chromosomes());
  for (int chr = 0; chr < Chromosomes(); ++chr) {
    EXPECT_EQ(Tokens(chr_lines[chr]),
              (std::vector<std::string>{std::to_string(chr + 1), cross_.map.chr_names[chr]}));
  }
}

TEST_P(Formats, QtlCartCrossRecordsDecodeToTheCross) {
  const std::string text = Written(cross_, WriteQtlCartCross);
  const SimConfig& config = cross_.config;
  // FoldTraits turns each trait, environment and replication into one column trait. RecordOf finds
  // the record behind each folded value.
  const std::vector<FoldedTrait> folded = FoldTraits(cross_);
  const int total = cross_.map.TotalMarkers();
  EXPECT_EQ(KeywordValues(text, "-n")[0], std::to_string(config.individuals));
  EXPECT_EQ(KeywordValues(text, "-p")[0], std::to_string(total + 1));
  EXPECT_EQ(KeywordValues(text, "-cross")[0], QtlCartCrossName(config.cross));
  EXPECT_EQ(KeywordValues(text, "-traits")[0], std::to_string(folded.size()));
  EXPECT_EQ(static_cast<int>(folded.size()),
            config.traits * config.environments * config.replications);

  const std::vector<std::string> names =
      Lines(Between(text, "-Names of the traits...\n", "-otraits"));
  ASSERT_EQ(names.size(), folded.size());
  for (size_t t = 0; t < folded.size(); ++t) {
    EXPECT_EQ(Tokens(names[t]), (std::vector<std::string>{std::to_string(t + 1), folded[t].name}));
  }

  // Each individual contributes its 1-based number, one word the test skips, a code per marker and
  // a value per folded trait. With 9 markers and the F2 case's 4 folded traits, that is 15 words
  // each.
  const std::vector<std::string> words = Words(Between(text, "\n-s\n", "\n-e\n"));
  const size_t per_record = folded.size() + total + 2;
  ASSERT_EQ(words.size(), per_record * config.individuals);
  for (int ind = 0; ind < config.individuals; ++ind) {
    const size_t base = per_record * ind;
    EXPECT_EQ(words[base], std::to_string(ind + 1));
    size_t at = base + 2;
    for (int chr = 0; chr < Chromosomes(); ++chr) {
      for (std::int8_t genotype : cross_.genotypes[chr][ind]) {
        EXPECT_EQ(words[at++], QtlCartGenotypeCode(genotype));
      }
    }
    for (const FoldedTrait& trait : folded) {
      EXPECT_EQ(words[at++],
                ExpectedValue(RecordOf(cross_, trait.env, trait.rep, ind), trait.trait, "."));
    }
  }
  // No other traits, and the last record runs up to "-e": an empty line there would be one more
  // word for readers that count the words between "-s" and "-e".
  EXPECT_NE(text.find("\n-otraits    0   is the number of other traits\n"
                      "#From here, the first number is the individual\n-s\n"),
            std::string::npos);
  // The file must end with the last individual's last folded value, then -e and -q, with no blank
  // line in between.
  const FoldedTrait& last = folded.back();
  const std::string last_value =
      ExpectedValue(RecordOf(cross_, last.env, last.rep, config.individuals - 1), last.trait, ".");
  const std::string ending = "\n" + last_value + "\n-e\n-q\n";
  ASSERT_GE(text.size(), ending.size());
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
}

TEST_P(Formats, MapMakerMapListsOrderChromosomesAndDistances) {
  const std::string text = Written(cross_, WriteMapMakerMap);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "*OrderInfo:");
  std::vector<std::string> order;
  size_t at = 1;
  // Order lines are "*name" with further tokens. The first line of a single token ends the list,
  // and the increment after the loop skips it.
  for (; at < lines.size(); ++at) {
    const std::vector<std::string> tokens = Tokens(lines[at]);
    ASSERT_FALSE(tokens.empty());
    ASSERT_EQ(tokens[0][0], '*');
    if (tokens.size() == 1) break;
    order.push_back(tokens[0].substr(1));
  }
  EXPECT_EQ(order, AllMarkerNames(cross_.map));
  ++at;
  EXPECT_EQ(Tokens(lines[at++]), (std::vector<std::string>{"*Units:", "0.01"}));
  EXPECT_EQ(Tokens(lines[at++]),
            (std::vector<std::string>{"*Chromosomes:", std::to_string(Chromosomes())}));
  int first = 0;
  for (int chr = 0; chr < Chromosomes(); ++chr) {
    const int n = MarkersOn(chr);
    EXPECT_EQ(Tokens(lines[at++]),
              (std::vector<std::string>{"*" + cross_.map.chr_names[chr], std::to_string(n)}));
    // Each chromosome takes four lines: name and count, its markers' global indices, the n − 1
    // distances between them, and a line that only has to hold tokens.
    const std::vector<std::string> indices = Tokens(lines[at++]);
    const std::vector<std::string> distances = Tokens(lines[at++]);
    EXPECT_FALSE(Tokens(lines[at++]).empty());  // the fourth line must hold tokens
    ASSERT_EQ(static_cast<int>(indices.size()), n);
    ASSERT_EQ(static_cast<int>(distances.size()), n - 1);
    double position = 0.0;
    for (int j = 0; j < n; ++j) {
      // Indices are 0-based into the whole order, so with markers {4, 2, 3} the second chromosome
      // lists 4 and 5.
      EXPECT_EQ(order[std::atoi(indices[j].c_str())], cross_.map.marker_names[chr][j]);
      EXPECT_EQ(std::atoi(indices[j].c_str()), first + j);
      if (j > 0) {
        // The sum starts at 0 and only adds distances, so the check also requires each
        // chromosome's first marker at 0 cM.
        position += std::atof(distances[j - 1].c_str());
        EXPECT_NEAR(position, cross_.map.positions[chr][j], 1e-4);
      }
    }
    first += n;
  }
  EXPECT_EQ(Tokens(lines[at++]), (std::vector<std::string>{"*MapFunc:", "0"}));
  // Nothing may follow the *MapFunc: line.
  EXPECT_EQ(at, lines.size());
}

TEST_P(Formats, MapMakerRawHoldsEveryMarkerAndTrait) {
  const std::string text = Written(cross_, WriteMapMakerRaw);
  const SimConfig& config = cross_.config;
  const std::vector<FoldedTrait> folded = FoldTraits(cross_);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_GE(lines.size(), 2u);
  // The first line names the data type, and the second counts individuals, markers and folded
  // traits.
  EXPECT_EQ(lines[0], "data type " + MapMakerDataType(config.cross));
  EXPECT_EQ(Tokens(lines[1]), (std::vector<std::string>{std::to_string(config.individuals),
                                                        std::to_string(cross_.map.TotalMarkers()),
                                                        std::to_string(folded.size())}));
  // Words from line three on: each marker "*name" and one symbol per individual, then
  // each trait "*name" and one value per individual.
  const std::vector<std::string> words = Words(text.substr(text.find('\n', text.find('\n') + 1)));
  size_t at = 0;
  for (int chr = 0; chr < Chromosomes(); ++chr) {
    for (int mk = 0; mk < MarkersOn(chr); ++mk) {
      ASSERT_LT(at, words.size());
      EXPECT_EQ(words[at++], "*" + cross_.map.marker_names[chr][mk]);
      std::string symbols;
      while (at < words.size() && words[at][0] != '*') symbols += words[at++];
      ASSERT_EQ(static_cast<int>(symbols.size()), config.individuals);
      for (int ind = 0; ind < config.individuals; ++ind) {
        EXPECT_EQ(symbols[ind], MapMakerGenotypeChar(cross_.genotypes[chr][ind][mk]));
      }
    }
  }
  for (const FoldedTrait& trait : folded) {
    ASSERT_LT(at, words.size());
    EXPECT_EQ(words[at++], "*" + trait.name);
    for (int ind = 0; ind < config.individuals; ++ind) {
      ASSERT_LT(at, words.size());
      // Trait values come one word per individual, with "-" for a missing value.
      EXPECT_EQ(words[at++],
                ExpectedValue(RecordOf(cross_, trait.env, trait.rep, ind), trait.trait, "-"));
    }
  }
  // No word may be left after the last trait.
  EXPECT_EQ(at, words.size());
}

SimConfig FormatCase(CrossType cross, int environments, int replications, int traits) {
  // 12 individuals on three chromosomes of 4, 2 and 3 markers, 9 in all, with missing genotypes
  // and trait values. There is one QTL on trait 0 at 20 cM of chromosome 0, and the seed is fixed
  // at 99.
  SimConfig config;
  config.cross = cross;
  config.individuals = 12;
  config.chromosomes = 3;
  config.markers = {4, 2, 3};
  config.spacing = 12.5;
  config.missing_rate = 0.1;
  config.missing_trait_rate = 0.1;
  config.environments = environments;
  config.replications = replications;
  config.traits = traits;
  config.means = {-0.2};  // values of both signs
  config.qtl = {{0, 0, 20.0, 0.5, 0.2, {}}};
  config.seed = 99;
  return config;
}

// Each cross type appears once with different counts of environments, replications and traits, so
// every optional column and fold shows up in some case.
INSTANTIATE_TEST_SUITE_P(Crosses, Formats,
                         ::testing::Values(FormatCase(CrossType::kBC1, 1, 1, 1),
                                           FormatCase(CrossType::kBC2, 2, 1, 2),
                                           FormatCase(CrossType::kF2, 2, 2, 1),
                                           FormatCase(CrossType::kDH, 1, 3, 1),
                                           FormatCase(CrossType::kRI, 1, 1, 3)));

TEST(FoldTraits, LabelsFollowTheTraitThenByteOrder) {
  // Ten environments and two traits fold into 20 column traits, ordered by trait and then by
  // environment label compared as bytes. "E10" sorts between "E1" and "E2", and its env index is
  // 9.
  SimConfig config = FormatCase(CrossType::kF2, 10, 1, 2);
  const std::vector<FoldedTrait> folded = FoldTraits(SimulateCross(config));
  ASSERT_EQ(folded.size(), 20u);
  EXPECT_EQ(folded[0].name, "trait1_Env_E1");
  EXPECT_EQ(folded[1].name, "trait1_Env_E10");
  EXPECT_EQ(folded[1].env, 9);
  EXPECT_EQ(folded[2].name, "trait1_Env_E2");
  EXPECT_EQ(folded[10].name, "trait2_Env_E1");
}

TEST(Names, PopulationNamesOfTheDialects) {
  struct Case {
    CrossType cross;
    const char* own;
    const char* qtlcart;
    const char* mapmaker;
  };
  const Case cases[] = {{CrossType::kBC1, "BC1", "B1", "bc1 backcross"},
                        {CrossType::kBC2, "BC2", "B2", "bc2 backcross"},
                        {CrossType::kDH, "DH", "ri0", "dh"},
                        {CrossType::kRI, "RI", "ri1", "ri self"},
                        {CrossType::kF2, "F2", "SF2", "f2 intercross"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CrossName(c.cross), c.own);
    EXPECT_EQ(QtlCartCrossName(c.cross), c.qtlcart);
    EXPECT_EQ(MapMakerDataType(c.cross), c.mapmaker);
    CrossType parsed;
    // ParseCrossName must turn each own-format name back into its cross type.
    ASSERT_TRUE(ParseCrossName(c.own, &parsed));
    EXPECT_EQ(parsed, c.cross);
  }
}

std::string ReadWhole(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as written, so the comparison is byte for byte.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WriteCrossFiles, RunsRepeatByteForByte) {
  // The directory is named after the process id under the system temp directory. The two runs
  // write into its subfolders a and b with the same stem.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("coravel_sim_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  const SimConfig config = FormatCase(CrossType::kF2, 2, 1, 1);
  // Default Dialects give seven files, returned as paths in the order the names array lists.
  const std::vector<std::string> first =
      WriteCrossFiles(SimulateCross(config), (dir / "a" / "x").string(), Dialects{}, "cmd");
  const std::vector<std::string> second =
      WriteCrossFiles(SimulateCross(config), (dir / "b" / "x").string(), Dialects{}, "cmd");
  ASSERT_EQ(first.size(), 7u);
  ASSERT_EQ(second.size(), 7u);
  const char* names[] = {"x.truth.txt", "x.map",          "x.txt", "x_qtlcart.map",
                         "x.cro",       "x_mapmaker.map", "x.raw"};
  for (size_t f = 0; f < first.size(); ++f) {
    EXPECT_EQ(first[f], (dir / "a" / names[f]).string());
    const std::string a = ReadWhole(first[f]);
    EXPECT_FALSE(a.empty()) << first[f];
    EXPECT_EQ(a, ReadWhole(second[f])) << first[f];
  }
  // With only the first Dialects flag set, the run writes three files: the truth file and the own
  // map and data.
  const std::vector<std::string> own_only = WriteCrossFiles(
      SimulateCross(config), (dir / "a" / "y").string(), Dialects{true, false, false}, "cmd");
  EXPECT_EQ(own_only.size(), 3u);
  // Removes the directory with both subfolders and their files.
  std::filesystem::remove_all(dir);
}

TEST(WriteTruth, ListsThePlantedQtlWithFlankingMarkers) {
  SimConfig config = FormatCase(CrossType::kF2, 2, 1, 1);
  config.qtl = {
      {0, 0, 20.0, 0.5, 0.2, {0.1, -0.1}}, {0, 2, 25.0, -0.3, 0.0, {}}, {0, 1, 10.0, 0.0, 0.0, {}}};
  // Q1 at 20 cM on chromosome 0 lies between the markers at 12.5 and 25 cM, so its flanks are C1M2
  // and C1M3. Q2 at 25 cM on chromosome 2 falls on that chromosome's last marker, so both flanks
  // are C3M3.
  config.epistasis = {{0, 0, 1, 0.25, {}}, {0, 1, 2, 0.6, {0.3, -0.3}}};
  std::ostringstream out;
  WriteTruth(SimulateCross(config), "coravel-simulate --x", out);
  const std::string text = out.str();
  EXPECT_NE(text.find("command\tcoravel-simulate --x\n"), std::string::npos);
  // A QTL row holds, tab-separated: name, trait, chromosome, position, left and right flank,
  // additive and dominance effect, then AE per environment or "-".
  EXPECT_NE(text.find("Q1\ttrait1\tChr1\t20\tC1M2\tC1M3\t0.5\t0.2\tE1=0.1 E2=-0.1\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Q2\ttrait1\tChr3\t25\tC3M3\tC3M3\t-0.3\t0\t-\n"), std::string::npos) << text;
  // Pairs are named E1, E2 and refer to QTL by their 1-based Q names, and a pair without
  // per-environment effects shows "-".
  EXPECT_NE(text.find("epistasis\ttrait\tQTL_i\tQTL_j\tAA\tAAE_by_environment\n"
                      "E1\ttrait1\tQ1\tQ2\t0.25\t-\n"
                      "E2\ttrait1\tQ2\tQ3\t0.6\tE1=0.3 E2=-0.3\n"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace sim
