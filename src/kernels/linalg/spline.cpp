// Tridiagonal systems, the coefficients of interpolating cubic splines, and their evaluation.
#include "kernels/linalg/spline.h"
#include <cmath>
#include "values/counted_array.h"

namespace {

// The cubic pieces from the second derivatives M at the nodes.
void coefficientsFromCurvatures(const double* x, const double* y, uint32_t n, const double* M,
                                double* coeff) {
  for (uint32_t i = 0; i + 1 < n; ++i) {
    double h = x[i + 1] - x[i], s = (y[i + 1] - y[i]) / h;
    double* c = coeff + 4 * static_cast<size_t>(i);
    c[0] = y[i];
    c[1] = s - (M[i + 1] / 6 + M[i] / 3) * h;
    c[2] = M[i] / 2;
    c[3] = (M[i + 1] - M[i]) / h / 6;
  }
}

double width(const double* x, uint32_t i) { return x[i + 1] - x[i]; }
double slope(const double* x, const double* y, uint32_t i) { return (y[i + 1] - y[i]) / (x[i + 1] - x[i]); }

}  // namespace

// Elimination without pivoting: x := the solution; diag is overwritten. sub[i] is entry
// (i+1, i), sup[i] entry (i, i+1).
static void tridiag_solve(int32_t n, const double* sub, const double* sup, double* diag, const double* rhs,
                          double* x) {
  if (n <= 0) return;
  x[0] = rhs[0];
  for (int32_t i = 0; i < n - 1; ++i) {
    double f = sub[i] / diag[i];
    diag[i + 1] -= sup[i] * f;
    x[i + 1] = rhs[i + 1] - x[i] * f;
  }
  x[n - 1] /= diag[n - 1];
  for (int32_t i = n - 2; i >= 0; --i) x[i] = (x[i] - x[i + 1] * sup[i]) / diag[i];
}

void calc_spline_coeff(const double* x, const double* y, uint32_t n, const double* d0, const double* dn,
                       double* coeff) {
  CountedArray<double> nwork(3 * static_cast<uint64_t>(n)), n1work(2 * static_cast<uint64_t>(n - 1));
  double *diag = nwork.data(), *rhs = diag + n, *M = rhs + n;
  double *sub = n1work.data(), *sup = sub + (n - 1);
  for (uint32_t i = 0; i + 3 <= n; ++i) {
    double h = width(x, i);
    sup[i] = h;
    sub[i] = h;
    diag[i + 1] = 2 * (x[i + 2] - x[i]);
    rhs[i + 1] = 6 * (slope(x, y, i + 1) - slope(x, y, i));
  }
  if (d0) {
    diag[0] = 2 * width(x, 0);
    sup[0] = width(x, 0);
    rhs[0] = 6 * (slope(x, y, 0) - *d0);
  } else {
    diag[0] = 1;
    sup[0] = 0;
    rhs[0] = 0;
  }
  if (dn) {
    diag[n - 1] = 2 * width(x, n - 2);
    sub[n - 2] = width(x, n - 2);
    rhs[n - 1] = 6 * (*dn - slope(x, y, n - 2));
  } else {
    diag[n - 1] = 1;
    sub[n - 2] = 0;
    rhs[n - 1] = 0;
  }
  sup[n - 2] = width(x, n - 2);
  tridiag_solve(static_cast<int32_t>(n), sub, sup, diag, rhs, M);
  coefficientsFromCurvatures(x, y, n, M, coeff);
}

// The periodic system has M[n-1] = M[0]; with it eliminated, the p = n-1 unknowns form a
// cyclic tridiagonal system (row r: h[r-1] M[r-1] + 2(h[r-1] + h[r]) M[r] + h[r] M[r+1] =
// 6(s[r] - s[r-1]), indices mod p). It is solved in O(n) by the Sherman-Morrison correction
// of a tridiagonal one, and with two or three nodes, where the wrapped entries fall on the
// same places and add up, directly.
void calc_cyclic_spline_coeff(const double* x, const double* y, uint32_t n, double* coeff) {
  uint32_t p = n - 1;
  CountedArray<double> work(6 * static_cast<uint64_t>(n));
  double *M = work.data(), *diag = M + n, *rhs = diag + n, *sub = rhs + n, *sup = sub + n, *z = sup + n;
  for (uint32_t r = 0; r < p; ++r) {
    uint32_t prev = r == 0 ? p - 1 : r - 1;
    diag[r] = 2 * (width(x, prev) + width(x, r));
    sub[r] = width(x, prev);  // column r-1 mod p
    sup[r] = width(x, r);     // column r+1 mod p
    rhs[r] = 6 * (slope(x, y, r) - slope(x, y, prev));
  }
  if (p == 1) {
    M[0] = 0;
  } else if (p == 2) {
    double a = diag[0], b = sub[0] + sup[0], c = sub[1] + sup[1], d = diag[1];
    double det = a * d - b * c;
    M[0] = (rhs[0] * d - b * rhs[1]) / det;
    M[1] = (a * rhs[1] - c * rhs[0]) / det;
  } else {
    double beta = sub[0], alpha = sup[p - 1];  // the corners (0, p-1) and (p-1, 0)
    double gamma = -diag[0];
    diag[0] -= gamma;
    diag[p - 1] -= alpha * beta / gamma;
    // tridiag_solve wants sub[i] as entry (i+1, i): shift the row-indexed lower entries.
    for (uint32_t r = 0; r + 1 < p; ++r) sub[r] = sub[r + 1];
    CountedArray<double> dcopy(p);
    double* d2 = dcopy.data();
    for (uint32_t r = 0; r < p; ++r) d2[r] = diag[r];
    tridiag_solve(static_cast<int32_t>(p), sub, sup, diag, rhs, M);
    for (uint32_t r = 0; r < p; ++r) rhs[r] = 0;
    rhs[0] = gamma;
    rhs[p - 1] = alpha;
    tridiag_solve(static_cast<int32_t>(p), sub, sup, d2, rhs, z);
    double fact = (M[0] + beta * M[p - 1] / gamma) / (1 + z[0] + beta * z[p - 1] / gamma);
    for (uint32_t r = 0; r < p; ++r) M[r] -= fact * z[r];
  }
  M[n - 1] = M[0];
  coefficientsFromCurvatures(x, y, n, M, coeff);
}

// The end conditions M1 - M0 = h0/h1 (M2 - M1) and its mirror eliminate M0 and M[n-1] from
// the first and last interior rows, which leaves a tridiagonal system in M1 .. M[n-2].
void calc_notaknot_spline_coeff(const double* x, const double* y, uint32_t n, double* coeff) {
  if (n < 3) {
    calc_spline_coeff(x, y, n, nullptr, nullptr, coeff);
    return;
  }
  CountedArray<double> work(5 * static_cast<uint64_t>(n));
  double *M = work.data(), *diag = M + n, *rhs = diag + n, *sub = rhs + n, *sup = sub + n;
  if (n == 3) {
    double c = 2 * (slope(x, y, 1) - slope(x, y, 0)) / (x[2] - x[0]);
    M[0] = M[1] = M[2] = c;
    coefficientsFromCurvatures(x, y, n, M, coeff);
    return;
  }
  uint32_t N = n - 2;  // unknowns M[1] .. M[n-2], row k for M[k+1]
  for (uint32_t k = 0; k < N; ++k) {
    uint32_t r = k + 1;
    double a = width(x, r - 1), b = width(x, r);
    sub[k] = a;  // row-indexed for now: coefficient of M[r-1]
    diag[k] = 2 * (a + b);
    sup[k] = b;
    rhs[k] = 6 * (slope(x, y, r) - slope(x, y, r - 1));
  }
  double h0 = width(x, 0), h1 = width(x, 1);
  diag[0] = (h0 + h1) * (h0 + 2 * h1);
  sup[0] = h1 * h1 - h0 * h0;
  rhs[0] *= h1;
  double a = width(x, n - 3), b = width(x, n - 2);
  sub[N - 1] = a * a - b * b;
  diag[N - 1] = (a + b) * (2 * a + b);
  rhs[N - 1] *= a;
  for (uint32_t k = 0; k + 1 < N; ++k) sub[k] = sub[k + 1];
  tridiag_solve(static_cast<int32_t>(N), sub, sup, diag, rhs, M + 1);
  M[0] = ((h0 + h1) * M[1] - h0 * M[2]) / h1;
  M[n - 1] = ((a + b) * M[n - 2] - b * M[n - 3]) / a;
  coefficientsFromCurvatures(x, y, n, M, coeff);
}

int spline_eval(const double* x, const double* coeff, double* out, uint32_t m, uint32_t n, double point) {
  uint32_t k = 0;
  if (std::isnan(point) || point <= x[0]) {
    k = 0;
  } else if (point >= x[n - 2]) {
    k = n - 2;
  } else {
    uint32_t lo = 0, hi = n - 2;
    // Ascending nodes end the search within log2(n) steps; the bound keeps nodes that are
    // not ascending (a spline spawned by hand) from looping.
    for (int step = 0; step < 70; ++step) {
      uint32_t mid = (lo + hi) / 2;
      if (point <= x[mid]) {
        hi = mid;
        if (mid > 0 && x[mid - 1] <= point) {
          k = mid - 1;
          break;
        }
      } else {
        lo = mid;
        if (point <= x[mid + 1]) {
          k = mid;
          break;
        }
      }
      k = lo;
    }
  }
  double t = point - x[k];
  const double* row = coeff + 4 * (static_cast<size_t>(k) * m);
  for (uint32_t c = 0; c < m; ++c, row += 4) out[c] = ((row[3] * t + row[2]) * t + row[1]) * t + row[0];
  return 0;
}
