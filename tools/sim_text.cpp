// Number formatting and trait folding for the writers of the simulated cross.
#include "tools/sim_text.h"

#include <algorithm>
#include <cassert>
#include <cstdarg>
#include <cstdio>

namespace sim {

// The argument list is copied before measuring because the first vsnprintf call uses up the
// va_list it is given, and the second call needs a fresh one.
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A negative length, which vsnprintf returns on an encoding error, yields an empty string
  // instead of a huge allocation.
  std::string text(length > 0 ? length : 0, '\0');
  // The buffer size is one more than the text so that vsnprintf's terminating NUL lands on the
  // string's own terminator slot; passing text.size() alone would cut off the last character.
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  return text;
}

std::string ValueText(double value) {
  std::string text = Format("%.4f", value);
  // Small negative values round to "-0.0000" (for example -0.00004), so the sign is dropped to
  // keep zero written one way.
  if (text == "-0.0000") text = "0.0000";
  return text;
}

std::string DistanceText(double cm) {
  std::string text = Format("%.4f", cm);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  // A tiny negative distance such as -0.00001 prints "-0.0000", strips to "-0", and is written
  // "0".
  if (text == "-0") text = "0";
  return text;
}

// Builds one label per environment and replication in environment-major order, with empty text
// when there is one environment and one replication, so the folded names are then the bare trait
// names.
std::vector<FoldedTrait> FoldTraits(const SimulatedCross& cross) {
  const SimConfig& config = cross.config;
  struct Label {
    std::string text;
    int env;
    int rep;
  };
  std::vector<Label> labels;
  for (int env = 0; env < config.environments; ++env) {
    for (int rep = 0; rep < config.replications; ++rep) {
      std::string text;
      if (config.environments > 1) text += "_Env_" + cross.env_labels[env];
      if (config.replications > 1) text += "_Rep_" + cross.rep_labels[rep];
      labels.push_back({text, env, rep});
    }
  }
  // The sort is stable so that labels with equal text keep their environment-major order; with
  // environment labels "E1", "E2" and one replication the suffixes are "_Env_E1" and then
  // "_Env_E2".
  std::stable_sort(labels.begin(), labels.end(),
                   [](const Label& a, const Label& b) { return a.text < b.text; });
  std::vector<FoldedTrait> folded;
  // Traits form the outer loop, so every trait's labels stay together and traits keep their own
  // order.
  for (int t = 0; t < config.traits; ++t) {
    for (const Label& label : labels) {
      folded.push_back({cross.trait_names[t] + label.text, t, label.env, label.rep});
    }
  }
  return folded;
}

const TraitRecord& RecordOf(const SimulatedCross& cross, int env, int rep, int ind) {
  const SimConfig& config = cross.config;
  // Records are laid out by environment, then replication, then individual; with 2 replications
  // and 100 individuals, env 1, rep 0, ind 5 gives (1*2+0)*100+5 = 205.
  const size_t index =
      (static_cast<size_t>(env) * config.replications + rep) * config.individuals + ind;
  assert(index < cross.records.size());
  const TraitRecord& record = cross.records[index];
  // Both asserts only check that layout in builds without NDEBUG and do nothing otherwise.
  assert(record.env == env && record.rep == rep && record.ind == ind);
  return record;
}

}  // namespace sim
