// Cumulative distribution functions and their inverses over the Boost special functions,
// with a policy that returns NaN or an infinity where Boost would throw.
#include "kernels/special/dcdflib.h"
#include "kernels/special/cephes_large.h"
#include <cmath>
#include <cstdint>
#include <exception>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/roots.hpp>

namespace {
namespace bm = boost::math;
namespace pol = boost::math::policies;
using Quiet = pol::policy<pol::domain_error<pol::ignore_error>, pol::pole_error<pol::ignore_error>,
                          pol::overflow_error<pol::ignore_error>, pol::underflow_error<pol::ignore_error>,
                          pol::evaluation_error<pol::ignore_error>, pol::rounding_error<pol::ignore_error>,
                          pol::indeterminate_result_error<pol::ignore_error>>;

const Quiet kQuiet;

// The regularized incomplete gamma and beta functions, by the uniform expansions where the
// general routines fail (large parameters near the mean), and the beta function's continued
// fraction with its factor formed about the mean where both parameters are large a little further
// out (the general routine's factor loses a unit in the last place for every few of its exponent).
double gammaP(double a, double z) {
  return cephes::large::igamLargeApplies(a, z) ? cephes::large::igamLarge(a, z, false) : bm::gamma_p(a, z, kQuiet);
}
double gammaQ(double a, double z) {
  return cephes::large::igamLargeApplies(a, z) ? cephes::large::igamLarge(a, z, true) : bm::gamma_q(a, z, kQuiet);
}
double betaI(double a, double b, double x) {
  if (cephes::large::incbetLargeApplies(a, b, x)) return cephes::large::incbetLarge(a, b, x, false);
  if (cephes::large::incbetFractionApplies(a, b, x)) return cephes::large::incbetFraction(a, b, x, false);
  return bm::ibeta(a, b, x, kQuiet);
}
double betaIc(double a, double b, double x) {
  if (cephes::large::incbetLargeApplies(a, b, x)) return cephes::large::incbetLarge(a, b, x, true);
  if (cephes::large::incbetFractionApplies(a, b, x)) return cephes::large::incbetFraction(a, b, x, true);
  return bm::ibetac(a, b, x, kQuiet);
}

// The common frame of every routine: the selector and the probabilities are checked, the
// parameters by the caller's test, and the point or the probability pair is computed.
struct Call {
  int* which;
  double* p;
  double* q;
  int* status;
  double* bound;
};

bool begin(const Call& c, double* point) {
  *c.bound = 0.0;
  *c.status = 0;
  if (*c.which != 1 && *c.which != 2) {
    *c.status = -1;
    return false;
  }
  if (*c.which == 2 && !(*c.p >= 0.0 && *c.p <= 1.0 && *c.q >= 0.0 && *c.q <= 1.0)) {
    *c.status = *c.p >= 0.0 && *c.p <= 1.0 ? -3 : -2;
    *point = NAN;
    return false;
  }
  return true;
}

void refuse(const Call& c, double* point, int arg) {
  *c.status = -arg;
  if (*c.which == 1) *c.p = *c.q = NAN;
  else *point = NAN;
}

// Selector 1 from the lower tail and its complement.
void setProbs(const Call& c, double lower, double upper) {
  *c.p = lower;
  *c.q = upper;
}

// Some of the inverse functions' root finders raise their failures whatever the policy says;
// such a failure is a NaN here like every other.
template <class F>
double guarded(F f) {
  try {
    return f();
  } catch (const std::exception&) {
    return NAN;
  }
}

// The point for selector 2: an end of the support for p = 0 or q = 0, otherwise from the
// tail whose probability is smaller (more of its digits are significant).
template <class FromP, class FromQ>
double solveFor(const Call& c, double lowEnd, double highEnd, FromP fromP, FromQ fromQ) {
  if (*c.p == 0.0) return lowEnd;
  if (*c.q == 0.0 || *c.p == 1.0) return highEnd;
  return guarded([&] { return *c.p <= *c.q ? fromP(*c.p) : fromQ(*c.q); });
}

// The point s in [lo, hi] where a continuous increasing function f reaches its value; f and
// g = 1 - f are given separately so that the upper tail keeps its digits.
template <class Lower, class Upper>
double rootOf(const Call& c, double lo, double hi, Lower f, Upper g) {
  bool useP = *c.p <= *c.q;
  auto h = [&](double s) { return useP ? f(s) - *c.p : *c.q - g(s); };
  double flo = h(lo), fhi = h(hi);
  if (!(flo < 0.0)) return lo;
  if (!(fhi > 0.0)) return hi;
  return guarded([&] {
    std::uintmax_t iterations = 200;
    auto r = bm::tools::toms748_solve(h, lo, hi, flo, fhi, bm::tools::eps_tolerance<double>(50),
                                      iterations, kQuiet);
    return (r.first + r.second) / 2.0;
  });
}
// The beta point for selector 2 and its complement. The inverse fails to converge in a few
// places (the median of a symmetric beta among them); a bracketed search on the function
// itself then finds the point.
double betaPoint(const Call& c, double a, double b, double* y) {
  double comp = 0.0;
  double x = solveFor(c, 0.0, 1.0, [&](double v) { return bm::ibeta_inv(a, b, v, &comp, kQuiet); },
                      [&](double v) { return bm::ibetac_inv(a, b, v, &comp, kQuiet); });
  if (std::isnan(x)) {
    x = rootOf(c, 0.0, 1.0, [&](double v) { return betaI(a, b, v); },
               [&](double v) { return betaIc(a, b, v); });
    comp = 1.0 - x;
  } else if (*c.p == 0.0 || *c.q == 0.0 || *c.p == 1.0) {
    comp = 1.0 - x;
  }
  *y = comp;
  return x;
}
}  // namespace

void cdfnor(int* which, double* p, double* q, double* x, double* mean, double* sd, int* status,
            double* bound) {
  Call c{which, p, q, status, bound};
  if (!begin(c, x)) return;
  if (!std::isfinite(*mean)) return refuse(c, x, 5);
  if (!(*sd > 0.0) || !std::isfinite(*sd)) return refuse(c, x, 6);
  bm::normal_distribution<double, Quiet> d(*mean, *sd);
  if (*which == 1) {
    if (std::isinf(*x)) return setProbs(c, *x > 0 ? 1.0 : 0.0, *x > 0 ? 0.0 : 1.0);
    return setProbs(c, bm::cdf(d, *x), bm::cdf(bm::complement(d, *x)));
  }
  *x = solveFor(c, -HUGE_VAL, HUGE_VAL, [&](double v) { return bm::quantile(d, v); },
                [&](double v) { return bm::quantile(bm::complement(d, v)); });
}

void cdfgam(int* which, double* p, double* q, double* x, double* shape, double* scale,
            int* status, double* bound) {
  Call c{which, p, q, status, bound};
  if (!begin(c, x)) return;
  if (!(*shape > 0.0) || !std::isfinite(*shape)) return refuse(c, x, 5);
  if (!(*scale > 0.0) || !std::isfinite(*scale)) return refuse(c, x, 6);
  double a = *shape, rate = *scale;
  if (*which == 1) {
    double z = *x * rate;
    if (std::isnan(z)) return setProbs(c, NAN, NAN);
    if (z <= 0.0) return setProbs(c, 0.0, 1.0);
    if (std::isinf(z)) return setProbs(c, 1.0, 0.0);
    return setProbs(c, gammaP(a, z), gammaQ(a, z));
  }
  *x = solveFor(c, 0.0, HUGE_VAL, [&](double v) { return bm::gamma_p_inv(a, v, kQuiet) / rate; },
                [&](double v) { return bm::gamma_q_inv(a, v, kQuiet) / rate; });
}

void cdfbet(int* which, double* p, double* q, double* x, double* y, double* a, double* b,
            int* status, double* bound) {
  Call c{which, p, q, status, bound};
  if (!begin(c, x)) return;
  if (!(*a > 0.0) || !std::isfinite(*a)) return refuse(c, x, 6);
  if (!(*b > 0.0) || !std::isfinite(*b)) return refuse(c, x, 7);
  if (*which == 1) {
    if (std::isnan(*x)) return setProbs(c, NAN, NAN);
    if (*x <= 0.0) return setProbs(c, 0.0, 1.0);
    if (*x >= 1.0) return setProbs(c, 1.0, 0.0);
    return setProbs(c, betaI(*a, *b, *x), betaIc(*a, *b, *x));
  }
  double complement = 0.0;
  *x = betaPoint(c, *a, *b, &complement);
  *y = complement;
}

void cdfchi(int* which, double* p, double* q, double* x, double* df, int* status, double* bound) {
  double shape = *df / 2.0, rate = 0.5;
  if (!(*df > 0.0) || !std::isfinite(*df)) {
    Call c{which, p, q, status, bound};
    if (begin(c, x)) refuse(c, x, 5);
    return;
  }
  cdfgam(which, p, q, x, &shape, &rate, status, bound);
}

void cdff(int* which, double* p, double* q, double* f, double* dfn, double* dfd, int* status,
          double* bound) {
  Call c{which, p, q, status, bound};
  if (!begin(c, f)) return;
  if (!(*dfn > 0.0) || !std::isfinite(*dfn)) return refuse(c, f, 5);
  if (!(*dfd > 0.0) || !std::isfinite(*dfd)) return refuse(c, f, 6);
  bm::fisher_f_distribution<double, Quiet> d(*dfn, *dfd);
  if (*which == 1) {
    if (std::isnan(*f)) return setProbs(c, NAN, NAN);
    if (*f <= 0.0) return setProbs(c, 0.0, 1.0);
    if (std::isinf(*f)) return setProbs(c, 1.0, 0.0);
    return setProbs(c, bm::cdf(d, *f), bm::cdf(bm::complement(d, *f)));
  }
  // The F point of the beta point x, with y = 1 - x kept apart for its digits.
  double y = 0.0, x = betaPoint(c, *dfn / 2.0, *dfd / 2.0, &y);
  *f = x == 1.0 ? HUGE_VAL : (*dfd * x) / (*dfn * y);
}

void cdft(int* which, double* p, double* q, double* t, double* df, int* status, double* bound) {
  Call c{which, p, q, status, bound};
  if (!begin(c, t)) return;
  if (!(*df > 0.0)) return refuse(c, t, 5);
  bm::students_t_distribution<double, Quiet> d(*df);
  if (*which == 1) {
    if (std::isnan(*t)) return setProbs(c, NAN, NAN);
    if (std::isinf(*t)) return setProbs(c, *t > 0 ? 1.0 : 0.0, *t > 0 ? 0.0 : 1.0);
    return setProbs(c, bm::cdf(d, *t), bm::cdf(bm::complement(d, *t)));
  }
  *t = solveFor(c, -HUGE_VAL, HUGE_VAL, [&](double v) { return bm::quantile(d, v); },
                [&](double v) { return bm::quantile(bm::complement(d, v)); });
}

void cdfbin(int* which, double* p, double* q, double* s, double* xn, double* pr, double* ompr,
            int* status, double* bound) {
  Call c{which, p, q, status, bound};
  if (!begin(c, s)) return;
  if (!(*xn >= 0.0) || !std::isfinite(*xn)) return refuse(c, s, 5);
  if (!(*pr >= 0.0 && *pr <= 1.0)) return refuse(c, s, 6);
  if (!(*ompr >= 0.0 && *ompr <= 1.0) || std::fabs(*pr + *ompr - 1.0) > 3e-16) return refuse(c, s, 7);
  double n = *xn, pp = *pr;
  auto lower = [&](double v) { return v < 0.0 ? 0.0 : v >= n ? 1.0 : betaIc(v + 1.0, n - v, pp); };
  auto upper = [&](double v) { return v < 0.0 ? 1.0 : v >= n ? 0.0 : betaI(v + 1.0, n - v, pp); };
  if (*which == 1) {
    if (std::isnan(*s)) return setProbs(c, NAN, NAN);
    return setProbs(c, lower(*s), upper(*s));
  }
  if (*p == 0.0) *s = 0.0;
  else if (*q == 0.0 || *p == 1.0) *s = n;
  else *s = rootOf(c, 0.0, n, lower, upper);
}

void cdfpoi(int* which, double* p, double* q, double* s, double* xlam, int* status, double* bound) {
  Call c{which, p, q, status, bound};
  if (!begin(c, s)) return;
  if (!(*xlam > 0.0) || !std::isfinite(*xlam)) return refuse(c, s, 5);
  double lam = *xlam;
  auto lower = [&](double v) { return v < 0.0 ? 0.0 : std::isinf(v) ? 1.0 : gammaQ(v + 1.0, lam); };
  auto upper = [&](double v) { return v < 0.0 ? 1.0 : std::isinf(v) ? 0.0 : gammaP(v + 1.0, lam); };
  if (*which == 1) {
    if (std::isnan(*s)) return setProbs(c, NAN, NAN);
    return setProbs(c, lower(*s), upper(*s));
  }
  if (*p == 0.0) {
    *s = 0.0;
    return;
  }
  if (*q == 0.0 || *p == 1.0) {
    *s = HUGE_VAL;
    return;
  }
  // The upper end of the search grows until the function passes p.
  double hi = lam + 10.0 * std::sqrt(lam) + 10.0;
  bool useP = *p <= *q;
  while (std::isfinite(hi) && (useP ? lower(hi) < *p : upper(hi) > *q)) hi *= 2.0;
  *s = rootOf(c, 0.0, hi, lower, upper);
}
