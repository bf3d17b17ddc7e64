// Notes that follow the message on a section of the own data format that holds one record too
// many or too few: the record given twice, or the individual whose record is missing and where
// it would stand, each with its lines, so that a count that does not match points at the record
// to mend.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class InputFile;
class ReadPlace;

// A record of a marker or trait section: the individual (or marker) it holds, as written, its
// environment ("" without environments) and its line (0-based).
struct SectionRecord {
  std::string name;
  std::string env;
  std::size_t line = 0;
};

// The line after the message on a section with a record too many: "\nThe <what> in lines a and
// b both hold ind. X[ in environment E]: is one of them repeated?" for the first record whose
// name (ignoring case) and environment an earlier record holds; place is set to the second.
// markers: the records hold markers ("marker \"X\""). "" when every record differs.
std::string RepeatedRecordNote(const std::vector<SectionRecord>& records, const std::string& what,
                               bool markers, ReadPlace& place);

// The line after the message on a section short of `absent` records: "\nInd. X has no <what>[
// in environment E]; it would stand before the record of ind. Y in line N." for the first
// genotyped individual of names without a record in an environment of the records, and the
// record of the nearest individual of names in that environment before which (or after which,
// at the end) it would stand; place is set to that record. "" when more than `absent`
// individuals (or none) lack a record: the count is then no single record deleted.
std::string MissingRecordNote(const std::vector<std::string>& names,
                              const std::vector<SectionRecord>& records, long long absent,
                              const std::string& what, ReadPlace& place);

// The line after the message on a marker section short of `absent` genotype rows, laid out one
// row per individual: the first individual of a trait record of the file without a row, and
// the row of the nearest individual of the trait records before which (or after which) it
// would stand; place is set to that row. "" when more than `absent` individuals (or none) of
// the trait records lack a row.
std::string MissingGenotypeRowNote(const std::vector<SectionRecord>& rows, long long absent,
                                   bool has_env, bool has_rep, ReadPlace& place);

// The trait records of the own data file read by place (their individuals, environments and
// lines), read without checks: what a refusal of the marker section can compare with. Empty
// without a trait section.
std::vector<SectionRecord> TraitRecordsOf(const ReadPlace& place, bool has_env, bool has_rep);

// The line after the message on the trait record `unknown` whose individual no genotype row
// holds: the genotyped individual of names that no trait record in its environment names and
// whose name is nearest to it, with the line of its row. "" when no such name is near, or the
// name has fewer than three characters.
std::string MisspeltIndividualNote(const SectionRecord& unknown,
                                   const std::vector<std::string>& names,
                                   const std::vector<SectionRecord>& records,
                                   const ReadPlace& place);
