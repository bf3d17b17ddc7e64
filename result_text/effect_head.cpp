// The heads of the effect tables and the widths of their columns.
#include "result_text/effect_head.h"

#include <algorithm>

#include "result_text/text_format.h"

// Computes the column widths of the effect tables and writes their head cells, each through Cell
// in the stream's adjustment. The interval width is twice the longest marker name plus 5, with a
// floor of 12: names of 6 give 17, names of 3 give 12. The value width is the precision plus 8, at
// least 12. The environment writers repeat the one-effect cells with labels numbered 1 to env_num.
int EffectNameWidth(int longest_marker_name) { return std::max(2 * longest_marker_name + 5, 12); }

int EffectValueWidth(int precision) { return std::max(precision + 8, kEffectStatWidth); }

void WriteLocusHeadCells(std::ostream& os, int name_width, const std::string& suffix) {
  os << Cell("QTL" + suffix, 10) << Cell("interval" + suffix, name_width)
     << Cell("position" + suffix, 12) << Cell("range" + suffix, 15);
}

void WriteEffectHeadCells(std::ostream& os, const std::string& label, int value_width,
                          int stat_width, const char* p_label) {
  os << Cell(label, value_width) << Cell("SE", stat_width) << Cell(p_label, stat_width);
}

void WriteEnvEffectHeadCells(std::ostream& os, const std::string& label, int env_num,
                             int value_width, int stat_width) {
  for (int env = 1; env <= env_num; ++env) {
    WriteEffectHeadCells(os, label + std::to_string(env), value_width, stat_width);
  }
}

void WriteEnvBlockHeadCells(std::ostream& os, const std::vector<std::string>& labels, int env_num,
                            int value_width, int stat_width, const char* p_label) {
  for (int env = 1; env <= env_num; ++env) {
    for (const std::string& label : labels) {
      WriteEffectHeadCells(os, label + "E" + std::to_string(env), value_width, stat_width, p_label);
    }
  }
}
