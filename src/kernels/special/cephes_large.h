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

// Gauss's 2F1 where huge parameters overflow the general routes' gamma factors and series; each
// NaN where it cannot vouch for about twelve digits or more (or for an answer past the doubles).
// At x = 1, Gauss's sum of the series.
double hyp2f1AtOne(double a, double b, double c);
// For x < 0, the connection to 1 / (1 - x), where both of its series fall from the first term.
double hyp2f1Reciprocal(double a, double b, double c, double x);
// For x < 0, Pfaff's series in x / (x - 1) where it settles within a few thousand terms: the
// logarithmic case a - b whole, where the connection formula has no form of its own here.
double hyp2f1PfaffSeries(double a, double b, double c, double x);
// For x < 0 with a - b whole, Pfaff's transformation in its logarithmic case about 1 / (1 - x):
// a finite sum and a series with digamma terms, their gamma factors as paired ratios.
double hyp2f1LogarithmicReciprocal(double a, double b, double c, double x);
// For x < 0, Pfaff's series (or for x > -1 the series itself) in long double where it takes up
// to about a million terms or its terms cancel past what the series in doubles take.
double hyp2f1LongSeries(double a, double b, double c, double x);
// For c large and positive beside a b x, the series to its smallest term, which holds there as
// an expansion in 1/c even where |x| >= 1.
double hyp2f1LargeC(double a, double b, double c, double x);
// For x < 0 and c > 0, the series in multiple precision where its terms cancel past a long
// double's digits, up to some 2^14 of them: for -1 < x < 0 the series itself, else (or where that
// gives way) Pfaff's (1 - x)^-a F(a, c - b; c; x / (x - 1)), led by either parameter.
double hyp2f1SeriesInPrecision(double a, double b, double c, double x);
// For x < 0, a, b > 0 and c at least 1 beyond one of them: whether Euler's integral bounds 2F1
// below half the least subnormal (it is positive there).
bool hyp2f1EulerBelowTheDoubles(double a, double b, double c, double x);
// For a = b > 0, c off the whole numbers below a + 1 and x <= -8: whether the continuation to 1/x
// bounds 2F1 below half the least subnormal.
bool hyp2f1EqualParametersBelowTheDoubles(double a, double b, double c, double x);

// Orders at and beyond this take the asymptotic routes below.
constexpr double kLargeOrder = 1e7;
// J_v, Y_v, I_v and K_v at x for v >= kLargeOrder and x >= 0.
double besselJLarge(double v, double x);
double besselYLarge(double v, double x);
double besselILarge(double v, double x);
double besselKLarge(double v, double x);

}  // namespace cephes::large
