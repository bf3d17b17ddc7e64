// The loading and saving dispatch of the population data object: the map and data readers of
// its dialect, run in order with their checks, and the writers of the export.
#include "population/data.h"

#include "formats/load_guard.h"
#include "numerics/error.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "settings/analysis_settings.h"

void data::ReadMapOf(const std::string& map_path, double walk_speed) {
  switch (_format) {
    case FileDialect::own:
      ReadMap(map_path, walk_speed);
      break;
    case FileDialect::qtl_cartographer:
      ReadMapCart(map_path);
      break;
    case FileDialect::mapmaker:
      ReadMapMM(map_path);
      break;
    default:
      throw Error("Invalid format of data file!");
  }
}

void data::ReadDataOf(const std::string& data_path, AnalysisSettings& settings) {
  switch (_format) {
    case FileDialect::own:
      ReadData(data_path, settings);
      break;
    case FileDialect::qtl_cartographer:
      ReadDataCart(data_path);
      break;
    default:
      ReadDataMM(data_path);
      break;
  }
}

void data::ReadDataOf(const InputFile& data_file, AnalysisSettings& settings) {
  switch (_format) {
    case FileDialect::own:
      ReadData(data_file, settings);
      break;
    case FileDialect::qtl_cartographer:
      ReadDataCart(data_file);
      break;
    default:
      ReadDataMM(data_file);
      break;
  }
}

namespace {

// Reads the map file, then the data file with read_data, checking each and leaving the
// object and settings as they were when either fails.
template <class ReadData>
void ReadMapThenData(data& population, const std::string& map_path, const std::string& data_path,
                     FileDialect format, AnalysisSettings& settings, ReadData read_data) {
  input_checks::ReadWithDialectHint([&] { population.ReadMapOf(map_path, settings.walk_speed); },
                                    map_path, format, "map");
  population.CheckMapRead(map_path);
  population.CalcuMapLength();
  settings.ResetDataFileOptions();
  try {
    input_checks::ReadWithDialectHint(read_data, data_path, format, "data");
  } catch (const Error& error) {
    // A fault of the data file against the map (a marker the map lacks, another marker count)
    // names the map file as well.
    const std::string message = error.what();
    if (message.find("map file") == std::string::npos &&
        message.find("map and data files") == std::string::npos) {
      throw;
    }
    if (message.find("\"" + map_path + "\"") != std::string::npos) throw;
    throw Error(message + "\nThe map file is \"" + map_path + "\".");
  }
  population.CheckDataRead(data_path);
}

// The genotype frequencies and the check of the genotypes against them: a genotype that cannot
// occur is a fault of the data file, which the message names.
void AddCoeffNamingFile(data& population, const std::string& data_path) {
  try {
    population.AddCoeff();
  } catch (const Error& error) {
    const std::string quoted = "\"" + data_path + "\"";
    if (std::string(error.what()).find(quoted) != std::string::npos) throw;
    throw Error(std::string(error.what()) + "\nIn the data file " + quoted + ".");
  }
}

}  // namespace

void data::ReadFiles(const std::string& map_path, const std::string& data_path,
                     AnalysisSettings& settings) {
  LoadGuard guard(*this, &settings);
  ReadMapThenData(*this, map_path, data_path, _format, settings,
                  [&] { ReadDataOf(data_path, settings); });
  if (_parent_num == 2) AddCoeffNamingFile(*this, data_path);
  guard.Commit();
}

void data::ReadFiles(const std::string& map_path, const InputFile& data_file,
                     AnalysisSettings& settings) {
  LoadGuard guard(*this, &settings);
  ReadMapThenData(*this, map_path, data_file.Path(), _format, settings,
                  [&] { ReadDataOf(data_file, settings); });
  if (_parent_num == 2) AddCoeffNamingFile(*this, data_file.Path());
  guard.Commit();
}

void data::SaveFiles(FileDialect format, const std::string& map_path, const std::string& data_path,
                     int precision) const {
  if (format == FileDialect::own) {
    WriteMap(map_path, precision);
    WriteData(data_path);
  } else if (format == FileDialect::qtl_cartographer) {
    WriteMapCart(map_path);
    WriteDataCart(data_path);
  } else {
    // MapMaker/QTL files are read only; an export must never report success without writing.
    throw Error("Data can only be saved in the own format (0) or the QTL Cartographer format (1)!");
  }
}
