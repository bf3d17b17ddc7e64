// The document of one project without its windows: the paths of the project's files, the
// population data object, the parsed result (one plot record per trait and the effect tables),
// the entries of the trait and chromosome selectors, the report file and the export of the
// source data. The desktop shell's document and the command line build on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "population/data.h"
#include "results/effect_reader.h"
#include "results/plot_data.h"

class CCoravelDoc {
 public:
  CCoravelDoc() = default;
  virtual ~CCoravelDoc() = default;
  CCoravelDoc(const CCoravelDoc&) = delete;
  CCoravelDoc& operator=(const CCoravelDoc&) = delete;

  // Sets the result path and the project path and report path that follow from it.
  void SetResultPath(const std::string& path);

  // Loads the population from m_strMapPath and m_strDataPath in the format m_nFormat,
  // replacing the previous one. Throws the reader's Error.
  void LoadPopulation();

  // Reads the result file m_strResultPath: its plot records and effect tables, and the report
  // text. Throws an Error naming the file and the line when the file is no result file or is
  // damaged; the document then keeps its previous result. The report file is not written here.
  void LoadResult();

  // Throws an Error when the loaded result was not drawn on the map of the loaded population
  // (CheckResultOnMap): the graphs would lay it on the wrong markers. Nothing is checked
  // before both are loaded.
  void CheckResultOnMap() const;

  // The entries of the "Trait:" selector: "trait1", "trait2", ... for every trait, or none when
  // the plot records and the effect tables do not count the same traits.
  std::vector<std::string> TraitEntries() const;
  // The entries of the "Chromosome:" selector: "ALL", then "Chr1", ... for every chromosome of
  // the population ("ALL" alone without one).
  std::vector<std::string> ChromosomeEntries() const;

  // Writes the report file m_strReportPath unless it already holds the report text, so that a
  // result on read-only media still opens. Returns 1 when the file holds the report afterwards,
  // 0 when it could not be written (m_strReportError tells why).
  int CreatPreResultFile();

  // Why the report beside the result could never be written, checked before a run: the error
  // text when m_strReportPath names the result, map or data file of the project (a result
  // named X.pre is its own report's path), empty otherwise.
  std::string ReportPathClash() const;

  // Copies the report file to path, every line ended by a line end; choosing the report file
  // itself does nothing (false). Throws Error when the report cannot be read, when path names
  // the result, map or data file of the project, or when the copy cannot be written (the file
  // at path is then left as it was).
  bool OnSaveReport(const std::string& path) const;

  // Writes the population's map and data files in the own (0) or the QTL Cartographer (1)
  // format; both files appear only when both are written whole. Throws Error when no
  // population is loaded, when a path is empty, names a file of the project or a folder or
  // device, when both paths name one file, or when a file cannot be written.
  void ExportSourceData(FileDialect format, const std::string& map_path,
                        const std::string& data_path) const;

  std::string GetProjectDir() const;
  std::string GetProjectName() const;

  std::string m_strResultPath;
  std::string m_strDataPath;
  std::string m_strMapPath;
  std::string m_strProjectPath;
  std::string m_strReportPath;
  FileDialect m_nFormat = FileDialect::own;
  int m_nDisplayMode = 0;
  std::unique_ptr<data> m_pData;
  std::unique_ptr<CEffectReader> m_pEffectReader;
  std::vector<CPlotData> m_arrPlotData;
  int m_nTrait = 0;
  // 1 once the graph settings have been confirmed: the QTL link view then keeps the sizes as
  // they stand instead of sizing itself to the number of chromosomes.
  int m_bGraphConfigured = 0;
  // The significance level the effect rows of the result were chosen with.
  double m_dEffectLevel = 0.0;
  // The report: the result without its plot sections, and why its file could not be written.
  std::string m_strReportText;
  std::string m_strReportError;
};

// Everything the document reads from a result file.
struct ParsedResult {
  std::vector<CPlotData> plots;
  std::unique_ptr<CEffectReader> effects;
  double effect_level = 0.0;
  std::string report_text;
};

// Reads the plot records, the effect tables and the report text of the lines of a result file.
// Throws an Error naming the file and the line when it is no result file or is damaged.
ParsedResult ReadResult(const ResultLines& lines);

// The index of the header line of a result file in the lines (the first line that is one; lines
// before it are no part of the result). Throws an Error naming the file when there is none.
std::size_t ResultHeaderLine(const ResultLines& lines);

// Reads the plot records of every trait block of the lines (one per "_trait" line, in file
// order). Throws an Error naming the line of a damaged block.
std::vector<CPlotData> ReadPlotRecords(const ResultLines& lines);
