// Reader of the multiway form of the own data format.
#include "numerics/error.h"
#include "population/data_mt.h"

void data_MT::ReadData(const std::string& path, AnalysisSettings&) {
  throw Error("Can not open the data file \"" + path + "\" !");
}
