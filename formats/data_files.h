// Reading a population's map and data files into it: the readers of the population's dialect
// run in order, with the checks of the files against each other. The readers of each dialect
// are declared with it (format_own.h, format_qtlcart.h, format_mapmaker.h); the writers of the
// export are operations of data (population/data.h).
#pragma once

#include <string>

class data;
class InputFile;
struct AnalysisSettings;

// Reads the map file and then the data file of the population's dialect into it. The
// data-file options of settings start from their defaults and take the data file's tokens. A
// failed load leaves the population and settings as they were before the call.
void ReadFiles(data& population, const std::string& map_path, const std::string& data_path,
               AnalysisSettings& settings);
// The same with the data file already loaded (as the data factory holds it).
void ReadFiles(data& population, const std::string& map_path, const InputFile& data_file,
               AnalysisSettings& settings);
// The map or the data file, in the reader of the population's dialect; each notes the file as
// the one the population was read from.
void ReadMapOf(data& population, const std::string& map_path, double walk_speed);
void ReadDataOf(data& population, const std::string& data_path, AnalysisSettings& settings);
void ReadDataOf(data& population, const InputFile& data_file, AnalysisSettings& settings);
