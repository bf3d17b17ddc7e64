// Checking the correlations that open the trait groups of a result file, and its notes.
#include "results/result_groups.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result_text/config_section.h"
#include "result_text/table_heads.h"
#include "results/result_lines.h"

namespace {

// rfind with a start position of 0 can match only at the front, so this is true exactly when line
// begins with start; an empty start always matches.
bool StartsWith(std::string_view line, std::string_view start) { return line.rfind(start, 0) == 0; }

// The prefix of a note line: Note strips it and the spaces after it to read the count that
// follows.
constexpr std::string_view kNote = "Note:";

// The place of a correlation table among the correlations of a group (0 phenotypic, 1 genetic,
// 2 gene by environment).
int Rank(const CorrelationTable* table) {
  // The rank is the table's distance from the front of kCorrelationTables, so the pointer must
  // point into that array; a pointer from anywhere else gives no meaningful rank.
  return static_cast<int>(table - std::begin(kCorrelationTables));
}

// The correlations of one trait group, as read so far.
struct GroupHead {
  std::size_t line = 0;           // its first key
  std::vector<std::size_t> keys;  // the line of each table, by rank (0: none)
  // -1 before the group's first table, so any rank passes the order check in Table; last_line is
  // used only in its message.
  int last_rank = -1;
  std::size_t last_line = 0;
  // Only the head of the rank-0 table sets this, as its cell count; Close turns it into the range
  // of traits the group covers.
  std::size_t traits = 0;           // the traits its head names
  // Summed over every table of the group; a table after the note throws, so the count is final
  // when Note compares it.
  int written_one = 0;              // correlations written as 1 or -1
  std::optional<std::size_t> note;  // the line of its note
};

// Makes one pass from the result header to the configuration key, keeping the open group's
// correlations in head_ until a "_trait" line closes them, and the trait range of the last closed
// group for the placement check in Table.
class GroupChecker {
 public:
  explicit GroupChecker(const ResultLines& lines) : lines_(lines) {}

  void Check() {
    std::size_t line = 0;
    while (line < lines_.size() && !IsResultHeader(lines_[line])) ++line;
    for (++line; line < lines_.size(); ++line) {
      const std::string& text = lines_[line];
      // Note lines are tested before the '_' filter below, which would otherwise skip them.
      if (StartsWith(text, kNote)) {
        Note(line);
        continue;
      }
      if (text.empty() || text[0] != '_') continue;
      const std::string_view key = FirstRowCell(text);
      // Reading stops at the configuration section, so later lines are not checked, and a group
      // still open there is never passed to Close.
      if (key == kConfigurationKey) break;
      if (const CorrelationTable* table = CorrelationTableOf(key)) {
        Table(line, *table);
      } else if (key == "_trait") {
        Close(line);
        ++traits_;
      } else if (head_) {
        throw lines_.At(line, "the section " + QuotedExcerpt(key) +
                                  " stands after the correlations " + "of a trait group (" +
                                  LineName(head_->line) + "), where a " +
                                  "run writes the \"_trait\" line of the group's first trait: " +
                                  "the correlations are moved, or that line is lost.");
      }
    }
  }

 private:
  void Table(std::size_t line, const CorrelationTable& table) {
    const int rank = Rank(&table);
    if (!head_) {
      // With no open group, a table opens a new one; this fails if the last group's traits have
      // not all been seen. Example: traits_ is 2 and head.traits is 3 at Close, giving traits 3 to
      // 5; a table read after only two more "_trait" lines (traits_ 4) throws.
      if (traits_ < group_end_) {
        throw lines_.At(line,
                        "the section " + QuotedExcerpt(table.key) + " stands among the trait " +
                            "blocks of the group of the correlations in " + LineName(group_line_) +
                            " (traits " + std::to_string(group_first_) + " to " +
                            std::to_string(group_end_) + "), where a run writes the " +
                            "correlations of a group before its first trait.");
      }
      head_ = GroupHead{};
      head_->line = line;
      head_->keys.assign(std::size(kCorrelationTables), 0);
    }
    GroupHead& head = *head_;
    if (head.keys[rank] != 0) {
      throw lines_.At(line, "a second section " + QuotedExcerpt(table.key) +
                                " in the correlations " + "of the trait group (first in " +
                                LineName(head.keys[rank]) + "): a run writes each once.");
    }
    if (head.note) {
      throw lines_.At(line, "the section " + QuotedExcerpt(table.key) + " stands after the note " +
                                "that closes the correlations of the trait group (" +
                                LineName(*head.note) + ").");
    }
    // Ranks must not go down, but gaps pass here: phenotypic then gene-by-environment is accepted,
    // and the missing genetic table is reported by Close.
    if (rank < head.last_rank) {
      throw lines_.At(line, "the section " + QuotedExcerpt(table.key) + " stands after " +
                                QuotedExcerpt(kCorrelationTables[head.last_rank].key) + " (" +
                                LineName(head.last_line) + "), where a run writes the " +
                                "phenotypic, then the genetic and then the gene-by-environment " +
                                "correlations of a trait group.");
    }
    head.keys[rank] = line;
    head.last_rank = rank;
    head.last_line = line;
    // The head names the label and the traits from the second; the rows hold the correlations.
    std::size_t k = line + 1;
    // The first row after the key is the head, and only the phenotypic head's cell count is kept;
    // rows run until an empty line or the next key.
    if (k < lines_.size() && !IsEmptyLine(lines_[k]) && lines_[k][0] != '_') {
      if (rank == 0) head.traits = RowCells(lines_[k]).size();
      ++k;
    }
    for (; k < lines_.size() && !IsEmptyLine(lines_[k]) && lines_[k][0] != '_'; ++k) {
      const std::vector<std::string_view> cells = RowCells(lines_[k]);
      // Cell 0 is the row label; cells that do not parse as finite reals are skipped rather than
      // rejected.
      for (std::size_t c = 1; c < cells.size(); ++c) {
        double value = 0.0;
        if (!ParseReal(cells[c], value) || !std::isfinite(value)) continue;
        if (std::fabs(value) > 1.0) {
          throw lines_.At(k, "the correlation " + QuotedExcerpt(cells[c]) + " of the table " +
                                 QuotedExcerpt(table.key) + " lies beyond -1 or 1, where a run " +
                                 "writes such an estimate as 1 or -1 and counts it in a note.");
        }
        // Only exact 1 or -1 counts toward the note, which reports estimates that were clipped to
        // these values.
        if (std::fabs(value) == 1.0) ++head.written_one;
      }
    }
  }

  void Note(std::size_t line) {
    const std::string& text = lines_[line];
    // Every note needs an open group, so a note before any correlations or after a "_trait" line
    // throws.
    if (!head_) {
      throw lines_.At(
          line, "the line " + QuotedExcerpt(text) + " stands where a run writes no note: " +
                    "the one note of a result file closes the correlations of a " + "trait group.");
    }
    GroupHead& head = *head_;
    if (head.note) {
      throw lines_.At(line, "a second note in the correlations of the trait group (the first in " +
                                LineName(*head.note) + "): a run writes one.");
    }
    head.note = line;
    // "Note: 2 correlations estimated ...": the count, then the sentence of that count.
    std::string_view rest = std::string_view(text).substr(kNote.size());
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    int count = 0;
    const std::string_view first = rest.substr(0, rest.find(' '));
    const bool counted = ParseCount(first, count) && count >= 1;
    std::string_view read = text;
    while (!read.empty() && (read.back() == ' ' || read.back() == '\t')) read.remove_suffix(1);
    // When the count cannot be read, a count of 1 is used only to show the expected form in the
    // message.
    const std::string expected = CorrelationNote(counted ? count : 1);
    if (!counted || read != expected) {
      throw lines_.At(line, "the line " + QuotedExcerpt(text) + " is no note that a run writes: " +
                                QuotedExcerpt(expected) + ", with the count of the correlations " +
                                "written as 1 or -1, was expected.");
    }
    // The count may be lower than the values found but not higher. Example: with 3 cells written
    // as ±1, a note of 2 passes and a note of 4 throws.
    if (count <= head.written_one) return;
    throw lines_.At(line, "the note counts " + std::to_string(count) + " correlations written " +
                              "as 1 or -1, where the correlations of the trait group (" +
                              LineName(head.line) + ") hold " + std::to_string(head.written_one) +
                              " of 1 or -1.");
  }

  // The "_trait" line at `line` ends the correlations before it, which open a group of the
  // traits their head names.
  void Close(std::size_t line) {
    // A "_trait" line with no open group is a plain trait block.
    if (!head_) return;
    const GroupHead& head = *head_;
    // The phenotypic and genetic tables are required. The gene-by-environment table is optional,
    // but the first closed group decides whether every group has it.
    for (const int rank : {0, 1}) {
      if (head.keys[rank] != 0) continue;
      throw lines_.At(line, "the correlations of the trait group (" + LineName(head.line) +
                                ") end without the section " +
                                QuotedExcerpt(kCorrelationTables[rank].key) +
                                ", which a run writes " + "for every group: it is lost.");
    }
    const bool ge = head.keys[2] != 0;
    if (!with_ge_) {
      with_ge_ = ge;
      ge_line_ = head.line;
    } else if (*with_ge_ != ge) {
      throw lines_.At(head.line, "the correlations of the trait group " +
                                     std::string(ge ? "hold" : "lack") + " the section " +
                                     QuotedExcerpt(kCorrelationTables[2].key) +
                                     ", which those of " + "the group in " + LineName(*ge_line_) +
                                     " " + (ge ? "lack" : "hold") + ": a run writes it for every " +
                                     "group of a file or for none.");
    }
    group_line_ = head.line;
    group_first_ = traits_ + 1;
    // Traits are numbered from 1, so the group covers traits_ + 1 to traits_ + head.traits.
    group_end_ = traits_ + head.traits;
    head_.reset();
  }

  const ResultLines& lines_;
  std::optional<GroupHead> head_;
  // The number of "_trait" lines read so far.
  std::size_t traits_ = 0;
  // The group of the last correlations: their line and its first and last trait.
  std::size_t group_line_ = 0;
  std::size_t group_first_ = 0;
  std::size_t group_end_ = 0;
  // Unset until the first group closes; ge_line_ names that group in the mismatch message.
  std::optional<bool> with_ge_;
  std::optional<std::size_t> ge_line_;
};

}  // namespace

// The first damage found throws, so later faults in the same file are not reported.
void CheckTraitGroupHeads(const ResultLines& lines) { GroupChecker(lines).Check(); }
