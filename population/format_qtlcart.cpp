// Reader and writer of the QTL Cartographer map and cross files.
#include "numerics/error.h"
#include "population/data.h"

void data::ReadMapCart(const std::string&) {
  throw Error("data::ReadMapCart is not available yet");
}

void data::WriteMapCart(const std::string&) const {
  throw Error("data::WriteMapCart is not available yet");
}

void data::ReadDataCart(const std::string&) {
  throw Error("data::ReadDataCart is not available yet");
}

void data::WriteDataCart(const std::string&) const {
  throw Error("data::WriteDataCart is not available yet");
}
