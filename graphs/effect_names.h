// Reading the effect tables for the effect plots: marker numbers of a locus, slots of the
// scanned intervals, environment levels of effect names and the colour of an effect glyph.
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "graphs/plot_scene.h"
#include "results/effect_reader.h"

// The whole number that starts text at from (after blanks, with an optional sign), 0 when
// none starts there; digits beyond nine are not read, so the value cannot overflow.
inline int LeadingNumber(const std::string& text, std::size_t from) {
  std::size_t at = from;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  int sign = 1;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-') sign = -1;
    ++at;
  }
  int value = 0;
  for (int digits = 0; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 9;
       ++at, ++digits) {
    value = value * 10 + (text[at] - '0');
  }
  return sign * value;
}

// The marker number of a locus: the number after the first two characters of its flanking
// markers text, 0 for a shorter text.
inline int RowMarkerNumber(const std::string& markers) {
  return markers.size() < 2 ? 0 : LeadingNumber(markers, 2);
}

// The slot of a marker number among the scanned intervals: the index of the first interval
// with that number, or the number itself when none has it.
inline int SlotOf(const std::vector<int>& intervals, int number) {
  for (std::size_t i = 0; i < intervals.size(); ++i) {
    if (intervals[i] == number) return static_cast<int>(i);
  }
  return number;
}

// The slot of a locus among the scanned intervals (ScannedIntervals): the locus's own interval,
// the first listed interval of its chromosome (chromosomes start where the list skips a marker
// number) plus its interval number within the chromosome. A locus the list does not hold takes
// the slot of the number read from its markers text, which serves maps whose marker names carry
// their number ("MK12-MK13").
inline int LocusSlot(const std::vector<int>& intervals, const EffectLocus& locus) {
  if (locus.chromosome >= 1 && locus.interval >= 1) {
    int chromosome = 1;
    for (std::size_t i = 0; i < intervals.size(); ++i) {
      if (i >= 1 && intervals[i] - intervals[i - 1] > 1) ++chromosome;
      if (chromosome == locus.chromosome) {
        const std::size_t at = i + static_cast<std::size_t>(locus.interval) - 1;
        const bool same_chromosome =
            at < intervals.size() && intervals[at] - intervals[i] == static_cast<int>(at - i);
        if (same_chromosome) return static_cast<int>(at);
        break;
      }
    }
  }
  return SlotOf(intervals, RowMarkerNumber(locus.markers));
}

// The shade 1 / (k + 1) of environment level k read from text after its first skip
// characters; a level below 0 reads as 0.
inline double LevelShade(const std::string& text, std::size_t skip) {
  const int k = text.size() > skip ? LeadingNumber(text, skip) : 0;
  return 1.0 / ((k > 0 ? k : 0) + 1.0);
}

// The text of an effect with its estimate: the name and the value apart ("A1=1.9170"), so that
// the digits of an allele or environment in the name do not run into the value.
inline std::string EffectValueText(const std::string& name, double estimate) {
  char text[160];
  std::snprintf(text, sizeof text, "%s=%.4f", name.c_str(), estimate);
  return text;
}

// The colour of an effect glyph by its code: "A" magenta and "D" yellow, the code of an
// environment (AE1, DE2, and A3E1 of a multiway cross) the same shaded by its level; a parent
// allele of a multiway cross (A3) keeps the colour of its letter; other codes keep the default
// colour.
inline std::optional<SceneColour> GlyphColour(const std::string& code) {
  const EffectNameParts parts = SplitEffectName(code);
  if (parts.letters.size() != 1) return std::nullopt;
  const double c = parts.environment.empty() ? 1.0 : LevelShade(parts.environment, 1);
  return parts.letters == "A" ? SceneColour{c, 0, c} : SceneColour{c, c, 0};
}

// The name of an effect with the parent alleles of a multiway cross left out: A3 gives A,
// AA13E2 gives AAE2; a two-parent name stays as it is.
inline std::string KindName(const std::string& name) {
  const EffectNameParts parts = SplitEffectName(name);
  if (parts.letters.empty() || parts.alleles.empty()) return name;
  return parts.letters + parts.environment;
}

// The effects of a row as the two-parent rules read them: the cells of one effect kind for
// every parent allele of a multiway cross (A1 ... A8, AA11 ... AA88, A1E1 ... A8E1) become one
// effect of that kind (A, AA, AE1), significant when any of its cells is; a two-parent row
// stays as it is.
template <typename Entry>
std::vector<Entry> MergedAlleleEffects(const std::vector<Entry>& effects) {
  std::vector<Entry> merged;
  std::string last;
  for (const Entry& effect : effects) {
    const std::string kind = KindName(effect.name);
    if (!merged.empty() && kind != effect.name && kind == last) {
      merged.back().significant = merged.back().significant || effect.significant;
      continue;
    }
    merged.push_back(effect);
    merged.back().name = kind;
    last = kind;
  }
  return merged;
}

// Appends name to the list of effect names unless it is there.
inline void NoteName(std::vector<std::string>& names, const std::string& name) {
  for (const std::string& known : names) {
    if (known == name) return;
  }
  names.push_back(name);
}

// The runs of a row's effects: consecutive effects whose names begin with the same width
// characters, each with the significance class it gives its type: 3 when its first effect
// and a later one are significant, 1 when only the first, 2 when only later ones, 0 when
// it leaves the class as it was.
struct EffectRun {
  std::string type;
  int signif = 0;
};

template <typename Entry>
std::vector<EffectRun> EffectRuns(const std::vector<Entry>& effects, std::size_t width) {
  std::vector<EffectRun> runs;
  for (std::size_t e = 0; e < effects.size();) {
    const std::string type = effects[e].name.substr(0, width);
    std::size_t end = e + 1;
    bool later = false;
    while (end < effects.size() && effects[end].name.substr(0, width) == type) {
      later = later || effects[end].significant;
      ++end;
    }
    const bool first = effects[e].significant;
    runs.push_back({type, first && later ? 3 : first ? 1 : later ? 2 : 0});
    e = end;
  }
  return runs;
}

// The significance colours of the 3D effect views: 1 red, 2 green, 3 blue.
inline SceneColour ClassColour(int signif) {
  if (signif == 1) return {1, 0, 0};
  if (signif == 2) return {0, 1, 0};
  return {0, 0, 1};
}

// The caption of a link between QTL of the labels first and second ("A..." or "D...") of a
// significance class: "AD", "ADE", "AD+ADE".
std::string LinkCaption(const std::string& first, const std::string& second, int signif);

// The classes of the additive and dominance items of a QTL row and of the AA, AD, DA and DD
// pairs of an epistasis row, as the scene's effect tables give them.
std::array<int, 2> QtlItemClasses(const std::vector<EffectEntry>& effects);
std::array<int, 4> PairItemClasses(const std::vector<EffectEntry>& effects);
