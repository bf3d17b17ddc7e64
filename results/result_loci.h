// The loci of a result file: every QTL label of its tables has the shape the writers give it
// (chromosome and interval within it, from 1, joined by "-") and names an interval that the
// file's own scan covers, and the rows of a peak list name each peak once. The file alone shows
// these, without the map of its run.
#pragma once

#include <vector>

#include "results/plot_data.h"
#include "results/result_lines.h"

// Throws an Error naming the line and the cell of the first label that is malformed or names a
// chromosome or an interval that the scan of its trait (plots, one record per trait block)
// does not cover, and of the first peak row given twice.
void CheckResultLoci(const ResultLines& lines, const std::vector<CPlotData>& plots);
