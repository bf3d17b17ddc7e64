// Writer of the own data file.
#include "numerics/error.h"
#include "population/data.h"

void data::WriteData(const std::string&) const { throw Error("not available yet"); }
