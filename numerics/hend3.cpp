// Henderson method III reductions in sums of squares and the F test of a block of design
// columns against the fitted base model.
#include "numerics/hend3.h"

#include <cassert>
#include <utility>

#include "numerics/distributions.h"
#include "numerics/svd.h"

namespace {

// Sum over records of a[rec], from the first record upward.
double ColumnSum(const double* a, int n) {
  double sum = 0.0;
  for (int rec = 0; rec < n; ++rec) sum += a[rec];
  return sum;
}

// The residual of a column of ones may be this far from zero (per record) for the design to
// count as spanning the constant: rounding of indicator designs stays far below it, a design
// without the mean stays far above.
constexpr double kConstantResidual = 1e-9;

// Sum over records of a[rec] * b[rec], from the first record upward.
double ColumnDot(const double* a, const double* b, int n) {
  double sum = 0.0;
  for (int rec = 0; rec < n; ++rec) sum += a[rec] * b[rec];
  return sum;
}

}  // namespace

// Every statistic starts at zero, so GetDF reports 0 and 0 before any test.
Hend3_ST::Hend3_ST()
    : _n(0), _yty(0.0), _rank0(0.0), _R0(0.0), _ms_h(0.0), _df1(0.0), _ms_e(0.0), _df2(0.0) {}

Hend3_ST::~Hend3_ST() = default;

void Hend3_ST::init(const matrix& /*Y*/) {}

// Both copies start equal; FitBase may later replace _y with the response about its mean, and
// _y_observed keeps the values as given for that.
void Hend3_ST::init(const dvector& y) {
  if (y.empty()) throw Error("Y is a empty vector! Hend3_ST::init");
  _n = static_cast<int>(y.size());
  _y_observed = y;
  _y = y;
}

void Hend3_ST::CalcuYtY() {
  assert(static_cast<int>(_y.size()) >= _n);
  _yty = ColumnDot(_y.data(), _y.data(), _n);
}

void Hend3_ST::CalcuSSCP(matrix& /*fitted*/, matrix& /*residual*/) {}

int Hend3_ST::SetPermu(const std::vector<ivector>& /*orders*/) { return 0; }

// The design is remembered before anything else, so that the X'X inverted here and every later
// test can reuse the fitted block. Centring happens only after init has set _n observations. The
// qualified call Hend3_ST::CalcuYtY bypasses virtual dispatch, so y'y is always of the single
// response _y.
void Hend3_ST::FitBase() {
  RememberFittedDesign();
  if (static_cast<int>(_y_observed.size()) == _n && _n > 0) {
    // y'y - R and R1 - R0 are the same sums about the mean when the constant is in the model.
    matrix xtx_inverse = _fitted_xtx;
    if (!_X.empty()) mat_function::inverse_svdcmp(xtx_inverse, kRankTolerance);
    const bool spans_constant = SpansConstant(xtx_inverse);
    CentreAbout(spans_constant, _y_observed.data(), _y.data());
    const double mean = ColumnSum(_y_observed.data(), _n) / _n;
    // Example: y = 5000, 5002 gives mean 5001 and _mean_reduction = 2 * 5001^2, the part Reduction
    // adds back.
    _mean_reduction = spans_constant ? _n * mean * mean : 0.0;
    Hend3_ST::CalcuYtY();
  }
  TestedReduction(&_R0, &_rank0);
}

void Hend3_ST::FTestAll(const matrix& /*block*/, dvector& /*F*/, dvector& /*P*/) {}

void Hend3_ST::FValueAll(const matrix& /*block*/, dvector& /*F*/) {}

bool Hend3_ST::Degenerate(double value) { return IsEqual(value, 0.0) || Abs(value) > kHugeValue; }

// R1 and rank1 come from the base plus the block. The PushedBlocks object pops the block at the
// closing brace, before the mean squares are formed. Example: n = 100, rank0 = 3, a full-rank
// block of 2 columns gives df1 = 2 and df2 = 95.
double Hend3_ST::FTest(const matrix& block, double* F, bool wantP) {
  // A block without columns adds nothing to the base model: its test has no degrees of freedom.
  double R1 = _R0;
  double rank1 = _rank0;
  if (!block.empty()) {
    PushedBlocks tested(*this, {&block});
    TestedReduction(&R1, &rank1);
  }
  // Abs keeps rounding from turning a near-zero difference of reductions into a negative sum of
  // squares.
  _ms_e = Abs(_yty - R1);
  _ms_h = Abs(R1 - _R0);
  _df2 = _n - rank1;
  _df1 = Abs(rank1 - _rank0);

  *F = 0.0;
  // With a zero or huge degree of freedom the test is degenerate: F stays 0 and p is 1.
  if (Degenerate(_df1) || Degenerate(_df2)) return wantP ? 1.0 : 0.0;
  _ms_h /= _df1;
  _ms_e /= _df2;
  // F stays 0 unless both mean squares pass DegenerateMeanSquare against y'y / n.
  const double observed = _yty / _n;
  if (!DegenerateMeanSquare(_ms_h, observed) && !DegenerateMeanSquare(_ms_e, observed))
    *F = _ms_h / _ms_e;
  return wantP ? StatFunc::FProb(_df1, _df2, *F) : 0.0;
}

// Each call inverts X'X afresh for the current design, which may include blocks pushed after the
// fit.
void Hend3_ST::Residual(const double* v, double* out) {
  assert(DesignIntact());
  matrix xtx;
  DesignCrossProducts(xtx);
  mat_function::inverse_svdcmp(xtx, kRankTolerance);
  ResidualWith(xtx, v, out);
}

void Hend3_ST::ResponseResidual(const double* y, double* out) {
  assert(DesignIntact());
  matrix xtx;
  DesignCrossProducts(xtx);
  mat_function::inverse_svdcmp(xtx, kRankTolerance);
  // The constant test uses the current design's inverse, not that of the fitted base model.
  CentredResidualWith(xtx, SpansConstant(xtx), y, out);
}

// Example: with a column of ones in the design, b picks that column with coefficient 1, so the fit
// is 1 on every record and the check passes.
bool Hend3_ST::SpansConstant(const matrix& xtx_inverse) const {
  const int p = static_cast<int>(_X.size());
  if (p == 0 || _n == 0) return false;
  // b = (X'X)^- X'1; the constant is spanned when 1 - X b vanishes on every record.
  dvector xt1(p);
  for (int col = 0; col < p; ++col) xt1[col] = ColumnSum(_X[col], _n);
  dvector b(p, 0.0);
  for (int row = 0; row < p; ++row) {
    for (int col = 0; col < p; ++col) b[row] += xtx_inverse[col][row] * xt1[col];
  }
  for (int rec = 0; rec < _n; ++rec) {
    double fitted = 0.0;
    for (int col = 0; col < p; ++col) fitted += _X[col][rec] * b[col];
    // The negated comparison makes a NaN residual count as not spanning.
    if (!(Abs(1.0 - fitted) <= kConstantResidual)) return false;
  }
  return true;
}

// The mean is taken before any entry is written, and each out[rec] reads only v[rec], so out may
// alias v.
void Hend3_ST::CentreAbout(bool spans_constant, const double* v, double* out) const {
  const double mean = spans_constant ? ColumnSum(v, _n) / _n : 0.0;
  for (int rec = 0; rec < _n; ++rec) out[rec] = spans_constant ? v[rec] - mean : v[rec];
}

void Hend3_ST::CentredResidualWith(const matrix& xtx_inverse, bool spans_constant, const double* v,
                                   double* out) const {
  CentreAbout(spans_constant, v, out);
  // Passing out as both input and output is possible because ResidualWith forms X'v and b
  // completely before writing out.
  ResidualWith(xtx_inverse, out, out);
}

// One inversion of X'X serves all columns, and ResidualWith gives each column the same bits that
// Residual would.
void Hend3_ST::Residuals(const matrix& block, matrix& out) {
  assert(DesignIntact());
  matrix xtx;
  DesignCrossProducts(xtx);
  mat_function::inverse_svdcmp(xtx, kRankTolerance);
  out.resize(block.size());
  for (std::size_t col = 0; col < block.size(); ++col) {
    assert(static_cast<int>(block[col].size()) == _n);
    out[col].resize(_n);
    ResidualWith(xtx, block[col].data(), out[col].data());
  }
}

void Hend3_ST::ResidualWith(const matrix& xtx_inverse, const double* v, double* out) const {
  const int p = static_cast<int>(_X.size());
  dvector xtv(p);
  DesignTimesVector(v, xtv.data());
  // b = (X'X)^- X'v, the least-squares coefficients of v on the design.
  dvector b(p, 0.0);
  for (int row = 0; row < p; ++row) {
    for (int col = 0; col < p; ++col) b[row] += xtx_inverse[col][row] * xtv[col];
  }
  for (int rec = 0; rec < _n; ++rec) {
    double fitted = 0.0;
    for (int col = 0; col < p; ++col) fitted += _X[col][rec] * b[col];
    out[rec] = v[rec] - fitted;
  }
}

void Hend3_ST::Print(std::ostream& out) {
  out << "_n = " << _n << "\n";
  out << "Factor level number: \n";
  for (int levels : _level_num) out << levels << " ";
  out << "\n";
  out << "Data lines: \n";
  for (int rec = 0; rec < _n; ++rec) {
    out << _y[rec] << " ";
    for (const double* column : _X) out << column[rec] << " ";
    out << "\n";
  }
}

// Adding _mean_reduction back makes the reduction that of the response as given, not of the
// centred one.
void Hend3_ST::Reduction(double* R, double* rank) {
  ReductionOf(_y.data(), R, rank);
  *R += _mean_reduction;
}

void Hend3_ST::TestedReduction(double* R, double* rank) { ReductionOf(_y.data(), R, rank); }

// The rank is the value returned by inverse_svdcmp. R is (X'y)' (X'X)^- (X'y) with the
// pseudo-inverse built in place.
void Hend3_ST::ReductionOf(const double* y, double* R, double* rank) const {
  assert(DesignIntact());
  const int p = static_cast<int>(_X.size());
  matrix xtx;
  DesignCrossProducts(xtx);
  *rank = mat_function::inverse_svdcmp(xtx, kRankTolerance);
  dvector xty(p);
  DesignTimesVector(y, xty.data());
  *R = MatFunc::At_B_A(xty, xtx);
}

// Example: fit on 3 columns, then push a 2-column block: reuse = 3, so only entries touching
// columns 3 and 4 are summed again. Reused entries match fresh ones bit for bit because ColumnDot
// sums in a fixed order.
void Hend3_ST::DesignCrossProducts(matrix& xtx) const {
  const int p = static_cast<int>(_X.size());
  const int fitted = static_cast<int>(_fitted_cols.size());
  // The design keeps the fitted columns in front (PopBackX trims the list), so the fitted
  // entries are the leading block of X'X.
  int reuse = 0;
  while (reuse < p && reuse < fitted && _X[reuse] == _fitted_cols[reuse]) ++reuse;
  xtx.assign(p, dvector(p, 0.0));
  for (int col = 0; col < p; ++col) {
    for (int row = 0; row <= col; ++row) {
      xtx[col][row] = col < reuse ? _fitted_xtx[col][row] : ColumnDot(_X[row], _X[col], _n);
      xtx[row][col] = xtx[col][row];
    }
  }
}

// DesignCrossProducts runs while the old fit is still recorded, so a prefix shared with that fit
// is reused before the record is replaced.
void Hend3_ST::RememberFittedDesign() {
  matrix xtx;
  DesignCrossProducts(xtx);
  _fitted_xtx = std::move(xtx);
  _fitted_cols = _X;
}

void Hend3_ST::DesignTimesVector(const double* v, double* xtv) const {
  const int p = static_cast<int>(_X.size());
  for (int col = 0; col < p; ++col) xtv[col] = ColumnDot(_X[col], v, _n);
}

// An empty block is not recorded and returns 0, so callers must not count it when popping.
int Hend3_ST::PushBackX(const matrix& block) {
  const int columns = static_cast<int>(block.size());
  if (columns == 0) return 0;
  for (const dvector& column : block) {
    assert(static_cast<int>(column.size()) == _n);
    _X.push_back(column.data());
  }
  _level_num.push_back(columns);
  _block_src.push_back(&block);
  return columns;
}

// Trimming _fitted_cols means a column pushed later at a popped index cannot match a stale
// pointer, even if its storage reuses the same address.
void Hend3_ST::PopBackX(int k) {
  if (k > static_cast<int>(_level_num.size())) throw Error("Illegal operation! Hend3_ST::PopBackX");
  for (int block = 0; block < k; ++block) {
    _X.resize(_X.size() - _level_num.back());
    _level_num.pop_back();
    _block_src.pop_back();
  }
  if (_fitted_cols.size() > _X.size()) _fitted_cols.resize(_X.size());
}

// Clearing _fitted_cols sets reuse to 0; _fitted_xtx is left in place but is no longer read.
void Hend3_ST::ClearDesign() {
  _X.clear();
  _level_num.clear();
  _block_src.clear();
  _fitted_cols.clear();
}

void Hend3_ST::GetDF(double* df1, double* df2) const {
  *df1 = _df1;
  *df2 = _df2;
}

// Each recorded block's columns must still sit at the pushed addresses in push order. Resizing a
// caller's column changes its data pointer and fails here.
bool Hend3_ST::DesignIntact() const {
  if (_block_src.size() != _level_num.size()) return false;
  std::size_t col = 0;
  for (std::size_t block = 0; block < _level_num.size(); ++block) {
    const matrix& source = *_block_src[block];
    if (static_cast<int>(source.size()) != _level_num[block]) return false;
    for (const dvector& column : source) {
      if (col >= _X.size() || column.data() != _X[col++]) return false;
      if (static_cast<int>(column.size()) != _n) return false;
    }
  }
  return col == _X.size();
}

// The blocks are walked from the last column of _X backwards, matching both the block records and
// the column pointers.
bool Hend3_ST::DesignEndsWith(const std::vector<const matrix*>& blocks) const {
  if (_block_src.size() != _level_num.size() || blocks.size() > _level_num.size()) return false;
  std::size_t col = _X.size();
  for (std::size_t i = blocks.size(); i-- > 0;) {
    const matrix& block = *blocks[i];
    const std::size_t block_index = _level_num.size() - (blocks.size() - i);
    if (_block_src[block_index] != &block) return false;
    for (std::size_t c = block.size(); c-- > 0;) {
      if (col == 0 || _X[--col] != block[c].data()) return false;
    }
  }
  return true;
}

// Empty blocks are dropped first, because PushBackX records none for them and the destructor pops
// one block per entry.
Hend3_ST::PushedBlocks::PushedBlocks(Hend3_ST& owner, std::vector<const matrix*> blocks)
    : owner_(owner), blocks_(std::move(blocks)) {
  std::erase_if(blocks_, [](const matrix* block) { return block->empty(); });
  for (const matrix* block : blocks_) owner_.PushBackX(*block);
}

// Runs on normal exit and during exception unwinding, so a failed test still restores the design.
Hend3_ST::PushedBlocks::~PushedBlocks() {
  assert(owner_.DesignEndsWith(blocks_));
  owner_.PopBackX(static_cast<int>(blocks_.size()));
}
