// Reader of the own data file.
#include "numerics/error.h"
#include "population/data.h"

void data::ReadData(const std::string&) { throw Error("not available yet"); }
void data::CheckMkCode(const std::vector<std::string>&) { throw Error("not available yet"); }
