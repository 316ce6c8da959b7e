// Norm kernels: sums and extremes of absolute values, Euclidean norms, and scaled p-norm walks.
#include "kernels/linalg/norms.h"
#include <cmath>
#include <limits>
#include <vector>
#include "core/exits.h"
#include "kernels/elements/compensated.h"
#include "kernels/linalg/band.h"
#include "kernels/linalg/scratch.h"
#include "kernels/linalg/sparse_store.h"
#include "values/memory.h"
#include "values/payload.h"

namespace {

// The modulus of re + i·im, scaled by the larger part so that it overflows only when the
// modulus itself does. A NaN part makes it NaN (an infinite part infinite).
double modulus(double x, double y) {
  double ax = std::fabs(x), ay = std::fabs(y);
  if (ax != ax || ay != ay) return std::isinf(ax) || std::isinf(ay) ? INFINITY : ax + ay;
  double m = ax > ay ? ax : ay;
  if (m == 0 || std::isinf(m)) return m;
  double p = x / m, q = y / m;
  return m * std::sqrt(p * p + q * q);
}

// Element magnitudes of the three kinds of walk.
struct RealMag {
  const double* x;
  size_t stride;
  double operator()(uint64_t i) const { return std::fabs(x[i * stride]); }
};
struct ModulusMag {
  const double* re;
  const double* im;
  size_t stride;
  double operator()(uint64_t i) const { return modulus(re[i * stride], im[i * stride]); }
};
// A sum of magnitudes that keeps the error of each addition (two-sum) beside it, so the
// rounded moduli, or magnitudes walked in an order the vector lanes cannot take, are summed
// to the last bit at the cost of a few additions off the sum's own chain. An infinite or NaN
// sum is the plain sum's.
struct MagnitudeTally {
  double s = 0.0, err = 0.0;
  void add(double a) {
    const double t = s + a, back = t - s;
    err += (s - (t - back)) + (a - back);
    s = t;
  }
  double value() const { return std::isfinite(s) ? s + err : s; }
};

template <class Mag>
double absSum(uint64_t n, Mag mag) {
  MagnitudeTally t;
  for (uint64_t i = 0; i < n; ++i) t.add(mag(i));
  return t.value();
}

// A NaN magnitude anywhere makes the largest NaN: it is the first NaN met.
template <class Mag>
double absMax(uint64_t n, Mag mag) {
  if (n == 0) return 0.0;
  double r = mag(0);
  for (uint64_t i = 1; i < n && r == r; ++i) {
    double a = mag(i);
    if (a > r || a != a) r = a;
  }
  return r;
}

// The scaled walk: scale is the largest magnitude so far and s the sum of (a/scale)^p. An
// element equal to the scale adds exactly 1, which keeps two infinities infinite.
template <bool Two, class Mag>
double scaledWalk(uint64_t n, Mag mag, double p) {
  if (n == 0) return 0.0;
  auto power = [p](double r) { return Two ? r * r : std::pow(r, p); };
  double scale = mag(0), s = 1.0;
  for (uint64_t i = 1; i < n; ++i) {
    double a = mag(i);
    if (a > scale) {
      s = power(scale / a) * s + 1.0;
      scale = a;
    } else if (scale > 0) {
      s = s + (a == scale ? 1.0 : power(a / scale));
    }
  }
  return (Two ? std::sqrt(s) : std::pow(s, 1.0 / p)) * scale;
}

template <class Mag>
double vecNorm(uint64_t n, Mag mag, double p) {
  if (p == 1) return absSum(n, mag);
  if (std::isinf(p)) return absMax(n, mag);
  if (p == 2) return scaledWalk<true>(n, mag, p);
  return scaledWalk<false>(n, mag, p);
}

// The largest of the sums, a NaN sum in any place making it NaN (the first such).
struct LargestSum {
  double r = 0.0;
  bool first = true;
  void take(double s) {
    if (first || s > r || (s != s && r == r)) r = s;
    first = false;
  }
};

// Largest column sum: the sums gather in one row-major pass.
template <class Mag>
double maxColumnSum(uint32_t nrows, uint32_t ncols, Mag mag) {
  if (ncols == 0) return 0.0;
  // The sums and their errors in arrays of their own, so the columns' two-sums go in lanes.
  std::vector<double> sums(workCount<double>(ncols), 0.0), errs(ncols, 0.0);
  double* __restrict s = sums.data();
  double* __restrict e = errs.data();
  for (uint32_t i = 0; i < nrows; ++i) {
    pollInterrupt();
    auto add = [s, e](uint32_t j, double a) {
      const double t = s[j] + a, back = t - s[j];
      e[j] += (s[j] - (t - back)) + (a - back);
      s[j] = t;
    };
    for (uint32_t j = 0; j < ncols; ++j) add(j, mag(uint64_t(i) * ncols + j));
  }
  LargestSum best;
  for (uint32_t j = 0; j < ncols; ++j) best.take(MagnitudeTally{s[j], e[j]}.value());
  return best.r;
}

template <class Mag>
double maxRowSum(uint32_t nrows, uint32_t ncols, Mag mag) {
  LargestSum best;
  for (uint32_t i = 0; i < nrows; ++i) {
    pollInterrupt();
    MagnitudeTally t;
    for (uint32_t j = 0; j < ncols; ++j) t.add(mag(uint64_t(i) * ncols + j));
    best.take(t.value());
  }
  return best.r;
}
// A real row is read in the vector lanes, compensated as a vector's 1-norm is.
template <>
double maxRowSum(uint32_t nrows, uint32_t ncols, RealMag mag) {
  LargestSum best;
  for (uint32_t i = 0; i < nrows; ++i) {
    pollInterrupt();
    best.take(magnitudeSum(ncols, mag.x + size_t(i) * ncols * mag.stride, mag.stride));
  }
  return best.r;
}

RealMag realOf(Value* x) { return {x->rdata, 1}; }
ModulusMag modulusOf(Value* x) { return {compParts(x)->re->rdata, compParts(x)->im->rdata, 1}; }

// The largest sum of |a| along the stored lines, or across them (one sum per position), each
// sum adding its entries in the order the dense walk meets them. Symmetric storage holds a
// row's entries from the diagonal on: each counts in its own position's sum and, off the
// diagonal, in its line's, and rows and columns then walk alike.
double sparseLargestSum(Value* s, bool alongLines) {
  const SparseMatrix* sp = spRec(s);
  LargestSum best;
  if (alongLines && !sp->symmetric) {
    for (uint32_t line = 0; line < sp->nlines; ++line) {
      pollInterrupt();
      best.take(absSum(sp->counts[line], RealMag{sp->values[line], 1}));
    }
    return best.r;
  }
  std::vector<MagnitudeTally> sums(workCount<MagnitudeTally>(sp->linelen));
  for (uint32_t line = 0; line < sp->nlines; ++line) {
    pollInterrupt();
    for (uint32_t p = 0; p < sp->counts[line]; ++p) {
      uint32_t k = uint32_t(sp->indices[line][p]);
      double a = std::fabs(sp->values[line][p]);
      sums[k].add(a);
      if (sp->symmetric && k > line) sums[line].add(a);
    }
  }
  for (const MagnitudeTally& t : sums) best.take(t.value());
  return best.r;
}

// The largest sum of |a| over the columns (byColumns) or the rows of a band, each from the
// band's first slot in it on.
double bandLargestSum(Value* b, bool byColumns) {
  const uint32_t n = b->nrows;
  const int32_t ku = bandKu(b);
  LargestSum best;
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t first = byColumns ? bandColFirst(b, k) : bandRowFirst(b, k);
    uint32_t last = byColumns ? bandColLast(b, k) : bandRowLast(b, k);
    MagnitudeTally sum;
    for (uint32_t m = first; m <= last; ++m) {
      uint32_t i = byColumns ? m : k, j = byColumns ? k : m;
      sum.add(std::fabs(b->rdata[size_t(int64_t(ku) - (int64_t(j) - int64_t(i))) * n + j]));
    }
    best.take(sum.value());
  }
  return best.r;
}

}  // namespace

double sparse_norm_1(Value* s) { return sparseLargestSum(s, spByCols(s)); }
double sparse_norm_inf(Value* s) { return sparseLargestSum(s, !spByCols(s)); }
double band_norm_1(Value* b) { return bandLargestSum(b, true); }
double band_norm_inf(Value* b) { return bandLargestSum(b, false); }

double rvecnorm(uint32_t n, const double* x, double p) {
  if (p == 1) return magnitudeSum(n, x, 1);
  if (p == 2) return euclideanNorm(x, n, nullptr, 0);
  return vecNorm(n, RealMag{x, 1}, p);
}
double cvecnorm(uint32_t n, const double* re, const double* im, double p) {
  if (p == 2) return euclideanNorm(re, n, im, n);
  return vecNorm(n, ModulusMag{re, im, 1}, p);
}

double rmatnorm(const double* a, uint32_t nrows, uint32_t ncols, double p) {
  if (std::isinf(p)) return maxRowSum(nrows, ncols, RealMag{a, 1});
  return maxColumnSum(nrows, ncols, RealMag{a, 1});
}
double cmatnorm(const double* re, const double* im, uint32_t nrows, uint32_t ncols, double p) {
  if (std::isinf(p)) return maxRowSum(nrows, ncols, ModulusMag{re, im, 1});
  return maxColumnSum(nrows, ncols, ModulusMag{re, im, 1});
}

double rm_norm_vec_1(Value* x) { return magnitudeSum(x->len, x->rdata, 1); }
double rm_norm_vec_2(Value* x) { return euclideanNorm(x->rdata, x->len, nullptr, 0); }
double rm_norm_vec_p(Value* x, double p) { return scaledWalk<false>(x->len, realOf(x), p); }
double rm_norm_vec_inf(Value* x) { return absMax(x->len, realOf(x)); }
double cm_norm_vec_1(Value* x) { return absSum(x->len, modulusOf(x)); }
double cm_norm_vec_2(Value* x) { return euclideanNorm(compParts(x)->re->rdata, x->len, compParts(x)->im->rdata, x->len); }
double cm_norm_vec_p(Value* x, double p) { return scaledWalk<false>(x->len, modulusOf(x), p); }
double cm_norm_vec_inf(Value* x) { return absMax(x->len, modulusOf(x)); }

double rm_norm_1(Value* x) { return maxColumnSum(x->nrows, x->ncols, realOf(x)); }
double rm_norm_inf(Value* x) { return maxRowSum(x->nrows, x->ncols, realOf(x)); }
double rm_norm_fro(Value* x) { return euclideanNorm(x->rdata, x->len, nullptr, 0); }
double cm_norm_1(Value* x) { return maxColumnSum(x->nrows, x->ncols, modulusOf(x)); }
double cm_norm_inf(Value* x) { return maxRowSum(x->nrows, x->ncols, modulusOf(x)); }
double cm_norm_fro(Value* x) { return euclideanNorm(compParts(x)->re->rdata, x->len, compParts(x)->im->rdata, x->len); }
