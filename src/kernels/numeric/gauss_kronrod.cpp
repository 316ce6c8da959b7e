// Gauss-Kronrod G7/K15 rule, range substitutions and adaptive bisection.
#include "kernels/numeric/gauss_kronrod.h"
#include <cmath>
#include <cstring>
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

inline bool counts(double g) { return !vIsInf(g); }

// Adds weight * g into the sums for every number that counts.
inline void addReal(uint32_t n, const double* g, double wk, double wg, bool gauss, double* K, double* G) {
  for (uint32_t i = 0; i < n; ++i) {
    if (!counts(g[i])) continue;
    K[i] += wk * g[i];
    if (gauss) G[i] += wg * g[i];
  }
}

// The interval table of one integration; every array grows by doubling.
struct IntervalTable {
  WorkBuf<double> left, right, err, est;
  uint64_t room = 0;
  uint32_t count = 0;
  uint32_t width = 0;  // numbers in each estimate vector

  void reserve(uint64_t r) {
    left.resize(r);
    right.resize(r);
    err.resize(r);
    est.resize(r * width);
    room = r;
  }
  double* vec(uint32_t k) { return est.data() + uint64_t(k) * width; }
  // From n real numbers to n real parts and n zero imaginary parts per interval.
  void widen(uint32_t n) {
    est.resize(room * 2 * n);
    for (uint32_t k = count; k-- > 0;) {
      double* from = est.data() + uint64_t(k) * n;
      double* to = est.data() + uint64_t(k) * 2 * n;
      std::memmove(to, from, n * sizeof(double));
      std::memset(to + n, 0, n * sizeof(double));
    }
    width = 2 * n;
  }
};

}  // namespace

double gkApply(const GkIntegrand& f, GkDriver d, double a, double b, double c, bool* complex,
               double* est, double* work) {
  const Substitution& sub = kSubstitutions[d];
  uint32_t n = f.n;
  double hl = (b - a) * 0.5, mc = (a + b) * 0.5;
  double* re = work;
  double* im = work + n;
  double* G = work + 2 * n;  // 2n Gauss sums beside the Kronrod sums in est
  std::memset(est, 0, 2 * n * sizeof(double));
  std::memset(G, 0, 2 * n * sizeof(double));
  for (int k = 0; k < 15; ++k) {
    double t = abscissa[k] * hl + mc;
    double fac = sub.dphi(t, c);
    GkValue kind = f.eval(f.ctx, sub.phi(t, c), re, im);
    bool gauss = k & 1;
    double wk = weights15[k], wg = gauss ? weights7[k / 2] : 0.0;
    for (uint32_t i = 0; i < n; ++i) re[i] *= fac;
    if (kind == GkValue::Real) {
      addReal(n, re, wk, wg, gauss, est, G);
      continue;
    }
    *complex = true;
    for (uint32_t i = 0; i < n; ++i) im[i] *= fac;
    if (kind == GkValue::ComplexMatrix && sub.partsApart) {
      addReal(n, re, wk, wg, gauss, est, G);
      addReal(n, im, wk, wg, gauss, est + n, G + n);
      continue;
    }
    for (uint32_t i = 0; i < n; ++i) {
      if (!counts(re[i]) || !counts(im[i])) continue;
      est[i] += wk * re[i];
      est[n + i] += wk * im[i];
      if (gauss) {
        G[i] += wg * re[i];
        G[n + i] += wg * im[i];
      }
    }
  }
  uint32_t w = *complex ? 2 * n : n;
  for (uint32_t i = 0; i < w; ++i) {
    est[i] *= hl;
    G[i] = est[i] - G[i] * hl;  // K - G
  }
  if (*complex) return n == 1 ? std::hypot(G[0], G[1]) : cvecnorm(n, G, G + n, INFINITY);
  double e = 0;
  for (uint32_t i = 0; i < n; ++i) e = std::fmax(e, std::fabs(G[i]));
  return n == 1 ? std::fabs(G[0]) : e;
}

GkOutcome quadgk_int(const GkIntegrand& f, GkDriver d, double a, double b, double tol,
                     double abstol, uint32_t maxIntervals, double c, double* sum) {
  uint32_t n = f.n;
  bool complex = false;
  WorkBuf<double> work(4 * uint64_t(n)), L(2 * uint64_t(n)), R(2 * uint64_t(n)), S(2 * uint64_t(n));
  IntervalTable tab;
  tab.width = n;
  tab.reserve(128);

  // A first complex value doubles the width of everything kept so far.
  uint32_t w = n;
  auto follow = [&]() {
    if (complex && w == n) {
      tab.widen(n);
      std::memset(S.data() + n, 0, n * sizeof(double));
      w = 2 * n;
    }
  };

  double e0 = gkApply(f, d, a, b, c, &complex, L.data(), work.data());
  follow();
  tab.left[0] = a;
  tab.right[0] = b;
  tab.err[0] = e0;
  std::memcpy(tab.vec(0), L.data(), w * sizeof(double));
  std::memcpy(S.data(), L.data(), w * sizeof(double));
  double E = e0;
  tab.count = 1;

  double threshold;
  do {
    pollInterrupt();  // each subdivision calls the integrand, which may itself be long
    uint32_t j = 0;
    for (uint32_t k = 1; k < tab.count; ++k)
      if (tab.err[k] > tab.err[j]) j = k;
    double lo = tab.left[j], hi = tab.right[j], m = (lo + hi) * 0.5;
    double eL = gkApply(f, d, lo, m, c, &complex, L.data(), work.data());
    follow();
    double eR = gkApply(f, d, m, hi, c, &complex, R.data(), work.data());
    follow();
    E = eL + eR - tab.err[j] + E;
    double* vj = tab.vec(j);
    for (uint32_t i = 0; i < w; ++i) S[i] = S[i] - vj[i] + L[i] + R[i];
    if (tab.count == tab.room) tab.reserve(tab.room * 2);
    vj = tab.vec(j);
    tab.right[j] = m;
    tab.err[j] = eL;
    std::memcpy(vj, L.data(), w * sizeof(double));
    uint32_t k = tab.count++;
    tab.left[k] = m;
    tab.right[k] = hi;
    tab.err[k] = eR;
    std::memcpy(tab.vec(k), R.data(), w * sizeof(double));
    double big = 0;
    for (uint32_t i = 0; i < w; ++i) big = std::fmax(big, std::fabs(S[i]));
    threshold = tol * big;
    if (abstol > threshold) threshold = abstol;
  } while (E > threshold && tab.count < maxIntervals);

  // Summed again from the table, which carries less cancellation than the running sum.
  std::memcpy(sum, tab.vec(0), w * sizeof(double));
  for (uint32_t k = 1; k < tab.count; ++k) {
    const double* v = tab.vec(k);
    for (uint32_t i = 0; i < w; ++i) sum[i] += v[i];
  }
  if (!complex) std::memset(sum + n, 0, n * sizeof(double));
  return {complex, E <= threshold};
}
