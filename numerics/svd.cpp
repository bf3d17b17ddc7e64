// Singular value decomposition (Golub-Reinsch) with the Moore-Penrose pseudo-inverse built on
// it, and Crout's LU decomposition used for the determinants of residual matrices.
#include "numerics/svd.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Number of implicit-shift QR sweeps allowed per singular value; a value still unsplit after
// them keeps what it reached.
constexpr int kMaxSweeps = 30;

// A pivot of Crout's elimination that is zero within EPSILON is replaced by this value, so
// that a singular residual matrix still yields a (near-zero) determinant.
constexpr double kTinyPivot = 1e-8;

// Householder reduction of a (m rows of n entries) to upper bidiagonal form: the diagonal goes
// to w, the super-diagonal to rv1 (rv1[i] couples positions i-1 and i; rv1[0] is zero). The
// reflection vectors stay in a.
void Bidiagonalise(matrix& a, dvector& w, dvector& rv1) {
  const std::size_t m = a.size();
  const std::size_t n = w.size();
  double g = 0.0;
  double scale = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t next = i + 1;
    rv1[i] = scale * g;
    g = 0.0;
    scale = 0.0;
    double s = 0.0;
    // Left reflection: zero the column below the diagonal.
    if (i < m) {
      for (std::size_t row = i; row < m; ++row) scale += Abs(a[row][i]);
      if (NotEqual(scale, 0.0)) {
        for (std::size_t row = i; row < m; ++row) {
          a[row][i] /= scale;
          s += a[row][i] * a[row][i];
        }
        const double f = a[i][i];
        g = -Sign(std::sqrt(s), f);
        const double h = f * g - s;
        a[i][i] = f - g;
        for (std::size_t col = next; col < n; ++col) {
          double dot = 0.0;
          for (std::size_t row = i; row < m; ++row) dot += a[row][i] * a[row][col];
          const double factor = dot / h;
          for (std::size_t row = i; row < m; ++row) a[row][col] += factor * a[row][i];
        }
        for (std::size_t row = i; row < m; ++row) a[row][i] *= scale;
      }
    }
    w[i] = scale * g;
    g = 0.0;
    scale = 0.0;
    s = 0.0;
    // Right reflection: zero the row beyond the super-diagonal.
    if (i < m && i + 1 != n) {
      for (std::size_t col = next; col < n; ++col) scale += Abs(a[i][col]);
      if (NotEqual(scale, 0.0)) {
        for (std::size_t col = next; col < n; ++col) {
          a[i][col] /= scale;
          s += a[i][col] * a[i][col];
        }
        const double f = a[i][next];
        g = -Sign(std::sqrt(s), f);
        const double h = f * g - s;
        a[i][next] = f - g;
        for (std::size_t col = next; col < n; ++col) rv1[col] = a[i][col] / h;
        for (std::size_t row = next; row < m; ++row) {
          double dot = 0.0;
          for (std::size_t col = next; col < n; ++col) dot += a[row][col] * a[i][col];
          for (std::size_t col = next; col < n; ++col) a[row][col] += dot * rv1[col];
        }
        for (std::size_t col = next; col < n; ++col) a[i][col] *= scale;
      }
    }
  }
}

// Builds v, the product of the right-hand reflections, from the reflection vectors held in
// the rows of a. The scale g of reflection i is the super-diagonal element rv1[i + 1].
void AccumulateRight(const matrix& a, const dvector& rv1, matrix& v) {
  const std::size_t n = v.size();
  std::size_t next = n;
  double g = 0.0;
  for (std::size_t i = n; i-- > 0;) {
    if (i + 1 < n) {
      // Exactly the reflections that Bidiagonalise made: its scale test passed exactly where g
      // is not 0 (a test against EPSILON would drop a reflection of a tiny row that was made).
      if (g != 0.0) {
        // The double division guards against underflow.
        for (std::size_t col = next; col < n; ++col) v[col][i] = (a[i][col] / a[i][next]) / g;
        for (std::size_t col = next; col < n; ++col) {
          double dot = 0.0;
          for (std::size_t k = next; k < n; ++k) dot += a[i][k] * v[k][col];
          for (std::size_t k = next; k < n; ++k) v[k][col] += dot * v[k][i];
        }
      }
      for (std::size_t col = next; col < n; ++col) {
        v[i][col] = 0.0;
        v[col][i] = 0.0;
      }
    }
    v[i][i] = 1.0;
    g = rv1[i];
    next = i;
  }
}

// Turns a into u, the product of the left-hand reflections, in place.
void AccumulateLeft(matrix& a, const dvector& w) {
  const std::size_t m = a.size();
  const std::size_t n = w.size();
  for (std::size_t i = std::min(m, n); i-- > 0;) {
    const std::size_t next = i + 1;
    double g = w[i];
    for (std::size_t col = next; col < n; ++col) a[i][col] = 0.0;
    // As in AccumulateRight: exactly the reflections that were made.
    if (g != 0.0) {
      g = 1.0 / g;
      for (std::size_t col = next; col < n; ++col) {
        double dot = 0.0;
        for (std::size_t row = next; row < m; ++row) dot += a[row][i] * a[row][col];
        const double factor = (dot / a[i][i]) * g;
        for (std::size_t row = i; row < m; ++row) a[row][col] += factor * a[row][i];
      }
      for (std::size_t row = i; row < m; ++row) a[row][i] *= g;
    } else {
      for (std::size_t row = i; row < m; ++row) a[row][i] = 0.0;
    }
    a[i][i] += 1.0;
  }
}

// Applies the plane rotation (c, s) to columns j and i of x: x_j <- c x_j + s x_i,
// x_i <- c x_i - s x_j, over every row.
void RotateColumns(matrix& x, std::size_t j, std::size_t i, double c, double s) {
  for (auto& row : x) {
    const double xj = row[j];
    const double xi = row[i];
    row[j] = xj * c + xi * s;
    row[i] = xi * c - xj * s;
  }
}

// Diagonalises the bidiagonal matrix (w, rv1) by implicit-shift QR sweeps, updating u (in a)
// and v. Elements below tol in magnitude count as zero; exact zeros always do, and the first
// super-diagonal element (zero by construction) always splits.
void Diagonalise(matrix& a, dvector& w, dvector& rv1, matrix& v, double tol) {
  const std::size_t n = w.size();
  const auto negligible = [tol](double x) { return x == 0.0 || Abs(x) < tol; };
  for (std::size_t k = n; k-- > 0;) {
    for (int sweep = 1; sweep <= kMaxSweeps; ++sweep) {
      // Find the block l..k whose super-diagonal has no negligible element.
      std::size_t l = k;
      bool cancel = false;
      for (;; --l) {
        if (l == 0 || negligible(rv1[l])) break;
        if (negligible(w[l - 1])) {
          cancel = true;
          break;
        }
      }
      if (cancel) {
        // w[l-1] is zero: rotate rv1[l] away so that the matrix splits at l.
        const std::size_t nm = l - 1;
        double c = 0.0;
        double s = 1.0;
        for (std::size_t i = l; i <= k; ++i) {
          const double f = s * rv1[i];
          rv1[i] = c * rv1[i];
          if (negligible(f)) break;
          const double g = w[i];
          double h = nr_function::pythag(f, g);
          w[i] = h;
          h = 1.0 / h;
          c = g * h;
          s = -f * h;
          RotateColumns(a, nm, i, c, s);
        }
      }
      double z = w[k];
      if (l == k) {
        // Converged: singular values are made non-negative.
        if (z < 0.0) {
          w[k] = -z;
          for (auto& row : v) row[k] = -row[k];
        }
        break;
      }
      // Shift from the trailing 2 x 2 block, then one chase of the bulge from l to k.
      double x = w[l];
      double y = w[k - 1];
      double g = rv1[k - 1];
      double h = rv1[k];
      double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
      g = nr_function::pythag(f, 1.0);
      f = ((x - z) * (x + z) + h * ((y / (f + Sign(g, f))) - h)) / x;
      double c = 1.0;
      double s = 1.0;
      for (std::size_t j = l; j < k; ++j) {
        const std::size_t i = j + 1;
        g = rv1[i];
        y = w[i];
        h = s * g;
        g = c * g;
        z = nr_function::pythag(f, h);
        rv1[j] = z;
        if (z != 0.0) {
          c = f / z;
          s = h / z;
        } else {
          // pythag reads both below EPSILON as zero: nothing is left to rotate away.
          c = 1.0;
          s = 0.0;
        }
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        RotateColumns(v, j, i, c, s);
        z = nr_function::pythag(f, h);
        w[j] = z;
        if (z != 0.0) {
          z = 1.0 / z;
          c = f * z;
          s = h * z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        RotateColumns(a, j, i, c, s);
      }
      rv1[l] = 0.0;
      rv1[k] = f;
      w[k] = x;
    }
  }
}

}  // namespace

namespace nr_function {

double pythag(double a, double b) {
  const double absa = Abs(a);
  const double absb = Abs(b);
  if (absa > absb) return absa * std::sqrt(1.0 + Sqr(absb / absa));
  if (IsEqual(absb, 0.0)) return 0.0;
  return absb * std::sqrt(1.0 + Sqr(absa / absb));
}

void svdcmp(matrix& a, dvector& w, matrix& v, double tol) {
  if (a.empty()) throw Error("Can not SVD this matrix! nr_function::svdcmp");
  const std::size_t n = a[0].size();
  for (const auto& row : a) {
    if (row.size() != n) throw Error("Can not SVD this matrix! nr_function::svdcmp");
  }
  w.assign(n, 0.0);
  v.assign(n, dvector(n, 0.0));
  dvector rv1(n, 0.0);
  Bidiagonalise(a, w, rv1);
  AccumulateRight(a, rv1, v);
  AccumulateLeft(a, w);
  Diagonalise(a, w, rv1, v, tol);
}

}  // namespace nr_function

namespace mat_function {

double inverse_svdcmp(matrix& A, double tol) {
  const std::size_t k = A.size();
  if (k == 0) throw Error("Can not inverse this matrix! mat_function::inverse_svdcmp");
  for (const auto& column : A) {
    if (column.size() != k)
      throw Error("Can not inverse this matrix! mat_function::inverse_svdcmp");
  }
  matrix U = A;
  dvector w(k, 0.0);
  matrix V(k, dvector(k, 0.0));
  nr_function::svdcmp(U, w, V, tol);
  for (std::size_t c = 0; c < k; ++c) {
    for (std::size_t r = 0; r < k; ++r) {
      double sum = 0.0;
      for (std::size_t s = 0; s < k; ++s) {
        if (Abs(w[s]) > tol) sum += U[r][s] * V[c][s] / w[s];
      }
      A[c][r] = sum;
    }
  }
  double rank = 0.0;
  for (double ws : w) {
    if (Abs(ws) > tol) rank += 1.0;
  }
  return rank;
}

}  // namespace mat_function

void ludcmp(matrix& a, ivector& indx, double& d) {
  const std::size_t n = a.size();
  assert(std::all_of(a.begin(), a.end(), [n](const dvector& row) { return row.size() == n; }));
  if (indx.size() < n) indx.resize(n);
  d = 1.0;
  // Implicit pivoting: each row is compared after scaling by its largest element.
  dvector row_scale(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    double largest = 0.0;
    for (std::size_t j = 0; j < n; ++j) largest = Max(largest, Abs(a[i][j]));
    if (IsEqual(largest, 0.0)) throw Error("Singular matrix in routine ludcmp");
    row_scale[i] = 1.0 / largest;
  }
  for (std::size_t j = 0; j < n; ++j) {
    // Upper factor above the diagonal: u_ij = a_ij - sum_{k<i} l_ik u_kj.
    for (std::size_t i = 0; i < j; ++i) {
      double sum = a[i][j];
      for (std::size_t k = 0; k < i; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
    }
    // Candidates for the pivot on and below the diagonal; the last of equal ones wins.
    double best = 0.0;
    std::size_t pivot = j;
    for (std::size_t i = j; i < n; ++i) {
      double sum = a[i][j];
      for (std::size_t k = 0; k < j; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
      const double scaled = row_scale[i] * Abs(sum);
      if (scaled >= best) {
        best = scaled;
        pivot = i;
      }
    }
    if (pivot != j) {
      for (std::size_t k = 0; k < n; ++k) std::swap(a[pivot][k], a[j][k]);
      d = -d;
      row_scale[pivot] = row_scale[j];
    }
    indx[j] = static_cast<int>(pivot);
    if (IsEqual(a[j][j], 0.0)) a[j][j] = kTinyPivot;
    if (j + 1 != n) {
      const double inverse_pivot = 1.0 / a[j][j];
      for (std::size_t i = j + 1; i < n; ++i) a[i][j] *= inverse_pivot;
    }
  }
}
