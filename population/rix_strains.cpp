// Strain names, per-trait record lists and permutation by father line of RIX populations.
#include "population/rix_strains.h"

#include <algorithm>
#include <map>

#include "numerics/error.h"
#include "numerics/matrix.h"
#include "numerics/text.h"

namespace rix_strains {

namespace {

// Returns the index of the first entry equal to name, with case kept, or -1 when there is none.
int FindExact(const std::vector<std::string>& names, const std::string& name) {
  const auto at = std::find(names.begin(), names.end(), name);
  return at == names.end() ? -1 : static_cast<int>(at - names.begin());
}

}  // namespace

void ParseStrains(const std::vector<std::string>& labels, const std::vector<std::string>& lines,
                  std::vector<int>& mothers, std::vector<int>& fathers,
                  std::vector<std::string>& mother_names, std::vector<std::string>& father_names) {
  // The outputs are cleared first, so a throw leaves them holding only the labels before the
  // refused one.
  mothers.clear();
  fathers.clear();
  mother_names.clear();
  father_names.clear();
  // The first line of each message is the text of old; the second says what is wrong, with
  // the record's individual quoted so that the reader can find its line.
  for (const std::string& label : labels) {
    std::vector<std::string> names;
    // Both the split's return and the stored name count must be two; L1xL39, for example, gives
    // the mother L1 and the father L39.
    if (StrSplit(label, names, "xX-") != 2 || names.size() != 2) {
      throw Error(label + " is an invalid name of RIX strain!\nThe individual \"" + label +
                  "\" of a trait record splits into " + std::to_string(names.size()) +
                  " line name(s) at \"x\", \"X\" and \"-\": it must name the mother line and "
                  "the father line joined by one of them (as L1xL39), and a line name that "
                  "holds \"x\", \"X\" or \"-\" cannot be read.");
    }
    // Builds the error without throwing it; the mother is looked up first, so a label with two
    // unknown lines names the mother.
    auto unknown = [&](const std::string& name) {
      return Error("No pre-defined strain name " + name + "!\nThe line \"" + name +
                   "\" of the individual \"" + label +
                   "\" of a trait record is none of the lines of the marker section (names "
                   "keep their case).");
    };
    const int mother = FindExact(lines, names[0]);
    if (mother < 0) throw unknown(names[0]);
    mothers.push_back(mother);
    mother_names.push_back(names[0]);
    const int father = FindExact(lines, names[1]);
    if (father < 0) throw unknown(names[1]);
    fathers.push_back(father);
    father_names.push_back(names[1]);
  }
}

void RecordLists(const std::vector<std::vector<std::string>>& trait_vals,
                 const std::vector<std::vector<std::string>>& trait_vals_raw, int traits,
                 int records, int raw_records, std::vector<std::vector<int>>& ind_index,
                 std::vector<std::vector<int>>& miss_obs,
                 std::vector<std::vector<int>>& miss_obs_raw) {
  ind_index.assign(traits, {});
  miss_obs.assign(traits, {});
  miss_obs_raw.assign(traits, {});
  // Per trait, each of the first records entries goes to exactly one list: values "1.2", ".", "3"
  // give ind_index {0, 2} and miss_obs {1}; trait_vals[t] must hold at least records entries.
  for (int rec = 0; rec < records; ++rec) {
    for (int t = 0; t < traits; ++t) {
      if (trait_vals[t][rec] != ".") {
        ind_index[t].push_back(rec);
      } else {
        miss_obs[t].push_back(rec);
      }
    }
  }
  // Over the raw records only the missing ones are listed; no index of raw records with a value is
  // kept.
  for (int rec = 0; rec < raw_records; ++rec) {
    for (int t = 0; t < traits; ++t) {
      if (trait_vals_raw[t][rec] == ".") miss_obs_raw[t].push_back(rec);
    }
  }
}

void FatherBlockOrders(const std::vector<std::string>& father_names,
                       const std::vector<int>& missing, int count,
                       std::vector<std::vector<int>>& out) {
  out.clear();
  if (count < 1) return;
  // Positions of the non-missing records, grouped by father line in ascending name order.
  std::map<std::string, std::vector<int>> groups;
  // cursor walks missing in step with rec, so missing must be ascending; position counts only the
  // records kept. Fathers B, A, B, A with missing {1} give B: {0, 1} and A: {2}.
  std::size_t cursor = 0;
  int position = 0;
  for (int rec = 0; rec < static_cast<int>(father_names.size()); ++rec) {
    if (cursor < missing.size() && missing[cursor] == rec) {
      ++cursor;
      continue;
    }
    groups[father_names[rec]].push_back(position++);
  }
  std::vector<std::vector<std::vector<int>>> block_orders;
  std::vector<int> fathers;
  // std::map iterates in ascending name order, so father index p is the p-th name in that order.
  for (const auto& entry : groups) {
    fathers.push_back(static_cast<int>(fathers.size()));
    block_orders.emplace_back();
    MatFunc::ShuffleVec(entry.second, count, block_orders.back());
  }
  std::vector<std::vector<int>> father_orders;
  MatFunc::ShuffleVec(fathers, count, father_orders);
  out.assign(count, {});
  // Order i lays out the blocks in the father order father_orders[i] and takes each father's i-th
  // shuffle of its block, so both shuffles must yield count orders.
  for (std::size_t p = 0; p < fathers.size(); ++p) {
    for (int i = 0; i < count; ++i) {
      const std::vector<int>& block = block_orders[father_orders[i][p]][i];
      out[i].insert(out[i].end(), block.begin(), block.end());
    }
  }
}

}  // namespace rix_strains
