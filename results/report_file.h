// The report file of a result: the result file without its plot sections, written beside the
// result with the extension ".pre" for reading and printing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "results/result_lines.h"

// The text of the report: every block of non-empty lines of the result outside plot_lines, each
// preceded by one empty line. plot_lines are the [first, end) line ranges of the plot sections
// left out (with the empty line that closes each), as the plot reader found them.
std::string ReportText(const ResultLines& lines,
                       const std::vector<std::pair<std::size_t, std::size_t>>& plot_lines);

// True when the line opens a plot section that the report leaves out: its first word begins
// with "_plot_interval", "_plot_QTL", "_plot_epistasis" or "_F_plot_for_R". The sections of the
// marker profiles ("_plot_marker...") and of the three-dimensional scan ("_plot_triplet") stay
// in the report.
bool LeftOutOfReport(std::string_view line);

// The folder part of a path, up to and including its last "/" (or "\"); "" without one.
std::string ProjectDirOf(const std::string& path);
// The file name of a path without the folder and from its first full stop on.
std::string ProjectNameOf(const std::string& path);
// The report beside the result: C:\data\run1.final.crv gives C:\data\run1.pre.
std::string ReportPathOf(const std::string& result_path);

// Throws the Error of WriteReportFile when no report can be written at path, or when the file
// there begins like a result file, which a report never replaces.
void CheckReportTarget(const std::string& path);

// Writes text to path through a temporary file beside it that replaces path only when the whole
// text is on disk. Throws Error naming the file and the reason when any step fails.
void WriteReportFile(const std::string& path, const std::string& text);
