// The vector math kernels on every instruction set the processor has: within one ulp of a long
// double reference and of each other on a fixed sample with the hard arguments, the edge
// results bit for bit those of the C library, and a scalar equal to its element in any array;
// the same for the power by one exponent and of two arrays, and the rounding to whole numbers.
#include <gtest/gtest.h>
#include "support/real_elements.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "kernels/elements/rounding_lanes.h"
#include "kernels/elements/vector_math.h"
#include "support/vec_paths.h"
#include "kernels/special/cephes.h"

namespace {

const double kVecInf = INFINITY;

struct FnCase {
  VecFn fn;
  const char* name;
  long double (*ref)(long double);
  double (*edge)(double);  // what the function gave at the edges before the vector kernels
  double lo, hi;           // the range of the uniform sample (the spread sample covers the rest)
  // The largest error allowed, in ulps: one, but for sec and csc, one over a rounded cosine or
  // sine, whose second rounding takes them to an ulp and a half (as the C library's 1 / cos x).
  double ulpsAllowed = 1.001;
};

const FnCase kCases[] = {
    {VecFn::Sin, "sin", sinl, [](double x) { return std::sin(x); }, -10, 10},
    {VecFn::Cos, "cos", cosl, [](double x) { return std::cos(x); }, -10, 10},
    {VecFn::Tan, "tan", tanl, [](double x) { return std::tan(x); }, -10, 10},
    {VecFn::Asin, "asin", asinl, [](double x) { return std::asin(x); }, -1, 1},
    {VecFn::Acos, "acos", acosl, [](double x) { return std::acos(x); }, -1, 1},
    {VecFn::Atan, "atan", atanl, [](double x) { return std::atan(x); }, -10, 10},
    {VecFn::Sinh, "sinh", sinhl, [](double x) { return std::sinh(x); }, -20, 20},
    {VecFn::Cosh, "cosh", coshl, [](double x) { return std::cosh(x); }, -20, 20},
    {VecFn::Tanh, "tanh", tanhl, [](double x) { return std::tanh(x); }, -20, 20},
    {VecFn::Asinh, "asinh", asinhl, [](double x) { return cephes::asinh(x); }, -10, 10},
    {VecFn::Acosh, "acosh", acoshl, [](double x) { return cephes::acosh(x); }, 1, 10},
    {VecFn::Atanh, "atanh", atanhl, [](double x) { return cephes::atanh(x); }, -1, 1},
    {VecFn::Exp, "exp", expl, [](double x) { return std::exp(x); }, -746, 710},
    {VecFn::Log, "log", logl, [](double x) { return std::log(x); }, 0, 4},
    {VecFn::Log10, "log10", log10l, [](double x) { return std::log10(x); }, 0, 4},
    {VecFn::Log2, "log2", log2l, [](double x) { return cephes::log2(x); }, 0, 4},
    {VecFn::Cbrt, "cbrt", cbrtl, [](double x) { return cephes::cbrt(x); }, -10, 10},
    // cot is defined as the tangent of the double nearest pi/2 less x.
    {VecFn::Cot, "cot", [](long double x) { return tanl(kVecHalfPi - static_cast<double>(x)); },
     [](double x) { return std::tan(kVecHalfPi - x); }, -10, 10},
    {VecFn::Sec, "sec", [](long double x) { return 1 / cosl(x); }, [](double x) { return 1 / std::cos(x); }, -10, 10, 1.6},
    {VecFn::Csc, "csc", [](long double x) { return 1 / sinl(x); }, [](double x) { return 1 / std::sin(x); }, -10, 10, 1.6},
};

const double kEdges[] = {0.0, -0.0, kVecInf, -kVecInf, NAN, -NAN};

// Arguments where kernels go wrong: subnormal, tiny and huge ones, the ends of the domains,
// the neighbours of multiples of pi/2 (one with a famously small remainder), and the
// overflow and underflow edges of the exponentials.
std::vector<double> hardArguments() {
  std::vector<double> v = {5e-324, -5e-324, 1e-310, 2.2250738585072014e-308, 1e-300, -1e-300, 1e-20, 1e-8, 0.5,
                           1.0, -1.0, 2.0, 10.0, 1e15, 9007199254740992.0, 1e22, 1e300, -1e300,
                           1.7976931348623157e308, 6381956970095103.0 * 0x1p797, 709.782712893384,
                           709.7827128933841, -708.3964185322641, -745.1332191019411, -745.1332191019412,
                           -744.44007192138, 710.4758600739439, -710.4758600739439, 19.06, 1e-16, -1e-16};
  for (double k : {1.0, 2.0, 3.0, 4.0, 7.0, 100.0, 1e5, 1e7}) {
    const double a = k * 1.5707963267948966;
    for (double b : {a, -a}) {
      v.push_back(b);
      v.push_back(std::nextafter(b, kVecInf));
      v.push_back(std::nextafter(b, -kVecInf));
    }
  }
  for (double e : {1.0, -1.0}) {
    double a = e;
    for (int k = 0; k < 4; ++k) v.push_back(a = std::nextafter(a, 0.0));
    a = e;
    for (int k = 0; k < 4; ++k) v.push_back(a = std::nextafter(a, 2 * e));
  }
  // Where table-driven kernels change entries: each sixteenth of a binade and its neighbours,
  // in the binades of the normal range's ends and around one, and the steps near one.
  for (int k : {-1022, -2, -1, 0, 1, 1023})
    for (int j = 0; j < 16; ++j) {
      const double b = std::ldexp(1 + j / 16.0, k);
      v.push_back(b);
      v.push_back(std::nextafter(b, kVecInf));
      v.push_back(std::nextafter(b, 0.0));
    }
  // Where kernels of our own change their route: the series of asinh and atanh below 2^-26,
  // of sinh below 1/2 and of tanh below 1/8, e^2|x| taken at 20 by tanh, the intervals of
  // atan; e^-|x| beyond 30, a subnormal reciprocal at the top of cosh's range; and cubes.
  for (double b : {0x1p-26, -0x1p-26, 0.5, -0.5, 0.125, -0.125, 20.0, -20.0, 30.0, -30.0, 708.9, -708.9, 27.0,
                   -8.0, 1e-300 * 1e-9, 0x1p-1074 * 27, 7.0 / 16, 11.0 / 16, -19.0 / 16, 39.0 / 16, 1.5})
    for (double c : {b, std::nextafter(b, kVecInf), std::nextafter(b, -kVecInf)}) v.push_back(c);
  for (double d : {0x1p-5, 0x1p-6, 0x1p-7, 0x1p-8, 0x1p-9})
    for (double b : {1 + d, 1 - d}) {
      v.push_back(std::nextafter(b, kVecInf));
      v.push_back(std::nextafter(b, 0.0));
    }
  return v;
}

// A fixed sample: the hard arguments, uniform ones in the function's range and ones spread
// over every exponent, from a fixed generator.
std::vector<double> sample(const FnCase& c) {
  std::vector<double> v = hardArguments();
  uint64_t s = 0x9E3779B97F4A7C15ull;
  auto next = [&s] {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<double>(s >> 11) * 0x1p-53;
  };
  for (int k = 0; k < 400; ++k) v.push_back(c.lo + (c.hi - c.lo) * next());
  for (int k = 0; k < 400; ++k) {
    double m = std::ldexp(next(), static_cast<int>(next() * 2098) - 1074);
    v.push_back(next() < 0.5 ? -m : m);
  }
  return v;
}

// The distance from r to the reference in units of the spacing of doubles at the reference.
double ulps(double r, long double ref) {
  if (std::isnan(r) || std::isnan(static_cast<double>(ref))) return std::isnan(r) == std::isnan(static_cast<double>(ref)) ? 0 : 1e9;
  const double d = static_cast<double>(ref);
  if (std::isinf(d) || std::isinf(r)) return r == d ? 0 : 1e9;
  const int e = d == 0 ? -1074 : std::max(std::ilogb(d) - 52, -1074);
  return static_cast<double>(std::fabs(static_cast<long double>(r) - ref) / std::ldexp(1.0L, e));
}


// One element through the kernel, as the builtins map a single number.
double mapOne(VecFn f, double x) {
  double r;
  vecMap(f, &x, &r, 1);
  return r;
}

// Runs body on every path the processor has, then restores the path in use.
template <class Body>
void onEveryPath(Body body) {
  const VecPath before = vecPath();
  for (VecPath p : availableVecPaths()) {
    ASSERT_TRUE(setVecPath(p));
    body(p);
  }
  setVecPath(before);
}

// Each function on each path within one ulp of the long double value, with its edge results
// those of the C library; and the paths within one ulp of each other.
TEST(VectorMathPaths, WithinOneUlpOnEveryPathAndEdgesUnchanged) {
  ASSERT_EQ(availableVecPaths().front(), VecPath::Sse2);
  for (const FnCase& c : kCases) {
    const std::vector<double> x = sample(c);
    std::vector<std::vector<double>> results;
    onEveryPath([&](VecPath p) {
      std::vector<double> r(x.size());
      vecMap(c.fn, x.data(), r.data(), x.size());
      for (size_t k = 0; k < x.size(); ++k) {
        const double e = ulps(r[k], c.ref(x[k]));
        EXPECT_LE(e, c.ulpsAllowed) << c.name << "(" << x[k] << ") on " << vecPathName(p) << " = " << r[k];
      }
      for (double v : kEdges)
        EXPECT_TRUE(sameBits(mapOne(c.fn, v), c.edge(v))) << c.name << "(" << v << ") on " << vecPathName(p);
      results.push_back(r);
    });
    for (size_t p = 1; p < results.size(); ++p)
      for (size_t k = 0; k < x.size(); ++k) {
        const double a = results[0][k], b = results[p][k];
        if (std::isnan(a) || std::isnan(b) || std::isinf(a) || std::isinf(b)) {
          EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << c.name << "(" << x[k] << ") paths " << a << " " << b;
          continue;
        }
        // A reciprocal of kernels an ulp apart may lie two apart.
        const double apart = c.ulpsAllowed > 1.001 ? 2 : 1;
        EXPECT_LE(std::fabs(a - b), apart * std::fabs(std::nextafter(a, b) - a)) << c.name << "(" << x[k] << ") paths " << a << " " << b;
      }
  }
}

// The cube root of a cube is exact (the kernels round once, from within far less than half an
// ulp), down to the subnormal ones.
TEST(VectorMathPaths, CubeRootsOfCubesAreExact) {
  std::vector<double> x, root;
  for (int k = 1; k <= 300; ++k)
    for (int e : {0, -358, -100, 200}) {
      const double sign = e == 200 ? -1 : 1;
      root.push_back(sign * std::ldexp(k, e));
      x.push_back(sign * std::ldexp(static_cast<double>(k) * k * k, 3 * e));
    }
  onEveryPath([&](VecPath p) {
    std::vector<double> r(x.size());
    vecMap(VecFn::Cbrt, x.data(), r.data(), x.size());
    for (size_t k = 0; k < x.size(); ++k) ASSERT_EQ(r[k], root[k]) << "cbrt(" << x[k] << ") on " << vecPathName(p);
  });
}

// The logs of powers of their base are whole numbers exactly.
TEST(VectorMathPaths, LogsOfPowersOfTheBaseAreExact) {
  std::vector<double> tens, twos;
  for (int k = 0; k <= 22; ++k) tens.push_back(std::pow(10.0, k));
  for (int k = -1022; k <= 1023; ++k) twos.push_back(std::ldexp(1.0, k));
  onEveryPath([&](VecPath p) {
    std::vector<double> r(twos.size());
    vecMap(VecFn::Log10, tens.data(), r.data(), tens.size());
    for (size_t k = 0; k < tens.size(); ++k) ASSERT_EQ(r[k], static_cast<double>(k)) << "log10 of 1e" << k << " on " << vecPathName(p);
    vecMap(VecFn::Log2, twos.data(), r.data(), twos.size());
    for (size_t k = 0; k < twos.size(); ++k) ASSERT_EQ(r[k], static_cast<double>(k) - 1022) << "log2 on " << vecPathName(p);
  });
}

// cot, sec and csc, formed in the kernel's pass, are bit for bit the tangent of pi/2 - x and one
// over the cosine and sine that the kernels map, edges and tails among them.
TEST(VectorMathPaths, CotSecCscAreTheirKernelsFormulas) {
  std::vector<double> x = sample(kCases[0]);
  for (double e : kEdges) x.push_back(e);
  onEveryPath([&](VecPath p) {
    for (size_t n : {x.size(), x.size() - 1, size_t{3}}) {
      std::vector<double> complement(n), tan(n), cos(n), sin(n), cot(n), sec(n), csc(n);
      for (size_t k = 0; k < n; ++k) complement[k] = kVecHalfPi - x[k];
      vecMap(VecFn::Tan, complement.data(), tan.data(), n);
      vecMap(VecFn::Cos, x.data(), cos.data(), n);
      vecMap(VecFn::Sin, x.data(), sin.data(), n);
      vecMap(VecFn::Cot, x.data(), cot.data(), n);
      vecMap(VecFn::Sec, x.data(), sec.data(), n);
      vecMap(VecFn::Csc, x.data(), csc.data(), n);
      for (size_t k = 0; k < n; ++k) {
        ASSERT_TRUE(sameBits(cot[k], tan[k])) << "cot(" << x[k] << ") on " << vecPathName(p);
        ASSERT_TRUE(sameBits(sec[k], 1 / cos[k])) << "sec(" << x[k] << ") on " << vecPathName(p);
        ASSERT_TRUE(sameBits(csc[k], 1 / sin[k])) << "csc(" << x[k] << ") on " << vecPathName(p);
      }
    }
  });
}

TEST(VectorMathPaths, Atan2WithinOneUlpAndEdgesUnchanged) {
  std::vector<double> ys, xs;
  for (double y : hardArguments())
    for (double x : {1.0, -1.0, 1e-300, -3.5, 1e300, 0.7}) {
      ys.push_back(y);
      xs.push_back(x);
      ys.push_back(x);
      xs.push_back(y);
    }
  onEveryPath([&](VecPath p) {
    std::vector<double> r(ys.size());
    vecAtan2(ys.data(), xs.data(), r.data(), ys.size());
    for (size_t k = 0; k < ys.size(); ++k)
      EXPECT_LE(ulps(r[k], atan2l(ys[k], xs[k])), 1.001) << "atan2(" << ys[k] << ", " << xs[k] << ") on " << vecPathName(p);
    for (double y : kEdges)
      for (double x : {0.0, -0.0, kVecInf, -kVecInf, 1.0, -1.0, double(NAN)})
        EXPECT_TRUE(sameBits(vecAtan21(y, x), std::atan2(y, x))) << "atan2(" << y << ", " << x << ")";
  });
}

// A value alone, and at every place of arrays of every length up to three vectors and one,
// gives the same bits: the short arrays and the tails take the kernel of the long ones, as do
// the loops that map two vectors a step. The least element returned is NaN where one is.
TEST(VectorMathPaths, ScalarEqualsItsElementAtEveryLengthAndPlace) {
  const double probe[] = {0.7, -2.5, 1e-310, 33.3, 0.0, -0.0, -kVecInf, std::nan("")};
  onEveryPath([&](VecPath p) {
    for (const FnCase& c : kCases)
      for (double v : probe) {
        const double alone = mapOne(c.fn, v);
        for (size_t n = 1; n <= 25; ++n)
          for (size_t at = 0; at < n; ++at) {
            std::vector<double> x(n, 1.25), r(n);
            x[at] = v;
            const double least = vecMap(c.fn, x.data(), r.data(), n);
            ASSERT_TRUE(sameBits(r[at], alone)) << c.name << "(" << v << ") at " << at << " of " << n << " on " << vecPathName(p);
            ASSERT_TRUE(std::isnan(v) ? std::isnan(least) : least == (n == 1 ? v : std::min(v, 1.25)))
                << c.name << "(" << v << ") at " << at << " of " << n << ": least " << least << " on " << vecPathName(p);
          }
        // In place, as a builtin may map a temporary into itself: one element, and a length whose
        // lanes meet every step of the loops, the probe among them.
        double inplace = v;
        vecMap(c.fn, &inplace, &inplace, 1);
        EXPECT_TRUE(sameBits(inplace, alone));
        std::vector<double> x(25, 1.25), r(25);
        x[3] = x[12] = x[20] = x[24] = v;
        vecMap(c.fn, x.data(), r.data(), x.size());
        vecMap(c.fn, x.data(), x.data(), x.size());
        for (size_t k = 0; k < x.size(); ++k)
          ASSERT_TRUE(sameBits(x[k], r[k])) << c.name << "(" << v << ") in place at " << k << " on " << vecPathName(p);
        // Past the blocks of eight vectors a library's kernel is mapped by (the widest's 64
        // elements): the probe alone in the first block, the second, the third or the tail, the
        // other blocks clean; into a new array and in place.
        const double plain = mapOne(c.fn, 1.25);
        for (size_t at : {3, 70, 150, 199}) {
          std::vector<double> y(201, 1.25), ry(201);
          y[at] = v;
          const double least = vecMap(c.fn, y.data(), ry.data(), y.size());
          EXPECT_TRUE(std::isnan(v) ? std::isnan(least) : least == std::min(v, 1.25))
              << c.name << "(" << v << ") at " << at << " of 201: least " << least << " on " << vecPathName(p);
          vecMap(c.fn, y.data(), y.data(), y.size());
          for (size_t k = 0; k < y.size(); ++k)
            ASSERT_TRUE(sameBits(ry[k], k == at ? alone : plain) && sameBits(y[k], ry[k]))
                << c.name << "(" << v << ") at " << at << " of 201, element " << k << " on " << vecPathName(p);
        }
      }
    for (double e : {2.5, 0.5, -1.0 / 3})
      for (double v : {0.7, 2.5, 1e-310, 33.3, 0.0, kVecInf}) {
        const double alone = vecPow1(v, e);
        for (size_t n = 1; n <= 25; ++n)
          for (size_t at = 0; at < n; ++at) {
            std::vector<double> x(n, 1.25), r(n);
            x[at] = v;
            vecPow(x.data(), e, r.data(), n);
            ASSERT_TRUE(sameBits(r[at], alone)) << v << " .^ " << e << " at " << at << " of " << n << " on " << vecPathName(p);
          }
        double inplace = v;
        vecPow(&inplace, e, &inplace, 1);
        EXPECT_TRUE(sameBits(inplace, alone));
      }
  });
}

// Sine, cosine and tangent take a second reduction where x lies within 2^-29 of a multiple of
// pi/2, and the library's kernel beyond 2^24 (the tangent of an odd quadrant is minus one over
// that of the remainder, so its lanes near odd multiples are the largest results): each lane
// keeps its own route whatever its neighbours take, within one ulp, alone or among the others
// in any place of a vector.
TEST(VectorMathPaths, SineCosineAndTangentLanesKeepTheirRouteAmongNeighbours) {
  std::vector<double> seams = {0.5,    0.785, 0.7854, 0.7853981633974483, -2.356194490192345, 3.0, -1e3, 0x1p24,
                               -0x1p24, 0x1.0000000000001p24, 1e9, -3e15};
  for (double k : {1.0, 2.0, 3.0, 5.0, 1e3, 123457.0, 1e7}) {
    const double a = k * 1.5707963267948966;  // the double nearest k pi/2, which is within 2^-29 of it
    for (double b : {a, std::nextafter(a, kVecInf), -std::nextafter(a, -kVecInf)}) seams.push_back(b);
  }
  const FnCase& sinCase = kCases[0];
  const FnCase& cosCase = kCases[1];
  const FnCase& tanCase = kCases[2];
  onEveryPath([&](VecPath p) {
    for (const FnCase* c : {&sinCase, &cosCase, &tanCase})
      for (size_t i = 0; i < seams.size(); ++i) {
        const double alone = mapOne(c->fn, seams[i]);
        EXPECT_LE(ulps(alone, c->ref(seams[i])), 1.001) << c->name << "(" << seams[i] << ") on " << vecPathName(p);
        // The other seams around it, rotated so that it takes every place of an eight-lane vector.
        for (size_t at = 0; at < 8; ++at) {
          std::vector<double> x(11), r(11);
          for (size_t j = 0; j < x.size(); ++j) x[j] = seams[(i + j + seams.size() - at) % seams.size()];
          vecMap(c->fn, x.data(), r.data(), x.size());
          ASSERT_TRUE(sameBits(r[at], alone)) << c->name << "(" << seams[i] << ") at " << at << " on " << vecPathName(p);
        }
      }
  });
}

// The arcsine and arccosine give NaN beyond one, which the C library's NaN replaces bit for bit
// whatever lanes lie around it; the ends of the domain are exact (asin of one the double nearest
// pi/2, acos of one +0 and of minus one the double nearest pi), and each lane is what it gives
// alone, at every length and place.
TEST(VectorMathPaths, ArcsineAndArccosineKeepTheirDomainAndEnds) {
  const std::vector<double> x = {0.3,  1.0000000000000002, -1.0, 2.0,  -0.7, 1e300, 1.0,  -1.0000000000000002,
                                 0.5,  -kVecInf,          0.75, -0.5, 1e-300, 0.9999999999999999, -3.0};
  onEveryPath([&](VecPath p) {
    for (VecFn f : {VecFn::Asin, VecFn::Acos}) {
      const bool acos = f == VecFn::Acos;
      for (size_t n = 1; n <= x.size(); ++n) {
        std::vector<double> r(n);
        vecMap(f, x.data(), r.data(), n);
        for (size_t k = 0; k < n; ++k) {
          const double lib = acos ? std::acos(x[k]) : std::asin(x[k]);
          if (std::isnan(lib)) EXPECT_TRUE(sameBits(r[k], lib)) << x[k] << " on " << vecPathName(p);
          else EXPECT_TRUE(sameBits(r[k], mapOne(f, x[k]))) << x[k] << " at " << k << " of " << n << " on " << vecPathName(p);
        }
      }
      EXPECT_TRUE(sameBits(mapOne(f, 1.0), acos ? 0.0 : kVecHalfPi)) << vecPathName(p);
      EXPECT_TRUE(sameBits(mapOne(f, -1.0), acos ? 3.141592653589793 : -kVecHalfPi)) << vecPathName(p);
    }
  });
}

// What the power gave before the kernel: the C library's, a NaN base staying itself, but the
// square, which is the product of the base with itself.
double oldPow(double b, double e) { return std::isnan(b) ? b : e == 2 ? b * b : std::pow(b, e); }

// Fractional exponents through the kernel (one half the square root), the ones that keep the
// C library's power (whole, zero, infinite, NaN, subnormal), and bases over every exponent
// with the edges, negative ones among them.
const double kFractionalExponents[] = {2.5, 0.5, 1.0 / 3, -2.5, -0.5, 0.1, 1e-3, -1e-5, 7.25, 150.5, -300.7, 1e15 + 0.5};
const double kWholeExponents[] = {2, 3, -1, -2, 0, -0.0, 1e300, kVecInf, -kVecInf, NAN, 1e-310};

std::vector<double> powerBases() {
  std::vector<double> v = hardArguments();
  for (double e : kEdges) v.push_back(e);
  const FnCase uniform{VecFn::Exp, "pow", nullptr, nullptr, 0, 4};
  for (double b : sample(uniform)) v.push_back(std::fabs(b));
  return v;
}

// The power by one exponent on every path: within one ulp of the long double power, the edges
// and the exponents kept from the C library bit for bit its results, the paths within one ulp
// of each other, and the least base returned (NaN and negative bases among them).
TEST(VectorMathPaths, PowerByOneExponentWithinOneUlpAndEdgesUnchanged) {
  for (double e : kFractionalExponents) {
    // And the bases whose powers lie near the ends of the normal range, where the kernels
    // hand over to the C library, and near the steps of an exponential's table.
    std::vector<double> x = powerBases();
    for (double y : {-745.2, -708.5, -708.0, -707.9, -1.0, -0.0433, 0.0433, 0.5, 707.9, 708.0, 708.5, 709.7, 709.79}) {
      const double b = std::exp(y / e);
      if (std::isfinite(b) && b > 0)
        for (double c : {b, std::nextafter(b, kVecInf), std::nextafter(b, 0.0)}) x.push_back(c);
    }
    std::vector<std::vector<double>> results;
    onEveryPath([&](VecPath p) {
      std::vector<double> r(x.size());
      EXPECT_EQ(vecPow(x.data(), e, r.data(), x.size()), -kVecInf);
      for (size_t k = 0; k < x.size(); ++k) {
        if (!(x[k] >= 0x1p-1022 && x[k] <= __DBL_MAX__)) {
          EXPECT_TRUE(sameBits(r[k], oldPow(x[k], e))) << x[k] << " .^ " << e << " on " << vecPathName(p);
          continue;
        }
        EXPECT_LE(ulps(r[k], powl(x[k], e)), 1.001) << x[k] << " .^ " << e << " on " << vecPathName(p) << " = " << r[k];
      }
      results.push_back(r);
    });
    for (size_t p = 1; p < results.size(); ++p)
      for (size_t k = 0; k < x.size(); ++k) {
        const double a = results[0][k], b = results[p][k];
        if (!std::isfinite(a) || !std::isfinite(b)) {
          EXPECT_TRUE(sameBits(a, b)) << x[k] << " .^ " << e << " paths " << a << " " << b;
          continue;
        }
        EXPECT_LE(std::fabs(a - b), std::fabs(std::nextafter(a, b) - a)) << x[k] << " .^ " << e << " paths " << a << " " << b;
      }
  }
  const std::vector<double> x = powerBases();
  onEveryPath([&](VecPath p) {
    std::vector<double> r(x.size());
    for (double e : kWholeExponents) {
      vecPow(x.data(), e, r.data(), x.size());
      for (size_t k = 0; k < x.size(); ++k)
        EXPECT_TRUE(sameBits(r[k], oldPow(x[k], e))) << x[k] << " .^ " << e << " on " << vecPathName(p);
    }
    const double noNegative[] = {NAN, 3.0, 0.0, kVecInf};
    EXPECT_EQ(vecPow(noNegative, 2.5, r.data(), 4), 0.0);
    EXPECT_EQ(vecPow(noNegative, 2.0, r.data(), 4), 0.0);
    EXPECT_EQ(vecPow(noNegative, 2.5, r.data(), 1), kVecInf);
    EXPECT_EQ(vecPow(noNegative, 2.5, r.data(), 0), kVecInf);
  });
}
// The power of two arrays (or of one number and an array) on every path: each element bit for
// bit what the power by its own one exponent gives, whole and fractional exponents mixed, with
// the least base that is not NaN returned, at lengths around the lane counts.
TEST(VectorMathPaths, PowerOfPairsIsEachElementsOwnPower) {
  std::vector<double> bases = powerBases(), exps;
  for (size_t k = 0; k < bases.size(); ++k) {
    const size_t f = sizeof kFractionalExponents / sizeof kFractionalExponents[0];
    const size_t w = sizeof kWholeExponents / sizeof kWholeExponents[0];
    exps.push_back(k % 3 ? kFractionalExponents[k % f] : kWholeExponents[k % w]);
  }
  onEveryPath([&](VecPath p) {
    for (size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{9}, bases.size()})
      for (int strides = 0; strides < 3; ++strides) {
        const size_t sx = strides == 1 ? 0 : 1, se = strides == 2 ? 0 : 1;
        std::vector<double> r(n);
        double least = kVecInf;
        const double got = vecPowPairs(bases.data() + 3, sx, exps.data(), se, r.data(), n);
        for (size_t k = 0; k < n; ++k) {
          const double b = bases[3 + k * sx], e = exps[k * se];
          least = b < least ? b : least;
          ASSERT_TRUE(sameBits(r[k], vecPow1(b, e))) << b << " .^ " << e << " at " << k << " of " << n << " on " << vecPathName(p);
        }
        EXPECT_TRUE(sameBits(got, least)) << n << " on " << vecPathName(p);
      }
  });
}

// Rounding to whole numbers on every path: the C library's floor, ceil, trunc and nearbyint bit
// for bit (signed zeros, halves, the last fractional doubles, NaN and infinities), each value
// in every place of arrays of every length around the lane counts, and in place.
TEST(VectorMathPaths, RoundingIsTheLibrarysOnEveryPath) {
  std::vector<double> x = hardArguments();
  for (double e : kEdges) x.push_back(e);
  for (double v : {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 0.49999999999999994, -0.49999999999999994, 4503599627370495.5,
                   -4503599627370495.5, 4503599627370497.0, 2251799813685247.75, -0.75, 0.25})
    x.push_back(v);
  double (*const lib[])(double) = {[](double v) { return std::floor(v); }, [](double v) { return std::ceil(v); },
                                   [](double v) { return std::trunc(v); }, [](double v) { return std::nearbyint(v); }};
  onEveryPath([&](VecPath p) {
    for (int to = 0; to < static_cast<int>(RoundTo::Count); ++to) {
      std::vector<double> r(x.size());
      roundLanes(static_cast<RoundTo>(to), x.data(), r.data(), x.size());
      for (size_t k = 0; k < x.size(); ++k)
        ASSERT_TRUE(sameBits(r[k], lib[to](x[k]))) << to << " of " << x[k] << " on " << vecPathName(p) << ": " << r[k];
      for (size_t n = 1; n <= 9; ++n)
        for (size_t at = 0; at < n; ++at) {
          std::vector<double> y(n, -3.5), s(n);
          y[at] = x[(n * 7 + at) % x.size()];
          roundLanes(static_cast<RoundTo>(to), y.data(), s.data(), n);
          for (size_t k = 0; k < n; ++k) ASSERT_TRUE(sameBits(s[k], lib[to](y[k]))) << to << " at " << k << " of " << n;
          roundLanes(static_cast<RoundTo>(to), y.data(), y.data(), n);
          for (size_t k = 0; k < n; ++k) ASSERT_TRUE(sameBits(y[k], s[k])) << "in place";
        }
    }
  });
}

TEST(VectorMathPaths, OnlyPathsTheProcessorHasCanBeChosen) {
  const VecPath before = vecPath();
  EXPECT_TRUE(setVecPath(before));
  EXPECT_FALSE(setVecPath(VecPath::Count));
  EXPECT_EQ(vecPath(), before);
  EXPECT_EQ(std::string(vecPathName(VecPath::Avx512)), "avx512");
}

}  // namespace
