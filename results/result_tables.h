// The tables of a result file beside the plot sections and the effect tables, checked as the
// writers write them: the heritability, variance-component, heterosis, genotypic-value,
// superior-genotype, individual-value and trait-correlation tables hold a number (or "NA")
// wherever a number stands; the heritability and heterosis tables list the loci of the effect
// tables, row for row; the configuration section holds the settings of a run.
#pragma once

#include "results/result_lines.h"

// Throws an Error naming the line and the cell of the first damaged table: a cell that is no
// number or beyond 1e+100, a row with more or fewer cells than its header names, a genotype
// class no prediction writes, a locus list that differs from the effect table's (a row lost,
// given twice or moved), or a setting of the configuration section that no run writes.
void CheckResultTables(const ResultLines& lines);
