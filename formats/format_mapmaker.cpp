// The data types of the MapMaker/QTL raw data file ("data type" line) and their own population
// names. The readers are formats/format_mapmaker_map.cpp and
// formats/format_mapmaker_data.cpp.
#include "formats/format_mapmaker.h"

std::string MapMakerPopName(const std::string& type, const std::string& qualifier) {
  if (type == "F2") return qualifier == "BACKCROSS" ? "B1" : "F2";
  return type;
}

bool MapMakerSibMating(const std::string& type, const std::string& qualifier) {
  return type == "RI" && qualifier == "SIB";
}
