// Environments of a simulated multiway cross: their means, the planted QTL-by-environment and
// epistasis-by-environment effects, their options and their truth lines.
#include "tools/sim_multiway_env.h"

#include <cstdlib>
#include <sstream>

#include "numerics/error.h"
#include "tools/sim_text.h"

namespace sim {

// Indexes means[env] and qtl_effects[env] directly. These need CompleteMultiwayEnvironments to
// have run, so that each list has one entry per environment and each effect list has one entry per
// founder. The mean here is the environment's shift, not the trait mean.
double MultiwayEnvironmentValue(const MultiwayEnvironments& environments, int env, int founders,
                                const FounderPair& qtl, const FounderPair& epi_i,
                                const FounderPair& epi_j, bool epistasis) {
  const std::vector<double>& effects = environments.qtl_effects[env];
  double value = environments.means[env] + effects[qtl.first] + effects[qtl.second];
  if (epistasis) {
    const int at_i[2] = {epi_i.first, epi_i.second};
    const int at_j[2] = {epi_j.first, epi_j.second};
    double cells = 0.0;
    for (int k : at_i) {
      for (int l : at_j) cells += EpiSign(k, founders) * EpiSign(l, founders);
    }
    // Uses the same mean of four signed cells as the planted epistasis, scaled by this
    // environment's aa. For example, a line that is P1 at both loci gains aa[env].
    value += environments.aa[env] * cells / 4.0;
  }
  return value;
}

namespace {

// Rejects empty text and any trailing characters that strtod did not consume.
double Number(const std::string& text, const std::string& option) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') throw Error(option + ": \"" + text + "\" is not a number");
  return value;
}

std::vector<std::string> Items(const std::string& value, char separator) {
  std::vector<std::string> items;
  std::stringstream in(value);
  std::string item;
  while (std::getline(in, item, separator)) items.push_back(item);
  return items;
}

// Every item must parse. An empty value gives an empty list, which CompleteMultiwayEnvironments
// later fills with zeros.
std::vector<double> Numbers(const std::string& value, char separator, const std::string& option) {
  std::vector<double> numbers;
  for (const std::string& item : Items(value, separator)) numbers.push_back(Number(item, option));
  return numbers;
}

}  // namespace

bool ReadMultiwayEnvOption(const std::string& option, const std::string& value,
                           MultiwayEnvironments& environments) {
  if (option == "--environments") {
    // The count is read as a number and must be whole and between 1 and 20, so "3.0" is accepted
    // as 3.
    const double count = Number(value, option);
    if (count < 1 || count > 20 || count != static_cast<int>(count))
      throw Error(option + ": 1 to 20");
    environments.count = static_cast<int>(count);
    return true;
  }
  if (option == "--env-means") {
    environments.means = Numbers(value, ',', option);
    return true;
  }
  if (option == "--qtl-env-effects") {
    environments.qtl_effects.clear();
    // Commas separate environments and slashes separate founders. For example, "1/0/0/-1,0/0/0/0"
    // gives two environments of four effects each.
    for (const std::string& item : Items(value, ',')) {
      environments.qtl_effects.push_back(Numbers(item, '/', option));
    }
    return true;
  }
  if (option == "--epi-env") {
    environments.aa = Numbers(value, ',', option);
    return true;
  }
  return false;
}

void CompleteMultiwayEnvironments(MultiwayEnvironments& environments, int founders,
                                  bool epistasis) {
  // Uses the final count, so this runs after all options are read. Empty lists are filled first
  // and sizes are checked after, so an option that was never given never throws.
  const std::size_t m = static_cast<std::size_t>(environments.count);
  if (environments.means.empty()) environments.means.assign(m, 0.0);
  if (environments.qtl_effects.empty()) {
    environments.qtl_effects.assign(m, std::vector<double>(founders, 0.0));
  }
  if (environments.aa.empty()) environments.aa.assign(m, 0.0);
  if (environments.means.size() != m) throw Error("--env-means: one mean per environment");
  if (environments.qtl_effects.size() != m)
    throw Error("--qtl-env-effects: one list per environment");
  for (const std::vector<double>& effects : environments.qtl_effects) {
    if (static_cast<int>(effects.size()) != founders)
      throw Error("--qtl-env-effects: one effect per parent in every environment");
  }
  if (environments.aa.size() != m) throw Error("--epi-env: one size per environment");
  bool any_aa = false;
  // Only a nonzero aa needs --epi, so an all-zero --epi-env list is accepted without the epistatic
  // pair.
  for (double aa : environments.aa) any_aa = any_aa || aa != 0.0;
  if (any_aa && !epistasis) throw Error("--epi-env: needs the epistatic pair of --epi");
}

std::string MultiwayEnvironmentTruth(const MultiwayEnvironments& environments, int founders,
                                     bool epistasis) {
  std::ostringstream out;
  out << "\nenvironment\tmean_shift";
  for (int p = 0; p < founders; ++p) out << "\tP" << p + 1 << "_by_E";
  if (epistasis) out << "\taa_by_E";
  out << "\n";
  // Reads means, qtl_effects and aa at every environment index, which relies on the sizes
  // CompleteMultiwayEnvironments checked.
  for (int env = 0; env < environments.count; ++env) {
    out << "E" << env + 1 << "\t" << ValueText(environments.means[env]);
    for (double effect : environments.qtl_effects[env]) out << "\t" << ValueText(effect);
    if (epistasis) out << "\t" << ValueText(environments.aa[env]);
    out << "\n";
  }
  out << "coding_environments\tevery line observed once in every environment; in environment k "
         "y gains the mean shift, the effects by E of both founder alleles at Q1"
      << (epistasis ? " and aa_by_E times the mean of the epistatic cells (signs as above)" : "")
      << ", and a residual of its own\n";
  return out.str();
}

}  // namespace sim
