// The groups a `coravel group` run wrote: marker names and distances read back from the
// grouped map and data files.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace app_test {

// The groups of a grouped data and map file: the marker names of each group in map order,
// with the distances between neighbours.
struct Group {
  std::vector<std::string> markers;
  std::vector<double> gaps;
};

inline std::vector<Group> GroupsOf(const std::string& map_path, const std::string& data_path) {
  const std::vector<std::string> map = Lines(ReadWhole(map_path));
  std::vector<Group> groups;
  std::size_t row = 0;
  for (std::size_t i = 0; i < map.size(); ++i) {
    std::istringstream line(map[i]);
    std::string word;
    line >> word;
    if (word == "_Markernumbers") {
      int count = 0;
      while (line >> count) groups.push_back(Group{std::vector<std::string>(count), {}});
    }
    if (word == "*MapBegin*") row = i + 3;
  }
  // Distance rows: a field of 12 characters per group after the row number.
  for (std::size_t i = row; i < map.size() && map[i] != "*MapEnd*"; ++i) {
    for (std::size_t g = 0; g < groups.size() && map[i].size() > 12 * (g + 1); ++g) {
      const std::string field = map[i].substr(12 * (g + 1), 12);
      if (field.find_first_not_of(' ') != std::string::npos)
        groups[g].gaps.push_back(std::stod(field));
    }
  }
  const std::string data = ReadWhole(data_path);
  std::istringstream names(data.substr(data.find("ind#") + 4));
  std::string name_line;
  std::getline(names, name_line, ';');
  std::istringstream tokens(name_line);
  for (Group& group : groups) {
    for (std::string& marker : group.markers) tokens >> marker;
  }
  return groups;
}

}  // namespace app_test
