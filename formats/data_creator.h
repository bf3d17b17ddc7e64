// The data factory: recognises the population of a data file (organism, number of parents,
// population name, trait groups), builds the population class and lets it read its map and
// data files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "population/data.h"
#include "population/input_file.h"

namespace data_creator {

// The loaded population of the map and data files of the given dialect; the caller owns it. The
// data file's options go into settings (the settings of the run that will map the population).
// Throws Error with the message to show when the files cannot be read or describe a population that
// has no class.
std::unique_ptr<data> create(FileDialect format, const std::string& map_path,
                             const std::string& data_path, AnalysisSettings& settings);

// The population class, not yet loaded, for a population name of the data file, the organism
// code of read_organism and the parents code of read_multiway; throws when the combination
// has no class.
std::unique_ptr<data> construct(FileDialect format, const std::string& name, int organism,
                                int parents);

// What a data file says of its population: the organism code (animals also for recombinant
// inbred lines by sib mating as QTL Cartographer and MapMaker/QTL name them), the parents code,
// the population name in the own naming, and whether "_TraitNumber" lists trait groups.
struct DataDescription {
  int organism = 2;
  int parents = 0;
  std::string name;
  bool groups = false;
};

// The description of the loaded data file in the given dialect, its keywords found in one pass
// over the file. A keyword that cannot be read raises the message of read_organism,
// read_multiway, read_pop_type or read_trait_type, the first of them in that order.
DataDescription describe(FileDialect format, const InputFile& file);

// The data file loaded for the scans below and the data reader; throws the message naming the
// file when it cannot be read.
InputFile load_data_file(const std::string& path);

// The scans of the data file, each on the loaded file or (loading it) on its path.
// Organism of the "_Organism" line: 0 silkworm, 3 animal, 2 anything else or none (plants).
int read_organism(const InputFile& file);
int read_organism(const std::string& data_path);
// Parents of the "_MultiwayCross" line: 0 for two, 1 for four, 2 for eight; 0 without the line.
int read_multiway(const InputFile& file);
int read_multiway(const std::string& data_path);
// Population name of the data file in the given dialect, in the own naming.
std::string read_pop_type(FileDialect format, const InputFile& file);
std::string read_pop_type(FileDialect format, const std::string& data_path);
std::string read_pop_own(const InputFile& file);
std::string read_pop_own(const std::string& data_path);
std::string read_pop_cart(const InputFile& file);
std::string read_pop_cart(const std::string& data_path);
std::string read_pop_mm(const InputFile& file);
std::string read_pop_mm(const std::string& data_path);
// True when the "_TraitNumber" line lists trait groups after the count.
bool read_trait_type(const InputFile& file);
bool read_trait_type(const std::string& data_path);

// Step codes of a population name read as a sequence of generations from the F1: "Bk" (k = 1
// to 4) is k, "F" (selfing) 0, "D" (doubled haploids) -1.
std::vector<int> generation_steps(const std::string& name);

}  // namespace data_creator
