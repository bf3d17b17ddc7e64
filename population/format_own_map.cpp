// Reader and writer of the own map file.
#include "numerics/error.h"
#include "population/data.h"

void data::ReadMap(const std::string&) { throw Error("not available yet"); }
void data::WriteMap(const std::string&) const { throw Error("not available yet"); }
void data::MakeChrLabel() {}
