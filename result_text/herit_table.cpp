// The heritability tables of the result file.
#include "result_text/herit_table.h"

#include "result_text/text_format.h"

// Builds the share labels of the heritability tables and writes their head and share cells.
// HeritLabels lists the general label of every kind first, then each kind's environment labels
// from EnvHeritLabels with "e" appended to the kind. For example, kinds "a" and "d" with 2
// environments give q^2(a), q^2(d), q^2(ae), q^2(ae1), q^2(ae2), q^2(de), q^2(de1), q^2(de2). Each
// row writes one cell per share.
std::vector<std::string> EnvHeritLabels(const std::string& kind, int env_num) {
  std::vector<std::string> labels{"q^2(" + kind + ")"};
  for (int env = 1; env <= env_num; ++env) {
    labels.push_back("q^2(" + kind + std::to_string(env) + ")");
  }
  return labels;
}

std::vector<std::string> HeritLabels(const std::vector<std::string>& kinds, int env_num) {
  std::vector<std::string> labels;
  for (const std::string& kind : kinds) labels.push_back("q^2(" + kind + ")");
  for (std::size_t kind = 0; env_num > 0 && kind < kinds.size(); ++kind) {
    const std::vector<std::string> env = EnvHeritLabels(kinds[kind] + "e", env_num);
    labels.insert(labels.end(), env.begin(), env.end());
  }
  return labels;
}

void WriteHeritHead(std::ostream& os, const char* keyword,
                    const std::vector<std::string>& locus_heads, int locus_width,
                    const std::vector<std::string>& labels, int width) {
  os << keyword << "\n";
  for (const std::string& head : locus_heads) os << Cell(head, locus_width);
  for (const std::string& label : labels) os << Cell(label, width);
  os << "\n";
}

void WriteHeritCells(std::ostream& os, const dvector& shares, int width) {
  for (double share : shares) os << Cell(share, width);
}
