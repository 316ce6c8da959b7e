// Fast forms of erf, erfc and the Bessel functions of orders 0 and 1: piecewise polynomials in a
// loop free of calls, and the element-by-element pass for what the forms leave.
#include "kernels/numeric/special_fast.h"
#include <bit>
#include <cmath>
#include "kernels/elements/path_width.h"
#include "kernels/numeric/gamma_bessel.h"
#include "kernels/numeric/piece_lanes.h"
#include "kernels/special/cephes.h"
#include "platform/libm_lanes.h"

namespace {

#include "kernels/numeric/special_fast_coefficients.inc"

constexpr double kNaN = __builtin_nan("");

template <int N>
inline double horner(const double (&c)[N], double t) {
  double q = c[N - 1];
  for (int j = N - 2; j >= 0; --j) q = q * t + c[j];
  return q;
}

// exp(-(h + l)) as 2^k (1 + e), 2^k in scale, to about half an ulp for |h| < 709 and |l| tiny beside
// it: reduced by multiples of ln 2, exp of the remainder by its Taylor series. Other arguments
// give garbage, never a trap.
inline double expOfNegated(double h, double l, double* scale) {
  constexpr double kShifter = 0x1.8p52, kLog2e = 1.4426950408889634;
  // ln 2 in a head of 32 bits, whose multiples by the k here (|k| < 2^11) are exact, and a tail.
  constexpr double kLn2Head = 0x1.62e42feep-1;
  constexpr double kLn2Tail = 0x1.a39ef35793c76p-33;  // ln 2 - kLn2Head, rounded
  const double shifted = -h * kLog2e + kShifter;
  const double k = shifted - kShifter;
  const uint64_t kBits = std::bit_cast<uint64_t>(shifted) - std::bit_cast<uint64_t>(kShifter);
  const double r = ((-h - k * kLn2Head) - k * kLn2Tail) - l;
  // |r| <= ln 2 / 2: the series to r^13 (1/14! (ln 2/2)^14 < 5e-18).
  constexpr double kInvFact[14] = {1.0,
                                   1.0,
                                   0.5,
                                   1.0 / 6,
                                   1.0 / 24,
                                   1.0 / 120,
                                   1.0 / 720,
                                   1.0 / 5040,
                                   1.0 / 40320,
                                   1.0 / 362880,
                                   1.0 / 3628800,
                                   1.0 / 39916800,
                                   1.0 / 479001600,
                                   1.0 / 6227020800};
  double p = kInvFact[13];
  for (int j = 12; j >= 1; --j) p = p * r + kInvFact[j];
  *scale = std::bit_cast<double>((kBits + 1023) << 52);
  return r * p;
}

// exp(-a^2) for 0 <= a < 26.5 as 2^k (1 + e): a^2 split exactly into a double and its rounding
// error (Dekker's product).
inline double expNegSquare(double a, double* scale) {
  const double c = 134217729.0 * a;  // 2^27 + 1 splits a into halves of 26 bits
  const double ah = c - (c - a), al = a - ah;
  const double h = a * a, l = ((ah * ah - h) + 2 * ah * al) + al * al;
  return expOfNegated(h, l, scale);
}

// v exp(-h) for |h| <= 30, v = first + rest, first the larger: first + (rest + v e) rounded once,
// then the power of two.
inline double timesExpOfNegated(double first, double rest, double h) {
  double scale;
  const double e = expOfNegated(h, 0.0, &scale);
  return (first + (rest + (first + rest) * e)) * scale;
}
inline double timesExpOfNegated(double v, double h) { return timesExpOfNegated(v, 0.0, h); }

// erf(a) for a < 1 (small) or erfc(a) for 0.25 <= a < 26.5. erfc is 2^k (1 + e) (c0 + t s(t)),
// summed as c0 + (the rest and c0's own rounding error): one rounding of the sum near c0 in
// place of three products' and sums' of the same size.
inline double erfOrErfc(double a, bool small) {
  const double clamped = a < 26.5 ? a : 26.5;
  const int k = small ? 0 : 1 + static_cast<int>((clamped - 0.25) * 2);
  const ErfPiece& p = kErfPieces[k];
  const double t = small ? a * a : a - p.centre;
  double s = p.c[kErfTerms - 1];
  for (int j = kErfTerms - 2; j >= 1; --j) s = s * t + p.c[j];
  const double ts = t * s;
  const double q = p.c[0] + ts;
  double scale;
  const double e = expNegSquare(clamped, &scale);
  return small ? a * q : (p.c[0] + ((p.lowOfFirst + ts) + q * e)) * scale;
}

inline double erfForm(double x) {
  double a = std::fabs(x);
  const bool ok = a >= 0x1p-60 && a <= 1e300;
  a = ok ? a : 1.0;
  const bool small = a < 1;
  const double v = erfOrErfc(a, small);
  const double r = small ? v : (a >= 6 ? 1.0 : 1.0 - v);
  return ok ? std::copysign(r, x) : kNaN;
}

inline double erfcForm(double x) {
  const bool ok = x >= -1e300 && x < 26.5;
  const double a = ok ? std::fabs(x) : 1.0;
  // 1 - erf(a) loses a bit to the cancellation by a = 1/2; the exponential form starts at 1/4.
  const bool small = a < 0.25;
  const double v = erfOrErfc(a, small);
  const double r = x >= 0 ? (small ? 1.0 - v : v) : (small ? 1.0 + v : (a >= 6 ? 2.0 : 2.0 - v));
  return ok ? r : kNaN;
}

// erfForm (Erfc false) or erfcForm W elements at a time in vectors: the same operations in
// the same order, so the same bits, the pieces' coefficients loaded lane by lane. One element's
// chain of a polynomial and an exponential waits on each step; several side by side keep the
// processor's units busy. W is the width of the running instruction set's registers (eight on
// AVX-512, four on AVX2, two on the baseline): a vector wider than them would be split through
// memory at every step.
template <int W>
struct ErfVec {
  typedef double Lanes __attribute__((vector_size(8 * W)));
  typedef int64_t Mask __attribute__((vector_size(8 * W)));
  typedef uint64_t Bits __attribute__((vector_size(8 * W)));
};

template <bool Erfc, int W>
PIECE_LANES_INLINE void erfLanesOf(const double* in, double* out) {
  using ErfLanes = typename ErfVec<W>::Lanes;
  using ErfMask = typename ErfVec<W>::Mask;
  using ErfBits = typename ErfVec<W>::Bits;
  ErfLanes x, a, clamped, t, s, c, first, low;
  __builtin_memcpy(&x, in, sizeof x);
  const ErfLanes zero = {}, one = zero + 1.0;
  ErfBits bits;
  __builtin_memcpy(&bits, &x, sizeof bits);
  const ErfBits sign = bits & 0x8000000000000000ULL;
  bits &= 0x7fffffffffffffffULL;
  __builtin_memcpy(&a, &bits, sizeof a);
  const ErfMask ok = Erfc ? (x >= -1e300) & (x < 26.5) : (a >= 0x1p-60) & (a <= 1e300);
  a = ok ? a : one;
  // The small form (erf's series) below 1 for erf, below 1/4 for erfc.
  constexpr double kSmallBelow = Erfc ? 0.25 : 1.0;
  const ErfMask small = a < kSmallBelow;
  clamped = a < 26.5 ? a : zero + 26.5;
  const ErfPiece* piece[W];
  double buffer[W];
  for (int l = 0; l < W; ++l) piece[l] = &kErfPieces[a[l] < kSmallBelow ? 0 : 1 + static_cast<int>((clamped[l] - 0.25) * 2)];
  for (int l = 0; l < W; ++l) buffer[l] = piece[l]->centre;
  __builtin_memcpy(&c, buffer, sizeof c);
  t = small ? a * a : a - c;
  for (int l = 0; l < W; ++l) buffer[l] = piece[l]->c[kErfTerms - 1];
  __builtin_memcpy(&s, buffer, sizeof s);
  for (int j = kErfTerms - 2; j >= 1; --j) {
    for (int l = 0; l < W; ++l) buffer[l] = piece[l]->c[j];
    __builtin_memcpy(&c, buffer, sizeof c);
    s = s * t + c;
  }
  for (int l = 0; l < W; ++l) buffer[l] = piece[l]->c[0];
  __builtin_memcpy(&first, buffer, sizeof first);
  for (int l = 0; l < W; ++l) buffer[l] = piece[l]->lowOfFirst;
  __builtin_memcpy(&low, buffer, sizeof low);
  const ErfLanes ts = t * s;
  const ErfLanes q = first + ts;
  // expNegSquare(clamped) and expOfNegated(h, l) as above.
  const ErfLanes split = 134217729.0 * clamped;
  const ErfLanes ah = split - (split - clamped), al = clamped - ah;
  const ErfLanes h = clamped * clamped, l = ((ah * ah - h) + 2 * ah * al) + al * al;
  constexpr double kShifter = 0x1.8p52, kLog2e = 1.4426950408889634;
  constexpr double kLn2Head = 0x1.62e42feep-1;
  constexpr double kLn2Tail = 0x1.a39ef35793c76p-33;
  const ErfLanes shifted = -h * kLog2e + kShifter;
  const ErfLanes k = shifted - kShifter;
  ErfBits kBits;
  __builtin_memcpy(&kBits, &shifted, sizeof kBits);
  kBits -= std::bit_cast<uint64_t>(kShifter);
  const ErfLanes r = ((-h - k * kLn2Head) - k * kLn2Tail) - l;
  ErfLanes p = zero + 1.0 / 6227020800;
  constexpr double kInvFact[13] = {1.0,         1.0,          0.5,           1.0 / 6,        1.0 / 24,
                                   1.0 / 120,   1.0 / 720,    1.0 / 5040,    1.0 / 40320,    1.0 / 362880,
                                   1.0 / 3628800, 1.0 / 39916800, 1.0 / 479001600};
  for (int j = 12; j >= 1; --j) p = p * r + kInvFact[j];
  const ErfBits scaleBits = (kBits + 1023) << 52;
  ErfLanes scale;
  __builtin_memcpy(&scale, &scaleBits, sizeof scale);
  const ErfLanes e = r * p;
  const ErfLanes v = small ? a * q : (first + ((low + ts) + q * e)) * scale;
  ErfLanes r0;
  if constexpr (Erfc) {
    r0 = x >= 0 ? (small ? 1.0 - v : v) : (small ? 1.0 + v : (a >= 6 ? zero + 2.0 : 2.0 - v));
  } else {
    // erf(a) with the sign of x, as copysign gives it.
    const ErfLanes magnitude = small ? v : (a >= 6 ? one : 1.0 - v);
    ErfBits rb;
    __builtin_memcpy(&rb, &magnitude, sizeof rb);
    rb = (rb & 0x7fffffffffffffffULL) | sign;
    __builtin_memcpy(&r0, &rb, sizeof r0);
  }
  const ErfLanes result = ok ? r0 : zero + kNaN;
  __builtin_memcpy(out, &result, sizeof result);
}

template <bool Erfc, int W>
PIECE_LANES_INLINE void erfLanesOver(const double* x, double* out, size_t n) {
  size_t k = 0;
  for (; k + W <= n; k += W) erfLanesOf<Erfc, W>(x + k, out + k);
  if (k == n) return;
  double in[W] = {}, r[W];
  for (size_t j = 0; k + j < n; ++j) in[j] = x[k + j];
  erfLanesOf<Erfc, W>(in, r);
  for (size_t j = 0; k + j < n; ++j) out[k + j] = r[j];
}

// The same loop for each instruction set, in vectors of its width: the same bits in each.
template <bool Erfc>
void erfLanes(const double* x, double* out, size_t n) {
  path_width::onPathWidth([=](auto w) __attribute__((always_inline)) { erfLanesOver<Erfc, decltype(w)::value>(x, out, n); });
}

// The piece of a Bessel function at a, the count of lower bounds a reaches, as its first
// coefficient c0 and the rest of its polynomial (c0's own rounding error with the higher terms), so
// that the sum is rounded once where it is near c0; and the factor it goes times: t at a zero, a
// for the odd forms in x^2, else 1.
struct PieceParts {
  double first, rest, factor;
};

template <int N>
inline PieceParts pieceParts(const BesselPiece (&pieces)[N], double a, bool odd) {
  int k = 0;
  for (int i = 1; i < N; ++i) k += a >= pieces[i].lower ? 1 : 0;
  const BesselPiece& p = pieces[k];
  const double d = (a - p.shiftHigh) - p.shiftLow;
  const double t = p.form == 0 ? a * a : d;
  double s = p.c[kBesselTerms - 1];
  for (int j = kBesselTerms - 2; j >= 1; --j) s = s * t + p.c[j];
  return {p.c[0], p.lowOfFirst + t * s, p.form == 1 ? d : (p.form == 0 && odd ? a : 1.0)};
}

// J0, J1 (odd), Y0 or Y1 at a within the pieces.
template <int N>
inline double besselPieces(const BesselPiece (&pieces)[N], double a, bool odd) {
  const PieceParts p = pieceParts(pieces, a, odd);
  return p.factor * (p.first + p.rest);
}

// A Bessel piece as piece_lanes reads it: t = (a - z) - z's low part, or a^2 less a centre of 0
// for the form in x^2, the operations of pieceParts in the same order, so the same bits.
struct BesselLaneForm {
  static constexpr int kInner = kBesselTerms - 1;
  static double centre(const BesselPiece& p) { return p.form == 0 ? 0.0 : p.shiftHigh; }
  static double centreLow(const BesselPiece& p) { return p.form == 0 ? 0.0 : p.shiftLow; }
  static double first(const BesselPiece& p) { return p.c[0]; }
  static double low(const BesselPiece& p) { return p.lowOfFirst; }
  static double inner(const BesselPiece& p, int j) { return p.c[j + 1]; }
};

// The arrays go through the pieces a block at a time, whose polynomials fit on the stack.
constexpr size_t kBesselLaneBlock = 256;

// a where pick holds, else b, chosen by their bits: a choice the compiler would make a branch of
// (mispredicted where the pieces' forms alternate) becomes a mask.
inline double besselLanePick(bool pick, double a, double b) {
  const uint64_t mask = -static_cast<uint64_t>(pick);
  return std::bit_cast<double>((std::bit_cast<uint64_t>(a) & mask) | (std::bit_cast<uint64_t>(b) & ~mask));
}

// J0, J1, Y0 or Y1 of n <= kBesselLaneBlock elements as besselPieces gives each, NaN where the
// pieces leave one: a = |x| for J (kOdd for J1, whose sign is given back at the end), a = x for Y,
// from lowest to top. The pieces by counting the lower bounds each point reaches, bound by bound
// over the block, then the polynomials eight at a time: one point's Horner chain waits on each
// step, eight side by side keep the processor's units busy. The loops around them have no branch
// on where a point falls, which the processor would mispredict over arrays of scattered points.
template <bool kMagnitude, bool kOdd, int W, int N>
PIECE_LANES_INLINE void besselLaneBlock(const BesselPiece (&pieces)[N], double lowest, double top, const double* x,
                                        double* out, size_t n) {
  static_assert(N >= 2);
  double a[kBesselLaneBlock], at[kBesselLaneBlock], value[kBesselLaneBlock];
  long long index[kBesselLaneBlock];
  const BesselPiece* piece[kBesselLaneBlock];
  for (size_t k = 0; k < n; ++k) {
    const double v = kMagnitude ? std::fabs(x[k]) : x[k];
    a[k] = (v >= lowest) & (v <= top) ? v : lowest;
  }
  for (size_t k = 0; k < n; ++k) index[k] = a[k] >= pieces[1].lower;
  for (int i = 2; i < N; ++i) {
    const double bound = pieces[i].lower;
    for (size_t k = 0; k < n; ++k) index[k] += a[k] >= bound;
  }
  for (size_t k = 0; k < n; ++k) {
    piece[k] = &pieces[index[k]];
    at[k] = besselLanePick(piece[k]->form == 0, a[k] * a[k], a[k]);
  }
  piece_lanes::all<BesselLaneForm, W>(piece, at, value, n);
  for (size_t k = 0; k < n; ++k) {
    const BesselPiece& p = *piece[k];
    const double d = (a[k] - p.shiftHigh) - p.shiftLow;
    const double other = kOdd ? besselLanePick(p.form == 0, a[k], 1.0) : 1.0;
    const double r = besselLanePick(p.form == 1, d, other) * value[k];
    const double v = kMagnitude ? std::fabs(x[k]) : x[k];
    const double withSign = kOdd && x[k] < 0 ? -r : r;
    out[k] = (v >= lowest) & (v <= top) ? withSign : kNaN;
  }
}

template <bool kMagnitude, bool kOdd, int N>
void besselLanes(const BesselPiece (&pieces)[N], double lowest, double top, const double* x, double* out, size_t n) {
  path_width::onPathWidth([&](auto w) __attribute__((always_inline)) {
    for (size_t k = 0; k < n; k += kBesselLaneBlock)
      besselLaneBlock<kMagnitude, kOdd, decltype(w)::value>(pieces, lowest, top, x + k, out + k,
                                                            n - k < kBesselLaneBlock ? n - k : kBesselLaneBlock);
  });
}

// The modified Bessel functions from 0 to 30 (I) and from 1 to 30 (K): I0 and x I1 in x^2 below 2,
// otherwise the scaled function's pieces, times exp(x) or exp(-x) for the unscaled ones.
constexpr double kModifiedTop = 30.0;
static_assert(kI0ScaledTop == kModifiedTop && kI1ScaledTop == kModifiedTop && kK0ScaledTop == kModifiedTop &&
              kK1ScaledTop == kModifiedTop);

template <bool kScaled>
inline double i0Form(double x) {
  double a = std::fabs(x);
  const bool ok = a <= kModifiedTop;
  a = ok ? a : 1.0;
  const PieceParts g = pieceParts(kI0ScaledPieces, a, false);
  double r;
  if constexpr (kScaled) r = g.first + g.rest;
  else r = a < 2 ? horner(kI0Small, a * a) : timesExpOfNegated(g.first, g.rest, -a);
  return ok ? r : kNaN;
}

template <bool kScaled>
inline double i1Form(double x) {
  double a = std::fabs(x);
  const bool ok = a >= 0x1p-1000 && a <= kModifiedTop;
  a = ok ? a : 1.0;
  const double small = a * horner(kI1Small, a * a);
  const PieceParts g = pieceParts(kI1ScaledPieces, a, false);
  const double r = a < 2 ? (kScaled ? timesExpOfNegated(small, a) : small)
                         : (kScaled ? g.first + g.rest : timesExpOfNegated(g.first, g.rest, -a));
  return ok ? (x < 0 ? -r : r) : kNaN;
}

template <bool kScaled, int N>
inline double kForm(const BesselPiece (&pieces)[N], double x) {
  const bool ok = x >= pieces[0].lower && x <= kModifiedTop;
  const double a = ok ? x : pieces[0].lower;
  const PieceParts g = pieceParts(pieces, a, false);
  const double r = kScaled ? g.first + g.rest : timesExpOfNegated(g.first, g.rest, a);
  return ok ? r : kNaN;
}

template <class F>
inline void mapForm(F form, const double* __restrict x, double* __restrict out, size_t n) {
  for (size_t k = 0; k < n; ++k) out[k] = form(x[k]);
}

constexpr double kTwoOverPi = 0.6366197723675814;
// 2/pi less kTwoOverPi, so that 2/(pi x) is rounded once where it is all of Y1.
constexpr double kTwoOverPiTail = -3.935735335036497e-17;

// Y0 and Y1 below their first piece: the logarithmic term apart from the entire rest.
double y0Log(double x) {
  const double j0 = besselPieces(kJ0Pieces, x, false);
  return kTwoOverPi * std::log(x) * j0 + horner(kY0LogRest, x * x);
}
double y1Log(double x) {
  const double j1 = besselPieces(kJ1Pieces, x, true);
  const double pole = kTwoOverPi / x + kTwoOverPiTail / x;
  return (kTwoOverPi * std::log(x) * j1 + x * horner(kY1LogRest, x * x)) - pole;
}

// Y0 or Y1 (kY1) where their logarithmic forms take the element, from 2^-1000 to the first
// piece, as y0Log and y1Log give each: a block's such elements gathered, J0 or J1 of them through
// the lanes and their logarithms through the C library's own lanes, where one at a time each
// element took a chain of a polynomial, a call and another polynomial.
template <bool kY1>
void yLogForms(const double* x, double* out, size_t n) {
  constexpr double lower = kY1 ? kY1Pieces[0].lower : kY0Pieces[0].lower;
  size_t place[kBesselLaneBlock];
  double v[kBesselLaneBlock], j[kBesselLaneBlock], logarithm[kBesselLaneBlock];
  for (size_t b = 0; b < n; b += kBesselLaneBlock) {
    const size_t e = n - b < kBesselLaneBlock ? n : b + kBesselLaneBlock;
    size_t m = 0;
    for (size_t k = b; k < e; ++k) {
      v[m] = x[k];
      place[m] = k;
      m += (x[k] >= 0x1p-1000) & (x[k] < lower);
    }
    if (m == 0) continue;
    if constexpr (kY1) besselLanes<true, true>(kJ1Pieces, 0x1p-1000, kJ1Top, v, j, m);
    else besselLanes<true, false>(kJ0Pieces, 0.0, kJ0Top, v, j, m);
    logLanes(v, logarithm, m);
    for (size_t i = 0; i < m; ++i) {
      const double a = v[i];
      if constexpr (kY1) {
        const double pole = kTwoOverPi / a + kTwoOverPiTail / a;
        out[place[i]] = (kTwoOverPi * logarithm[i] * j[i] + a * horner(kY1LogRest, a * a)) - pole;
      } else {
        out[place[i]] = kTwoOverPi * logarithm[i] * j[i] + horner(kY0LogRest, a * a);
      }
    }
  }
}

// K0 and K1 below their first piece: the logarithmic term apart from the entire rest; the
// scaled ones times exp(x).
double k0Log(double x, bool scaled) {
  const double u = x * x;
  const double k = -std::log(x) * horner(kI0Small, u) + horner(kK0LogRest, u);
  return scaled ? timesExpOfNegated(k, -x) : k;
}
double k1Log(double x, bool scaled) {
  const double u = x * x;
  const double k = (std::log(x) * (x * horner(kI1Small, u)) + x * horner(kK1LogRest, u)) + 1.0 / x;
  return scaled ? timesExpOfNegated(k, -x) : k;
}

// Where the log forms of K take an element.
bool kLogRange(double x) { return x >= 0x1p-1000 && x < kK0ScaledPieces[0].lower; }

// The element the forms leave: the builtin's accurate routine, or for Y0 and Y1 between the
// subnormals and their first piece the logarithmic form.
double slowElement(FastSpecial f, double x) {
  switch (f) {
    case FastSpecial::Erf: return cephes::erf(x);
    case FastSpecial::Erfc: return cephes::erfc(x);
    case FastSpecial::J0: return bessel::j0(x);
    case FastSpecial::J1: return bessel::j1(x);
    case FastSpecial::Y0: return x >= 0x1p-1000 && x < kY0Pieces[0].lower ? y0Log(x) : bessel::y0(x);
    case FastSpecial::Y1: return x >= 0x1p-1000 && x < kY1Pieces[0].lower ? y1Log(x) : bessel::y1(x);
    case FastSpecial::I0: return cephes::i0(x);
    case FastSpecial::I0e: return cephes::i0e(x);
    case FastSpecial::I1: return cephes::i1(x);
    case FastSpecial::I1e: return cephes::i1e(x);
    case FastSpecial::K0: return kLogRange(x) ? k0Log(x, false) : cephes::k0(x);
    case FastSpecial::K0e: return kLogRange(x) ? k0Log(x, true) : cephes::k0e(x);
    case FastSpecial::K1: return kLogRange(x) ? k1Log(x, false) : cephes::k1(x);
    case FastSpecial::K1e: return kLogRange(x) ? k1Log(x, true) : cephes::k1e(x);
  }
  return kNaN;
}

}  // namespace

void specialFastMap(FastSpecial f, const double* x, double* out, size_t n) {
  // Pieces are picked per element from tables: the compiler's vector loops would need a gather
  // per coefficient, which it does not use for this target (slower than the scalar loads on
  // the processors it tunes for), so the loop is a scalar one without branches or calls, or for
  // J and Y the lanes above, which load the coefficients lane by lane.
  switch (f) {
    case FastSpecial::Erf: erfLanes<false>(x, out, n); break;
    case FastSpecial::Erfc: erfLanes<true>(x, out, n); break;
    case FastSpecial::J0: besselLanes<true, false>(kJ0Pieces, 0.0, kJ0Top, x, out, n); break;
    case FastSpecial::J1: besselLanes<true, true>(kJ1Pieces, 0x1p-1000, kJ1Top, x, out, n); break;
    case FastSpecial::Y0:
      besselLanes<false, false>(kY0Pieces, kY0Pieces[0].lower, kY0Top, x, out, n);
      yLogForms<false>(x, out, n);
      break;
    case FastSpecial::Y1:
      besselLanes<false, false>(kY1Pieces, kY1Pieces[0].lower, kY1Top, x, out, n);
      yLogForms<true>(x, out, n);
      break;
    case FastSpecial::I0: mapForm(i0Form<false>, x, out, n); break;
    case FastSpecial::I0e: mapForm(i0Form<true>, x, out, n); break;
    case FastSpecial::I1: mapForm(i1Form<false>, x, out, n); break;
    case FastSpecial::I1e: mapForm(i1Form<true>, x, out, n); break;
    case FastSpecial::K0: mapForm([](double v) { return kForm<false>(kK0ScaledPieces, v); }, x, out, n); break;
    case FastSpecial::K0e: mapForm([](double v) { return kForm<true>(kK0ScaledPieces, v); }, x, out, n); break;
    case FastSpecial::K1: mapForm([](double v) { return kForm<false>(kK1ScaledPieces, v); }, x, out, n); break;
    case FastSpecial::K1e: mapForm([](double v) { return kForm<true>(kK1ScaledPieces, v); }, x, out, n); break;
  }
  // The forms leave few elements as a rule: a stretch is looked through for them in a loop free
  // of branches (one the compiler vectorises) before any is looked at alone.
  constexpr size_t kLeftStretch = 64;
  for (size_t b = 0; b < n; b += kLeftStretch) {
    const size_t e = n - b < kLeftStretch ? n : b + kLeftStretch;
    size_t left = 0;
    for (size_t k = b; k < e; ++k) left += out[k] != out[k];
    if (!left) continue;
    for (size_t k = b; k < e; ++k)
      if (out[k] != out[k]) out[k] = slowElement(f, x[k]);
  }
}
