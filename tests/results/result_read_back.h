// Reading a result file back as the two commands that read it do: `coravel report` (the file
// alone) and `coravel plot` (the file with the map and data files of its run).
#pragma once

#include <string>

#include "numerics/error.h"
#include "results/coravel_doc.h"

namespace result_test {

// The error of reading the result as `report` reads it and then as `plot` reads it; empty when
// both read it.
inline std::string ReadBackError(const std::string& result, const std::string& map,
                                 const std::string& data) {
  try {
    CCoravelDoc report;
    report.SetResultPath(result);
    report.LoadResult();
    CCoravelDoc plot;
    plot.SetResultPath(result);
    plot.m_strMapPath = map;
    plot.m_strDataPath = data;
    plot.LoadPopulation();
    plot.LoadResult();
    plot.CheckResultOnMap();
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

}  // namespace result_test
