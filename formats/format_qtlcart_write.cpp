// Writers of the QTL Cartographer map file and cross file, for the export of a population.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

#include "numerics/error.h"
#include "population/data.h"
#include "population/data_ri_sib.h"
#include "formats/format_qtlcart.h"
#include "population/input_file.h"

namespace {

// The date line of both exports, in the form of the C library's asctime.
std::string AscTime() {
  // Returns the text with its trailing newline, so callers write it straight after "#      " to
  // end the header line; localtime_r is the POSIX reentrant form.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local);
  return text;
}

// The code of the cross file for a genotype character of the population.
const char* CartGenotypeCode(const std::vector<char>& codes, char genotype) {
  // The code is chosen by position: the genotype found at index k of the population's code list is
  // written as kCodes[k]. Only the first five entries are searched, and a genotype not among them
  // is written as "-1".
  static const char* const kCodes[] = {"2", "0", "1", "12", "10"};
  for (std::size_t k = 0; k < codes.size() && k < 5; ++k) {
    if (codes[k] == genotype) return kCodes[k];
  }
  return "-1";
}

// Throws when a written file could not be completed (disk full, device error).
void CheckWritten(std::ofstream& out, const char* kind, const std::string& path) {
  // Closing flushes the stream's buffer, so a write error that only shows while flushing still
  // sets failbit before the check.
  out.close();
  if (out.fail()) {
    throw Error(std::string("Can not write the ") + kind + " file \"" + path + "\" completely!");
  }
}

}  // namespace

// The whole text is built in memory first, so an incomplete population throws before the file is
// opened and truncated.
void data::WriteMapCart(const std::string& path) const {
  std::ostringstream text;
  WriteMapCart(text);
  std::ofstream out(path, std::ios::trunc);
  if (!out.is_open()) throw Error("Can not open the file to save map information!");
  out << text.str();
  CheckWritten(out, "map", path);
}

void data::WriteMapCart(std::ostream& out) const {
  const int chr_num = _chr_num;
  // Each per-chromosome vector must have chr_num entries. Each distance vector must hold at least
  // _mk_num[c] values, because the table below reads _mk_dst[c][row] for row < _mk_num[c].
  bool complete = chr_num > 0 && int(_mk_num.size()) == chr_num && int(_mk_dst.size()) == chr_num &&
                  int(_mk_names.size()) == chr_num && int(_chr_names.size()) == chr_num;
  for (int c = 0; complete && c < chr_num; ++c) {
    complete = _mk_num[c] > 0 && int(_mk_dst[c].size()) >= _mk_num[c] &&
               int(_mk_names[c].size()) == _mk_num[c];
  }
  if (!complete) throw Error("The population holds no complete map to save!");

  const double factor = _dist_factor;
  const int total = _total_mk;
  const int longest = *std::max_element(_mk_num.begin(), _mk_num.end());
  // The rule is as wide as a table row: "-l", a width-7 number and " | " make 12 characters, then
  // 8 per chromosome column.
  const std::string rule(8 * chr_num + 12, '-');

  out << "#      File format for QTL Cartographer V1.12c\n";
  out << "#      " << AscTime();
  out << "#\n#\n";
  out << "#    Here is the Map of Markers...\n";
  out << "-s\n\n";
  // Any map function other than empty or "H" is written as 2, otherwise 1; the reader takes 2 as
  // Kosambi's and the rest of 1 to 8 as Haldane's.
  out << "-f   " << (!_map_func.empty() && _map_func != "H" ? "2" : "1")
      << "  Map function [1,8]:  Haldane is 1\n";
  out << "-p    0.0000  Extra parameter for map functions [4-8]\n";
  // Distances are divided by the factor on output, so the unit letter follows the factor the way
  // the reader sets it: 1 for "c", 100 for "m".
  out << "-u   "
      << (factor == 1.0     ? "c"
          : factor == 100.0 ? "m"
                            : "")
      << "    The units of measurement is centiMorgans.\n";
  out << "#\n# Markermap parameters\n#\n";
  out << "-c " << std::setw(10) << chr_num << "  Number of chromosomes.\n";
  out << "-i " << std::setw(10) << total << "  Total number of markers.\n";

  // Markers per chromosome and distances between adjacent markers: mean and standard
  // deviation, in single precision; a statistic without degrees of freedom is written as 0.
  const float mean_markers = float(total) / float(chr_num);
  // Sample standard deviation over chromosomes, dividing by chr_num - 1. For example, counts 3 and
  // 5 give a mean of 4, sum_sq 2 and an sd of about 1.4142.
  float sum_sq = 0;
  for (int c = 0; c < chr_num; ++c)
    sum_sq += (float(_mk_num[c]) - mean_markers) * (float(_mk_num[c]) - mean_markers);
  const float sd_markers = chr_num > 1 ? std::sqrt(sum_sq / float(chr_num - 1)) : 0.0f;
  float distance_sum = 0;
  for (int c = 0; c < chr_num; ++c) {
    for (int j = 0; j < _mk_num[c]; ++j) distance_sum += float(_mk_dst[c][j] / factor);
  }
  // A chromosome of n markers has n - 1 gaps, so the intervals are total minus chr_num; for
  // example, 3 and 5 markers give 6.
  const int intervals = total - chr_num;
  const float mean_distance = intervals > 0 ? distance_sum / float(intervals) : 0.0f;
  float distance_sq = 0;
  for (int c = 0; c < chr_num; ++c) {
    for (int j = 1; j < _mk_num[c]; ++j) {
      const float deviation = float(_mk_dst[c][j] / factor) - mean_distance;
      distance_sq += deviation * deviation;
    }
  }
  const float sd_distance = intervals > 1 ? std::sqrt(distance_sq / float(intervals - 1)) : 0.0f;

  out << std::fixed;
  // total / chr_num is integer division before the cast, so "-m" holds the truncated mean (8
  // markers on 3 chromosomes writes 2), not mean_markers.
  out << "-m " << std::setw(10) << std::setprecision(0) << double(total / chr_num)
      << "  Mean, and...\n";
  out << std::setprecision(4);
  out << "-vm" << std::setw(10) << sd_markers
      << "  ...standard deviation for Markers/Chromosome.\n";
  out << "-d " << std::setw(10) << mean_distance << "  Mean, and...\n";
  out << "-vd" << std::setw(10) << sd_distance
      << "...standard deviation for the intermarker distance.\n";
  out << "#\n          |   Chromosome---->\n";
  out << rule << "\nMarker    |";
  for (int c = 1; c <= chr_num; ++c) out << std::setw(8) << c;
  out << "\n" << rule << "\n";
  // Rows run 0 to longest. The row equal to a chromosome's count gets the closing "0.0000" cell
  // and later rows get 8 blanks, so each value keeps its column. The reader accepts surplus
  // "0.0000" cells only when every column is present.
  for (int row = 0; row <= longest; ++row) {
    out << "-l" << std::setw(7) << row << " | ";
    for (int c = 0; c < chr_num; ++c) {
      if (row > _mk_num[c]) {
        out << "        ";
      } else if (row == _mk_num[c]) {
        out << "  0.0000";
      } else {
        std::ostringstream cell;
        // With precision 4 and width 8, a distance such as 123.4567 fills all 8 characters, so the
        // check below puts a separating blank in front of it.
        cell << std::fixed << std::setprecision(4) << std::setw(8) << _mk_dst[c][row] / factor;
        // A distance of 100 or more fills the whole cell; a blank keeps it apart from the
        // value before it.
        if (cell.str()[0] != ' ') out << ' ';
        out << cell.str();
      }
    }
    out << "\n";
  }
  out << rule << "\n-Number   |";
  for (int c = 0; c < chr_num; ++c) out << std::setw(8) << _mk_num[c];
  out << "\n\n\n";
  // Each name line holds chromosome, marker number counted from 1, and name: the three entries the
  // reader requires, with numbers 1 to the count each used once.
  out << "Names and positions of the markers\n\n Chrom  Mark  Name\n-b MarkerNames\n";
  for (int c = 0; c < chr_num; ++c) {
    for (int j = 0; j < _mk_num[c]; ++j) {
      out << std::setw(5) << c + 1 << std::setw(5) << j + 1 << ' ' << _mk_names[c][j] << "\n";
    }
  }
  out << "-e MarkerNames\n\n\n\n";
  // The two blanks between "-b" and "ChromosomeNames" are a spacing the reader's start test
  // accepts.
  out << "Names of the Chromosomes\n\n-b  ChromosomeNames \n";
  for (int c = 0; c < chr_num; ++c) {
    out << std::setw(5) << c + 1 << "            " << _chr_names[c] << "\n";
  }
  // No newline follows the last line.
  out << "-e ChromosomeNames";
}

// As with the map, the text is built before the file is opened, so a refused population leaves any
// existing file untouched.
void data::WriteDataCart(const std::string& path) const {
  std::ostringstream text;
  WriteDataCart(text);
  std::ofstream out(path, std::ios::trunc);
  if (!out.is_open()) throw Error("Can not open a file to save data!");
  out << text.str();
  CheckWritten(out, "data", path);
}

void data::WriteDataCart(std::ostream& out) const {
  // An empty cross name means the population type has no QTL Cartographer cross. The RI sib
  // subclass is written as "ri2" in place of "ri1".
  std::string cross = PopNameToCartCross(_pop_name);
  if (cross.empty()) throw Error("Invalid population type for saving format of Cart!");
  if (cross == "ri1" && dynamic_cast<const data_RI_sib*>(this) != nullptr) cross = "ri2";

  // The population must hold the two-parent genotype table and whole trait records.
  bool complete = int(_genotypes.size()) == _chr_num && int(_mk_num.size()) == _chr_num &&
                  int(_ind_names.size()) == _ind_num && int(_ind_labels.size()) == _obs_num &&
                  int(_trait_vals.size()) == _trait_num && int(_trait_names.size()) == _trait_num &&
                  (!_has_env || int(_env_labels.size()) == _obs_num);
  // Every chromosome needs one genotype string per individual, each as long as its marker count,
  // and every trait needs one value per observation.
  for (int c = 0; complete && c < _chr_num; ++c) {
    complete = int(_genotypes[c].size()) == _ind_num;
    for (int i = 0; complete && i < _ind_num; ++i) {
      complete = int(_genotypes[c][i].size()) == _mk_num[c];
    }
  }
  for (int t = 0; complete && t < _trait_num; ++t) {
    complete = int(_trait_vals[t].size()) == _obs_num;
  }
  if (!complete) {
    throw Error(
        "The population holds no two-parent genotype table and trait records to save "
        "in the QTL Cartographer format!");
  }

  // Replicates merged into means no longer match the replication labels kept as read; their
  // records are labelled by environment only.
  const bool rep_labels = _has_rep && int(_rep_labels.size()) == _obs_num &&
                          _ind_labels == _ind_labels_raw && _env_labels == _env_labels_raw;
  // Each observation's label joins its environment and, when kept, its replicate suffix; with
  // neither, it is empty.
  std::vector<std::string> labels(_obs_num);
  for (int r = 0; r < _obs_num; ++r) {
    if (_has_env) labels[r] += "_Env_" + _env_labels[r];
    if (rep_labels) labels[r] += "_Rep_" + _rep_labels[r];
  }
  // Trait t under the k-th distinct label becomes written trait t * label_num + k. For example, 2
  // traits and labels "_Env_A" and "_Env_B" give 4 written traits: trait 0 under A, then B, then
  // trait 1 under A, then B.
  std::vector<std::string> distinct = labels;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  // With fewer than two observations, every record goes to a single slot and trait names carry no
  // label suffix.
  const bool by_label = _obs_num >= 2;
  const int label_num = by_label ? int(distinct.size()) : 1;
  const int written = label_num * _trait_num;

  std::map<std::string, int> individual;
  // Filling from the last individual back means the first of several names equal after
  // upper-casing keeps the entry. Lookups by record label ignore case.
  for (int i = _ind_num - 1; i >= 0; --i) individual[Upper(_ind_names[i])] = i;
  std::vector<std::vector<std::string>> table(written, std::vector<std::string>(_ind_num));
  for (int r = 0; r < _obs_num; ++r) {
    const auto found = individual.find(Upper(_ind_labels[r]));
    if (found == individual.end()) {
      throw Error("No predefined ind. " + _ind_labels[r] + " in data file!");
    }
    const int k =
        by_label
            ? int(std::lower_bound(distinct.begin(), distinct.end(), labels[r]) - distinct.begin())
            : 0;
    for (int t = 0; t < _trait_num; ++t) {
      // Each cell of written trait and individual is filled at most once; a second record for the
      // same cell throws.
      std::string& cell = table[t * label_num + k][found->second];
      if (!cell.empty()) {
        throw Error("Ind. " + _ind_labels[r] + " has two trait records" +
                    (labels[r].empty() ? std::string() : " labelled " + labels[r]) +
                    "; the QTL Cartographer format holds one value per individual!");
      }
      cell = _trait_vals[t][r];
    }
  }

  out << "#      File format for QTL Cartographer V1.12c\n";
  out << "#      " << AscTime();
  out << "#\n#\n";
  out << "-n" << std::setw(11) << _ind_num << "   is the sample size\n";
  // "-p" is the marker total plus one, as its own text states.
  out << "-p" << std::setw(11) << _total_mk + 1 << "   is one more than the number of markers\n";
  out << "-cross    " << cross << "   is the type of cross\n";
  out << "-traits" << std::setw(6) << written << "   is the number of traits\n";
  out << "-Names of the traits...\n";
  for (int t = 0; t < _trait_num; ++t) {
    for (int k = 0; k < label_num; ++k) {
      out << t * label_num + k + 1 << ' ' << _trait_names[t] << (by_label ? distinct[k] : "")
          << "\n";
    }
  }
  // The count of other traits, none here: the dialect's other readers require the line.
  out << "-otraits" << std::setw(5) << 0 << "   is the number of other traits\n";
  out << "#From here, the first number is the individual\n";
  out << "-s\n";
  // Each individual gets its number from 1 with a "1", then one line of codes per chromosome, then
  // one value per written trait, with "." for a cell no record filled.
  for (int i = 0; i < _ind_num; ++i) {
    out << std::setw(4) << i + 1 << "  1\n";
    for (int c = 0; c < _chr_num; ++c) {
      out << "       ";
      for (char genotype : _genotypes[c][i]) {
        out << std::setw(4) << CartGenotypeCode(_mk_code, genotype);
      }
      out << "\n";
    }
    for (int w = 0; w < written; ++w) {
      out << (table[w][i].empty() ? std::string(".") : table[w][i]) << "\n";
    }
  }
  // No empty line before "-e": readers that take the records as the words of the lines
  // between "-s" and "-e" would count it as a word.
  out << "-e\n-q\n";
}
