// RIX populations of two parents: strains that are each the F1 of two recombinant inbred
// lines. While the data file is read every working trait record becomes an individual of its
// own, with the marker genotypes derived from the two parent lines of its strain; the lines'
// genotypes and names are kept aside.
#pragma once

#include <string>
#include <vector>

#include "population/data_if2ri.h"

class data_RIX : public data_IF2RI {
 public:
  data_RIX(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  ~data_RIX() override;

  // Turns the strains of the records into individuals (called by the data reader at the end).
  void RemoveMissObs() override;
  // Orders in which the records of one father line stay together as a block.
  void GenertPermuSeq(int trait, std::vector<std::vector<int>>& out, int count) const override;
  void TraitVal(int trait, std::vector<double>& out) const override;

  const std::vector<std::string>& FatherNames() const { return _father_names; }
  const std::vector<std::string>& MotherNames() const { return _mother_names; }

  // The strain's code at a marker from the codes m and f of its mother and father line, with
  // p1 and p2 the codes of the parental homozygotes: 'H' for P1 x P2, '4' for P1 x H, '5' for
  // H x P2, the shared code when m equals f, '.' otherwise.
  static char StrainCode(char m, char f, char p1, char p2);

 protected:
  std::vector<std::string> _father_names;
  std::vector<std::string> _mother_names;
};
