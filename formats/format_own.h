// The readers of the program's own map and data files, which fill a population.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

class data;
class data_MT;
class InputFile;
class ReadPlace;
struct AnalysisSettings;

// The keywords of the header of an own data file, two-parent or multiway, as the writers spell
// them.
extern const std::vector<std::string> kOwnDataKeywords;

// The refusal of an own data file in which the required keyword (spelt as the writers spell
// it) is not found: "Can not find the key word \"<keyword>\" in data file!", followed by the
// word of the file that most likely misspells it, with its line (MisspeltKeywordNote).
std::string MissingOwnDataKeyword(const std::string& keyword, const ReadPlace& place);

// Reads the own map file. walk_speed: the step of the genome scan (cM); a longer distance
// sets the long-interval flag. A failed read leaves the population as it was.
void ReadMap(data& population, const std::string& path, double walk_speed);

// Reads the own data file, loaded or named by its path (which names it in messages); its
// option tokens switch the data-file options of settings. A multiway cross reads the multiway
// form of the file. A failed read leaves the population and settings as they were.
void ReadData(data& population, const std::string& path, AnalysisSettings& settings);
void ReadData(data& population, const InputFile& file, AnalysisSettings& settings);
// Reads the trait section of an own data file whose marker section another reader reads (the
// marker data of linkage grouping, kind "marker data") with every check a mapping run makes of
// it: the header keywords "_Observations", "_TraitNumber", "_Environments" and "_Replications",
// the records and, given the genotyped individuals, the individual of every record and a
// record that repeats another's individual (in one environment and replication). Throws the
// run's message with its place. A file without "*TraitBegin*" passes unless it has a trait
// part (trait_part: text after its marker section), which a run reads only from "*TraitBegin*"
// on: the message then names a misspelt "*TraitBegin*".
void CheckTraitSection(const InputFile& file, const std::string& kind,
                       const std::vector<std::string>* individuals, bool trait_part = false);
// The multiway form (format_multiway.cpp): the header names the number of parents and their
// code characters, and the marker genotypes name founders.
void ReadData(data_MT& population, const InputFile& file, AnalysisSettings& settings);
// The trait section of the multiway form, from "*TraitBegin*" on (the stream is rewound first):
// read with the checks and messages of the two-parent form, its records kept as read (the first
// column as written, replicates never merged into means). A record that repeats an earlier
// one's individual in its environment and replication is refused with its line.
void ReadMultiwayTraitSection(data& population, std::istream& in, ReadPlace& place,
                              AnalysisSettings& settings);
// Runs step, which reads the records of a section of an own data file (two-parent or multiway)
// up to end_keyword ("*MarkerEnd*", "*TraitEnd*") and keeps in record_head the first word, as
// written, of the record it reads. A record whose first word most likely misspells end_keyword
// is read as one more record: its refusal is followed by the note that names the typo and its
// line.
void NamingOwnDataEndTypo(const std::function<void()>& step, const std::string& end_keyword,
                          const std::string& record_head, ReadPlace& place);
