// Checking the loci that the tables of a result file name.
#include "results/result_loci.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "results/result_lines.h"

namespace {

// The tables whose rows name loci: the key, the cells of a row that hold the labels (the first
// of every locus and the step between loci), the number of loci, and whether the writers give
// the interval alone on a map of one chromosome (the effect tables and peak lists: "4" where
// the other tables write "1-4").
struct LabelledTable {
  std::string_view key;
  int loci;
  int step;
  bool interval_alone;
};

constexpr LabelledTable kLabelledTables[] = {
    {"_QTL_effect", 1, 4, true},
    {"_epistasis_effect", 2, 4, true},
    {"_triplet_interaction_effect", 3, 4, true},
    {"_all_peaks_1D", 1, 3, true},
    {"_all_peaks_2D", 2, 3, true},
    {"_all_peaks_3D", 3, 3, true},
    {"_QTL_heritability", 1, 1, false},
    {"_QTL_heterosis", 1, 1, false},
    {"_epistasis_heritability", 2, 1, false},
    {"_epistasis_heterosis", 2, 1, false},
    {"_triplet_heritability", 3, 1, false},
    {"_three_SNP_interaction_heritability", 3, 1, false},
    {"_superior_genotype", 1, 1, false},
};

// A number as a key that two spellings of it share ("30.0", "+30.0", "3e1").
std::string NumberKey(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value == 0.0 ? 0.0 : value);
  return text;
}

bool Digits(std::string_view text) {
  return !text.empty() && text[0] != '0' && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The chromosome and interval of a label "2-7"; false for a label of another shape.
bool ParseLabel(std::string_view label, int& chromosome, int& interval) {
  const std::size_t dash = label.find('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view left = label.substr(0, dash);
  const std::string_view right = label.substr(dash + 1);
  if (!Digits(left) || !Digits(right)) return false;
  chromosome = std::stoi(std::string(left));
  interval = std::stoi(std::string(right));
  return true;
}

// The intervals of every chromosome (from 1) that a scan covers, from the interval numbers of
// its test points (counted over the whole map by their left markers): a chromosome's intervals
// follow each other, and the last marker of a chromosome, which begins no interval, parts it
// from the next one; a chromosome of one marker leaves a gap of one more number. Empty when the
// scan has no test point.
std::vector<int> ScannedChromosomes(const std::vector<int>& intervals) {
  std::vector<int> counts;
  int previous = 0;
  for (const int g : intervals) {
    if (g == previous) continue;
    if (counts.empty()) {
      counts.assign(static_cast<std::size_t>(std::max(g - 1, 0)), 0);
      counts.push_back(0);
    } else if (g != previous + 1) {
      for (int skipped = previous + 2; skipped < g; ++skipped) counts.push_back(0);
      counts.push_back(0);
    }
    ++counts.back();
    previous = g;
  }
  return counts;
}

// The intervals the scan of a trait covers: those of its interval profile, or of its QTL scan
// where the profile is one of markers.
const std::vector<int>& ScanIntervals(const CPlotData& plot) {
  if (plot.m_bHasInterval && !plot.m_bMarkerProfile) return plot.m_pIntervalIndex;
  return plot.m_pQTLInterval;
}

class LociChecker {
 public:
  LociChecker(const ResultLines& lines, const std::vector<CPlotData>& plots)
      : lines_(lines), plots_(plots) {}

  void Check() {
    std::size_t line = 0;
    while (line < lines_.size() && !IsResultHeader(lines_[line])) ++line;
    int trait = -1;
    for (++line; line < lines_.size(); ++line) {
      const std::vector<std::string_view> cells = RowCells(lines_[line]);
      if (cells.empty() || lines_[line][0] != '_') continue;
      if (cells[0] == "_Configuration_setting_in_computation") return;
      if (cells[0] == "_trait") {
        ++trait;
        chromosomes_.clear();
        if (trait < static_cast<int>(plots_.size())) {
          chromosomes_ = ScannedChromosomes(ScanIntervals(plots_[trait]));
        }
        continue;
      }
      for (const LabelledTable& table : kLabelledTables) {
        if (cells[0] == table.key) CheckTable(line, table);
      }
    }
  }

 private:
  void CheckTable(std::size_t key_line, const LabelledTable& table) {
    const bool peaks = table.step == 3;
    // The peak lists give their critical value before their head.
    std::size_t line = key_line + (peaks ? 3 : 2);
    std::map<std::string, std::size_t> peak_rows;
    for (; line < lines_.size() && !IsEmptyLine(lines_[line]) && lines_[line][0] != '_'; ++line) {
      const std::vector<std::string_view> cells = RowCells(lines_[line]);
      // A further block of an effect table begins with a head of its own.
      if (!cells.empty() && (cells[0] == "QTL" || cells[0] == "QTL_i")) continue;
      for (int locus = 0; locus < table.loci; ++locus) {
        const std::size_t at = static_cast<std::size_t>(locus * table.step);
        if (at < cells.size()) CheckLabel(line, table, cells[at]);
      }
      if (!peaks) continue;
      // A peak of a scan is one place of its profile: the writer lists it once, and a peak of
      // pairs or triplets once with its loci in whatever order. The loci are compared as read
      // (a position "+30.0" is 30.0).
      std::string loci;
      std::vector<std::string> places;
      for (std::size_t c = 0; c < cells.size() && c < static_cast<std::size_t>(3 * table.loci);
           ++c) {
        loci += std::string(cells[c]) + " ";
        double position = 0.0;
        if (c % 3 == 0) places.push_back(LocusOfLabel(cells[c]));
        if (c % 3 == 1) places.back() += " " + std::string(cells[c]);
        if (c % 3 == 2 && ParseReal(cells[c], position)) places.back() += " " + NumberKey(position);
      }
      std::sort(places.begin(), places.end());
      std::string place;
      for (const std::string& part : places) place += part + "\n";
      const auto [first, added] = peak_rows.emplace(place, line);
      if (added) continue;
      throw lines_.At(line, "the peak " + QuotedExcerpt(loci.substr(0, loci.size() - 1)) +
                                " of the list " + QuotedExcerpt(table.key) + " is given a second " +
                                "time (first in line " + std::to_string(first->second + 1) +
                                "): the writer lists every peak of a scan once.");
    }
  }

  void CheckLabel(std::size_t line, const LabelledTable& table, std::string_view label) const {
    int chromosome = 0;
    int interval = 0;
    const std::string where = "the QTL cell " + QuotedExcerpt(label) + " of a row of the table " +
                              QuotedExcerpt(table.key);
    // The interval alone names an interval of the only chromosome of the map.
    const bool interval_alone = table.interval_alone && Digits(label);
    if (!interval_alone && !ParseLabel(label, chromosome, interval)) {
      throw lines_.At(line, where + " is no label of a locus: a run writes the number of its " +
                                "chromosome and of its interval on it, from 1, joined by \"-\" " +
                                "(\"2-7\").");
    }
    if (interval_alone) {
      if (chromosomes_.size() > 1) {
        throw lines_.At(line, where + " gives an interval without its chromosome, as a run " +
                                  "writes it only on a map of one chromosome, where the scan " +
                                  "of the trait covers " + std::to_string(chromosomes_.size()) +
                                  " chromosomes: its chromosome is lost.");
      }
      chromosome = 1;
      interval = std::stoi(std::string(label));
    }
    if (chromosomes_.empty()) return;
    if (chromosome > static_cast<int>(chromosomes_.size())) {
      throw lines_.At(line, where + " names chromosome " + std::to_string(chromosome) +
                                ", where the scan of the trait covers " +
                                std::to_string(chromosomes_.size()) +
                                " chromosomes: it is no locus of the file.");
    }
    const int intervals = chromosomes_[static_cast<std::size_t>(chromosome - 1)];
    if (interval > intervals) {
      throw lines_.At(line, where + " names interval " + std::to_string(interval) +
                                " of chromosome " + std::to_string(chromosome) +
                                ", where the scan of the trait covers " +
                                std::to_string(intervals) + " intervals on it: it is no locus " +
                                "of the file.");
    }
  }

  const ResultLines& lines_;
  const std::vector<CPlotData>& plots_;
  std::vector<int> chromosomes_;
};

}  // namespace

std::string LocusOfLabel(std::string_view label) {
  if (Digits(label)) return "1-" + std::string(label);
  return std::string(label);
}

void CheckResultLoci(const ResultLines& lines, const std::vector<CPlotData>& plots) {
  LociChecker(lines, plots).Check();
}
