// RIX populations of a four-way cross: strains that are each the F1 of two recombinant inbred
// lines of the four-way cross. While the data file is read every working trait record becomes
// an individual whose founder-allele classes come from the classes of its two parent lines.
#pragma once

#include <string>
#include <vector>

#include "population/data_if2ri4.h"

class data_RIX4 : public data_IF2RI4 {
 public:
  data_RIX4(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  ~data_RIX4() override;

  void RemoveMissObs() override;
  void GenertPermuSeq(int trait, std::vector<std::vector<int>>& out, int count) const override;
  void TraitVal(int trait, std::vector<double>& out) const override;

  const std::vector<std::string>& FatherNames() const { return _father_names; }
  const std::vector<std::string>& MotherNames() const { return _mother_names; }

 protected:
  // The strain's class code from the class codes of its parent lines: both lines homozygous
  // for a founder give that founder's class (the same founder) or the heterozygote of the two;
  // anything else is missing.
  std::string StrainClass(const std::string& m, const std::string& f) const;

  std::vector<std::string> _father_names;
  std::vector<std::string> _mother_names;
};
