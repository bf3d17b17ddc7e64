// Small designs shared by the mixed-model tests: indicator columns and a balanced one-way
// classification whose analysis of variance is worked out by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "numerics/error.h"
#include "numerics/matrix.h"
#include "numerics/mixed_model.h"

namespace mixed_model_fixtures {

inline dvector ones(size_t n) { return dvector(n, 1.0); }

// One indicator column per level 0, 1, ... of the labels.
inline matrix indicator(const ivector& labels) {
  int levels = 0;
  for (int l : labels) levels = std::max(levels, l + 1);
  matrix out(levels, dvector(labels.size(), 0.0));
  for (size_t i = 0; i < labels.size(); ++i) out[labels[i]][i] = 1.0;
  return out;
}

template <typename F>
void expect_error(F&& call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no error, expected: " << message;
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), message);
  }
}

// Four groups of three records. Group means 11, 15, 9, 14, grand mean 12.25; within-group
// sum of squares 8 on 8 df (MSE = 1), between-group sum of squares 3 x 22.75 = 68.25 on 3 df
// (MSA = 22.75); so the group variance is (MSA - MSE) / 3 = 7.25.
struct OneWay {
  static constexpr double kGroupVariance = 7.25;
  static constexpr double kResidualVariance = 1.0;
  dvector y;
  matrix groups;

  static OneWay balanced() {
    return {{10, 12, 11, 15, 14, 16, 9, 8, 10, 13, 15, 14},
            indicator({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3})};
  }
  void load(mixed_model& m) const {
    m.import(y);
    m.push_back_X(ones(y.size()));
    m.push_back_U(groups);
  }
};

}  // namespace mixed_model_fixtures
