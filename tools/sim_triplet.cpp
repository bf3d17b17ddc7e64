// Planted triplets of the simulator: the option, its checks, the coefficient and the truth table.
#include "tools/sim_triplet.h"

#include <cstddef>
#include <sstream>

#include "numerics/error.h"
#include "tools/sim_cross.h"

namespace sim {

namespace {

// Accepts the text only when std::stod reads all of it. Empty or non-numeric text makes stod
// throw, which is caught as zero characters read. So "0.5" gives 0.5, while "0.5x" and "" are
// errors.
double Number(const std::string& text, const std::string& what) {
  std::size_t used = 0;
  double value = 0.0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size()) throw Error(what + ": \"" + text + "\" is not a number");
  return value;
}

// A value is whole when casting it to int and back leaves it unchanged. So "3" and "3.0" both give
// 3, and "2.5" is rejected.
int Whole(const std::string& text, const std::string& what) {
  const double value = Number(text, what);
  if (value != static_cast<double>(static_cast<int>(value))) {
    throw Error(what + ": \"" + text + "\" is not a whole number");
  }
  return static_cast<int>(value);
}

}  // namespace

// Splits the spec at commas into key=value items. A repeated key overwrites the earlier value,
// except aaae, which appends. The trait goes only to *trait, which is -1 when absent; the returned
// triplet's trait field keeps its default of 0.
PlantedTriplet ParseTriplet(const std::string& spec, int* trait) {
  const std::string what = "--triplet " + spec;
  PlantedTriplet triplet;
  bool has[3] = {false, false, false};
  *trait = -1;
  std::stringstream items(spec);
  std::string item;
  while (std::getline(items, item, ',')) {
    const std::size_t eq = item.find('=');
    // Also catches an empty item such as the one between ",,".
    if (eq == std::string::npos) throw Error(what + ": expected key=value, got \"" + item + "\"");
    const std::string key = item.substr(0, eq);
    const std::string value = item.substr(eq + 1);
    if (key == "q1" || key == "q2" || key == "q3") {
      // The digit picks the slot: "q2" gives 1, which is the second QTL.
      const int which = key[1] - '1';
      int* slots[3] = {&triplet.first, &triplet.second, &triplet.third};
      *slots[which] = Whole(value, what) - 1;
      has[which] = true;
    } else if (key == "aaa") {
      triplet.aaa = Number(value, what);
    } else if (key == "aaae") {
      // "0.2/-0.2" appends 0.2 and then -0.2. Whether the count matches the number of environments
      // is checked only later, in ValidateTriplets.
      std::stringstream effects(value);
      std::string effect;
      while (std::getline(effects, effect, '/')) triplet.by_env.push_back(Number(effect, what));
    } else if (key == "trait") {
      *trait = Whole(value, what) - 1;
    } else {
      throw Error(what + ": unknown key \"" + key + "\"");
    }
  }
  // Without this check a missing QTL would silently keep the default index 0.
  if (!has[0] || !has[1] || !has[2]) throw Error(what + ": q1, q2 and q3 are required");
  return triplet;
}

// Stops at the first bad triplet. The message numbers triplets from 1 in list order.
void ValidateTriplets(const std::vector<PlantedTriplet>& triplets, int qtl_num, int traits,
                      int environments) {
  for (std::size_t k = 0; k < triplets.size(); ++k) {
    const PlantedTriplet& t = triplets[k];
    const std::string which = "triplet " + std::to_string(k + 1) + ": ";
    for (int q : {t.first, t.second, t.third}) {
      if (q < 0 || q >= qtl_num) throw Error(which + "QTL number out of range");
    }
    if (t.first == t.second || t.first == t.third || t.second == t.third) {
      throw Error(which + "needs three different QTL");
    }
    if (t.trait < 0 || t.trait >= traits) throw Error(which + "trait out of range");
    // An empty list means the triplet has no AAA-by-environment effect. Any other length must
    // equal the number of environments exactly.
    if (!t.by_env.empty() && static_cast<int>(t.by_env.size()) != environments) {
      throw Error(which + "needs one AAA-by-environment effect per environment");
    }
  }
}

// Genotypes are indexed first by planted QTL and then by individual. Every index must already have
// passed ValidateTriplets.
double TripletCoefficient(const PlantedTriplet& triplet,
                          const std::vector<std::vector<std::int8_t>>& qtl_genotypes, int ind) {
  return static_cast<double>(AdditiveCoefficient(qtl_genotypes[triplet.first][ind]) *
                             AdditiveCoefficient(qtl_genotypes[triplet.second][ind]) *
                             AdditiveCoefficient(qtl_genotypes[triplet.third][ind]));
}

void WriteTripletTruth(const std::vector<PlantedTriplet>& triplets,
                       const std::vector<std::string>& trait_names,
                       const std::vector<std::string>& env_labels, std::ostream& out) {
  // With no triplets, nothing is written, not even the header.
  if (triplets.empty()) return;
  out << "\ntriplet\ttrait\tQTL_i\tQTL_j\tQTL_k\tAAA\tAAAE_by_environment\n";
  for (std::size_t k = 0; k < triplets.size(); ++k) {
    const PlantedTriplet& t = triplets[k];
    // Rows are labelled T1, T2, and so on, with QTL printed 1-based as Q1, Q2.
    out << "T" << k + 1 << "\t" << trait_names[t.trait] << "\tQ" << t.first + 1 << "\tQ"
        << t.second + 1 << "\tQ" << t.third + 1 << "\t" << t.aaa << "\t";
    if (t.by_env.empty()) {
      out << "-";
    } else {
      for (std::size_t e = 0; e < t.by_env.size(); ++e) {
        // Writes space-separated "label=value" pairs, for example "E1=0.2 E2=-0.2". This needs at
        // least one label for each effect; a triplet with no effects shows "-" instead.
        out << (e ? " " : "") << env_labels[e] << "=" << t.by_env[e];
      }
    }
    out << "\n";
  }
}

}  // namespace sim
