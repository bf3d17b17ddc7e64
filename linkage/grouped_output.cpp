// Writer of the grouped marker data and map in the program's own keyword formats, so that a
// mapping run can read them: each linkage group becomes one chromosome whose markers follow in
// map order with the distances between neighbours.
#include <algorithm>
#include <cstddef>
#include <iomanip>
#include <sstream>

#include "linkage/linkage.h"
#include "numerics/error.h"
#include "platform/output_file.h"

bool linkage::has_trait_part() const {
  return text_after_markers.find_first_not_of(" \t\r\n") != std::string::npos;
}

void linkage::write_grouped_data(std::ostream& out, std::vector<std::size_t>* input_lines,
                                 bool placeholder_traits) const {
  // The input line of each line written, when asked for.
  const auto from = [&](std::size_t line, std::size_t count = 1) {
    if (input_lines != nullptr) input_lines->insert(input_lines->end(), count, line);
  };
  if (input_lines != nullptr) input_lines->clear();
  out << "_Population\t" << population_name << "\n";
  out << "_Genotypes\t" << individual_names.size() << "\n";
  out << "_TotalMarker\t" << written_marker_count() << "\n";
  from(kNoInputLine, 3);
  for (std::size_t k = 0; k < other_header_lines.size() && !placeholder_traits; ++k) {
    out << other_header_lines[k] << "\n";
    from(k < other_header_line_numbers.size() ? other_header_line_numbers[k] : kNoInputLine);
  }
  if (placeholder_traits) {
    out << "_Observations\t" << individual_names.size()
        << "\n_TraitNumber\t1\n_Environments\tno\n_Replications\tno\n";
    from(kNoInputLine, 4);
  }
  // The class names the data reader knows; a class the data do not code is left out.
  out << "_MarkerCode";
  for (int position = 0; position < 5; ++position) {
    const char code =
        position < static_cast<int>(marker_codes.size()) ? marker_codes[position] : '\0';
    if (code != '\0') out << "\t" << generation_names[position] << "=" << code;
  }
  out << "\n\n*markerbegin*\n";
  from(kNoInputLine, 3);
  const std::vector<WrittenGroup> written = written_groups();
  out << "ind#";
  for (const WrittenGroup& group : written) {
    for (const WrittenMarker& marker : group.markers) out << "\t" << *marker.name;
  }
  out << ";\n";
  for (std::size_t k = 0; k < individual_names.size(); ++k) {
    out << individual_names[k];
    for (const WrittenGroup& group : written) {
      for (const WrittenMarker& marker : group.markers) out << "\t" << (*marker.genotypes)[k];
    }
    out << ";\n";
  }
  from(kNoInputLine, 1 + individual_names.size());
  out << "*markerend*";
  from(kNoInputLine);
  if (placeholder_traits) {
    out << "\n\n*TraitBegin*\nind#\tplaceholder;\n";
    for (const std::string& name : individual_names) out << name << "\t0;\n";
    out << "*TraitEnd*";
  } else if (!text_after_markers.empty()) {
    out << "\n" << text_after_markers;
    const std::size_t lines = static_cast<std::size_t>(std::count(text_after_markers.begin(),
                                                                  text_after_markers.end(), '\n')) +
                              1;
    for (std::size_t k = 0; k < lines; ++k) from(text_after_markers_line + k);
  }
}

int linkage::written_marker_count() const {
  int count = 0;
  for (const WrittenGroup& group : written_groups())
    count += static_cast<int>(group.markers.size());
  return count;
}

std::vector<linkage::WrittenGroup> linkage::written_groups() const {
  std::vector<WrittenGroup> written;
  for (const std::vector<int>& group : ordered_groups) {
    WrittenGroup& out = written.emplace_back();
    for (std::size_t l = 0; l < group.size(); ++l) {
      out.markers.push_back({&marker_names[group[l]], &genotypes[group[l]]});
      out.gaps.push_back(l == 0 ? 0.0 : distance(group[l], group[l - 1]));
    }
  }
  return written;
}

void linkage::write_grouped_map(std::ostream& out) const {
  const std::vector<WrittenGroup> written = written_groups();
  out << "_Distance\tcM\n";
  out << "_Mapfunction\t" << (map_function == 0 ? "H" : "K") << "\n";
  out << "_Chromosomes\t" << written.size() << "\n";
  out << "_Markernumbers";
  std::size_t longest = 0;
  for (const WrittenGroup& group : written) {
    out << "\t" << group.markers.size();
    longest = std::max(longest, group.markers.size());
  }
  out << "\n\n*MapBegin*\n";
  const auto field = [&out](const std::string& text) { out << std::left << std::setw(12) << text; };
  field("marker#");
  for (std::size_t g = 0; g < written.size(); ++g) field("chr" + std::to_string(g + 1));
  out << "\n";
  field("1");
  for (std::size_t g = 0; g < written.size(); ++g) field("0");
  out << "\n";
  for (std::size_t l = 2; l <= longest; ++l) {
    field(std::to_string(l));
    for (const WrittenGroup& group : written) {
      if (group.markers.size() < l) {
        field(" ");
        continue;
      }
      std::ostringstream distance;
      distance << std::setprecision(5) << group.gaps[l - 1];
      field(distance.str());
    }
    out << "\n";
  }
  out << "*MapEnd*";
}

namespace {

// The message of an output file that cannot be written, with the reason.
Error CannotOpen(const std::string& path, const std::string& reason) {
  return Error("Unable to open the file " + path + "!\n\"" + path + "\": " + reason);
}

}  // namespace

void check_grouped_outputs(const std::string& map_path, const std::string& data_path) {
  if (SameTarget(data_path, map_path)) {
    throw Error("The grouped map file and the grouped data file are the same file \"" + map_path +
                "\": give each a name of its own!");
  }
  for (const std::string* path : {&data_path, &map_path}) {
    const std::string problem = OutputTargetProblem(*path);
    if (!problem.empty()) throw CannotOpen(*path, problem);
  }
}

void linkage::output() {
  check_grouped_outputs(map_path, data_path);
  // A map without a chromosome, or its marker data, is no input of a mapping run.
  if (written_groups().empty()) {
    throw Error("No linkage group has the " + std::to_string(smallest_written_group()) +
                " markers a written group needs (the largest group formed has " +
                std::to_string(largest_group()) +
                " marker(s)): no grouped map or marker data is written!");
  }
  // Both texts are made first: the temporary files beside the targets exist only while the
  // texts are written to them.
  std::ostringstream data_text;
  std::ostringstream map_text;
  std::vector<std::size_t> input_lines;
  write_grouped_data(data_text, &input_lines);
  write_grouped_map(map_text);
  OutputFile data_file;
  OutputFile map_file;
  if (!data_file.Open(data_path)) throw CannotOpen(data_path, data_file.reason());
  if (!map_file.Open(map_path)) throw CannotOpen(map_path, map_file.reason());
  data_file.stream() << data_text.view();
  map_file.stream() << map_text.view();
  for (OutputFile* file : {&data_file, &map_file}) {
    if (!file->Finish()) {
      throw Error("Unable to write the file " + file->path() + ": " + file->reason() + "!");
    }
  }
  // Nothing is put in place that a mapping run would refuse: the file written is read back.
  // Only marker data without trait records, with neither a trait part nor the header lines of a
  // trait section, give a grouped data file without them, which a run reads once they are
  // added: the rest of that file is read with a placeholder trait section, in a copy that is
  // never put in place.
  if (has_trait_part() || !other_header_lines.empty()) {
    read_back(map_file.temp_path(), data_file.temp_path(), input_lines);
  } else {
    OutputFile check;
    std::ostringstream check_text;
    std::vector<std::size_t> check_lines;
    write_grouped_data(check_text, &check_lines, true);
    if (!check.Open(data_path)) throw CannotOpen(data_path, check.reason());
    check.stream() << check_text.view();
    if (!check.Finish()) {
      throw Error("Unable to write the file " + check.temp_path() + ": " + check.reason() + "!");
    }
    read_back(map_file.temp_path(), check.temp_path(), check_lines);
  }
  // Both texts are complete and on disk; only now is either earlier file replaced, and the
  // two replacements succeed or fail as one.
  int failed = 0;
  if (!ReplaceTogether(data_file, map_file, failed)) {
    const OutputFile& file = failed == 1 ? data_file : map_file;
    throw Error("Unable to replace the file " + file.path() + ": " + file.reason() + "!");
  }
}
