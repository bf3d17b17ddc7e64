// The heritability tables of the result file ("_QTL_heritability", "_epistasis_heritability",
// "_triplet_heritability" ...): a head of locus columns and share labels, then one row per kept
// QTL, pair or triplet with its locus labels and its shares of the phenotypic variance. Cells
// take the stream's number format and adjustment.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "numerics/matrix.h"

// The labels of an effect's heritability in general and in each of `env_num` environments:
// "q^2(kind)", then "q^2(kind1)" ... "q^2(kindm)".
std::vector<std::string> EnvHeritLabels(const std::string& kind, int env_num);

// The share labels of a table of the kinds ("a", "d"; "aa", "ad" ...): "q^2(kind)" of every
// kind, then, with `env_num` environments (0: none), the labels of every kind's interaction
// with the environments, EnvHeritLabels(kind + "e", env_num), kind after kind.
std::vector<std::string> HeritLabels(const std::vector<std::string>& kinds, int env_num);

// The head of a table: the keyword line, then on one line the locus heads ("QTL", or "QTL_i"
// and "QTL_j" ...) in cells of `locus_width` and the share labels in cells of `width`.
void WriteHeritHead(std::ostream& os, const char* keyword,
                    const std::vector<std::string>& locus_heads, int locus_width,
                    const std::vector<std::string>& labels, int width);

// Share cells of a row, each in a cell of `width`.
void WriteHeritCells(std::ostream& os, const dvector& shares, int width);
