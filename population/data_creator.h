// The data factory: recognises the population of a data file, builds the population class
// and lets it read its map and data files.
#pragma once

#include <string>

#include "population/data.h"

namespace data_creator {

// The loaded population; the caller owns it and deletes it through the virtual destructor.
data* create(int format, const std::string& map_path, const std::string& data_path);

}  // namespace data_creator
