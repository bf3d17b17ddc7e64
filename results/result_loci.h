// The loci of a result file: every QTL label of its tables has the shape the writers give it
// (chromosome and interval within it, from 1, joined by "-"; on a map of one chromosome the
// effect tables and peak lists give the interval alone) and names an interval that the file's
// own scan covers, and the rows of a peak list name each peak once. The file alone shows these,
// without the map of its run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "results/plot_data.h"
#include "results/result_lines.h"

// The locus a QTL cell names, in the form "c-j" of the heritability, heterosis and
// superior-genotype tables: the interval number alone ("4") that the effect tables and peak
// lists of a map of one chromosome write is interval 4 of chromosome 1, "1-4"; any other cell
// stays as written. Two cells name one locus when their loci are equal.
std::string LocusOfLabel(std::string_view label);

// Throws an Error naming the line and the cell of the first label that is malformed or names a
// chromosome or an interval that the scan of its trait (plots, one record per trait block)
// does not cover, and of the first peak row given twice.
void CheckResultLoci(const ResultLines& lines, const std::vector<CPlotData>& plots);
