// Henderson method III tests of a block of design columns for several traits measured on the
// same records, jointly: Wilks' lambda of the residual sums of squares and products with and
// without the block, turned into an F statistic by Rao's approximation.
#pragma once

#include <vector>

#include "numerics/hend3.h"

// k responses with one design. The k x k sums of squares and products (SSCP) are plain arrays
// of k * k doubles, element (a, b) at a * k + b; the responses sit in the response array of
// Hend3_ST, trait t and record i at t * n + i. With one trait the test is the F test of
// Hend3_ST.
class Hend3_MV : public virtual Hend3_ST {
 public:
  Hend3_MV();
  ~Hend3_MV() override;

  using Hend3_ST::init;
  // Y: one list of n values per trait. Copies the responses; all lists must hold n values.
  void init(const matrix& Y) override;
  // Y'Y, the raw sums of squares and products of the responses.
  void CalcuYtY() override;
  // Fitted and residual sums of squares and products (k x k matrices) of the current design.
  void CalcuSSCP(matrix& fitted, matrix& residual) override;
  // Fits the current design as the base model: its fitted SSCP and rank.
  void FitBase() override;
  // Rao's F of the block given the base model; the p value when wantP, else 0. Degenerate
  // degrees of freedom or statistics give F = 0 and p = 1.
  double FTest(const matrix& block, double* F, bool wantP) override;
  // out = the residuals of the k responses in (k * n values, trait after trait) under the
  // current design, one pseudo-inverse of X'X for all traits; each response is taken about its
  // mean first when the design spans the constant column.
  void ResponseResidual(const double* in, double* out) override;

  int TraitNum() const { return _trait_num; }

 protected:
  // The degrees of freedom and scale of Rao's approximation for k traits, a block adding
  // q = |rank1 - rank0| to the rank and nu_E = |n - rank1| residual degrees of freedom.
  struct RaoTerms {
    double s = 1.0;        // the root taken of Wilks' lambda
    double df2_raw = 0.0;  // s * w - 2u, the second degree of freedom before truncation
    double df1 = 0.0;      // k * q, truncated
    double df2 = 0.0;      // df2_raw, truncated; 0 where it is negative
  };
  static RaoTerms Rao(int k, double n, double rank0, double rank1);
  // Rao's F from Wilks' lambda = |E1| / |E0| (E1, E0 the residual SSCP of the full and the
  // base model); not yet checked for sign or size.
  static double RaoF(const RaoTerms& terms, int k, double lambda);
  // Scratch space of the per-set work, sized on first use and reused: X'Y, (X'X)^- X'Y and
  // the LU factors of a k x k matrix.
  struct SetWork {
    dvector xty;
    dvector solved;
    dvector lu;
  };
  // |E| of a k x k SSCP array by LU decomposition with partial pivoting, in absolute value.
  // A row whose largest absolute entry is 0 (within 2^-52) throws "Singular matrix in routine
  // ludcmp", as the LU decomposition of the matrix library does.
  static double Determinant(const double* sscp, int k, dvector& lu);
  // Fitted SSCP R = (X'Y)' (X'X)^- (X'Y) of the current design for the responses Y (k * n
  // values) into R (k * k), and the rank of X'X. xtx_inverse receives (X'X)^-.
  void ReductionSSCP(const double* Y, double* R, double* rank, matrix& xtx_inverse) const;
  // Fitted SSCP of responses Y given (X'X)^- of the current design.
  void FittedSSCP(const double* Y, const matrix& xtx_inverse, double* R, SetWork& work) const;
  // The responses of the observed data (k * n values).
  virtual const double* Observed() const { return _y.data(); }

  int _trait_num;
  dvector _sscp_total;
  dvector _sscp_base;
};

// The permutation form: the base-model residuals of the responses in their observed order and
// in B permuted orders (the same order for every trait of a record), each set tested against
// a block alone, with one pseudo-inverse of X'X per block for all sets.
class Hend3_Permu_MV : public Hend3_MV {
 public:
  explicit Hend3_Permu_MV(int B);
  ~Hend3_Permu_MV() override;

  using Hend3_ST::init;
  // Appends a response set (k lists of n values); Y must stay alive and unchanged until
  // CalcuYtY has copied it.
  void init(const matrix& Y) override;
  void init(matrix&& Y) = delete;
  // Copies every set into one block and computes each set's Y'Y.
  void CalcuYtY() override;
  // The B + 1 response sets: the residuals of the first set under the current design in the
  // observed order and in each order; the design is emptied and the base set to zero.
  int SetPermu(const std::vector<ivector>& orders) override;
  // The fitted SSCP of every set under the current design: the base model.
  void FitBase() override;
  // One F and p per set: entry 0 the observed data, 1 .. B the permutations.
  void FTestAll(const matrix& block, dvector& F, dvector& P) override;
  // One F per set; negative values from rounding stay negative.
  void FValueAll(const matrix& block, dvector& F) override;

  int SetNum() const { return _set_num; }

 protected:
  const double* Observed() const override { return _y_all.data(); }
  // Fitted SSCP of every set under the current design (R: one k x k block per set) and rank.
  void ReductionAll(double* R, double* rank) const;
  // F (and P when given) of the block for every set, shared by FValueAll and FTestAll.
  void BlockFValues(const matrix& block, dvector& F, dvector* P);

  int _set_num;
  int _permu_num;
  std::vector<matrix> _permu_sets;
  std::vector<const matrix*> _set_ptrs;
  dvector _y_all;
};
