// Writer of the grouped marker data and map in the program's own keyword formats, so that a
// mapping run can read them: each linkage group becomes one chromosome whose markers follow in
// map order with the distances between neighbours.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "linkage/linkage.h"
#include "numerics/error.h"
#include "platform/output_file.h"

void linkage::write_grouped_data(std::ostream& out) const {
  out << "_Population\t" << population_name << "\n";
  out << "_Genotypes\t" << individual_names.size() << "\n";
  out << "_TotalMarker\t" << marker_count << "\n";
  for (const std::string& line : other_header_lines) out << line << "\n";
  // The class names the data reader knows; a class the data do not code is left out.
  out << "_MarkerCode";
  for (int position = 0; position < 5; ++position) {
    const char code =
        position < static_cast<int>(marker_codes.size()) ? marker_codes[position] : '\0';
    if (code != '\0') out << "\t" << generation_names[position] << "=" << code;
  }
  out << "\n\n*markerbegin*\n";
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
  out << "*markerend*";
  if (!text_after_markers.empty()) out << "\n" << text_after_markers;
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

// One output written to a temporary file beside its target; removed unless it was moved into
// place.
class PendingFile {
 public:
  explicit PendingFile(const std::string& path) : path_(path) {
    const std::string target = FollowLinks(path);
    int error = 0;
    if (!target.empty() && KindOfPath(target) != PathKind::folder &&
        KindOfPath(target) != PathKind::other) {
      target_ = target;
      RemoveStaleTemps(target_);
      temp_ = CreateTempBeside(target_, error);
    }
    if (temp_.empty()) throw Error("Unable to open the file " + path_ + "!\n");
    out_.open(temp_, std::ios::out | std::ios::trunc);
    if (!out_) {
      std::remove(temp_.c_str());
      throw Error("Unable to open the file " + path_ + "!\n");
    }
  }
  ~PendingFile() {
    if (!moved_) std::remove(temp_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  std::ostream& stream() { return out_; }
  // Flushes the text and writes it to disk; throws naming the target when that fails.
  void Finish() {
    out_.flush();
    out_.close();
    if (out_.fail() || !SyncFile(temp_)) {
      throw Error("Unable to write the file " + path_ + ": " + std::strerror(errno) + "!");
    }
  }
  void MoveIntoPlace() {
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
      throw Error("Unable to replace the file " + path_ + ": " + std::strerror(errno) + "!");
    }
    moved_ = true;
    SyncFolderOf(target_);
  }

 private:
  std::string path_;
  std::string target_;
  std::string temp_;
  std::ofstream out_;
  bool moved_ = false;
};

}  // namespace

void linkage::output() {
  if (data_path == map_path || SameFile(data_path, map_path)) {
    throw Error("The grouped map file and the grouped data file are the same file \"" + map_path +
                "\": give each a name of its own!");
  }
  PendingFile data_file(data_path);
  PendingFile map_file(map_path);
  write_grouped_data(data_file.stream());
  write_grouped_map(map_file.stream());
  data_file.Finish();
  map_file.Finish();
  // Both texts are complete and on disk; only now is either earlier file replaced.
  data_file.MoveIntoPlace();
  map_file.MoveIntoPlace();
}
