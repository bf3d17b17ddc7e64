// Queries over the trait records of a population (values and labels of the non-missing
// records, permutation orders) and the preparation of the records after reading.
#include "numerics/error.h"
#include "population/data.h"

void data::PopLabel(int, std::vector<std::string>&) const { throw Error("not available yet"); }
void data::PopLabelRaw(int, std::vector<std::string>&) const { throw Error("not available yet"); }
std::vector<std::string> data::RepLabel(int) const { throw Error("not available yet"); }
std::vector<std::string> data::RepLabelRaw(int) const { throw Error("not available yet"); }
std::vector<std::string> data::EnvLabel(int) const { throw Error("not available yet"); }
std::vector<std::string> data::EnvLabelRaw(int) const { throw Error("not available yet"); }
std::vector<std::string> data::IndLabel(int) const { throw Error("not available yet"); }
std::vector<std::string> data::IndLabelRaw(int) const { throw Error("not available yet"); }
void data::GenertPermuSeq(int, std::vector<std::vector<int>>&, int) const {
  throw Error("not available yet");
}
void data::TraitVal(int, std::vector<double>&) const { throw Error("not available yet"); }
void data::TraitValRaw(int, std::vector<double>&) const { throw Error("not available yet"); }
void data::RemoveMissObs() { throw Error("not available yet"); }
std::vector<int> data::MissGenoObs(int, std::vector<int>) const {
  throw Error("not available yet");
}
void data::MergeReps() { throw Error("not available yet"); }
