// The numbered codes of a population's description: the dialect of its map and data files and
// the population code of its cross. Each keeps the number the user, the files and the result
// texts know it by.
#pragma once

// The dialect of the map and data files, as the user chooses it.
enum class FileDialect : int {
  own = 0,               // the own map and data formats
  qtl_cartographer = 1,  // QTL Cartographer map and cross files
  mapmaker = 2,          // MapMaker/QTL map and raw data files
};

// The population code of a cross.
enum class PopCode : int {
  DH = 0,     // doubled haploids
  RI = 1,     // recombinant inbred lines
  BC1 = 2,    // backcross to the first parent
  BC2 = 3,    // backcross to the second parent
  BxFy = 4,   // a sequence of backcrosses and selfings from the F1
  F2 = 5,     // F2 intercross
  IF2RI = 6,  // immortalized F2 from recombinant inbred lines
  RIBC1 = 7,  // recombinant inbred lines backcrossed to the first parent
  RIBC2 = 8,  // recombinant inbred lines backcrossed to the second parent
  RIX = 9,    // crosses between recombinant inbred lines
};

// Crosses whose QTL have additive effects only: no heterozygote is told apart from the others.
inline bool IsAdditiveCode(PopCode code) { return code >= PopCode::DH && code <= PopCode::BxFy; }

// Crosses with heterozygotes, whose QTL have additive and dominance effects.
inline bool IsDominanceCode(PopCode code) {
  return code == PopCode::F2 || code == PopCode::IF2RI || code == PopCode::RIX;
}
