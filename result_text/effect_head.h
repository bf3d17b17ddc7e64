// The heads of the effect tables of the result file and the widths of their columns: the
// position cells of each locus of a row (QTL, interval, position, range) and, per effect, its
// label with the "SE" and "P-Value" cells. Cells take the stream's adjustment: the tables are
// left-aligned, the effect cells of the multiway models with environments keep the stream's
// default right adjustment.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Width of the "SE" and "P-Value" cells of the one- and two-parent tables.
constexpr int kEffectStatWidth = 12;

// Width of the interval cells: two marker names joined by a dash, with room to spare (twice the
// longest marker name and 5), at least 12.
int EffectNameWidth(int longest_marker_name);

// Width of the effect cells: the decimals and 8, but at least the 12 columns of the "SE" and
// "P-Value" cells, so that a precision below the default keeps the rows under their headings
// and the P-value with its six decimals apart from the next cell.
int EffectValueWidth(int precision);

// The head cells of one locus: "QTL" (10), "interval" (name width), "position"
// (12) and "range" (15), each followed by the suffix ("_i", "_j", "_k" for the loci of a pair
// or triplet, empty for a single QTL).
void WriteLocusHeadCells(std::ostream& os, int name_width, const std::string& suffix = "");

// The head cells of one effect: its label in the value width, then "SE" and the
// P-value label in cells of `stat_width`.
void WriteEffectHeadCells(std::ostream& os, const std::string& label, int value_width,
                          int stat_width = kEffectStatWidth, const char* p_label = "P-Value");

// The head cells of an effect in each of `env_num` environments: the label followed by the
// environment's number (AE1, AE2, ...), each with its "SE" and "P-Value" cells.
void WriteEnvEffectHeadCells(std::ostream& os, const std::string& label, int env_num,
                             int value_width, int stat_width = kEffectStatWidth);

// The head cells of a block of effects in each of `env_num` environments, environment by
// environment and label by label inside: the label, "E" and the environment's number (A1E1,
// A2E1, ..., A1E2, ...), each with its "SE" and P-value cells.
void WriteEnvBlockHeadCells(std::ostream& os, const std::vector<std::string>& labels, int env_num,
                            int value_width, int stat_width = kEffectStatWidth,
                            const char* p_label = "P-Value");
