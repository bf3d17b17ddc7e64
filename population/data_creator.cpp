// The data factory: recognises the population of a data file and builds the population class.
#include "population/data_creator.h"

#include "numerics/error.h"

namespace data_creator {

data* create(int, const std::string&, const std::string&) {
  throw Error("data_creator::create is not available yet");
}

}  // namespace data_creator
