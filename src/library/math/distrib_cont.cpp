// The continuous distribution families: normal, gamma, beta, chi-square, F and Student t.
#include <cmath>
#include "kernels/numeric/densities.h"
#include "library/math/distrib.h"
#include "library/math/random_bf.h"
#include "kernels/numeric/urand.h"
#include "kernels/special/dcdflib.h"
#include "platform/ranlib.h"

namespace {
// The factor 1/sqrt(2 pi) of the normal density: with mu 0 and sigma 1, normalPdf at 0 is this
// value itself.
constexpr double kInvSqrt2Pi = 0.3989422804014327;

// The layer's two selectors: p at a point, and the point at p (with q = 1 - p).
using CdfRoutine = void (*)(int*, double*, double*, double*, double*, double*, int*, double*);

// Selector 1 asks for p and q from a point x and two parameters. The routines take every argument
// by pointer, so the by-value parameters double as the storage they point at, and the caller's
// values stay untouched. p starts at 0, which is the answer if the routine leaves it unwritten.
double lowerTail(CdfRoutine routine, double x, double a, double b) {
  int which = 1, status = 0;
  double p = 0.0, q = 0.0, bound = 0.0;
  routine(&which, &p, &q, &x, &a, &b, &status, &bound);
  return p;
}

// Selector 2 solves the other way, for x from p. The routine reads both tails, so q has to be set
// to the complement before the call: p = 0.975 goes in with q = 0.025.
double pointAt(CdfRoutine routine, double p, double a, double b) {
  int which = 2, status = 0;
  double q = 1.0 - p, x = 0.0, bound = 0.0;
  routine(&which, &p, &q, &x, &a, &b, &status, &bound);
  return x;
}

// The one-parameter routines in the same shape.
using Cdf1Routine = void (*)(int*, double*, double*, double*, double*, int*, double*);

// As lowerTail, for routines with one parameter slot. The argument lists differ in length, so the
// two function types can't share a helper.
double lowerTail1(Cdf1Routine routine, double x, double a) {
  int which = 1, status = 0;
  double p = 0.0, q = 0.0, bound = 0.0;
  routine(&which, &p, &q, &x, &a, &status, &bound);
  return p;
}

double pointAt1(Cdf1Routine routine, double p, double a) {
  int which = 2, status = 0;
  double q = 1.0 - p, x = 0.0, bound = 0.0;
  routine(&which, &p, &q, &x, &a, &status, &bound);
  return x;
}

// NaN fails the first comparison and infinity the second test, so a parameter that passes can be
// used as a divisor.
bool positiveFinite(double v) { return v > 0.0 && std::isfinite(v); }

// ---- normal: mu, sigma ----

bool normalSpawnOk(DistParams m) { return std::isfinite(m[0]) && positiveFinite(m[1]); }
// Only sigma must be positive, because the density divides by it; mu may be any finite number.
// Neither limit depends on the other parameter, so the current values are ignored.
bool normalSetOk(uint32_t k, double v, DistParams) { return k == 0 ? std::isfinite(v) : positiveFinite(v); }
// sigma is a standard deviation, not a variance: sigma 2 reports a variance of 4.
void normalMoments(DistParams m, double* mean, double* var) {
  *mean = m[0];
  *var = m[1] * m[1];
}
// The deviates are drawn first and then scaled and shifted in place, so out needs no second
// buffer. With mu 5 and sigma 2, a deviate of -1.5 becomes 2.
void normalFill(DistParams m, double* out, uint32_t n) {
  gaussnFill(out, n);
  for (uint32_t k = 0; k < n; ++k) out[k] = out[k] * m[1] + m[0];
}
// sigma divides twice: once to standardize x, once to keep the area under the curve at 1. With mu
// 0, sigma 2 and x 2, z is 1 and the density is about 0.242 / 2 = 0.121.
double normalPdf(double x, DistParams m) {
  double z = (x - m[0]) / m[1];
  return std::exp(-0.5 * z * z) * kInvSqrt2Pi / m[1];
}
double normalCdf(double x, DistParams m) { return lowerTail(cdfnor, x, m[0], m[1]); }
double normalQuantile(double p, DistParams m) { return pointAt(cdfnor, p, m[0], m[1]); }

// ---- gammarv: location, scale t, shape k; z = (x - location)/t ----

bool gammaSpawnOk(DistParams m) { return std::isfinite(m[0]) && positiveFinite(m[1]) && positiveFinite(m[2]); }
bool gammaSetOk(uint32_t k, double v, DistParams) { return k == 0 ? std::isfinite(v) : positiveFinite(v); }
// With location 1, scale 2 and shape 3 the mean is 1 + 3 * 2 = 7 and the variance 3 * 2 * 2 = 12.
// The location moves only the mean.
void gammaMoments(DistParams m, double* mean, double* var) {
  *mean = m[0] + m[2] * m[1];
  *var = m[2] * m[1] * m[1];
}
// Draws are made at rate 1 and the scale is applied afterwards, as in gammaCdf, so the generator
// never sees the scale. Location 1 and scale 2 turn a draw of 3 into 7.
void gammaFill(DistParams m, double* out, uint32_t n) {
  gengamFill(1.0, m[2], out, n);
  for (uint32_t k = 0; k < n; ++k) out[k] = m[0] + m[1] * out[k];
}
// The density kernel takes shape before scale, the reverse of the record's order, hence m[2] ahead
// of m[1].
double gammaPdf(double x, DistParams m) { return dgamma(x - m[0], m[2], m[1]); }
// The layer's gamma takes a rate; with the point already divided by t the rate is 1.
double gammaCdf(double x, DistParams m) { return lowerTail(cdfgam, (x - m[0]) / m[1], m[2], 1.0); }
// Undoes gammaCdf's change of variable: the point is found at rate 1, then stretched by the scale
// and moved by the location. Dropping either step would break the round trip between the two.
double gammaQuantile(double p, DistParams m) { return m[0] + m[1] * pointAt(cdfgam, p, m[2], 1.0); }

// ---- betarv: a, b ----

bool betaSpawnOk(DistParams m) { return positiveFinite(m[0]) && positiveFinite(m[1]); }
bool betaSetOk(uint32_t, double v, DistParams) { return positiveFinite(v); }
// For a = 2 and b = 3, s is 5, the mean 0.4 and the variance 6 / (25 * 6) = 0.04.
void betaMoments(DistParams m, double* mean, double* var) {
  double s = m[0] + m[1];
  *mean = m[0] / s;
  *var = m[0] * m[1] / (s * s * (s + 1.0));
}
void betaFill(DistParams m, double* out, uint32_t n) { genbetFill(m[0], m[1], out, n); }
double betaPdf(double x, DistParams m) { return dbeta(x, m[0], m[1]); }
// cdfbet wants the point together with its complement y = 1 - x, a slot that CdfRoutine lacks, so
// the call is written out here instead of going through lowerTail.
double betaCdf(double x, DistParams m) {
  int which = 1, status = 0;
  double p = 0.0, q = 0.0, y = 1.0 - x, a = m[0], b = m[1], bound = 0.0;
  cdfbet(&which, &p, &q, &x, &y, &a, &b, &status, &bound);
  return p;
}
double betaQuantile(double p, DistParams m) {
  int which = 2, status = 0;
  // x and y are both results under selector 2; their starting values 0 and 1 already add up to 1.
  double q = 1.0 - p, x = 0.0, y = 1.0, a = m[0], b = m[1], bound = 0.0;
  cdfbet(&which, &p, &q, &x, &y, &a, &b, &status, &bound);
  return x;
}

// ---- chi: the chi-square family of df degrees of freedom ----

bool chiSpawnOk(DistParams m) { return positiveFinite(m[0]); }
bool chiSetOk(uint32_t, double v, DistParams) { return positiveFinite(v); }
void chiMoments(DistParams m, double* mean, double* var) {
  *mean = m[0];
  *var = 2.0 * m[0];
}
void chiFill(DistParams m, double* out, uint32_t n) { genchiFill(m[0], out, n); }
double chiPdf(double x, DistParams m) { return dchisq(x, m[0]); }
double chiCdf(double x, DistParams m) { return lowerTail1(cdfchi, x, m[0]); }
double chiQuantile(double p, DistParams m) { return pointAt1(cdfchi, p, m[0]); }

// ---- frv: dfn, dfd ----

bool fSpawnOk(DistParams m) { return positiveFinite(m[0]) && positiveFinite(m[1]); }
bool fSetOk(uint32_t, double v, DistParams) { return positiveFinite(v); }
// The mean is finite only for dfd above 2 and the variance only for dfd above 4; below or at those
// limits HUGE_VAL is reported, which also keeps the divisors positive. With the defaults 10 and 10
// the mean is 1.25 and the variance 0.9375.
void fMoments(DistParams m, double* mean, double* var) {
  double n = m[0], d = m[1];
  *mean = d > 2.0 ? d / (d - 2.0) : HUGE_VAL;
  *var = d > 4.0 ? d * (2.0 * d) * (d + n - 2.0) / n / (d - 2.0) / (d - 2.0) / (d - 4.0) : HUGE_VAL;
}
void fFill(DistParams m, double* out, uint32_t n) { genfFill(m[0], m[1], out, n); }
double fPdf(double x, DistParams m) { return dfrv(x, m[0], m[1]); }
// Zero is accepted. Written as a negated comparison, the test also lets NaN through.
bool fPointOk(double x, DistParams) { return !(x < 0.0); }
// Checking lower is enough: prob's interval has lower <= upper, so upper can't be negative once
// lower isn't.
ProbCheck fProbCheck(double lower, double, DistParams) { return lower < 0.0 ? PROB_REFUSED : PROB_OK; }
double fCdf(double x, DistParams m) { return lowerTail(cdff, x, m[0], m[1]); }
double fQuantile(double p, DistParams m) { return pointAt(cdff, p, m[0], m[1]); }

// ---- student: df ----

bool tSpawnOk(DistParams m) { return m[0] >= 1.0 && std::isfinite(m[0]); }
// Looser than the spawn check: df may be changed to 0.5, though a descriptor can't be spawned with
// it.
bool tSetOk(uint32_t, double v, DistParams) { return positiveFinite(v); }
// The variance is finite only above 2 degrees of freedom: df 10 gives 1.25, df 2 gives HUGE_VAL.
void tMoments(DistParams m, double* mean, double* var) {
  *mean = 0.0;
  *var = m[0] > 2.0 ? m[0] / (m[0] - 2.0) : HUGE_VAL;
}
void tFill(DistParams m, double* out, uint32_t n) { gentFill(m[0], out, n); }
double tPdf(double x, DistParams m) { return dstudent(x, m[0]); }
double tCdf(double x, DistParams m) { return lowerTail1(cdft, x, m[0]); }
double tQuantile(double p, DistParams m) { return pointAt1(cdft, p, m[0]); }

// The record stores the addresses of the sub-builtin bodies, and those bodies refer to the record,
// so the declarations must come first. The initializers are positional: a new member in DistFamily
// shifts every record. The order of the parameter names fixes what m[0] and m[1] mean in the
// kernels above.
VELMO_DIST_SUB_DECLS(normal)
const DistFamily kNormal = {
    2, {"mu", "sigma"}, {0.0, 1.0}, VELMO_DIST_SUB_NAMES("normal"),
    VELMO_DIST_SUB_BODIES(normal),
    normalSpawnOk, normalSetOk, normalMoments, normalFill,
    normalPdf, PDF_PLAIN_KINDS, nullptr, PDF_DOMAIN, nullptr,
    normalCdf, nullptr, nullptr, nullptr, normalQuantile};

// The one continuous family whose pdf takes whatever converts to real.
VELMO_DIST_SUB_DECLS(gammarv)
const DistFamily kGamma = {
    3, {"location", "scale", "shape"}, {0.0, 1.0, 1.0}, VELMO_DIST_SUB_NAMES("gammarv"),
    VELMO_DIST_SUB_BODIES(gammarv),
    gammaSpawnOk, gammaSetOk, gammaMoments, gammaFill,
    gammaPdf, PDF_ANY_KIND, nullptr, PDF_DOMAIN, nullptr,
    gammaCdf, nullptr, nullptr, nullptr, gammaQuantile};

VELMO_DIST_SUB_DECLS(betarv)
const DistFamily kBeta = {
    2, {"a", "b"}, {1.0, 1.0}, VELMO_DIST_SUB_NAMES("betarv"),
    VELMO_DIST_SUB_BODIES(betarv),
    betaSpawnOk, betaSetOk, betaMoments, betaFill,
    betaPdf, PDF_NUMERIC_KINDS, nullptr, PDF_DOMAIN, nullptr,
    betaCdf, nullptr, nullptr, nullptr, betaQuantile};

VELMO_DIST_SUB_DECLS(chi)
const DistFamily kChi = {
    1, {"df"}, {10.0}, VELMO_DIST_SUB_NAMES("chi"),
    VELMO_DIST_SUB_BODIES(chi),
    chiSpawnOk, chiSetOk, chiMoments, chiFill,
    chiPdf, PDF_NUMERIC_KINDS, nullptr, PDF_DOMAIN, nullptr,
    chiCdf, nullptr, nullptr, nullptr, chiQuantile};

// The one continuous family with a point check and an interval check for its cdf and prob. With no
// prob kernel of its own, prob is a cdf difference.
VELMO_DIST_SUB_DECLS(frv)
const DistFamily kF = {
    2, {"dfn", "dfd"}, {10.0, 10.0}, VELMO_DIST_SUB_NAMES("frv"),
    VELMO_DIST_SUB_BODIES(frv),
    fSpawnOk, fSetOk, fMoments, fFill,
    fPdf, PDF_NUMERIC_KINDS, nullptr, PDF_DOMAIN, nullptr,
    fCdf, fPointOk, fProbCheck, nullptr, fQuantile};

VELMO_DIST_SUB_DECLS(student)
const DistFamily kStudent = {
    1, {"df"}, {10.0}, VELMO_DIST_SUB_NAMES("student"),
    VELMO_DIST_SUB_BODIES(student),
    tSpawnOk, tSetOk, tMoments, tFill,
    tPdf, PDF_NUMERIC_KINDS, nullptr, PDF_DOMAIN, nullptr,
    tCdf, nullptr, nullptr, nullptr, tQuantile};
}  // namespace

// These lines stay outside the anonymous namespace so that normal_bf and its fellows have external
// linkage. The macro reopens that namespace for the four sub-bodies, which makes them the same
// functions the records already point at.
VELMO_DISTRIBUTION_BODIES(normal, kNormal)
VELMO_DISTRIBUTION_BODIES(gammarv, kGamma)
VELMO_DISTRIBUTION_BODIES(betarv, kBeta)
VELMO_DISTRIBUTION_BODIES(chi, kChi)
VELMO_DISTRIBUTION_BODIES(frv, kF)
VELMO_DISTRIBUTION_BODIES(student, kStudent)
