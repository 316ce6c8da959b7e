// Gauss-Kronrod G7/K15 rule, range substitutions and adaptive bisection.
#include "kernels/numeric/gauss_kronrod.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#include "kernels/linalg/norms.h"
#include "core/exits.h"
#include "kernels/numeric/workbuf.h"
#include "platform/finite_test.h"

const double abscissa[15] = {
    -0.991455371120812639206854697526329, -0.949107912342758524526189684047851,
    -0.864864423359769072789712788640926, -0.741531185599394439863864773280788,
    -0.586087235467691130294144845693013, -0.405845151377397166906606412076961,
    -0.207784955007898467600689403773245, 0.0,
    0.207784955007898467600689403773245,  0.405845151377397166906606412076961,
    0.586087235467691130294144845693013,  0.741531185599394439863864773280788,
    0.864864423359769072789712788640926,  0.949107912342758524526189684047851,
    0.991455371120812639206854697526329};

const double weights15[15] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714,
    0.204432940075298892414161999234649, 0.190350578064785409913256402421014,
    0.169004726639267902826583426598550, 0.140653259715525918745189590510238,
    0.104790010322250183839876322541518, 0.063092092629978553290700663189204,
    0.022935322010529224963732008058970};

const double weights7[7] = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975, 0.417959183673469387755102040816327,
    0.381830050505118944950369775488975, 0.279705391489276667901467771423780,
    0.129484966168869693270611432679082};

namespace {

struct Substitution {
  double (*phi)(double t, double c);
  double (*dphi)(double t, double c);
  bool partsApart;  // a complex matrix's parts leave the sums one by one
};

// Indexed by GkDriver.
constexpr Substitution kSubstitutions[] = {
    {[](double t, double) { return t; }, [](double, double) { return 1.0; }, true},
    {[](double t, double c) { double u = t / (1 - t); return c + u * u; },
     [](double t, double) { double s = 1 - t; return 2 * t / (s * s * s); }, false},
    {[](double t, double c) { double u = t / (1 + t); return c - u * u; },
     [](double t, double) { double s = 1 + t; return -2 * t / (s * s * s); }, false},
    {[](double t, double) { return t / (1 - t * t); },
     [](double t, double) { double s = 1 - t * t; return (1 + t * t) / (s * s); }, false},
};

// Narrower than this many units of the last place of its ends, an interval is not halved.
constexpr double kNarrowest = 64 * 2.220446049250313e-16;
// Rounding in the rule's sums: a change of an estimate below this share of its weighted sum of
// |f| may be rounding alone.
constexpr double kRoundingSums = 50 * 2.220446049250313e-16;

inline bool counts(double g) { return !vIsInf(g); }

// The numbers a pass over an integrand's values handles between two polls of the interrupt: an
// integrand of millions of numbers takes many passes at each node, each of them long, and the
// time between two polls must not grow with the count (a millisecond or so of the slowest pass).
constexpr uint32_t kPollStride = uint32_t{1} << 16;

// f(from, to) over [0, n) in strides, polling before each.
template <class F>
void inStrides(uint64_t n, F f) {
  for (uint64_t from = 0; from < n; from += kPollStride) {
    pollInterrupt();
    f(from, std::min<uint64_t>(n, from + kPollStride));
  }
}

void clearPolled(double* v, uint64_t n) {
  inStrides(n, [&](uint64_t from, uint64_t to) { std::memset(v + from, 0, (to - from) * sizeof(double)); });
}


// Adds weight * g into the sums for every number that counts; false when one did not.
bool addReal(uint32_t n, const double* g, double wk, double wg, bool gauss, double* K, double* G) {
  bool all = true;
  inStrides(n, [&](uint64_t from, uint64_t to) {
    for (uint64_t i = from; i < to; ++i) {
      if (!counts(g[i])) {
        all = false;
        continue;
      }
      K[i] += wk * g[i];
      if (gauss) G[i] += wg * g[i];
    }
  });
  return all;
}

// Scales the values at a node by the substitution's factor; answers the largest |value| that
// counts, or `largest` if more.
double scaleTakingLargest(uint32_t n, double* v, double fac, double largest) {
  inStrides(n, [&](uint64_t from, uint64_t to) {
    for (uint64_t i = from; i < to; ++i) {
      v[i] *= fac;
      if (counts(v[i])) largest = std::fmax(largest, std::fabs(v[i]));
    }
  });
  return largest;
}

// The size of an estimate's error, K - G or a change of K: |v| for one real number, the
// largest |v_i| for n, the modulus for one complex number, the largest modulus for n.
double estimateNorm(uint32_t n, bool complex, const double* v) {
  if (complex) return n == 1 ? std::hypot(v[0], v[1]) : cvecnorm(n, v, v + n, INFINITY);
  double e = 0;
  inStrides(n, [&](uint64_t from, uint64_t to) {
    for (uint64_t i = from; i < to; ++i) e = std::fmax(e, std::fabs(v[i]));
  });
  return n == 1 ? std::fabs(v[0]) : e;
}

// The interval table of one integration; every array of numbers per interval grows by
// doubling. Beside each interval's ends, error and estimate: how much the bisection that made it
// changed the estimate of its parent (-1 for the first interval), and the rule's weighted sum of
// |f|, the scale of its rounding. Each estimate vector is a block of its own: growing the table
// copies none of them, which for an integrand of millions of numbers would copy gigabytes
// between two polls of the interrupt.
struct IntervalTable {
  WorkBuf<double> left, right, err, change, absSum;
  std::vector<std::unique_ptr<WorkBuf<double>>> est;
  uint64_t room = 0;
  uint32_t count = 0;
  uint32_t width = 0;  // numbers in each estimate vector

  void reserve(uint64_t r) {
    left.resize(r);
    right.resize(r);
    err.resize(r);
    change.resize(r);
    absSum.resize(r);
    est.resize(r);
    room = r;
  }
  double* vec(uint32_t k) {
    if (!est[k]) est[k] = std::make_unique<WorkBuf<double>>();
    est[k]->resize(width);
    return est[k]->data();
  }
  // From n real numbers to n real parts and n zero imaginary parts per interval.
  void widen(uint32_t n) {
    width = 2 * n;
    for (uint32_t k = 0; k < count; ++k) {
      pollInterrupt();
      vec(k);
    }
  }
};

// One application of the rule on [a, b]: est receives the Kronrod estimate (n numbers, or
// n real parts then n imaginary parts once *complex is set, which a complex value sets) and
// the result is the error estimate, +inf when a value was left out of the sums (no rule can
// tell what it would have added). *absSum receives the rule applied to the largest |value| at
// each node. work holds 4n doubles.
double gkApply(const GkIntegrand& f, GkDriver d, double a, double b, double c, bool* complex,
               double* est, double* work, double* absSum) {
  const Substitution& sub = kSubstitutions[d];
  uint32_t n = f.n;
  double hl = (b - a) * 0.5, mc = (a + b) * 0.5;
  double* re = work;
  double* im = work + n;
  double* G = work + 2 * n;  // 2n Gauss sums beside the Kronrod sums in est
  clearPolled(est, 2 * uint64_t(n));
  clearPolled(G, 2 * uint64_t(n));
  bool all = true;  // every number counted
  double weightedAbs = 0;
  for (int k = 0; k < 15; ++k) {
    pollInterrupt();  // a wide integrand takes long at each node, beside what f itself takes
    double t = abscissa[k] * hl + mc;
    double fac = sub.dphi(t, c);
    GkValue kind = f.eval(f.ctx, sub.phi(t, c), re, im);
    bool gauss = k & 1;
    double wk = weights15[k], wg = gauss ? weights7[k / 2] : 0.0;
    double largest = scaleTakingLargest(n, re, fac, 0);
    if (kind == GkValue::Real) {
      all = addReal(n, re, wk, wg, gauss, est, G) && all;
      weightedAbs += wk * largest;
      continue;
    }
    *complex = true;
    largest = scaleTakingLargest(n, im, fac, largest);
    weightedAbs += wk * largest;
    if (kind == GkValue::ComplexMatrix && sub.partsApart) {
      all = addReal(n, re, wk, wg, gauss, est, G) && all;
      all = addReal(n, im, wk, wg, gauss, est + n, G + n) && all;
      continue;
    }
    inStrides(n, [&](uint64_t from, uint64_t to) {
      for (uint64_t i = from; i < to; ++i) {
        if (!counts(re[i]) || !counts(im[i])) {
          all = false;
          continue;
        }
        est[i] += wk * re[i];
        est[n + i] += wk * im[i];
        if (gauss) {
          G[i] += wg * re[i];
          G[n + i] += wg * im[i];
        }
      }
    });
  }
  uint32_t w = *complex ? 2 * n : n;
  inStrides(w, [&](uint64_t from, uint64_t to) {
    for (uint64_t i = from; i < to; ++i) {
      est[i] *= hl;
      G[i] = est[i] - G[i] * hl;  // K - G
    }
  });
  if (absSum) *absSum = weightedAbs * std::fabs(hl);
  // A value left out of the sums leaves the estimate with an error no rule can tell.
  if (!all) return INFINITY;
  double e = estimateNorm(n, *complex, G);
  return std::isnan(e) ? INFINITY : e;
}

// The error left in an estimate that successive bisections at one place keep changing: each
// halving there changed the sum by `change` after `before` the time before, so the changes
// shrink by r = change / before a halving, and what the halvings still to come would add is
// change * r / (1 - r). A singular end, an integrable singularity inside the range or a slow
// algebraic tail makes r approach 1, and the rule's own error estimate, from points that never
// come close enough, then misses most of it; r >= 1 (nothing shrinks: a divergent integral)
// leaves the error unbounded. Changes at the rounding level of the interval say nothing.
double chainError(double change, double before, double rounding) {
  if (std::isnan(change)) return INFINITY;
  if (!(change > rounding) || before < 0) return 0;
  if (!(before > rounding)) return INFINITY;
  double r = change / before;
  return r >= 1 ? INFINITY : change * r / (1 - r);
}

}  // namespace

void copyPolled(double* to, const double* from, uint64_t n) {
  inStrides(n, [&](uint64_t lo, uint64_t hi) { std::memcpy(to + lo, from + lo, (hi - lo) * sizeof(double)); });
}

GkOutcome quadgk_int(const GkIntegrand& f, GkDriver d, double a, double b, double tol,
                     double abstol, uint32_t maxIntervals, double c, double* sum) {
  uint32_t n = f.n;
  bool complex = false;
  WorkBuf<double> work(4 * uint64_t(n)), L(2 * uint64_t(n)), R(2 * uint64_t(n)), S(2 * uint64_t(n));
  IntervalTable tab;
  tab.width = n;
  // Room for 128 intervals, but no more than a few MB of estimates at first: an integrand of
  // millions of numbers would otherwise reserve gigabytes that one bisection may never use.
  constexpr uint64_t kFirstTableBytes = uint64_t{4} << 20;
  tab.reserve(std::clamp<uint64_t>(kFirstTableBytes / (2 * sizeof(double) * uint64_t(n)), 2, 128));

  // A first complex value doubles the width of everything kept so far.
  uint32_t w = n;
  auto follow = [&]() {
    if (complex && w == n) {
      tab.widen(n);
      clearPolled(S.data() + n, n);
      w = 2 * n;
    }
  };
  auto largestOfS = [&]() {
    double big = 0;
    inStrides(w, [&](uint64_t from, uint64_t to) {
      for (uint64_t i = from; i < to; ++i) big = std::fmax(big, std::fabs(S[i]));
    });
    return big;
  };

  double abs0;
  double e0 = gkApply(f, d, a, b, c, &complex, L.data(), work.data(), &abs0);
  follow();
  tab.left[0] = a;
  tab.right[0] = b;
  tab.err[0] = e0;
  tab.change[0] = -1;
  tab.absSum[0] = abs0;
  copyPolled(tab.vec(0), L.data(), w);
  copyPolled(S.data(), L.data(), w);
  double E = e0;
  tab.count = 1;
  double threshold = std::fmax(tol * largestOfS(), abstol);

  bool stuck = false;
  do {
    pollInterrupt();  // each subdivision calls the integrand, which may itself be long
    uint32_t j = 0;
    for (uint32_t k = 1; k < tab.count; ++k)
      if (tab.err[k] > tab.err[j]) j = k;
    double lo = tab.left[j], hi = tab.right[j], m = (lo + hi) * 0.5;
    // An interval a few units of the last place wide has no inside the doubles can sample:
    // its error stays what it is.
    if (!(lo < m && m < hi) || hi - lo <= kNarrowest * std::fmax(std::fabs(lo), std::fabs(hi))) {
      stuck = E > threshold;
      break;
    }
    double absL, absR;
    double eL = gkApply(f, d, lo, m, c, &complex, L.data(), work.data(), &absL);
    follow();
    double eR = gkApply(f, d, m, hi, c, &complex, R.data(), work.data(), &absR);
    follow();
    double* vj = tab.vec(j);
    // How much halving moved the estimate of interval j, beside how much the halving that made
    // interval j moved its parent's: the chain's error goes to the half with more error of its
    // own, where the trouble is.
    inStrides(w, [&](uint64_t from, uint64_t to) {
      for (uint64_t i = from; i < to; ++i) work[i] = vj[i] - L[i] - R[i];
    });
    double change = estimateNorm(n, complex, work.data());
    double chain = chainError(change, tab.change[j], kRoundingSums * tab.absSum[j]);
    if (eL >= eR) eL = std::fmax(eL, chain);
    else eR = std::fmax(eR, chain);
    inStrides(w, [&](uint64_t from, uint64_t to) {
      for (uint64_t i = from; i < to; ++i) S[i] = S[i] - vj[i] + L[i] + R[i];
    });
    if (tab.count == tab.room) tab.reserve(tab.room * 2);
    vj = tab.vec(j);
    tab.right[j] = m;
    tab.err[j] = eL;
    tab.change[j] = change;
    tab.absSum[j] = absL;
    copyPolled(vj, L.data(), w);
    uint32_t k = tab.count++;
    tab.left[k] = m;
    tab.right[k] = hi;
    tab.err[k] = eR;
    tab.change[k] = change;
    tab.absSum[k] = absR;
    copyPolled(tab.vec(k), R.data(), w);
    // Summed afresh: a running total keeps the rounding of the large errors it took back.
    E = 0;
    for (uint32_t q = 0; q < tab.count; ++q) E += tab.err[q];
    threshold = std::fmax(tol * largestOfS(), abstol);
  } while (E > threshold && tab.count < maxIntervals);

  // Summed again from the table, which carries less cancellation than the running sum.
  copyPolled(sum, tab.vec(0), w);
  for (uint32_t k = 1; k < tab.count; ++k) {
    const double* v = tab.vec(k);
    inStrides(w, [&](uint64_t from, uint64_t to) {
      for (uint64_t i = from; i < to; ++i) sum[i] += v[i];
    });
  }
  if (!complex) clearPolled(sum + n, n);
  return {complex, !stuck && E <= threshold, tab.count, E};
}
