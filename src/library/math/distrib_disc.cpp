// The discrete distribution families: binomial, Poisson, geometric and hypergeometric.
#include <cmath>
#include "kernels/numeric/densities.h"
#include "library/math/distrib.h"
#include "library/math/random_bf.h"
#include "kernels/special/dcdflib.h"
#include "platform/ranlib.h"
#include "values/convert.h"

namespace {
// ---- binomial: n trials, probability p ----

bool binomialSpawnOk(DistParams m) { return m[0] > 0.0 && isWhole32(m[0]) && m[1] >= 0.0 && m[1] <= 1.0; }
// A count that is not whole is kept as given (the variates use its whole part).
bool binomialSetOk(uint32_t k, double v, DistParams) {
  // Both ends are included, and NaN fails either pair of comparisons. The upper limit is the
  // largest 32-bit integer, so the conversion in binomialFill can't overflow.
  return k == 0 ? v >= 1.0 && v <= 2147483647.0 : v >= 0.0 && v <= 1.0;
}
void binomialMoments(DistParams m, double* mean, double* var) {
  *mean = m[0] * m[1];
  *var = m[0] * m[1] * (1.0 - m[1]);
}
// The generator takes an integer count, while the density and the cdf get m[0] as it stands, whole
// or not.
void binomialFill(DistParams m, double* out, uint32_t n) { ignbinFill(dbl_to_int32(m[0]), m[1], out, n); }
double binomialPdf(double x, DistParams m) { return dbinom(x, m[0], m[1]); }
// cdfbin takes the success probability and its complement as separate arguments, more than the two
// parameter slots lowerTail offers, so the call is written out.
double binomialCdf(double x, DistParams m) {
  int which = 1, status = 0;
  double p = 0.0, q = 0.0, n = m[0], pr = m[1], ompr = 1.0 - m[1], bound = 0.0;
  cdfbin(&which, &p, &q, &x, &n, &pr, &ompr, &status, &bound);
  return p;
}
// s comes back as the routine solves it; no rounding to a whole count is done here.
double binomialQuantile(double p, DistParams m) {
  int which = 2, status = 0;
  double q = 1.0 - p, s = 0.0, n = m[0], pr = m[1], ompr = 1.0 - m[1], bound = 0.0;
  cdfbin(&which, &p, &q, &s, &n, &pr, &ompr, &status, &bound);
  return s;
}

// ---- poisson: mean mu ----

bool poissonSpawnOk(DistParams m) { return m[0] > 0.0 && std::isfinite(m[0]); }
bool poissonSetOk(uint32_t, double v, DistParams) { return v > 0.0 && std::isfinite(v); }
// A Poisson variable's variance equals its mean, so one parameter fills both results.
void poissonMoments(DistParams m, double* mean, double* var) { *mean = *var = m[0]; }
void poissonFill(DistParams m, double* out, uint32_t n) { ignpoiFill(m[0], out, n); }
double poissonPdf(double x, DistParams m) { return dpois(x, m[0]); }
double poissonCdf(double x, DistParams m) {
  int which = 1, status = 0;
  double p = 0.0, q = 0.0, lam = m[0], bound = 0.0;
  cdfpoi(&which, &p, &q, &x, &lam, &status, &bound);
  return p;
}
// Selector 2 needs both tails, so q is set from p; the count s is returned without rounding.
double poissonQuantile(double p, DistParams m) {
  int which = 2, status = 0;
  double q = 1.0 - p, s = 0.0, lam = m[0], bound = 0.0;
  cdfpoi(&which, &p, &q, &s, &lam, &status, &bound);
  return s;
}

// ---- geometric: success probability p; X is the trial of the first success, 1, 2, ... ----

bool geometricSpawnOk(DistParams m) { return m[0] > 0.0 && m[0] < 1.0; }
// Made, p lies strictly between 0 and 1; set, it has no lower bound: p = 0 draws inf and a
// negative p draws 1, as the generator reads a non-positive or infinite mean.
bool geometricSetOk(uint32_t, double v, DistParams) { return v < 1.0; }
// For p = 0.25 the mean is 4 and the variance 0.75 / 0.25 / 0.25 = 12. A descriptor changed to p =
// 0 gives infinity for both.
void geometricMoments(DistParams m, double* mean, double* var) {
  *mean = 1.0 / m[0];
  *var = (1.0 - m[0]) / m[0] / m[0];
}
void geometricFill(DistParams m, double* out, uint32_t n) { igngeoFill(m[0], out, n); }
bool geometricPdfPointOk(double x, DistParams) { return isWhole32(x) && x >= 1.0; }
// x - 1 failures come before the success. For p = 0.25 and x = 3 that is 0.25 * 0.75^2 = 0.140625;
// the point check keeps the exponent from going negative.
double geometricPdf(double x, DistParams m) { return m[0] * std::pow(1.0 - m[0], x - 1.0); }
bool geometricCdfPointOk(double x, DistParams) { return isWhole32(x) && x > 0.0; }
// The complement of x failures in a row: p = 0.25 and x = 2 give 1 - 0.5625 = 0.4375.
double geometricCdf(double x, DistParams m) { return 1.0 - std::pow(1.0 - m[0], x); }
// P(lower < X <= upper) for whole bounds; an interval from 0 starts before the support.
ProbCheck geometricProbCheck(double lower, double upper, DistParams) {
  return lower >= 0.0 && isWhole32(lower) && isWhole32(upper) ? PROB_OK : PROB_ZERO;
}
// Subtracts the two upper tails directly, so the 1 in each cdf never enters and costs no digits.
// It also handles lower = 0, a point geometricCdfPointOk refuses. For p = 0.5, lower 1 and upper 3
// it gives 0.5 - 0.125 = 0.375, the chance of trial 2 or 3.
double geometricProb(double lower, double upper, DistParams m) {
  return std::pow(1.0 - m[0], lower) - std::pow(1.0 - m[0], upper);
}
double geometricQuantile(double u, DistParams m) {
  // Solves u = 1 - (1 - p)^x for x, unrounded: p = 0.5 gives 2 for u = 0.75 and about 3.32 for u =
  // 0.9. log1p keeps precision when u or p is tiny. The branch for u = 1 avoids taking the
  // logarithm of 0.
  return u == 1.0 ? HUGE_VAL : std::log1p(-u) / std::log1p(-m[0]);
}

// ---- hypergeom: population N, D items of the counted class, sample n; X counts D items ----

struct Urn {
  // The spawn and change checks hold D and n at or below N, so N - D can't be negative where it is
  // cast to unsigned.
  int32_t N, D, n;
};
// The checks don't ask for whole parameters, so every kernel takes them through this one
// conversion and works on the same integers.
Urn urn(DistParams m) { return {dbl_to_int32(m[0]), dbl_to_int32(m[1]), dbl_to_int32(m[2])}; }

bool hyperSpawnOk(DistParams m) {
  return m[0] >= 1.0 && m[0] <= 2147483647.0 && m[1] >= 0.0 && m[2] >= 0.0 && m[1] <= m[0] && m[2] <= m[0];
}
// Tests the whole triple with v put in place of parameter k, so the order of changes matters. From
// N 10, D 5, n 1, setting D to 20 is refused until N has been raised. A change also needs at least
// 1, where a spawn accepts D or n of 0.
bool hyperSetOk(uint32_t k, double v, DistParams m) {
  if (!(v >= 1.0)) return false;
  double N = k == 0 ? v : m[0], D = k == 1 ? v : m[1], n = k == 2 ? v : m[2];
  return N <= 2147483647.0 && D <= N && n <= N;
}
// N is held as a double so that D / N isn't an integer division. The defaults 10, 5, 1 give a mean
// of 0.5 and a variance of 0.25. A population of one has no spread, and its N - 1 would be a zero
// divisor.
void hyperMoments(DistParams m, double* mean, double* var) {
  Urn u = urn(m);
  double N = u.N, share = u.D / N;
  *mean = u.n * share;
  *var = u.N > 1 ? (N - u.n) * (1.0 - share) * share * u.n / (N - 1.0) : 0.0;
}
// The generator wants the counted items and the others separately: N 10 and D 4 become 4 and 6.
// The split is done once, ahead of the loop.
void hyperFill(DistParams m, double* out, uint32_t n) {
  Urn u = urn(m);
  const auto good = static_cast<uint32_t>(u.D), bad = static_cast<uint32_t>(u.N - u.D), sample = static_cast<uint32_t>(u.n);
  for (uint32_t k = 0; k < n; ++k) out[k] = rhyperg(good, bad, sample);
}
// The limit is N, not the smaller of D and n, and it is the same value hyperHighest supplies for
// the range error. hyperPdf relies on this check: its cast to unsigned is exact only for a whole,
// non-negative x.
bool hyperPdfPointOk(double x, DistParams m) { return isWhole32(x) && x >= 0.0 && x <= urn(m).N; }
int hyperHighest(DistParams m) { return urn(m).N; }
double hyperPdf(double x, DistParams m) {
  Urn u = urn(m);
  return phypergeometric(static_cast<uint32_t>(x), static_cast<uint32_t>(u.D), static_cast<uint32_t>(u.N - u.D),
                         static_cast<uint32_t>(u.n));
}
// Unlike the density's check, this one sets no upper limit beyond the 32-bit range.
bool hyperCdfPointOk(double x, DistParams) { return isWhole32(x) && x >= 0.0; }
double hyperCdf(double x, DistParams m) {
  Urn u = urn(m);
  return phyper(x, u.D, u.N - u.D, u.n);
}
// Bad bounds are refused here, where geometricProbCheck answers PROB_ZERO. The bounds that pass
// are points hyperCdf accepts, which matters because prob is its difference.
ProbCheck hyperProbCheck(double lower, double upper, DistParams) {
  return lower >= 0.0 && isWhole32(lower) && isWhole32(upper) ? PROB_OK : PROB_REFUSED;
}
double hyperQuantile(double p, DistParams m) {
  Urn u = urn(m);
  return qhyper(p, u.D, u.N - u.D, u.n);
}

VELMO_DIST_SUB_DECLS(binomial)
const DistFamily kBinomial = {
    2, {"n", "p"}, {10.0, 0.5}, VELMO_DIST_SUB_NAMES("binomial"),
    VELMO_DIST_SUB_BODIES(binomial),
    binomialSpawnOk, binomialSetOk, binomialMoments, binomialFill,
    binomialPdf, PDF_NUMERIC_KINDS, nullptr, PDF_DOMAIN, nullptr,
    binomialCdf, nullptr, nullptr, nullptr, binomialQuantile};

VELMO_DIST_SUB_DECLS(poisson)
const DistFamily kPoisson = {
    1, {"mu"}, {1.0}, VELMO_DIST_SUB_NAMES("poisson"),
    VELMO_DIST_SUB_BODIES(poisson),
    poissonSpawnOk, poissonSetOk, poissonMoments, poissonFill,
    poissonPdf, PDF_NUMERIC_KINDS, nullptr, PDF_DOMAIN, nullptr,
    poissonCdf, nullptr, nullptr, nullptr, poissonQuantile};

// The one discrete family with its own prob kernel in place of the cdf difference.
VELMO_DIST_SUB_DECLS(geometric)
const DistFamily kGeometric = {
    1, {"p"}, {0.5}, VELMO_DIST_SUB_NAMES("geometric"),
    VELMO_DIST_SUB_BODIES(geometric),
    geometricSpawnOk, geometricSetOk, geometricMoments, geometricFill,
    geometricPdf, PDF_NUMERIC_KINDS, geometricPdfPointOk, PDF_DOMAIN, nullptr,
    geometricCdf, geometricCdfPointOk, geometricProbCheck, geometricProb, geometricQuantile};

// The one discrete family that refuses pdf points with the range error, so it alone fills the slot
// for the highest value.
VELMO_DIST_SUB_DECLS(hypergeom)
const DistFamily kHypergeom = {
    3, {"N", "D", "n"}, {10.0, 5.0, 1.0}, VELMO_DIST_SUB_NAMES("hypergeom"),
    VELMO_DIST_SUB_BODIES(hypergeom),
    hyperSpawnOk, hyperSetOk, hyperMoments, hyperFill,
    hyperPdf, PDF_NUMERIC_KINDS, hyperPdfPointOk, PDF_RANGE, hyperHighest,
    hyperCdf, hyperCdfPointOk, hyperProbCheck, nullptr, hyperQuantile};
}  // namespace

// Defines the bodies whose addresses the records above hold, so the sub-builtin names here must
// match those given to VELMO_DIST_SUB_DECLS.
VELMO_DISTRIBUTION_BODIES(binomial, kBinomial)
VELMO_DISTRIBUTION_BODIES(poisson, kPoisson)
VELMO_DISTRIBUTION_BODIES(geometric, kGeometric)
VELMO_DISTRIBUTION_BODIES(hypergeom, kHypergeom)
