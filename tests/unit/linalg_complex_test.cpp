// Complex elementary functions at ordinary points, branch cuts and special values (signed
// zeros, infinities, NaN), and the complex division kernels.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "runtime/arith/complex_div.h"
#include "core/exits.h"
#include "kernels/elements/complex_fn.h"
#include "support/values_builders.h"
#include "values/construct.h"

using namespace vt;

namespace {

// Rows of the tables with tolerance 0 compare against this constant exactly, so it must be the
// double nearest to pi; log(-1) has to give these very bits as its angle.
const double kPi = 3.141592653589793;

using Fn = void (*)(const double*, const double*, double*, double*);

// One call and its wanted result: f gets x + yi and must give re + im i. The tolerance is absolute
// and serves both parts; 0 asks for equality.
struct Case {
  const char* name;
  Fn f;
  double x, y, re, im, tol;
};

// The order of the branches matters. NaN equals nothing, itself included, so it is asked for
// first; the difference of two equal infinities is NaN and lies within no tolerance, so infinities
// are compared directly. Equality takes -0.0 and 0.0 as the same, so the sign of a zero result
// goes unchecked.
void expectValue(double got, double want, double tol, const char* what) {
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << what;
  } else if (std::isinf(want) || tol == 0.0) {
    EXPECT_EQ(got, want) << what;
  } else {
    EXPECT_NEAR(got, want, tol) << what;
  }
}

// Both lists run row by row and must hold exactly rows * cols numbers each, since nothing here
// checks their length. With 2, 2, {1, 0, 0, 2} and {0, 1, 0, 0} the value is [1 i; 0 2].
Value* complexMat(uint32_t rows, uint32_t cols, std::initializer_list<double> re,
                   std::initializer_list<double> im) {
  Value* c = allocCompMat(rows * cols, rows, cols);
  uint32_t k = 0;
  for (double x : re) compParts(c)->re->rdata[k++] = x;
  k = 0;
  for (double x : im) compParts(c)->im->rdata[k++] = x;
  return c;
}

// Each part comes out as a vector, so that a whole part compares with == in one expectation, again
// without regard to the sign of a zero.
std::vector<double> reOf(Value* c) { return doubles(compParts(c)->re); }
std::vector<double> imOf(Value* c) { return doubles(compParts(c)->im); }

class ComplexDivide : public vt::ValuesTest {};

}  // namespace

TEST(ComplexFunctions, TableOfValues) {
  // A negative zero must be written -0.0: an integer -0 is plain 0 and would land on the other
  // side of the cut. The two logarithms with another base scale the modulus only, so log10(-1)
  // wants the full angle pi and not pi / ln 10, about 1.364.
  const Case cases[] = {
      {"log(-1)", cmpl_log, -1, 0, 0, kPi, 0},
      {"log(-1 - 0i) takes the lower side", cmpl_log, -1, -0.0, 0, -kPi, 0},
      {"log2(i)", cmpl_log2, 0, 1, 0, kPi / 2, 1e-15},
      {"log10(-1) keeps the angle unscaled", cmpl_log10, -1, 0, 0, kPi, 0},
      {"log(0)", cmpl_log, 0, 0, -INFINITY, 0, 0},
      {"log(inf + i)", cmpl_log, INFINITY, 1, INFINITY, 0, 0},
      {"acos(0)", cmpl_acos, 0, 0, kPi / 2, 0, 1e-15},
      {"acosh(2)", cmpl_acosh, 2, 0, 1.3169578969248166, 0, 1e-15},
      {"asinh(1)", cmpl_asinh, 1, 0, 0.881373587019543, 0, 1e-15},
      {"atanh(0.5)", cmpl_atanh, 0.5, 0, 0.5493061443340549, 0, 1e-15},
      {"atan(2) keeps its quadrant", cmpl_atan, 2, 0, 1.1071487177940904, 0, 1e-15},
      {"atan(-2 + 1i)", cmpl_atan, -2, 1, -1.1780972450961724, 0.17328679513998632, 1e-15},
      {"asin(2 - 0i) is the conjugate of asin(2 + 0i)", cmpl_asin, 2, -0.0, kPi / 2, -1.3169578969248166, 1e-15},
      {"asin(2 + 0i)", cmpl_asin, 2, 0.0, kPi / 2, 1.3169578969248166, 1e-15},
      {"sqrt(0)", cmpl_sqrt, 0, 0, 0, 0, 0},
      {"sqrt(-0 - 0i)", cmpl_sqrt, -0.0, -0.0, 0, 0, 0},
      {"sqrt(-4)", cmpl_sqrt, -4, 0, 0, 2, 0},
      {"sqrt(-4 - i): the principal root, below the cut", cmpl_sqrt, -4, -1, 0.24809839340235612, -2.0153294551533829, 1e-15},
      {"sqrt(3 + 4i)", cmpl_sqrt, 3, 4, 2, 1, 1e-15},
      {"sqrt(NaN)", cmpl_sqrt, NAN, 0, NAN, NAN, 0},
      {"sqrt(NaN i)", cmpl_sqrt, 0, NAN, NAN, NAN, 0},
      {"sin(i)", cmpl_sin, 0, 1, 0, std::sinh(1.0), 1e-15},
      {"cos(i)", cmpl_cos, 0, 1, std::cosh(1.0), -0.0, 1e-15},
      {"tan(0)", cmpl_tan, 0, 0, 0, 0, 0},
      {"tanh(i pi/4)", cmpl_tanh, 0, kPi / 4, 0, 1, 1e-15},
      {"cosh(i pi)", cmpl_cosh, 0, kPi, -1, 0, 1e-15},
      {"sinh(1)", cmpl_sinh, 1, 0, std::sinh(1.0), 0, 1e-15},
      {"cot(pi/4)", cmpl_cot, kPi / 4, 0, 1, 0, 1e-15},
      {"exp(i pi)", cmpl_exp, 0, kPi, -1, 0, 1e-15},
      {"exp(-inf)", cmpl_exp, -INFINITY, 0, 0, 0, 0},
      {"exp(NaN + 0i) keeps the zero", cmpl_exp, NAN, 0, NAN, 0, 0},
  };
  for (const Case& c : cases) {
    double re, im;
    c.f(&c.x, &c.y, &re, &im);
    expectValue(re, c.re, c.tol, c.name);
    expectValue(im, c.im, c.tol, c.name);
  }
}

// The inverse functions against 60-digit references, each part to 1e-14 of itself: a small
// part beside a large one must survive (asin(0.5 + 1e-10i) once came out real).
TEST(ComplexFunctions, InverseFunctionsKeepSmallParts) {
  // There is no tolerance field, as the allowed error is worked out from each wanted part.
  struct Ref {
    const char* name;
    Fn f;
    double x, y, re, im;
  };
  // Small parts can be checked by the derivative. For asin(0.5 + 1e-10i) the imaginary part is
  // 1e-10 / sqrt(1 - 0.25) = 1.1547e-10, and for atan(1 + 1e-08i) it is 1e-08 / (1 + 1) = 5e-9.
  const Ref cases[] = {
      {"asin(0.5+1e-10i)", cmpl_asin, 0.5, 1e-10, 5.2359877559829887e-1, 1.1547005383792516e-10},
      {"asin(1e-09+0.5i)", cmpl_asin, 1e-09, 0.5, 8.9442719099991593e-10, 4.8121182505960345e-1},
      {"asin(0.9999999+1e-09i)", cmpl_asin, 0.9999999, 1e-09, 1.5703491076057925, 2.2360400843632301e-6},
      {"asin(-3-4i)", cmpl_asin, -3, -4, -6.3398386563917672e-1, -2.3055090312434769},
      {"asin(1e-08+100000000.0i)", cmpl_asin, 1e-08, 100000000.0, 9.9999999999999997e-17, 1.9113827924512311e+1},
      {"acos(0.5+1e-10i)", cmpl_acos, 0.5, 1e-10, 1.0471975511965977, -1.1547005383792516e-10},
      {"acos(1+1e-08i)", cmpl_acos, 1, 1e-08, 9.9999999916666668e-5, -1.0000000008333333e-4},
      {"acos(-1.00000001-1e-09i)", cmpl_acos, -1.00000001, -1e-09, 3.1415855913223689, 1.4159758284173954e-4},
      {"acos(3+4i)", cmpl_acos, 3, 4, 9.368124611557199e-1, -2.3055090312434769},
      {"atan(1+1e-08i)", cmpl_atan, 1, 1e-08, 7.8539816339744833e-1, 5.0e-9},
      {"atan(1e-09+0.5i)", cmpl_atan, 1e-09, 0.5, 1.3333333333333334e-9, 5.4930614433405484e-1},
      {"atan(1e-08+1.5i)", cmpl_atan, 1e-08, 1.5, 1.5707963187948966, 8.0471895621705009e-1},
      {"atan(-3+4i)", cmpl_atan, -3, 4, -1.4483069952314645, 1.5899719167999917e-1},
      {"asinh(1e-09+0.5i)", cmpl_asinh, 1e-09, 0.5, 1.1547005383792516e-9, 5.2359877559829887e-1},
      {"asinh(0.5+1e-10i)", cmpl_asinh, 0.5, 1e-10, 4.8121182505960345e-1, 8.9442719099991591e-11},
      {"asinh(1e-09+1.5i)", cmpl_asinh, 1e-09, 1.5, 9.624236501192069e-1, 1.5707963259004694},
      {"asinh(3-4i)", cmpl_asinh, 3, -4, 2.2999140408792696, -9.1761685335147866e-1},
      {"acosh(1+1e-08i)", cmpl_acosh, 1, 1e-08, 1.0000000008333333e-4, 9.9999999916666668e-5},
      {"acosh(0.5+1e-10i)", cmpl_acosh, 0.5, 1e-10, 1.1547005383792516e-10, 1.0471975511965977},
      {"acosh(-3+4i)", cmpl_acosh, -3, 4, 2.3055090312434769, 2.2047801924340733},
      {"acosh(1.00000001-1e-12i)", cmpl_acosh, 1.00000001, -1e-12, 1.4142135586649298e-4, -7.0710678068360756e-9},
      {"atanh(1e-08+1i)", cmpl_atanh, 1e-08, 1, 5.0e-9, 7.8539816339744833e-1},
      {"atanh(0.5+1e-10i)", cmpl_atanh, 0.5, 1e-10, 5.4930614433405485e-1, 1.3333333333333334e-10},
      {"atanh(1.5+1e-09i)", cmpl_atanh, 1.5, 1e-09, 8.0471895621705019e-1, 1.5707963259948966},
      {"atanh(-3-4i)", cmpl_atanh, -3, -4, -1.1750090731143389e-1, -1.4099210495965755},
  };
  for (const Ref& c : cases) {
    double re, im;
    c.f(&c.x, &c.y, &re, &im);
    // Scaling by the part itself is what protects the small one: 1.15e-10 may be off by 1.15e-24
    // only, while a fixed 1e-14 would let its fifth digit go wrong. A reference of 0 would demand
    // equality; the table has none.
    EXPECT_NEAR(re, c.re, 1e-14 * std::fabs(c.re)) << c.name;
    EXPECT_NEAR(im, c.im, 1e-14 * std::fabs(c.im)) << c.name;
  }
}

// Each cut: the sign of the zero part names the side, as the limit from that side has it (the
// real-axis cuts of asin, acos, acosh and atanh, the imaginary-axis cuts of asinh and atan).
TEST(ComplexFunctions, BranchCutSides) {
  // h is pi / 2, a2 is acosh(2) = ln(2 + sqrt(3)), and t2 is atanh(1/2) = ln(3) / 2.
  const double h = kPi / 2, a2 = 1.3169578969248166;
  const double t2 = 0.5493061443340549;
  // The rows agree with one another through acos(z) = pi / 2 - asin(z): asin(2 - 0i) is h - a2 i,
  // so acos(2 - 0i) is 0 + a2 i. For 1e300 + 1e300i the imaginary part is ln(2 |z|), about 691.8,
  // where neighbouring doubles lie 1.1e-13 apart; hence the wider 1e-12.
  const Case cases[] = {
      {"asin(-2 - 0i)", cmpl_asin, -2, -0.0, -h, -a2, 1e-15},
      {"acos(2 - 0i)", cmpl_acos, 2, -0.0, 0, a2, 1e-15},
      {"acos(-2 - 0i)", cmpl_acos, -2, -0.0, kPi, a2, 1e-15},
      {"acosh(0.5 - 0i)", cmpl_acosh, 0.5, -0.0, 0, -kPi / 3, 1e-15},
      {"acosh(-2 - 0i)", cmpl_acosh, -2, -0.0, a2, -kPi, 1e-15},
      {"acosh(0)", cmpl_acosh, 0, 0, 0, h, 1e-15},
      {"asinh(-0 + 2i)", cmpl_asinh, -0.0, 2, -a2, h, 1e-15},
      {"asinh(-0 - 2i)", cmpl_asinh, -0.0, -2, -a2, -h, 1e-15},
      {"atan(0 + 2i)", cmpl_atan, 0, 2, h, t2, 1e-15},
      {"atan(-0 + 2i)", cmpl_atan, -0.0, 2, -h, t2, 1e-15},
      {"atanh(2 + 0i)", cmpl_atanh, 2, 0, t2, h, 1e-15},
      {"atanh(2 - 0i)", cmpl_atanh, 2, -0.0, t2, -h, 1e-15},
      {"asin(0.5 - 1i): the lower half plane", cmpl_asin, 0.5, -1, 0.34943906285721329, -0.92613303135018242, 1e-15},
      {"asin(1e300 + 1e300i) does not overflow", cmpl_asin, 1e300, 1e300, kPi / 4, 691.81524866905362, 1e-12},
      {"asin(inf)", cmpl_asin, INFINITY, 0, h, INFINITY, 1e-15},
      {"atanh(1)", cmpl_atanh, 1, 0, INFINITY, 0, 0},
  };
  for (const Case& c : cases) {
    double re, im;
    c.f(&c.x, &c.y, &re, &im);
    expectValue(re, c.re, c.tol, c.name);
    expectValue(im, c.im, c.tol, c.name);
  }
}

TEST(ComplexFunctions, ModulusQuotientsAndRoots) {
  struct N {
    double x, y, want;
  } norms[] = {{3, 4, 5}, {0, 0, 0}, {INFINITY, 1, INFINITY}, {-INFINITY, NAN, INFINITY},
               {1e300, 1e300, 1.4142135623730951e300}, {NAN, 1, NAN}};
  for (const N& n : norms) {
    double got = cmpl_norm(&n.x, &n.y);
    // Negative infinity stands as x in one row only, the one paired with NaN, so this singles that
    // row out. C's hypot gives infinity for such a pair; here NaN is accepted too.
    if (n.x == -INFINITY) {
      EXPECT_FALSE(std::isfinite(got));  // infinite or NaN, never finite
    } else {
      expectValue(got, n.want, 1e285, "norm");
    }
  }
  double re, im;
  // (1 + 2i)(3 - 4i) / 25 = (11 + 2i) / 25 = 0.44 + 0.08i.
  cmpl_div(1, 2, 3, 4, &re, &im);
  EXPECT_NEAR(re, 0.44, 1e-16);
  EXPECT_NEAR(im, 0.08, 1e-16);
  // A zero divisor makes both parts NaN, also where the dividend is real and not zero.
  cmpl_div(1, 0, 0, 0, &re, &im);
  EXPECT_TRUE(std::isnan(re) && std::isnan(im));
  cmpl_div(1e300, 1e300, 1e300, 1e300, &re, &im);  // no overflow from squaring
  EXPECT_EQ(re, 1.0);
  EXPECT_EQ(im, 0.0);
  // The real dividend comes first, then the real and imaginary parts of the divisor, all by
  // address: 1 / (0 + 1i).
  double one = 1, zero = 0, i1 = 1;
  real_cmpl_div(&one, &zero, &i1, &re, &im);  // 1 / i = -i
  EXPECT_EQ(re, 0.0);
  EXPECT_EQ(im, -1.0);

  double z = 0, m4 = -4;
  real_sqrt(&m4, &re, &im);
  EXPECT_EQ(re, 0.0);
  EXPECT_EQ(im, 2.0);
  // im still holds 2 from the call before, so the check below also shows that the root of zero
  // writes its imaginary part.
  real_sqrt(&z, &re, &im);
  EXPECT_EQ(re, 0.0);
  EXPECT_EQ(im, 0.0);
}

TEST(ComplexFunctions, Powers) {
  // a to the power r, with the principal value wanted: (-8)^(1/3) is 2 (cos 60° + i sin 60°) = 1 +
  // 1.732i, not -2. The exponent 2147483649 is 2^31 + 1, odd and beyond a 32-bit int, so its
  // parity must be found without such a conversion. The last result is about e^200; a sine that is
  // merely close to 0 would leave a huge imaginary part there.
  struct P {
    double a, r, re, im;
  } reals[] = {{-2, 3, -8, 0},     {-2, 0, 1, 0},      {-2, -2, 0.25, 0},
               {-8, 1.0 / 3, 1, 1.7320508075688772}, {2, 0.5, std::sqrt(2.0), 0},
               {0, -1, INFINITY, 0}, {-1, 1e10, 1, 0}, {-1, 2147483649.0, -1, 0},
               {-1.0000001, 2e9, std::pow(1.0000001, 2e9), 0}};
  for (const P& p : reals) {
    double re, im;
    real_real_pow(&p.a, &p.r, &re, &im);
    // The error allowed grows with results above 1 and stays 1e-12 below that. For the infinite
    // result the tolerance is infinite as well, but expectValue compares infinities before it
    // looks at the tolerance.
    expectValue(re, p.re, 1e-12 * std::fmax(1.0, std::fabs(p.re)), "real_real_pow re");
    expectValue(im, p.im, 1e-12, "real_real_pow im");
  }
  double re, im, nan = NAN, half = 0.5;
  real_real_pow(&nan, &half, &re, &im);
  // Only the real part is pinned for a NaN base; the imaginary part is left open.
  EXPECT_TRUE(std::isnan(re));

  double zx = 0, zy = 0, two = 2;
  cmpl_real_pow(&zx, &zy, &two, &re, &im);  // squared directly, no logarithm of 0
  EXPECT_EQ(re, 0.0);
  EXPECT_EQ(im, 0.0);
  double ix = 0, iy = 1;
  cmpl_real_pow(&ix, &iy, &two, &re, &im);
  // Equality holds because squaring 0 + 1i multiplies only zeros and ones. Through the angle,
  // sin(pi) would leave about 1.2e-16 in the imaginary part. The cube below is given a tolerance.
  EXPECT_EQ(re, -1.0);
  EXPECT_EQ(im, 0.0);
  double three = 3;
  cmpl_real_pow(&ix, &iy, &three, &re, &im);
  EXPECT_NEAR(re, 0.0, 1e-15);
  EXPECT_NEAR(im, -1.0, 1e-15);
  double m1 = -1, u = 0.5, v = 0;
  // (-1)^(0.5 + 0i) = e^(0.5 i pi) = i, the root in the upper half plane.
  real_cmpl_pow(&m1, &u, &v, &re, &im);
  EXPECT_NEAR(re, 0.0, 1e-15);
  EXPECT_NEAR(im, 1.0, 1e-15);
  // i^i = e^(-pi/2).
  cmpl_cmpl_pow(&ix, &iy, &ix, &iy, &re, &im);
  EXPECT_NEAR(re, std::exp(-kPi / 2), 1e-15);
  EXPECT_NEAR(im, 0.0, 1e-15);
}

// In these calls the dividend is the first argument and the divisor the second. Most numbers are
// chosen so that the quotients are exact in binary and can be compared with ==.
TEST_F(ComplexDivide, ElementWiseQuotients) {
  Value* a = newCompScalarMat(1, 2);
  Value* b = newCompScalarMat(3, 4);
  Value* q = dvdCS_CS(a, b, nullptr);
  EXPECT_EQ(q->l2type, L2_COMPLEX_SCALAR);
  EXPECT_NEAR(reOf(q)[0], 0.44, 1e-16);
  EXPECT_NEAR(imOf(q)[0], 0.08, 1e-16);
  Value* inv = dvdRS_CS(newRealScalarMat(1), newCompScalarMat(0, 1), nullptr);
  EXPECT_EQ(reOf(inv)[0], 0.0);
  EXPECT_EQ(imOf(inv)[0], -1.0);
  Value* byZero = dvdCS_CS(a, newCompScalarMat(0, 0), nullptr);
  EXPECT_TRUE(std::isnan(reOf(byZero)[0]) && std::isnan(imOf(byZero)[0]));
  // A real zero divides each part by itself, 1 / 0 and 2 / 0, and gives two infinities, unlike the
  // complex zero above, which gives NaN.
  Value* byRealZero = dvdCS_RS(a, newRealScalarMat(0), nullptr);
  EXPECT_EQ(reOf(byRealZero)[0], INFINITY);
  EXPECT_EQ(imOf(byRealZero)[0], INFINITY);

  // M is [2, 2i]. Divided by 2i it is [-i, 1], and 2 divided by it is [1, -i], whether that 2 is
  // held as a complex or as a real scalar.
  Value* M = complexMat(1, 2, {2, 0}, {0, 2});
  Value* r1 = dvdCM_CS(M, newCompScalarMat(0, 2), nullptr);
  EXPECT_EQ(r1->l2type, L2_COMPLEX_MATRIX);
  EXPECT_EQ(reOf(r1), (std::vector<double>{0, 1}));
  EXPECT_EQ(imOf(r1), (std::vector<double>{-1, 0}));
  Value* r2 = dvdCS_CM(newCompScalarMat(2, 0), M, nullptr);
  EXPECT_EQ(reOf(r2), (std::vector<double>{1, 0}));
  EXPECT_EQ(imOf(r2), (std::vector<double>{0, -1}));
  Value* r3 = dvdCM_RS(M, newRealScalarMat(2), nullptr);
  EXPECT_EQ(reOf(r3), (std::vector<double>{1, 0}));
  EXPECT_EQ(imOf(r3), (std::vector<double>{0, 1}));
  // The scalar is spread over the divisor: (2 + 4i) / 2 = 1 + 2i and (2 + 4i) / 4 = 0.5 + 1i.
  Value* r4 = dvdCS_RM(newCompScalarMat(2, 4), realMat(1, 2, {2, 4}), nullptr);
  EXPECT_EQ(reOf(r4), (std::vector<double>{1, 0.5}));
  EXPECT_EQ(imOf(r4), (std::vector<double>{2, 1}));
  Value* r5 = dvdRS_CM(newRealScalarMat(2), M, nullptr);
  EXPECT_EQ(reOf(r5), (std::vector<double>{1, 0}));
  EXPECT_EQ(imOf(r5), (std::vector<double>{0, -1}));
  Value* r6 = dvdRM_CS(realMat(1, 2, {2, 4}), newCompScalarMat(0, 2), nullptr);
  EXPECT_EQ(reOf(r6), (std::vector<double>{0, 0}));
  EXPECT_EQ(imOf(r6), (std::vector<double>{-1, -2}));
}

TEST_F(ComplexDivide, ComplexSystems) {
  // A = [1 i; 0 2], x = [1 + i, 2], A x = [1 + 3i, 4].
  Value* A = complexMat(2, 2, {1, 0, 0, 2}, {0, 1, 0, 0});
  Value* b = complexMat(2, 1, {1, 4}, {3, 0});
  // The right-hand side goes first and the matrix second. By hand, the second row gives x2 = 4 / 2
  // = 2, then the first gives x1 = 1 + 3i - 2i = 1 + i.
  Value* x = bslCM_CM(b, A, nullptr);
  EXPECT_EQ(x->nrows, 2u);
  EXPECT_NEAR(reOf(x)[0], 1, 1e-15);
  EXPECT_NEAR(imOf(x)[0], 1, 1e-15);
  EXPECT_NEAR(reOf(x)[1], 2, 1e-15);
  EXPECT_NEAR(imOf(x)[1], 0, 1e-15);
  // A real column: the imaginary part comes from the solve.
  Value* xr = bslRM_CM(realMat(2, 1, {1, 2}), A, nullptr);
  // x2 = 2 / 2 = 1 and x1 = 1 - i * 1 = 1 - i, so a real right-hand side still has a complex
  // answer.
  EXPECT_NEAR(reOf(xr)[0], 1, 1e-15);
  EXPECT_NEAR(imOf(xr)[0], -1, 1e-15);
  EXPECT_NEAR(reOf(xr)[1], 1, 1e-15);
  // Complex dividend, real divisor: both parts together.
  Value* xc = bslCM_RM(b, realMat(2, 2, {1, 0, 0, 2}), nullptr);
  // With the real diagonal 1, 2 the parts do not mix: [1, 4] becomes [1, 2] and [3, 0] stays as it
  // is.
  EXPECT_EQ(reOf(xc), (std::vector<double>{1, 2}));
  EXPECT_EQ(imOf(xc), (std::vector<double>{3, 0}));

  // Right division: a row of n by n x n gives a row of n; [1 + i, 2] A = [1 + i, 3 + i].
  Value* row = complexMat(1, 2, {1, 2}, {1, 0});
  // The second element is (1 + i) i + 2 * 2 = 3 + i. Dividing by A on the right must bring back
  // the row above.
  Value* rb = complexMat(1, 2, {1, 3}, {1, 1});
  Value* xrow = dvdCM_CM(rb, A, nullptr);
  EXPECT_EQ(xrow->nrows, 1u);
  EXPECT_EQ(xrow->ncols, 2u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(reOf(xrow)[k], reOf(row)[k], 1e-15);
    EXPECT_NEAR(imOf(xrow)[k], imOf(row)[k], 1e-15);
  }
  Value* three = complexMat(3, 2, {1, 2, 3, 4, 5, 6}, {0, 1, 0, 1, 0, 1});
  // The divisor is diagonal with 2 and 1, so the first column is halved and the second kept. The
  // result has the three rows of the dividend.
  Value* q = dvdCM_RM(three, realMat(2, 2, {2, 0, 0, 1}), nullptr);
  EXPECT_EQ(q->nrows, 3u);
  EXPECT_EQ(reOf(q), (std::vector<double>{0.5, 2, 1.5, 4, 2.5, 6}));
  EXPECT_EQ(imOf(q), (std::vector<double>{0, 1, 0, 1, 0, 1}));
  Value* rr = dvdRM_CM(realMat(1, 2, {1, 2}), complexMat(2, 2, {1, 0, 0, 1}, {0, 0, 0, 0}), nullptr);
  EXPECT_EQ(reOf(rr), (std::vector<double>{1, 2}));

  // Right division needs as many columns in the divisor as in the dividend; here 2 meet 3, in this
  // call and the next. The error reaches the caller as a CommandLoopJump, and another exception
  // type would fail the test.
  EXPECT_THROW(dvdCM_RM(three, realMat(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}), nullptr), CommandLoopJump);
  EXPECT_THROW(dvdCM_CM(three, complexMat(2, 3, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}), nullptr),
               CommandLoopJump);
  // The row counts agree here, 2 and 2, so what is refused is a complex divisor that is not
  // square.
  EXPECT_THROW(bslCM_CM(b, complexMat(2, 3, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}), nullptr),
               CommandLoopJump);
  // A singular complex divisor gives NaN or infinities, no error.
  Value* s = bslCM_CM(b, complexMat(2, 2, {1, 1, 1, 1}, {1, 1, 1, 1}), nullptr);
  // Subtracting one equal row from the other leaves 0 * x2 = 3 - 3i or its negative, so x2 cannot
  // be finite. It is enough that one of its parts is not.
  EXPECT_FALSE(std::isfinite(reOf(s)[1]) && std::isfinite(imOf(s)[1]));
}
