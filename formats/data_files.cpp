// The loading and saving dispatch of the population data object: the map and data readers of
// its dialect, run in order with their checks, and the writers of the export.
#include "formats/data_files.h"

#include <filesystem>

#include "formats/format_mapmaker.h"
#include "formats/format_own.h"
#include "formats/format_qtlcart.h"
#include "formats/load_guard.h"
#include "numerics/error.h"
#include "platform/output_file.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "settings/analysis_settings.h"

namespace {

// The path as an absolute one, so that a later change of the working folder still finds the
// file; the path itself when the system cannot tell.
std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error || path.empty() ? path : absolute.string();
}

}  // namespace

void ReadMapOf(data& population, const std::string& map_path, double walk_speed) {
  population._map_file_read = AbsolutePath(map_path);
  switch (population._format) {
    case FileDialect::own:
      ReadMap(population, map_path, walk_speed);
      break;
    case FileDialect::qtl_cartographer:
      ReadMapCart(population, map_path);
      break;
    case FileDialect::mapmaker:
      ReadMapMM(population, map_path);
      break;
    default:
      throw Error("Invalid format of data file!");
  }
}

void ReadDataOf(data& population, const std::string& data_path, AnalysisSettings& settings) {
  population._data_file_read = AbsolutePath(data_path);
  switch (population._format) {
    case FileDialect::own:
      ReadData(population, data_path, settings);
      break;
    case FileDialect::qtl_cartographer:
      ReadDataCart(population, data_path);
      break;
    default:
      ReadDataMM(population, data_path);
      break;
  }
}

void ReadDataOf(data& population, const InputFile& data_file, AnalysisSettings& settings) {
  population._data_file_read = AbsolutePath(data_file.Path());
  switch (population._format) {
    case FileDialect::own:
      ReadData(population, data_file, settings);
      break;
    case FileDialect::qtl_cartographer:
      ReadDataCart(population, data_file);
      break;
    default:
      ReadDataMM(population, data_file);
      break;
  }
}

namespace {

// Reads the map file, then the data file with read_data, checking each and leaving the
// object and settings as they were when either fails.
template <class ReadData>
void ReadMapThenData(data& population, const std::string& map_path, const std::string& data_path,
                     FileDialect format, AnalysisSettings& settings, ReadData read_data) {
  input_checks::ReadWithDialectHint([&] { ReadMapOf(population, map_path, settings.walk_speed); },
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
  // The ratios of backcrosses, doubled haploids and inbred lines are tested on the codes as the
  // file writes them (the other homozygote of a backcross read as missing where it is an
  // error), before the dominant codes of the lines are read as homozygotes.
  population.ReadOtherHomozygoteAsMissing(data_path);
  population.CheckChromosomeRatios(data_path);
  const std::vector<std::vector<bool>> codominant = population.CodominantMarkers();
  population.ReadDominantCodesOfHomozygousLines(data_path);
  population.ReadFewHeterozygotesOfHomozygousLines(data_path, codominant);
  population.CheckDataRead(data_path);
  population.NoteMarkersWithoutGenotypes(data_path);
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

// Two-parent populations: the genotype frequencies, then the check that the genotypes show
// the classes the population type must show.
void SetGenotypeFrequencies(data& population, const std::string& data_path) {
  if (population.ParentNum() != 2) return;
  AddCoeffNamingFile(population, data_path);
  population.CheckGenotypeClasses(data_path);
}

}  // namespace

void ReadFiles(data& population, const std::string& map_path, const std::string& data_path,
               AnalysisSettings& settings) {
  LoadGuard guard(population, &settings);
  population._load_warnings.clear();
  population._code_texts.clear();
  population._pop_line = 0;
  ReadMapThenData(population, map_path, data_path, population._format, settings,
                  [&] { ReadDataOf(population, data_path, settings); });
  SetGenotypeFrequencies(population, data_path);
  guard.Commit();
}

void ReadFiles(data& population, const std::string& map_path, const InputFile& data_file,
               AnalysisSettings& settings) {
  LoadGuard guard(population, &settings);
  population._load_warnings.clear();
  population._code_texts.clear();
  population._pop_line = 0;
  ReadMapThenData(population, map_path, data_file.Path(), population._format, settings,
                  [&] { ReadDataOf(population, data_file, settings); });
  SetGenotypeFrequencies(population, data_file.Path());
  guard.Commit();
}

namespace {

// The messages of an exported file that cannot be written, with the file and the reason.
Error CannotOpenExport(bool map, const std::string& path, const std::string& reason) {
  return Error(std::string(map ? "Can not open the file to save map information!"
                               : "Can not open a file to save data!") +
               "\n\"" + path + "\": " + reason + ".");
}

Error CannotFinishExport(bool map, const std::string& path, const std::string& reason) {
  return Error(std::string("Can not write the ") + (map ? "map" : "data") + " file \"" + path +
               "\" completely: " + reason + "!");
}

}  // namespace

void data::SaveFiles(FileDialect format, const std::string& map_path, const std::string& data_path,
                     int precision, const std::vector<NamedInput>& other_inputs) const {
  if (format != FileDialect::own && format != FileDialect::qtl_cartographer) {
    // MapMaker/QTL files are read only; an export must never report success without writing.
    throw Error("Data can only be saved in the own format (0) or the QTL Cartographer format (1)!");
  }
  // Every target is checked before anything is written: neither may be a file the population
  // was read from, another input of the caller, the other target, a folder, a device or a pipe.
  std::vector<NamedInput> inputs = {{"map", _map_file_read}, {"data", _data_file_read}};
  inputs.insert(inputs.end(), other_inputs.begin(), other_inputs.end());
  const std::pair<const std::string*, const char*> targets[] = {{&map_path, "map"},
                                                                {&data_path, "data"}};
  for (const auto& [path, what] : targets) {
    if (const NamedInput* input = InputAtTarget(*path, inputs)) {
      throw Error(std::string("The exported ") + what + " file \"" + *path + "\" is the " +
                  input->kind + " file \"" + input->path + "\": give the exported " + what +
                  " file a name of its own!");
    }
  }
  if (SameTarget(map_path, data_path)) {
    throw Error("The exported map file and data file are the same file \"" + map_path +
                "\": give each a name of its own!");
  }
  for (const auto& [path, what] : targets) {
    const std::string problem = OutputTargetProblem(*path);
    if (!problem.empty()) throw CannotOpenExport(path == &map_path, *path, problem);
  }
  // Both texts go to temporary files beside their targets; an exception on the way (a
  // population the format cannot hold) removes them and leaves the targets as they were.
  OutputFile map_file;
  OutputFile data_file;
  if (!map_file.Open(map_path)) throw CannotOpenExport(true, map_path, map_file.reason());
  if (!data_file.Open(data_path)) throw CannotOpenExport(false, data_path, data_file.reason());
  if (format == FileDialect::own) {
    WriteMap(map_file.stream(), precision);
    WriteData(data_file.stream());
  } else {
    WriteMapCart(map_file.stream());
    WriteDataCart(data_file.stream());
  }
  if (!map_file.Finish()) throw CannotFinishExport(true, map_path, map_file.reason());
  if (!data_file.Finish()) throw CannotFinishExport(false, data_path, data_file.reason());
  // Both files are whole and on disk: only now are the earlier files replaced, as a pair.
  int failed = 0;
  if (!ReplaceTogether(map_file, data_file, failed)) {
    const OutputFile& file = failed == 1 ? map_file : data_file;
    throw Error("Can not replace the file \"" + file.path() + "\": " + file.reason() + "!");
  }
}
