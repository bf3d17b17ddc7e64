// The marker data file of linkage grouping and its reader: a keyword header (population,
// number of individuals and markers, marker codes) and a marker section with one line per
// individual that holds its name, its sex code and its genotype at every marker.
#pragma once

#include <istream>
#include <string>
#include <vector>

// The five marker classes by their position in the marker-code list.
inline constexpr int kCodeP1 = 0;
inline constexpr int kCodeP2 = 1;
inline constexpr int kCodeF1 = 2;
inline constexpr int kCodeF1P1 = 3;
inline constexpr int kCodeF1P2 = 4;

// Class names of the "_MarkerCode" line, in the order of the positions above.
extern const char* const generation_names[5];

class ReadPlace;

class linkage_data {
 public:
  // Reads the whole file; throws Error with the reader's message when it cannot be used.
  explicit linkage_data(const std::string& path);
  virtual ~linkage_data() = default;

  std::vector<char> marker_codes() const { return marker_codes_; }
  std::vector<std::string> marker_names() const { return marker_names_; }
  std::vector<std::string> individual_names() const { return individual_names_; }
  std::vector<char> sex_codes() const { return sex_codes_; }
  std::vector<std::vector<char>> genotypes() const { return genotypes_; }
  const std::string& population_name() const { return population_name_; }
  const std::string& path() const { return path_; }

  // True when the first individual's sex code is '0'; every other individual must then have
  // '0' as well, and with '1' or '2' first none may have '0'.
  bool is_unsexed() const;
  // Population code of the population name: DH 1; RI, RIL 2; F2, IF2DH, IF2RI, RIX 3;
  // B1, BC1 4; B2, BC2 5; any other name 6.
  int pop_code() const;
  // The mating history of the population name, read left to right: F selfing (1), B1
  // backcross to P1 (2), B2 backcross to P2 (3).
  void parse_generations(std::vector<int>& kinds) const;

  // Header lines of other keywords (the trait section's "_Observations", "_TraitNumber",
  // "_Environments", "_Replications") and the text after the "*MarkerEnd*" line, kept as
  // written so that the grouped data file can carry the trait records on to mapping.
  const std::vector<std::string>& other_header_lines() const { return other_header_lines_; }
  const std::string& text_after_markers() const { return text_after_markers_; }
  // Their lines in the file (0-based): of each header line, and of the first line after the
  // "*MarkerEnd*" line.
  const std::vector<std::size_t>& other_header_line_numbers() const {
    return other_header_line_numbers_;
  }
  std::size_t text_after_markers_line() const { return text_after_markers_line_; }

 private:
  void read(const std::string& path);
  void read(std::istream& in, ReadPlace& place);
  void set_marker_codes(const std::vector<std::string>& tokens);
  bool header_says_yes(const std::string& keyword) const;

  std::string path_;  // of the file read, for the messages of the checks after the read
  std::string population_name_;
  int n_individuals_ = 0;
  int n_markers_ = 0;
  std::vector<char> marker_codes_;
  std::vector<std::string> marker_names_;
  std::vector<std::string> individual_names_;
  std::vector<char> sex_codes_;
  std::vector<std::vector<char>> genotypes_;
  std::vector<std::string> other_header_lines_;
  std::vector<std::size_t> other_header_line_numbers_;
  std::string text_after_markers_;
  std::size_t text_after_markers_line_ = 0;
};
