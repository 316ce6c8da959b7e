// Fast forms of Si and Ci, the Fresnel integrals, K and E, and Y_n: piecewise polynomials (made by
// tools/special_pairs_coefficients.py) in loops free of calls but for the logarithm, sine and
// cosine, and the element-by-element pass for what the forms leave.
#include "kernels/numeric/special_fast_pairs.h"
#include <numbers>
#include <bit>
#include <cmath>
#include "kernels/elements/vector_math.h"
#include "kernels/numeric/gamma_bessel.h"
#include "kernels/numeric/piece_lanes.h"
#include "kernels/numeric/special_fast.h"
#include "kernels/special/cephes.h"
#include "kernels/special/two_double.h"
#include "platform/libm_lanes.h"

// A namespace of its own, named where used: the checked build compiles this file in one unit with
// others that have file-local names of the same kind.
namespace special_pairs {
namespace {

#include "kernels/numeric/special_pairs_coefficients.inc"

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kEuler = 0.5772156649015329;
constexpr double kNaN = __builtin_nan("");

// The piece's polynomial at v, its first coefficient added last with its own rounding error.
inline double piecePolynomial(const PairPiece& p, double v) {
  const double t = v - p.centre;
  double s = p.c[kPairTerms - 1];
  for (int j = kPairTerms - 2; j >= 1; --j) s = s * t + p.c[j];
  return p.c[0] + (p.lowOfFirst + t * s);
}

// The piece v falls in: the last whose lower bound v reaches, found by halving. The steps are
// taken by arithmetic on the comparisons rather than by branches, which the processor would
// mispredict half the time over arrays of scattered points.
template <int N>
inline const PairPiece* pieceOf(const PairPiece (&pieces)[N], double v) {
  int k = 0;
  for (int step = N / 2 > 0 ? std::bit_floor(static_cast<unsigned>(N - 1)) : 0; step > 0; step >>= 1) {
    const int next = k + step < N ? k + step : N - 1;
    k += step * static_cast<int>((k + step < N) & (v >= pieces[next].lower));
  }
  return &pieces[k];
}

template <int N>
inline double pieceValue(const PairPiece (&pieces)[N], double v) {
  return piecePolynomial(*pieceOf(pieces, v), v);
}

// index[k] = the piece of v[k] for k < n, as pieceOf finds it, for v[k] in the pieces' range.
template <int N>
PIECE_LANES_INLINE void pieceIndices(const PairPiece (&pieces)[N], const double* v, long long* index, size_t n) {
  // The first bound sets the counts (a loop of zeros alone would become a call to memset).
  for (size_t k = 0; k < n; ++k) index[k] = N > 1 && v[k] >= pieces[N > 1 ? 1 : 0].lower;
  for (int i = 2; i < N; ++i) {
    const double bound = pieces[i].lower;
    for (size_t k = 0; k < n; ++k) index[k] += v[k] >= bound;
  }
}

// A piece's parts as piece_lanes reads them, for eight polynomials at a time with the bits of
// piecePolynomial.
struct PairForm {
  static constexpr int kInner = kPairTerms - 1;
  static double centre(const PairPiece& p) { return p.centre; }
  static double first(const PairPiece& p) { return p.c[0]; }
  static double low(const PairPiece& p) { return p.lowOfFirst; }
  static double inner(const PairPiece& p, int j) { return p.c[j + 1]; }
};

// a where pick holds, else b, chosen by a mask of the addresses: the compiler makes a branch of
// the plain choice.
inline const PairPiece* pickPiece(bool pick, const PairPiece* a, const PairPiece* b) {
  const uintptr_t mask = -static_cast<uintptr_t>(pick);
  return reinterpret_cast<const PairPiece*>((reinterpret_cast<uintptr_t>(a) & mask) | (reinterpret_cast<uintptr_t>(b) & ~mask));
}

// The arrays go through the forms a block at a time, whose polynomials fit on the stack.
constexpr size_t kBlock = 256;

// The same for pieces of equal width, perUnit of them to a unit from start.
template <int N>
inline double uniformPieceValue(const PairPiece (&pieces)[N], double start, double perUnit, double v) {
  const double at = (v - start) * perUnit;
  const int k = at < 1 ? 0 : at >= N - 1 ? N - 1 : static_cast<int>(at);
  return piecePolynomial(pieces[k], v);
}

// Below this the series' first terms are the answer, which the routines give exactly.
constexpr double kSmallest = 0x1p-20;

// Si and Ci of a block of n <= kBlock elements, for |x| in [kSmallest, 1e300]; NaN in si for the
// rest. Below 4 the series' forms in u = a^2 (Ci's with its logarithm), above the slowly varying
// factors f and g of the waves, in a to 64 and in w = 1/a^2 past it: two polynomials for each
// element, all of the block at once, then the logarithm or the sine and cosine element by element.
template <int W>
PIECE_LANES_INLINE void siciBlock(const double* x, double* si, double* ci, size_t n) {
  const PairPiece* piece[2 * kBlock];
  double at[2 * kBlock], value[2 * kBlock], middle[kBlock];
  long long fPiece[kBlock], gPiece[kBlock];
  for (size_t k = 0; k < n; ++k) {
    const double a = std::fabs(x[k]);
    middle[k] = a > 4 && a <= 64 ? a : 8.0;
  }
  pieceIndices(kSiciF, middle, fPiece, n);
  pieceIndices(kSiciG, middle, gPiece, n);
  for (size_t k = 0; k < n; ++k) {
    const double a = std::fabs(x[k]);
    const bool small = a <= 4, tail = a > 64;
    piece[k] = small ? &kSiSmall[0] : tail ? &kSiciFTail[0] : &kSiciF[fPiece[k]];
    piece[n + k] = small ? &kCiSmall[0] : tail ? &kSiciGTail[0] : &kSiciG[gPiece[k]];
    at[k] = at[n + k] = small ? a * a : tail ? 1 / a / a : a;
  }
  piece_lanes::all<PairForm, W>(piece, at, value, 2 * n);
  // The sine and cosine of the waves through the vector math's, as fresnel's phases, and Ci's
  // logarithms through the lanes that give the C library's own. The elements that need neither
  // take an argument on each one's main path (a zero would go to the C library one at a time).
  double argument[kBlock], cosine[kBlock], sine[kBlock], logarithm[kBlock];
  for (size_t k = 0; k < n; ++k) {
    const double a = std::fabs(x[k]);
    argument[k] = a > 4 && a <= 1e300 ? a : 5.0;
    logarithm[k] = a >= kSmallest && a <= 4 ? a : 2.0;
  }
  vecMap(VecFn::Cos, argument, cosine, n);
  vecMap(VecFn::Sin, argument, sine, n);
  logLanes(logarithm, logarithm, n);
  for (size_t k = 0; k < n; ++k) {
    const double a = std::fabs(x[k]);
    if (!(a >= kSmallest && a <= 1e300)) {
      si[k] = kNaN;
      continue;
    }
    if (a <= 4) {
      si[k] = a * value[k];
      ci[k] = (logarithm[k] + kEuler) + at[k] * value[n + k];
    } else {
      const double f = value[k] / a, g = value[n + k] / a / a;
      const double c = cosine[k], s = sine[k];
      si[k] = kHalfPi - (f * c + g * s);
      ci[k] = f * s - g * c;
    }
    if (x[k] < 0) si[k] = -si[k];
  }
}

// The phase pi x^2 / 2 in two doubles carries an error of some 2^-104 of itself, while the waves'
// size is 1/(pi x): past this its error would pass their last place.
constexpr double kFresnelTop = 0x1p50;

// pi a^2 / 2 for a <= kFresnelTop: a^2 exact in two doubles, times pi/2 in two doubles.
inline cephes::TwoDouble fresnelTheta(double a) {
  constexpr double kHalfPiLo = 6.123233995736766e-17;
  const cephes::TwoDouble sq = cephes::twoProduct(a, a);
  const cephes::TwoDouble p = cephes::twoProduct(sq.hi, kHalfPi);
  return cephes::twoSum(p.hi, p.lo + (sq.hi * kHalfPiLo + sq.lo * kHalfPi));
}

// cos and sin of that phase from the cosine ch and sine sh of its high part; those of the low part
// by their first terms while it is small.
inline void fresnelPhase(cephes::TwoDouble theta, double ch, double sh, double* c, double* s) {
  const bool small = std::fabs(theta.lo) < 0x1p-20;
  const double cl = small ? 1 - theta.lo * theta.lo / 2 : std::cos(theta.lo);
  const double sl = small ? theta.lo : std::sin(theta.lo);
  *c = ch * cl - sh * sl;
  *s = sh * cl + ch * sl;
}

// S and C of a block of n <= kBlock elements, for |x| in [kSmallest, kFresnelTop]; NaN in s for
// the rest. To 1 the series' forms in u = a^4, to 2 the functions themselves, past 2 the slowly
// varying factors f and g of the waves, in a to 32 and in w = 1/a^4 past it: two polynomials for
// each element, all of the block at once, then the phase element by element.
template <int W>
PIECE_LANES_INLINE void fresnelBlock(const double* x, double* s, double* c, size_t n) {
  const PairPiece* piece[2 * kBlock];
  double at[2 * kBlock], value[2 * kBlock], near[kBlock], middle[kBlock];
  long long sPiece[kBlock], cPiece[kBlock], fPiece[kBlock], gPiece[kBlock];
  for (size_t k = 0; k < n; ++k) {
    const double a = std::fabs(x[k]);
    near[k] = a > 1 && a <= 2 ? a : 1.5;
    middle[k] = a > 2 && a <= 32 ? a : 16.0;
  }
  pieceIndices(kFresnelS, near, sPiece, n);
  pieceIndices(kFresnelC, near, cPiece, n);
  pieceIndices(kFresnelF, middle, fPiece, n);
  pieceIndices(kFresnelG, middle, gPiece, n);
  for (size_t k = 0; k < n; ++k) {
    const double a = std::fabs(x[k]);
    const bool series = a <= 1, direct = a > 1 && a <= 2, tail = a > 32;
    const double a2 = a * a, r = 1 / (a * a);
    piece[k] = series ? &kFresnelSSmall[0] : direct ? &kFresnelS[sPiece[k]] : tail ? &kFresnelFTail[0] : &kFresnelF[fPiece[k]];
    piece[n + k] = series ? &kFresnelCSmall[0] : direct ? &kFresnelC[cPiece[k]] : tail ? &kFresnelGTail[0] : &kFresnelG[gPiece[k]];
    at[k] = at[n + k] = series ? a2 * a2 : tail ? r * r : a;
  }
  piece_lanes::all<PairForm, W>(piece, at, value, 2 * n);
  // The waves' phases through the vector math's sine and cosine, which the C library's take some
  // five times as long for (within an ulp either way). The other elements take a phase on the
  // vector math's main path: a zero would go to the C library one element at a time.
  double phase[kBlock], cosine[kBlock], sine[kBlock];
  for (size_t k = 0; k < n; ++k) {
    const double a = std::fabs(x[k]);
    phase[k] = a > 2 && a <= kFresnelTop ? fresnelTheta(a).hi : 5.0;
  }
  vecMap(VecFn::Cos, phase, cosine, n);
  vecMap(VecFn::Sin, phase, sine, n);
  for (size_t k = 0; k < n; ++k) {
    const double a = std::fabs(x[k]);
    if (!(a >= kSmallest && a <= kFresnelTop)) {
      s[k] = kNaN;
      continue;
    }
    double sv, cv;
    if (a <= 1) {
      sv = a * (a * a) * value[k];
      cv = a * value[n + k];
    } else if (a <= 2) {
      sv = value[k];
      cv = value[n + k];
    } else {
      const double f = value[k] / (std::numbers::pi * a), g = value[n + k] / (std::numbers::pi * std::numbers::pi * a) / (a * a);
      double cp, sp;
      fresnelPhase(fresnelTheta(a), cosine[k], sine[k], &cp, &sp);
      cv = 0.5 + (f * sp - g * cp);
      sv = 0.5 - (f * cp + g * sp);
    }
    s[k] = x[k] < 0 ? -sv : sv;
    c[k] = x[k] < 0 ? -cv : cv;
  }
}

// The elements the forms leave, marked NaN in the first output, as the routine gives them.
template <class Slow>
void pairRest(const double* x, double* first, double* second, size_t n, Slow slow) {
  for (size_t k = 0; k < n; ++k)
    if (first[k] != first[k]) slow(x[k], &first[k], &second[k]);
}

// K(1 - p) (kE false) or E(1 - p) of a block of n <= kBlock elements: for p in [2^-1022, 1] the
// logarithmic forms below 1/4, the plain pieces above, all polynomials of the block at once; the
// routine for the rest.
template <bool kE, int W>
PIECE_LANES_INLINE void ellipticBlock(const double* x, double* out, size_t n) {
  const PairPiece* piece[2 * kBlock];
  double at[2 * kBlock], value[2 * kBlock];
  unsigned short logged[kBlock];
  size_t logs = 0;
  for (size_t k = 0; k < n; ++k) {
    const double p = x[k] >= 0x1p-1022 && x[k] <= 1 ? x[k] : 0.5;
    at[k] = p;
  }
  // The pieces by counting the lower bounds each point reaches, bound by bound over the block: a
  // loop the compiler vectorises, with no branch on where a point falls.
  long long plain[kBlock], logarithmic[kBlock], factor[kBlock];
  if constexpr (kE) {
    pieceIndices(kEllpe, at, plain, n);
    pieceIndices(kEllpeLog, at, logarithmic, n);
    pieceIndices(kEllpeLogFactor, at, factor, n);
  } else {
    pieceIndices(kEllpk, at, plain, n);
    pieceIndices(kEllpkLog, at, logarithmic, n);
    pieceIndices(kEllpkLogFactor, at, factor, n);
  }
  for (size_t k = 0; k < n; ++k) {
    // The logarithmic forms' second polynomials are written always and counted where needed;
    // the form is chosen by a mask, where a branch would be mispredicted over scattered points.
    const bool small = at[k] < 0.25;
    piece[k] = pickPiece(small, kE ? &kEllpeLog[logarithmic[k]] : &kEllpkLog[logarithmic[k]],
                         kE ? &kEllpe[plain[k]] : &kEllpk[plain[k]]);
    piece[n + logs] = kE ? &kEllpeLogFactor[factor[k]] : &kEllpkLogFactor[factor[k]];
    at[n + logs] = at[k];
    logged[logs] = static_cast<unsigned short>(k);
    logs += small;
  }
  piece_lanes::all<PairForm, W>(piece, at, value, n + logs);
  // The logarithms through the lanes that give the C library's own.
  double logarithm[kBlock];
  logLanes(at + n, logarithm, logs);
  for (size_t j = 0; j < logs; ++j) {
    const size_t k = logged[j];
    const double p = at[k], factor = value[n + j];
    value[k] = value[k] - logarithm[j] * (kE ? p * factor : factor);
  }
  for (size_t k = 0; k < n; ++k)
    out[k] = x[k] >= 0x1p-1022 && x[k] <= 1 ? value[k] : kE ? cephes::ellpe(x[k]) : cephes::ellpk(x[k]);
}

template <bool kE>
void ellipticMap(const double* x, double* out, size_t n) {
  path_width::onPathWidth([=](auto w) __attribute__((always_inline)) {
    for (size_t k = 0; k < n; k += kBlock) ellipticBlock<kE, decltype(w)::value>(x + k, out + k, n - k < kBlock ? n - k : kBlock);
  });
}

// Ai and Bi for x in [kAiryLow, kAiryTop], |x| >= kAiryNearZero: the functions themselves below
// kAiryMiddle; above, Ai exp(zeta) and Bi exp(-zeta) times exp(-+zeta), zeta in two doubles whose
// low part enters to first order (it is below an ulp of zeta, under 2^-45).
constexpr double kAiryNearZero = 0x1p-16;  // below, the routine's Maclaurin series
inline void airyForm(double x, double* ai, double* bi) {
  if (x < kAiryMiddle) {
    *ai = uniformPieceValue(kAiryAi, kAiryLow, kAiryPiecesPerUnit, x);
    *bi = uniformPieceValue(kAiryBi, kAiryLow, kAiryPiecesPerUnit, x);
    return;
  }
  const cephes::TwoDouble zeta = cephes::airyZeta(x);
  const double down = std::exp(-zeta.hi), up = std::exp(zeta.hi);
  *ai = pieceValue(kAiryAiScaled, x) * (down - down * zeta.lo);
  *bi = pieceValue(kAiryBiScaled, x) * (up + up * zeta.lo);
}

}  // namespace
}  // namespace special_pairs

void siciFastMap(const double* x, double* si, double* ci, size_t n) {
  path_width::onPathWidth([=](auto w) __attribute__((always_inline)) {
    for (size_t k = 0; k < n; k += special_pairs::kBlock)
      special_pairs::siciBlock<decltype(w)::value>(x + k, si + k, ci + k, n - k < special_pairs::kBlock ? n - k : special_pairs::kBlock);
  });
  special_pairs::pairRest(x, si, ci, n, [](double v, double* s, double* c) { cephes::sici(v, s, c); });
}

void fresnelFastMap(const double* x, double* s, double* c, size_t n) {
  path_width::onPathWidth([=](auto w) __attribute__((always_inline)) {
    for (size_t k = 0; k < n; k += special_pairs::kBlock)
      special_pairs::fresnelBlock<decltype(w)::value>(x + k, s + k, c + k, n - k < special_pairs::kBlock ? n - k : special_pairs::kBlock);
  });
  special_pairs::pairRest(x, s, c, n, [](double v, double* ss, double* cc) { cephes::fresnl(v, ss, cc); });
}

void airyFastMap(const double* x, double* ai, double* bi, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    const double v = x[k];
    if (v >= special_pairs::kAiryLow && v <= special_pairs::kAiryTop && std::fabs(v) >= special_pairs::kAiryNearZero) {
      special_pairs::airyForm(v, &ai[k], &bi[k]);
    } else {
      ai[k] = special_pairs::kNaN;
    }
  }
  special_pairs::pairRest(x, ai, bi, n, [](double v, double* a, double* b) {
    double aip, bip;
    cephes::airy(v, a, &aip, b, &bip);
  });
}

void ellpkFastMap(const double* x, double* out, size_t n) { special_pairs::ellipticMap<false>(x, out, n); }

void ellpeFastMap(const double* x, double* out, size_t n) { special_pairs::ellipticMap<true>(x, out, n); }

namespace special_pairs {
// Past this order the rounding errors of the recurrence add up to more than 2 or 3 units in the last
// place of the waves near their zeros.
constexpr int kLongestFastRecurrence = 3;
}  // namespace special_pairs

void besselYnFastMap(int order, const double* x, double* out, size_t n) {
  const long long target = order < 0 ? -static_cast<long long>(order) : order;
  if (target > special_pairs::kLongestFastRecurrence || target < 2) {
    for (size_t k = 0; k < n; ++k) out[k] = yn_func(x[k], order);
    return;
  }
  const double sign = (order < 0 && (target & 1)) ? -1.0 : 1.0;
  // Y0 and Y1 a block at a time, so that both stay in the first-level cache for the recurrence,
  // which steps every element of the block together (a loop the compiler vectorises, the
  // element's own operations in the same order).
  constexpr size_t kYnBlock = 512;
  double cur[kYnBlock];
  for (size_t b = 0; b < n; b += kYnBlock) {
    const size_t m = n - b < kYnBlock ? n - b : kYnBlock;
    const double* v = x + b;
    double* prev = out + b;
    specialFastMap(FastSpecial::Y0, v, prev, m);
    specialFastMap(FastSpecial::Y1, v, cur, m);
    for (long long j = 1; j < target; ++j) {
      const double twice = 2.0 * static_cast<double>(j);
      for (size_t k = 0; k < m; ++k) {
        const double next = (twice / v[k]) * cur[k] - prev[k];
        prev[k] = cur[k];
        cur[k] = next;
      }
    }
    // The recurrence's -infinities past overflow meet as NaN, and x <= 0 or an infinity is the
    // routine's to answer.
    for (size_t k = 0; k < m; ++k)
      prev[k] = v[k] > 0 && v[k] < HUGE_VAL && std::isfinite(cur[k]) ? sign * cur[k] : yn_func(v[k], order);
  }
}

namespace special_pairs {
// I_v and J_v by their series while the terms settle within kSeriesTerms: orders to 50 (past it the
// prefactor nears the ends of the doubles); I_v for arguments to 20, J_v to 8, past which its
// alternating terms would cancel more than the extended precision keeps.
constexpr double kSeriesLargestOrder = 50, kIvLargestArgument = 20, kJvLargestArgument = 8;
constexpr int kSeriesTerms = 80;

// (x/2)^v / Gamma(v + 1) times the sum of (-+x^2/4)^k / (k! (v + 1)_k), the terms summed in
// extended precision, each from the last by the factor 1/(k (v + k)) worked out once; the power
// in doubles, whose rounding is most of the error (some 1.2 units at the most).
template <bool kAlternating, class Slow>
void besselSeriesMap(double order, double top, const double* x, double* out, size_t n, Slow slow) {
  if (!(order >= 0 && order <= kSeriesLargestOrder)) {
    for (size_t k = 0; k < n; ++k) out[k] = slow(order, x[k]);
    return;
  }
  long double step[kSeriesTerms];
  for (int k = 1; k < kSeriesTerms; ++k)
    step[k] = (kAlternating ? -1.0L : 1.0L) / (static_cast<long double>(k) * (order + k));
  const long double inverseGamma = 1.0L / std::tgamma(order + 1.0L);
  for (size_t k = 0; k < n; ++k) {
    const double v = x[k];
    if (!(v > 0 && v <= top)) {
      out[k] = slow(order, v);
      continue;
    }
    const long double half = 0.5L * v, u = half * half;
    long double term = 1, sum = 1;
    for (int j = 1; j < kSeriesTerms; ++j) {
      term *= u * step[j];
      sum += term;
      if (std::fabs(term) < std::fabs(sum) * 0x1p-66L) break;
    }
    out[k] = static_cast<double>(static_cast<long double>(std::pow(0.5 * v, order)) * inverseGamma * sum);
  }
}
}  // namespace special_pairs

void besselIvFastMap(double order, const double* x, double* out, size_t n) {
  special_pairs::besselSeriesMap<false>(order, special_pairs::kIvLargestArgument, x, out, n,
                                        [](double v, double a) { return cephes::iv(v, a); });
}

void besselJvFastMap(double order, const double* x, double* out, size_t n) {
  special_pairs::besselSeriesMap<true>(order, special_pairs::kJvLargestArgument, x, out, n,
                                       [](double v, double a) { return cephes::jv(v, a); });
}

namespace special_pairs {
// 1F1(a; b; x) by its series where every term is positive and past its peak within kHypergTerms:
// 0 < a <= b <= kHypergLargestParameter, 0 <= x <= kHypergLargestArgument.
constexpr int kHypergTerms = 160;
constexpr double kHypergLargestParameter = 1e4, kHypergLargestArgument = 60;
}  // namespace special_pairs

void hypergFastMap(double a, double b, const double* x, double* out, size_t n) {
  using special_pairs::kHypergTerms;
  const bool series = a > 0 && a <= b && b <= special_pairs::kHypergLargestParameter;
  if (!series) {
    for (size_t k = 0; k < n; ++k) out[k] = cephes::hyperg(a, b, x[k]);
    return;
  }
  // The sum of (a)_k / (b)_k x^k / k!, each term from the last by the factor (a + k) / ((b + k)
  // (k + 1)) worked out once, in extended precision: every term positive, the sum carries some
  // k 2^-64 of itself, well inside the double's last place. The factor is at most x / (k + 1)
  // (a <= b), so once k + 2 >= 2x the terms at least halve, and a term below 2^-66 of the sum ends
  // it.
  long double step[kHypergTerms];
  for (int k = 0; k < kHypergTerms; ++k) step[k] = (a + static_cast<long double>(k)) / ((b + static_cast<long double>(k)) * (k + 1));
  for (size_t k = 0; k < n; ++k) {
    const double v = x[k];
    double result = special_pairs::kNaN;
    if (v >= 0 && v <= special_pairs::kHypergLargestArgument) {
      long double term = 1, sum = 1;
      for (int j = 0; j < kHypergTerms - 1; ++j) {
        term *= step[j] * v;
        sum += term;
        if (term < sum * 0x1p-66L && j + 2 >= 2 * v) {
          result = static_cast<double>(sum);
          break;
        }
      }
    }
    out[k] = result == result ? result : cephes::hyperg(a, b, v);
  }
}
