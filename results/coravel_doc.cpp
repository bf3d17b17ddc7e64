// Loading a project's result, the selectors' entries, the report file and the data export.
#include "results/coravel_doc.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>

#include "formats/data_creator.h"
#include "numerics/error.h"
#include "platform/file_access.h"
#include "platform/output_file.h"
#include "results/report_file.h"
#include "results/result_frame.h"
#include "results/result_keys.h"
#include "results/result_loci.h"
#include "results/result_on_map.h"
#include "results/result_tables.h"
#include "settings/analysis_settings.h"

// Scans from the first line and returns the index of the first header line, so any lines before it
// are ignored; reaching the end without one throws.
std::size_t ResultHeaderLine(const ResultLines& lines) {
  std::size_t line = 0;
  while (line < lines.size() && !IsResultHeader(lines[line])) ++line;
  if (line >= lines.size()) {
    throw Error("The file \"" + lines.name() +
                "\" is no result file of Coravel: it has no line \"" + kResultHeader + "\".");
  }
  return line;
}

std::vector<CPlotData> ReadPlotRecords(const ResultLines& lines) {
  // The search starts at the header, so a "_trait" line that stands before it never opens a
  // record.
  std::size_t line = ResultHeaderLine(lines);
  std::vector<CPlotData> records;
  if (!CPlotData::SeekLine(lines, line, "_trait")) return records;
  // The loop ends only when SeekLine finds no further "_trait" line; each pass appends one record
  // per trait block, in file order.
  while (true) {
    CPlotData record;
    record.ReadPlot(lines, line);
    records.push_back(std::move(record));
    if (!CPlotData::SeekLine(lines, line, "_trait")) return records;
  }
}

void CCoravelDoc::SetResultPath(const std::string& path) {
  // GetProjectDir and GetProjectName read m_strResultPath, so it must be assigned before the
  // project path is built from it.
  m_strResultPath = path;
  m_strProjectPath = GetProjectDir() + GetProjectName();
  m_strReportPath = ReportPathOf(path);
}

void CCoravelDoc::LoadPopulation() {
  AnalysisSettings settings = program_settings();
  try {
    // m_pData is assigned only after create returns, so a throw keeps the previous population.
    // Only bad_alloc is turned into an Error naming both files; other exceptions pass through
    // unchanged.
    m_pData = data_creator::create(m_nFormat, m_strMapPath, m_strDataPath, settings);
  } catch (const std::bad_alloc&) {
    throw Error("Out of memory while reading the map file \"" + m_strMapPath +
                "\" and the data file \"" + m_strDataPath + "\".");
  }
}

ParsedResult ReadResult(const ResultLines& lines) {
  ParsedResult result;
  CheckResultKeys(lines);
  // The plots are read before CheckResultLoci, which compares the loci against them. The effect
  // level is read before the effect tables, because Read marks an effect significant when its P
  // value is at most that level.
  result.plots = ReadPlotRecords(lines);
  CheckResultFrame(lines);
  result.effect_level = EffectLevelOfResult(lines);
  result.effects = std::make_unique<CEffectReader>();
  result.effects->Read(lines, result.effect_level);
  CheckResultTables(lines);
  CheckResultLoci(lines, result.plots);
  // Each section left out goes whole, with the empty lines inside its grids.
  std::vector<std::pair<std::size_t, std::size_t>> plot_lines;
  // Collects the line ranges of the plot sections that LeftOutOfReport selects; ReportText drops
  // these ranges from the report text.
  for (const CPlotData& record : result.plots) {
    for (const auto& section : record.m_sectionLines) {
      if (LeftOutOfReport(lines[section.first])) plot_lines.push_back(section);
    }
  }
  result.report_text = ReportText(lines, plot_lines);
  return result;
}

void CCoravelDoc::LoadResult() {
  ParsedResult result;
  try {
    // Everything is parsed into a local ParsedResult first, and the members are replaced only
    // after ReadResult returns, so a damaged file leaves the document's previous result in place.
    result = ReadResult(ResultLines::FromFile(m_strResultPath));
  } catch (const std::bad_alloc&) {
    throw Error("Out of memory while reading the result file \"" + m_strResultPath + "\".");
  }
  m_arrPlotData = std::move(result.plots);
  m_pEffectReader = std::move(result.effects);
  m_dEffectLevel = result.effect_level;
  m_strReportText = std::move(result.report_text);
  // Selects the first trait again, because the new result may count fewer traits than the old one.
  m_nTrait = 0;
}

void CCoravelDoc::CheckResultOnMap() const {
  // Returns without a check when either the population or the effect tables are not loaded yet.
  if (m_pData == nullptr || m_pEffectReader == nullptr) return;
  ::CheckResultOnMap(*m_pEffectReader, m_arrPlotData, *m_pData, m_strResultPath, m_strMapPath);
}

std::vector<std::string> CCoravelDoc::TraitEntries() const {
  std::vector<std::string> entries;
  // An empty list is returned both when no effects are loaded and when the plot records and the
  // effect tables count different traits.
  if (m_pEffectReader == nullptr || m_pEffectReader->m_traits.size() != m_arrPlotData.size()) {
    return entries;
  }
  for (std::size_t t = 1; t <= m_arrPlotData.size(); ++t)
    entries.push_back("trait" + std::to_string(t));
  return entries;
}

std::vector<std::string> CCoravelDoc::ChromosomeEntries() const {
  std::vector<std::string> entries = {"ALL"};
  // Without a population the count is 0, so the list holds "ALL" alone.
  const int chromosomes = m_pData != nullptr ? m_pData->ChrNum() : 0;
  for (int c = 1; c <= chromosomes; ++c) entries.push_back("Chr" + std::to_string(c));
  return entries;
}

namespace {

// Refuses an output path that would destroy a file of the project.
void CheckNoProjectFile(const CCoravelDoc& document, const std::string& path,
                        const std::string& what) {
  const std::pair<const std::string*, const char*> inputs[] = {
      {&document.m_strResultPath, "result file"},
      {&document.m_strMapPath, "map file"},
      {&document.m_strDataPath, "data file"}};
  for (const auto& [input, name] : inputs) {
    // Empty project paths are skipped, so a file the project has not set matches no output path.
    if (!input->empty() && SameTarget(path, *input)) {
      throw Error("The " + what + " \"" + path + "\" is the " + name + " of the project: give " +
                  "it a name of its own!");
    }
  }
}

}  // namespace

std::string CCoravelDoc::ReportPathClash() const {
  // Turns the Error thrown by the check into its text; an empty string means there is no clash.
  try {
    CheckNoProjectFile(*this, m_strReportPath, "report file");
  } catch (const Error& error) {
    return error.what();
  }
  return std::string();
}

int CCoravelDoc::CreatPreResultFile() {
  m_strReportError.clear();
  try {
    // The report beside the result never replaces a file of the project (a result named
    // X.pre is its own report's path), nor any file that begins like a result.
    CheckNoProjectFile(*this, m_strReportPath, "report file");
    CheckReportTarget(m_strReportPath);
    // Only a regular file is read back; a pipe or a device is refused by the check.
    std::string existing;
    // If the file already holds exactly the report text, nothing is written and the result counts
    // as a success, which lets a result on read-only media still open.
    if (ReadInputFile(m_strReportPath, existing) && existing == m_strReportText) return 1;
    WriteReportFile(m_strReportPath, m_strReportText);
  } catch (const Error& error) {
    m_strReportError = error.what();
    return 0;
  }
  return 1;
}

bool CCoravelDoc::OnSaveReport(const std::string& path) const {
  // The plain string comparison catches the same spelling; SameFile catches another path to the
  // same file. Either way nothing is copied and the call returns false.
  if (path == m_strReportPath || SameFile(path, m_strReportPath)) return false;
  CheckNoProjectFile(*this, path, "report copy");
  CheckReportTarget(path);
  std::ifstream report(m_strReportPath, std::ios::binary);
  if (!report) {
    throw Error("The report file \"" + m_strReportPath +
                "\" cannot be read: " + std::strerror(errno) + ".");
  }
  std::ostringstream text;
  text << report.rdbuf();
  std::string copy = text.str();
  // An empty report stays empty. For example, "a\nb" becomes "a\nb\n", and text that already ends
  // in a line end is kept as it is.
  if (!copy.empty() && copy.back() != '\n') copy += '\n';
  WriteReportFile(path, copy);
  return true;
}

void CCoravelDoc::ExportSourceData(FileDialect format, const std::string& map_path,
                                   const std::string& data_path) const {
  if (m_pData == nullptr) {
    throw Error("The project has no population data to export: open its map and data files first.");
  }
  // Both target paths are checked against the project's files before anything is written.
  CheckNoProjectFile(*this, map_path, "exported map file");
  CheckNoProjectFile(*this, data_path, "exported data file");
  // The export checks its targets against the files the population was read from and the
  // project's result file, and writes both files whole or not at all.
  m_pData->SaveFiles(format, map_path, data_path, program_settings().precision,
                     {{"result", m_strResultPath}, {"map", m_strMapPath}, {"data", m_strDataPath}});
}

std::string CCoravelDoc::GetProjectDir() const { return ProjectDirOf(m_strResultPath); }

std::string CCoravelDoc::GetProjectName() const { return ProjectNameOf(m_strResultPath); }
