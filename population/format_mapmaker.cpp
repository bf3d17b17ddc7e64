// Readers of the MapMaker/QTL map and raw data files.
#include "numerics/error.h"
#include "population/data.h"

void data::ReadMapMM(const std::string&) { throw Error("data::ReadMapMM is not available yet"); }

void data::ReadDataMM(const std::string&) { throw Error("data::ReadDataMM is not available yet"); }
