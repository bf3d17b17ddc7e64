// The strains of a RIX population (recombinant inbred intercross): each trait record names a
// strain as the two parent lines joined by x, X or -, e.g. "A12xB7". Shared by the two- and
// four-parent RIX classes: reading the strain names, rebuilding the per-trait record lists once
// every record is an individual of its own, and permutation orders that keep the records of
// one father line together.
#pragma once

#include <string>
#include <vector>

namespace rix_strains {

// The mother (first) and father (second) line of every strain label, as indices into lines
// (exact comparison, first match) and as names. Throws "<label> is an invalid name of RIX
// strain!" for a label that does not split into two names, "No pre-defined strain name
// <name>!" for a name that is not a genotyped line (the mother is looked up first).
void ParseStrains(const std::vector<std::string>& labels, const std::vector<std::string>& lines,
                  std::vector<int>& mothers, std::vector<int>& fathers,
                  std::vector<std::string>& mother_names, std::vector<std::string>& father_names);

// Per trait, with record k being individual k: the records with a value (ind_index) and
// without (miss_obs, and miss_obs_raw over the raw records).
void RecordLists(const std::vector<std::vector<std::string>>& trait_vals,
                 const std::vector<std::vector<std::string>>& trait_vals_raw, int traits,
                 int records, int raw_records, std::vector<std::vector<int>>& ind_index,
                 std::vector<std::vector<int>>& miss_obs,
                 std::vector<std::vector<int>>& miss_obs_raw);

// count permutation orders of the non-missing records (missing: ascending working records
// without a value) in which the records of one father line stay together as a block: the
// blocks in a random order of the fathers (sorted by name), each block shuffled within itself.
void FatherBlockOrders(const std::vector<std::string>& father_names,
                       const std::vector<int>& missing, int count,
                       std::vector<std::vector<int>>& out);

}  // namespace rix_strains
