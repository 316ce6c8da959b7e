// Routines of the special-function library for parameters too large for the general ones:
// uniform asymptotic expansions of the incomplete gamma and beta functions (and the beta
// function's continued fraction past the expansion's reach) and Debye's expansions of Bessel
// functions of large order.
#pragma once

namespace cephes::large {

// True where the expansion in igamLarge holds to double precision.
bool igamLargeApplies(double a, double x);
// P(a, x) (upper = false) or Q(a, x) (upper = true) by Temme's uniform expansion.
double igamLarge(double a, double x, bool upper);

// True where incbetLarge holds to double precision.
bool incbetLargeApplies(double a, double b, double x);
// False where incbetLargeApplies holds for no x (a parameter small or not finite).
bool incbetLargeParameters(double a, double b);
// I_x(a, b) (upper = false) or 1 - I_x(a, b) for large a and b by the uniform expansion
// about the mean a / (a + b).
double incbetLarge(double a, double b, double x, bool upper);

// True where incbetFraction holds: both parameters large, x further from the mean than
// incbetLargeApplies takes and within the reach of the two-double exponent.
bool incbetFractionApplies(double a, double b, double x);
// I_x(a, b) (upper = false) or 1 - I_x(a, b) by the continued fraction on the side of the mean
// where it converges, with the factor x^a (1 - x)^b / B(a, b) formed about the mean.
double incbetFraction(double a, double b, double x, bool upper);

// Orders at and beyond this take the asymptotic routes below.
constexpr double kLargeOrder = 1e7;
// J_v, Y_v, I_v and K_v at x for v >= kLargeOrder and x >= 0.
double besselJLarge(double v, double x);
double besselYLarge(double v, double x);
double besselILarge(double v, double x);
double besselKLarge(double v, double x);

}  // namespace cephes::large
