// F2 intercross: QQ, Qq and qq in the ratio 1:2:1, each gamete recombining with the
// fraction r.
#pragma once

#include <vector>

#include "population/data.h"

class data_F2 : public data {
 public:
  data_F2(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  double CoeffSqA() const override;
  void TransMat(matrix& M, double r, char code) const override;
  void AddCoeff() override;

 protected:
  // The two-gamete intercross form for gametes with recombination fractions r1 and r2 (and
  // their complements s1 = 1 - r1, s2 = 1 - r2), cut to the columns the code allows.
  void IntercrossTransMat(matrix& M, double r1, double s1, double r2, double s2, char code) const;
};
