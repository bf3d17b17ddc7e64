// The heads of the effect tables and the widths of their columns.
#include "result_text/effect_head.h"

#include <algorithm>
#include <iomanip>

int EffectNameWidth(int longest_marker_name) { return std::max(2 * longest_marker_name + 5, 12); }

int EffectValueWidth(int precision) { return std::max(precision + 8, kEffectStatWidth); }

void WriteLocusHeadCells(std::ostream& os, int name_width, const std::string& suffix) {
  os << std::setw(10) << "QTL" + suffix << std::setw(name_width) << "interval" + suffix
     << std::setw(12) << "position" + suffix << std::setw(15) << "range" + suffix;
}

void WriteEffectHeadCells(std::ostream& os, const std::string& label, int value_width,
                          int stat_width, const char* p_label) {
  os << std::setw(value_width) << label << std::setw(stat_width) << "SE" << std::setw(stat_width)
     << p_label;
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
