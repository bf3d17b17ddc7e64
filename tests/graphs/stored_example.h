// Opens the stored result of an example, with its map and data, as the desktop program does.
#pragma once

#include <string>

#include "results/coravel_doc.h"

// Opens a result file with its map and data on the result's first trait.
inline void LoadResultWithFiles(const std::string& result, const std::string& map,
                                const std::string& data, CCoravelDoc& document) {
  document.SetResultPath(result);
  document.m_strMapPath = map;
  document.m_strDataPath = data;
  document.LoadPopulation();
  document.LoadResult();
  document.m_nTrait = 0;
}

// The stored result of an example (tests/example_results), which the stored-result tests keep
// byte for byte what the program writes, so drawing it costs no run.
inline void LoadStoredExample(const std::string& example, CCoravelDoc& document) {
  const std::string examples = CORAVEL_EXAMPLES "/";
  LoadResultWithFiles(examples + "../tests/example_results/" + example + ".own.crv",
                      examples + example + ".map", examples + example + ".txt", document);
}
