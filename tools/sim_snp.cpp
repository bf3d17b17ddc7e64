// The own data file of a simulated cross marked as SNP data.
#include "tools/sim_snp.h"

#include <sstream>

#include "numerics/error.h"
#include "tools/sim_format_own.h"

namespace sim {

// Only the first "_TotalMarker" is marked. For example, "_TotalMarker\t120\n" becomes
// "_TotalMarker\t120\tS\n". Without a newline, "\tS" is appended at the end.
std::string MarkAsSnpData(const std::string& own_data) {
  const std::string keyword = "_TotalMarker";
  const std::size_t at = own_data.find(keyword);
  if (at == std::string::npos) throw Error("SNP data: the data text has no \"_TotalMarker\" line");
  std::size_t end = own_data.find('\n', at);
  if (end == std::string::npos) end = own_data.size();
  std::string marked = own_data;
  marked.insert(end, "\tS");
  return marked;
}

void WriteSnpData(const SimulatedCross& cross, std::ostream& out) {
  // The own data is rendered into a string first so that its marker line can be edited before
  // output.
  std::ostringstream own;
  WriteOwnData(cross, own);
  out << MarkAsSnpData(own.str());
}

}  // namespace sim
