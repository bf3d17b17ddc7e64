// A small valid map and data pair with one text changed, loaded through the data factory: the
// cases of the tables that check what every reader says of a bad file.
#pragma once

#include <string>

#include "formats/data_creator.h"
#include "tests/population/format_test_util.h"

namespace format_test {

// One variant of a fixture pair: the map or data text with one text replaced.
struct Variant {
  const char* what;
  int format;
  const char* map;
  const char* data;
  bool in_map;  // the change is in the map file
  std::string from;
  std::string to;
  std::string expected;  // the message, whole or in part as the table compares it
};

// The message with which the factory refuses the variant's pair of files.
inline std::string LoadError(const ScratchDir& dir, const Variant& v) {
  std::string map = ReadText(Fixture(v.map));
  std::string data = ReadText(Fixture(v.data));
  if (v.in_map) {
    map = Replace(map, v.from, v.to);
  } else {
    data = Replace(data, v.from, v.to);
  }
  const std::string map_path = dir.Write("v.map", map);
  const std::string data_path = dir.Write("v.dat", data);
  AnalysisSettings settings;
  return ErrorOf([&] {
    data_creator::create(static_cast<FileDialect>(v.format), map_path, data_path, settings);
  });
}

}  // namespace format_test
