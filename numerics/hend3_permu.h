// Henderson III F values of one block for many responses that share one design: the observed
// trait and its permutations, for the permutation thresholds of a genome scan.
#pragma once

#include <memory>
#include <vector>

#include "numerics/hend3.h"
#include "platform/large_buffer.h"

// Several responses with one design: per tested block a single pseudo-inverse of X'X serves
// the reductions of all responses. The responses are evaluated in parallel on ThreadCount()
// threads; every response is computed whole by one thread with the loops of the sequential
// code, so the values are the same bits for any thread count.
class Hend3_MT : public Hend3_ST {
 public:
  Hend3_MT();
  ~Hend3_MT() override;

  using Hend3_ST::init;
  // Appends the response y; its storage must stay alive and unchanged until CalcuYtY has
  // copied it (a temporary does not compile).
  void init(const dvector& y) override;
  void init(dvector&& y) = delete;
  // Copies every response into one block and computes each response's y'y.
  void CalcuYtY() override;
  // Reductions of the current design for every response: the base model of the tests.
  void FitBase() override;
  // F value and upper-tail p value of the block for every response.
  void FTestAll(const matrix& block, dvector& F, dvector& P) override;
  // F value of the block for every response, entry j for response j.
  void FValueAll(const matrix& block, dvector& F) override;
  // Single-response operations answer for the first response.
  void Reduction(double* R, double* rank) override;
  // The responses are tested as given: the same reduction.
  void TestedReduction(double* R, double* rank) override;
  void Print(std::ostream& out) override;

  // Reductions of the current design for every response (R gets _y_num entries) and its rank.
  void ReductionAll(double* R, double* rank);

 protected:
  // Rebuilds _yy and the sums of squares from the responses behind _Y.
  void CopyResponses();
  // Takes responses laid out as _yy wants them (count of them, _n values each) as the block of
  // responses and computes each one's y'y.
  void AdoptResponses(std::shared_ptr<const LargeBuffer> all, int count);

  int _y_num;
  std::vector<const double*> _Y;
  // Response j occupies (*_yy)[j * _n] to (*_yy)[j * _n + _n - 1]. The block is never changed
  // once adopted, so test objects with the same responses may share it.
  std::shared_ptr<const LargeBuffer> _yy;
  dvector _yty_all;
  dvector _R0_all;

 private:
  // The F values of the block for every response into F, with the p values into P when it is
  // given; shared by FValueAll and FTestAll.
  void BlockFValues(const matrix& block, dvector& F, dvector* P);
};

// The permutation test of a scan: the base-model residuals of the trait in their observed
// order (response 0) and in each permutation order (responses 1 to B), tested against blocks
// alone once SetPermu has removed the base model from them.
class Hend3_Permu_ST : public Hend3_MT {
 public:
  explicit Hend3_Permu_ST(int B);
  ~Hend3_Permu_ST() override;

  // Builds the B + 1 residual responses and empties the design; returns 0.
  int SetPermu(const std::vector<ivector>& orders) override;

  // The B + 1 residual responses of SetPermu under the current design, one after the other,
  // without changing this object: built once, they serve every test object of a scan whose
  // trait and design are the same.
  std::shared_ptr<const LargeBuffer> PermutedResiduals(const std::vector<ivector>& orders);
  // SetPermu with residual responses that PermutedResiduals built (read, never copied).
  void AdoptPermutedResiduals(std::shared_ptr<const LargeBuffer> residuals);

 protected:
  int _permu_num;
};
