// The 15-point Gauss-Kronrod rule with its 7-point Gauss rule, the substitutions that make
// infinite ranges finite, and the globally adaptive integrator built on them.
#pragma once
#include <cstdint>

// Nodes on [-1, 1] in ascending order; the Gauss nodes are those at the odd positions, and
// the Gauss weight of position k is weights7[k / 2].
extern const double abscissa[15];
extern const double weights15[15];
extern const double weights7[7];

// How the value at a node was given: real numbers, or real and imaginary parts. A complex
// value's element leaves the sums when either part is not finite, except where the range
// is finite and the value a complex matrix: there each part is judged by itself.
enum class GkValue : uint8_t { Real, ComplexScalar, ComplexMatrix };

// The integrand as the rule sees it: n numbers at each point, written to re (and im for a
// complex value). It may raise errors, which unwind through the integrator.
struct GkIntegrand {
  GkValue (*eval)(void* ctx, double x, double* re, double* im);
  void* ctx;
  uint32_t n;
};

// Copies n numbers, polling the interrupt between strides: an integrand of millions of numbers
// is copied at every node, which must not hold Ctrl-C for long on a loaded machine.
void copyPolled(double* to, const double* from, uint64_t n);

// The four integrand drivers: which substitution maps the range of t onto the range of x.
enum GkDriver : uint8_t {
  numintfun_0,  // [x0, x1], x = t
  numintfun_p,  // [c, +inf) from t in [0, 1]
  numintfun_n,  // (-inf, c] from t in [-1, 0]
  numintfun_2,  // (-inf, +inf) from t in [-1, 1]
};

struct GkOutcome {
  bool complex;       // sum holds 2n numbers: n real parts, then n imaginary parts
  bool metTolerance;  // false when the error estimate is above the bound at the end
  uint32_t intervals;  // in the table at the end
  double error;        // the estimate of the error of sum
};
// Bisects the interval of largest error estimate until the total error is within
// max(tol * largest |sum|, abstol), maxIntervals intervals exist, or the interval to halve is
// too narrow to sample; the integral goes to sum, which holds 2n doubles. An interval's error
// is the rule's, or more where successive halvings at one place show its estimate still
// moving by shares that do not shrink fast, or +inf where a value was left out.
GkOutcome quadgk_int(const GkIntegrand& f, GkDriver d, double a, double b, double tol,
                     double abstol, uint32_t maxIntervals, double c, double* sum);
