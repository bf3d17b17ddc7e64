// Marker types and the segregation filter: a marker whose genotype counts depart from the
// ratio the population's mating history predicts is removed before grouping.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "linkage/linkage.h"
#include "numerics/error.h"

namespace {

// Chi-square critical values of the filter levels, for one and two degrees of freedom.
double CriticalValue(double level, double tolerance, int df) {
  // A level counts as one of the three known ones when it lies within the tolerance of it. Any
  // other level, whatever its value, gets the last pair of values, so a mistyped level filters at
  // the strictest critical value rather than failing.
  const auto equals = [&](double known) {
    return level > known - tolerance && level < known + tolerance;
  };
  if (equals(0.05)) return df == 1 ? 3.841 : 5.991;
  if (equals(0.025)) return df == 1 ? 5.024 : 7.378;
  if (equals(0.01)) return df == 1 ? 6.635 : 9.21;
  return df == 1 ? 7.879 : 10.597;
}

}  // namespace

// The first genotype code matched decides the type. An F1P1 code makes it 2 and an F1P2 code makes
// it 3, and the scan stops there. Any other code sets 1 and the scan goes on. A row with both
// dominant codes takes whichever comes first, and a marker with no genotypes keeps type 0.
void linkage::set_marker_type() {
  marker_types.assign(genotypes.size(), 0);
  for (std::size_t i = 0; i < genotypes.size(); ++i) {
    for (const char code : genotypes[i]) {
      // The '\0' check keeps an unset class code from matching anything.
      if (marker_codes[kCodeF1P1] != '\0' && code == marker_codes[kCodeF1P1]) {
        marker_types[i] = 2;
        break;
      }
      if (marker_codes[kCodeF1P2] != '\0' && code == marker_codes[kCodeF1P2]) {
        marker_types[i] = 3;
        break;
      }
      marker_types[i] = 1;
    }
  }
}

bool linkage::chi2_test_1df(double statistic) const {
  return statistic > CriticalValue(filter_level, tolerance, 1);
}

bool linkage::chi2_test_2df(double statistic) const {
  return statistic > CriticalValue(filter_level, tolerance, 2);
}

void linkage::filter_markers() {
  init_prob_table();
  // Cleared so that a repeated call holds only the distorted markers of this call.
  set_aside_genotypes.clear();
  set_aside_types.clear();
  set_aside_names.clear();
  std::vector<int> rejected;
  std::vector<bool> distorted(genotypes.size(), false);
  for (std::size_t i = 0; i < genotypes.size(); ++i) {
    const int type = marker_types[i];
    // A type-0 marker has no genotypes at all; it is neither tested nor removed here.
    if (type == 0) continue;
    // The classes of the marker's type, in the order of their expected shares.
    const int classes[3][3] = {
        {kCodeP1, kCodeF1, kCodeP2}, {kCodeF1P1, kCodeP2, -1}, {kCodeF1P2, kCodeP1, -1}};
    // Points at three or two shares; k below bounds every read of expected and of classes.
    const double* expected = type == 1   ? shares.codominant.data()
                             : type == 2 ? shares.p1_dominant.data()
                                         : shares.p2_dominant.data();
    const int k = type == 1 ? 3 : 2;
    double counts[3] = {0.0, 0.0, 0.0};
    for (const char code : genotypes[i]) {
      for (int j = 0; j < k; ++j) {
        const char class_code = marker_codes[classes[type - 1][j]];
        if (class_code != '\0' && code == class_code) counts[j] += 1.0;
      }
    }
    const double total = counts[0] + counts[1] + counts[2];
    // Without one genotype of its classes the marker's segregation cannot be tested, nor can
    // it be placed: it is left out, and the run says so.
    if (total == 0.0) {
      notes.push_back("Marker \"" + marker_names[i] +
                      "\" has no genotype of its classes in the marker data file (every "
                      "individual is missing): it is left out of the grouping.");
      rejected.push_back(static_cast<int>(i));
      ++filtered_without_genotypes;
      continue;
    }
    // Only classes with an expected share above the tolerance are tested, so the degrees of
    // freedom are tested - 1. For example, codominant shares 0.5, 0.5, 0 with counts 60, 40 over a
    // total of 100 give 100/50 + 100/50 = 4 on 1 df, which is above 3.841 at level 0.05, so the
    // marker is rejected.
    int tested = 0;
    double statistic = 0.0;
    for (int j = 0; j < k; ++j) {
      if (std::fabs(expected[j]) < tolerance) continue;
      ++tested;
      const double deviation = counts[j] - total * expected[j];
      statistic += deviation * deviation / (total * expected[j]);
    }
    // With at most one class expected there is no ratio to test, and the marker is always rejected
    // as distorted.
    const bool reject = tested <= 1 || (tested == 2 && chi2_test_1df(statistic)) ||
                        (tested == 3 && chi2_test_2df(statistic));
    if (reject) {
      rejected.push_back(static_cast<int>(i));
      distorted[i] = true;
      ++filtered_distorted;
    }
  }
  // Only distorted markers are set aside, in their original order; markers without genotypes are
  // dropped outright.
  for (const int row : rejected) {
    if (!distorted[row]) continue;
    set_aside_genotypes.push_back(genotypes[row]);
    set_aside_types.push_back(marker_types[row]);
    set_aside_names.push_back(marker_names[row]);
  }
  // The rejected rows are in ascending order, so erasing from the back keeps the indices still to
  // be erased valid.
  for (std::size_t k = rejected.size(); k-- > 0;) {
    const int row = rejected[k];
    --marker_count;
    genotypes.erase(genotypes.begin() + row);
    marker_types.erase(marker_types.begin() + row);
    marker_names.erase(marker_names.begin() + row);
  }
  // The pair table is sized to the surviving markers, whose rows are now renumbered.
  linked.assign(static_cast<int>(genotypes.size()));
}

// The error is chosen in three steps. If no class of the population has a code, the code line is
// blamed. If no marker was distorted, every removal lacked genotypes, so the given codes never
// occur in the data. Otherwise the distorted count is reported.
void linkage::refuse_empty_filter() const {
  const std::string lead = "No marker survives the segregation filter: ";
  // The classes the population has: those with a share above 0 at a codominant marker or at
  // a dominant one.
  const double share_of[5] = {std::max(shares.codominant[0], shares.p2_dominant[1]),
                              std::max(shares.codominant[2], shares.p1_dominant[1]),
                              shares.codominant[1], shares.p1_dominant[0],
                              shares.p2_dominant[0]};
  std::string classes;
  std::string codes;
  bool coded = false;
  for (int position = 0; position < 5; ++position) {
    // A code line shorter than five positions leaves the missing positions without a code.
    const char code =
        position < static_cast<int>(marker_codes.size()) ? marker_codes[position] : '\0';
    if (code != '\0') {
      codes += (codes.empty() ? "" : ", ") + std::string(generation_names[position]) + "=" + code;
    }
    if (share_of[position] <= tolerance) continue;
    classes += (classes.empty() ? "" : ", ") + std::string(generation_names[position]);
    coded = coded || code != '\0';
  }
  if (!coded) {
    throw Error(lead + "the \"_MarkerCode\" line (" + codes +
                ") gives no code to a class of the population " + population_name + " (" +
                classes + ")!");
  }
  const int removed = filtered_distorted + filtered_without_genotypes;
  if (filtered_distorted == 0) {
    throw Error(lead + "no genotype of the " + std::to_string(removed) +
                " marker(s) is one of the codes that the \"_MarkerCode\" line (" + codes +
                ") gives the classes of the population " + population_name + " (" + classes +
                ")!");
  }
  std::ostringstream level;
  level << filter_level;
  // "all " is written only when every removed marker was a distorted one.
  std::string text = lead + "the genotype counts of " +
                     (filtered_without_genotypes == 0 ? "all " : "") +
                     std::to_string(filtered_distorted) +
                     " marker(s) depart from the ratios the population " + population_name +
                     " predicts (chi-square test at the level " + level.str() + ")";
  if (filtered_without_genotypes > 0) {
    text += ", and " + std::to_string(filtered_without_genotypes) +
            " marker(s) have no genotype of their classes";
  }
  throw Error(text + "!");
}
