// Fast forms of the gamma family: Γ and 1/Γ by recurrence onto [1, 2) in two doubles, the normal
// distribution function through the fast erfc, and ζ(x) - 1, ψ, the normal quantile and Spence's
// integral by fitted pieces.
#include "kernels/numeric/special_fast_gamma.h"
#include <bit>
#include <cmath>
#include "kernels/elements/path_width.h"
#include "kernels/elements/vector_math.h"
#include "kernels/numeric/gamma_bessel.h"
#include "kernels/numeric/piece_lanes.h"
#include "kernels/numeric/special_fast.h"
#include "kernels/special/cephes.h"
#include "kernels/special/ndtr_parts.h"
#include "kernels/special/two_double.h"

namespace {

#include "kernels/numeric/special_fast_gamma_coefficients.inc"

using cephes::TwoDouble;

constexpr double kNaN = __builtin_nan("");

using cephes::twoProduct;

// a·b for a in two doubles, renormalised: the rounding of each step is kept, so a product of
// exact factors is good to about 2^-100 after 170 of them.
inline TwoDouble timesDouble(TwoDouble a, double b) {
  const TwoDouble p = twoProduct(a.hi, b);
  const double lo = p.lo + a.lo * b;
  const double hi = p.hi + lo;
  return {hi, lo - (hi - p.hi)};
}

// a·b in two doubles.
inline TwoDouble productOf(TwoDouble a, TwoDouble b) {
  const TwoDouble p = twoProduct(a.hi, b.hi);
  const double lo = p.lo + (a.hi * b.lo + a.lo * b.hi);
  const double hi = p.hi + lo;
  return {hi, lo - (hi - p.hi)};
}

// a/b rounded once (near enough: the quotient's remainder is formed exactly).
inline double quotientOf(TwoDouble a, TwoDouble b) {
  const double q = a.hi / b.hi;
  const TwoDouble qb = twoProduct(q, b.hi);
  const double r = ((a.hi - qb.hi) - qb.lo) + (a.lo - q * b.lo);
  return q + r / b.hi;
}

// Γ(x) = P / R (up) or 1 / (P R), with R = 1/Γ(1 + t) for t = x - n, n = floor(x), and P the
// product of the factors the recurrence takes from 1 + t to x, each exact (x - k or x + k within
// x's own last place): down from x to 1 + t for x >= 2, up from x to 1 + t below 1.
//
// 1/Γ(1 + t) = 1 + t s(t), the sum kept in two doubles.
inline TwoDouble recGammaNearOne(double t) {
  double s = kRecGammaNearOne[16];
#pragma GCC unroll 16
  for (int j = 15; j >= 0; --j) s = s * t + kRecGammaNearOne[j];
  const double ts = t * s;
  const double rh = 1.0 + ts;
  return {rh, (1.0 - rh) + ts};
}

// Γ (kRec false) or 1/Γ from P, R and the direction, by one quotient: Γ = P/R or 1/(P R),
// 1/Γ = R/P or P R.
template <bool kRec>
inline double gammaFromParts(TwoDouble p, TwoDouble r, bool up) {
  const TwoDouble pr = productOf(p, r);
  const TwoDouble upNum = kRec ? r : p, upDen = kRec ? p : r;
  const TwoDouble downNum = kRec ? pr : TwoDouble{1.0, 0.0}, downDen = kRec ? TwoDouble{1.0, 0.0} : pr;
  // Chosen part by part, doubles alone, so the vector loop selects rather than branches.
  const TwoDouble num{up ? upNum.hi : downNum.hi, up ? upNum.lo : downNum.lo};
  const TwoDouble den{up ? upDen.hi : downDen.hi, up ? upDen.lo : downDen.lo};
  return quotientOf(num, den);
}

// The vector form, W elements at a time in GCC's vectors of the width of the instruction set
// that runs (a vector wider than its registers would be split through memory at every step):
// up to kSteps factors, the missing ones 1 (exact, so the product is that of the factors
// alone), for x in [-9, 12); NaN elsewhere, at the poles, and for Γ at whole numbers, which
// the factorial table gives. The operations are those of the element form, in the same order,
// so the bits are too, whatever the width.
constexpr int kSteps = 10;
constexpr double kLaneLow = 1.0 - kSteps, kLaneHigh = kSteps + 2.0;

template <int W>
using GammaVec = path_width::Vectors<W>;
#define GAMMA_INLINE inline __attribute__((always_inline))

template <int W>
GAMMA_INLINE typename GammaVec<W>::Pair exactProductV(typename GammaVec<W>::V a, typename GammaVec<W>::V b) {
  using V = typename GammaVec<W>::V;
  constexpr double kSplit = 134217729.0;  // 2^27 + 1, as cephes::twoProduct
  const V p = a * b;
  const V ca = kSplit * a, ah = ca - (ca - a), al = a - ah;
  const V cb = kSplit * b, bh = cb - (cb - b), bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}
template <int W>
GAMMA_INLINE typename GammaVec<W>::Pair renormalised(typename GammaVec<W>::V hi, typename GammaVec<W>::V lo) {
  const typename GammaVec<W>::V h = hi + lo;
  return {h, lo - (h - hi)};
}
template <int W>
GAMMA_INLINE typename GammaVec<W>::Pair timesDoubleV(typename GammaVec<W>::Pair a, typename GammaVec<W>::V b) {
  const typename GammaVec<W>::Pair p = exactProductV<W>(a.hi, b);
  return renormalised<W>(p.hi, p.lo + a.lo * b);
}
template <int W>
GAMMA_INLINE typename GammaVec<W>::Pair productOfV(typename GammaVec<W>::Pair a, typename GammaVec<W>::Pair b) {
  const typename GammaVec<W>::Pair p = exactProductV<W>(a.hi, b.hi);
  return renormalised<W>(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}
template <int W>
GAMMA_INLINE typename GammaVec<W>::V quotientOfV(typename GammaVec<W>::Pair a, typename GammaVec<W>::Pair b) {
  using V = typename GammaVec<W>::V;
  const V q = a.hi / b.hi;
  const typename GammaVec<W>::Pair qb = exactProductV<W>(q, b.hi);
  const V r = ((a.hi - qb.hi) - qb.lo) + (a.lo - q * b.lo);
  return q + r / b.hi;
}

template <bool kRec, int W>
GAMMA_INLINE typename GammaVec<W>::V gammaLanesOf(typename GammaVec<W>::V x) {
  using V = typename GammaVec<W>::V;
  using M = typename GammaVec<W>::M;
  using Two = typename GammaVec<W>::Pair;
  const V zero = {}, one = zero + 1.0;
  const M inRange = (x >= kLaneLow) & (x < kLaneHigh) & ((x >= 0x1p-1000) | (x <= -0x1p-1000));
  const V a = inRange ? x : zero + 1.5;
  // floor(a): the nearest whole number by the shifter (|a| < 2^51), one less where it is above.
  constexpr double kShifter = 0x1.8p52;
  const V nearest = (a + kShifter) - kShifter;
  const V n = nearest > a ? nearest - 1.0 : nearest;
  const V t = a - n;
  const M up = n >= 1.0;
  Two p{one, zero};
  for (int k = 0; k < kSteps; ++k) {
    const double kd = k;
    const V downward = kd <= -n ? a + kd : one, upward = kd + 1 < n ? a - (kd + 1) : one;
    p = timesDoubleV<W>(p, up ? upward : downward);
  }
  V s = zero + kRecGammaNearOne[16];
  for (int j = 15; j >= 0; --j) s = s * t + kRecGammaNearOne[j];
  const V ts = t * s;
  const V rh = 1.0 + ts;
  const Two r{rh, (1.0 - rh) + ts};
  const Two pr = productOfV<W>(p, r);
  const Two upNum = kRec ? r : p, upDen = kRec ? p : r;
  const Two downNum = kRec ? pr : Two{one, zero}, downDen = kRec ? Two{one, zero} : pr;
  const V g = quotientOfV<W>({up ? upNum.hi : downNum.hi, up ? upNum.lo : downNum.lo},
                             {up ? upDen.hi : downDen.hi, up ? upDen.lo : downDen.lo});
  const M taken = inRange & ((t != 0.0) | (kRec ? up : M{}));
  return taken ? g : zero + kNaN;
}

template <bool kRec, int W>
GAMMA_INLINE void gammaLanes(const double* x, double* out, size_t n) {
  using V = typename GammaVec<W>::V;
  size_t k = 0;
  for (; k + W <= n; k += W) {
    V v;
    __builtin_memcpy(&v, x + k, sizeof v);
    const V g = gammaLanesOf<kRec, W>(v);
    __builtin_memcpy(out + k, &g, sizeof g);
  }
  if (k < n) {
    V v = {};
    for (size_t j = 0; j < n - k; ++j) v[j] = x[k + j];
    const V g = gammaLanesOf<kRec, W>(v);
    for (size_t j = 0; j < n - k; ++j) out[k + j] = g[j];
  }
}

// The same loop for each instruction set, in vectors of its width: the operations, and so the
// bits, are the same in each.
template <bool kRec>
void mapLanes(const double* x, double* out, size_t n) {
  path_width::onPathWidth([=](auto w) __attribute__((always_inline)) { gammaLanes<kRec, decltype(w)::value>(x, out, n); });
}

// The range of the element-by-element form beyond the lanes': past it Γ overflows or 1/Γ is
// subnormal (or both reach past the double range on the negative side), and the recurrence
// would take more steps.
constexpr double kLowest = -170.0;
constexpr double kHighest = 171.0;

// P is kept below 2^900 by taking 2^900 out of it as often as it passes: the split of Dekker's
// product overflows from about 1e300. Within the range that happens at most once, and the result
// is a normal double either way, so the power of two put back is exact.
constexpr double kScaleTop = 0x1p900, kScaleDown = 0x1p-900;

// The element-by-element form: the lanes' factors without the padding, so the same bits where
// both take x.
template <bool kRec>
double gammaElement(double x) {
  if (!(x >= kLowest && x <= kHighest) || std::fabs(x) < 0x1p-1000) return kNaN;
  const double n = std::floor(x), t = x - n;
  if (t == 0 && !(kRec && n >= 1)) return kNaN;
  const bool up = n >= 1;
  TwoDouble p{1.0, 0.0};
  bool scaled = false;
  const double count = up ? n - 1 : 1 - n;
  for (double k = 0; k < count; ++k) {
    p = timesDouble(p, up ? x - (k + 1) : x + k);
    if (std::fabs(p.hi) > kScaleTop) {
      p = {p.hi * kScaleDown, p.lo * kScaleDown};
      scaled = true;
    }
  }
  const double g = gammaFromParts<kRec>(p, recGammaNearOne(t), up);
  if (!scaled) return g;
  // A scaled P stands in the numerator of Γ up and of 1/Γ down.
  return g * ((up != kRec) ? kScaleTop : kScaleDown);
}

// ζ(x) - 1 for 1 < x < 64; NaN elsewhere. Near the pole 1/u + h(u) with u = x - 1 exact and
// 1/u in two doubles (the quotient and its remainder), so that 1/u and h, of opposite signs, are
// added with one rounding; from 2 the pieces.
inline double zetacForm(double x) {
  const bool ok = x > 1 && x < kZetaTop;
  const double a = ok ? x : 2.0;
  double r;
  if (a < 2) {
    const double u = a - 1;
    double h = kZetaNearPole[14];
    for (int j = 13; j >= 0; --j) h = h * u + kZetaNearPole[j];
    const double q = 1 / u;
    const TwoDouble qu = twoProduct(q, u);
    const double e = ((1 - qu.hi) - qu.lo) / u;
    r = q + (e + h);
  } else {
    const int k = a < 3 ? static_cast<int>(4 * a) - 8 : a < 5 ? static_cast<int>(2 * a) - 2 : static_cast<int>(a) + 3;
    const ZetaPiece& p = kZetaPieces[k];
    const double d = a - p.centre;
    double q = p.q[kZetaTerms - 1];
    for (int j = kZetaTerms - 2; j >= 0; --j) q = q * d + p.q[j];
    r = p.first + (p.lowOfFirst + d * q);
  }
  return ok ? r : kNaN;
}

// ψ's piece of a in [1e-300, kPsiTop).
inline int psiPieceOf(double a) { return a < 2 ? static_cast<int>(2 * a) : static_cast<int>(a) + 2; }

// ψ(a) from its piece p, t = (a - centre) - centreLow and the piece's rest, lowOfFirst + t r(t).
// Below 1 (the first two pieces) ψ(1 + a) - 1/a, 1/a in two doubles (the quotient and its
// remainder) so that the sum is rounded once; about the root 1.46 t q(t), whose relative error
// near the root is that of q; elsewhere the pieces about their middles.
PIECE_LANES_INLINE double psiFromRest(double a, const PsiPiece& p, bool below1, double t, double rest) {
  if (below1) {
    const double q = 1 / a;
    const TwoDouble qa = twoProduct(q, a);
    const double e = ((1 - qa.hi) - qa.lo) / a;  // 1/a = q + e
    return -q + ((p.first - e) + rest);
  }
  return p.root ? t * (p.first + rest) : p.first + rest;
}

// The rests of ψ's pieces eight at a time: first is left to psiFromRest, which adds it in one
// of three ways (an added -0 changes no sum, so the lanes' first + rest is the rest itself).
struct PsiRestForm {
  static constexpr int kInner = kPsiTerms;
  static double centre(const PsiPiece& p) { return p.centre; }
  static double centreLow(const PsiPiece& p) { return p.centreLow; }
  static double first(const PsiPiece&) { return -0.0; }
  static double low(const PsiPiece& p) { return p.lowOfFirst; }
  static double inner(const PsiPiece& p, int j) { return p.r[j]; }
};

constexpr size_t kPsiBlock = 256;

// ψ(x) for 1e-300 <= x < 64, NaN elsewhere, over a block of n <= kPsiBlock elements, the
// polynomials all at once.
template <int W>
PIECE_LANES_INLINE void psiBlock(const double* x, double* out, size_t n) {
  const PsiPiece* piece[kPsiBlock];
  double at[kPsiBlock];
  for (size_t k = 0; k < n; ++k) {
    const bool ok = x[k] >= 1e-300 && x[k] < kPsiTop;
    at[k] = ok ? x[k] : 2.5;
    piece[k] = &kPsiPieces[psiPieceOf(at[k])];
  }
  piece_lanes::all<PsiRestForm, W>(piece, at, out, n);
  for (size_t k = 0; k < n; ++k) {
    const bool ok = x[k] >= 1e-300 && x[k] < kPsiTop;
    const PsiPiece& p = *piece[k];
    const double t = (at[k] - p.centre) - p.centreLow;
    out[k] = ok ? psiFromRest(at[k], p, piece[k] < kPsiPieces + 2, t, out[k]) : kNaN;
  }
}

// The blocks, then the library's routine for each element they left (NaN).
void psiMap(const double* x, double* out, size_t n) {
  path_width::onPathWidth([=](auto w) __attribute__((always_inline)) {
    for (size_t k = 0; k < n; k += kPsiBlock) psiBlock<decltype(w)::value>(x + k, out + k, n - k < kPsiBlock ? n - k : kPsiBlock);
  });
  for (size_t k = 0; k < n; ++k)
    if (out[k] != out[k]) out[k] = cephes::psi(x[k]);
}

// A piece of a variable found by the variable's exponent and first bit after the point.
inline int64_t halfOctave(double v, int lowestOctave) {
  return static_cast<int64_t>(std::bit_cast<uint64_t>(v) >> 51) - 2 * (1023 + lowestOctave);
}

// A piece's parts as piece_lanes reads them: first + (lowOfFirst + t r(t)), t = v - centre, eight
// at a time (the factor t of the pieces about the root is the caller's).
struct NdtriForm {
  static constexpr int kInner = kNdtriTerms;
  static double centre(const NdtriPiece& p) { return p.centre; }
  static double first(const NdtriPiece& p) { return p.first; }
  static double low(const NdtriPiece& p) { return p.lowOfFirst; }
  static double inner(const NdtriPiece& p, int j) { return p.r[j]; }
};

constexpr size_t kNdtriBlock = 256;

// ndtri(y) for 0 < y < 1 but 1/2 (whose zero is signed as the library's routine signs it) over a
// block of n <= kNdtriBlock elements, its polynomials all at once; NaN elsewhere. The lower half
// (the upper by symmetry, 1 - y exact there): pieces in y itself down to 2^-12, the last before
// 1/2 as t q(t) with t = y - 1/2 (exact), and in L = -ln(y) below, where the rounding of L moves
// the result by less than half its own.
template <int W>
PIECE_LANES_INLINE void ndtriBlock(const double* y, double* out, size_t n) {
  const NdtriPiece* piece[kNdtriBlock];
  double at[kNdtriBlock], value[kNdtriBlock], factor[kNdtriBlock];
  for (size_t k = 0; k < n; ++k) {
    const bool ok = y[k] > 0 && y[k] < 1 && y[k] != 0.5;
    const double p = ok ? y[k] : 0.25;
    // The lesser of p and 1 - p without a branch on which half p is in.
    const double q = 1 - p, m = q < p ? q : p;
    if (m >= 0x1p-12) {
      piece[k] = &kNdtriPiecesInP[halfOctave(m, -1 - kNdtriOctavesOfP)];
      at[k] = m;
    } else {
      const double L = -std::log(m);
      piece[k] = &kNdtriPiecesInL[halfOctave(L, kNdtriFirstOctaveOfL)];
      at[k] = L;
    }
    // The factor t and the sign as products (by 1 where there is none), exact, so no branch.
    factor[k] = (piece[k]->root ? at[k] - piece[k]->centre : 1.0) * (p > 0.5 ? -1.0 : 1.0);
  }
  piece_lanes::all<NdtriForm, W>(piece, at, value, n);
  for (size_t k = 0; k < n; ++k) {
    const bool ok = y[k] > 0 && y[k] < 1 && y[k] != 0.5;
    out[k] = ok ? factor[k] * value[k] : kNaN;
  }
}

void ndtriMap(const double* y, double* out, size_t n) {
  path_width::onPathWidth([=](auto w) __attribute__((always_inline)) {
    for (size_t k = 0; k < n; k += kNdtriBlock) ndtriBlock<decltype(w)::value>(y + k, out + k, n - k < kNdtriBlock ? n - k : kNdtriBlock);
  });
  for (size_t k = 0; k < n; ++k)
    if (out[k] != out[k]) out[k] = cephes::ndtri(y[k]);
}

// spence(x) for 2^-20 <= x < 64 but 1 (whose zero keeps the routine's sign); NaN elsewhere. One
// piece per half octave of x, found as ndtri's: about the zero at 1 t q(t), t = x - 1, else
// about their middles.
inline double spenceForm(double x) {
  const bool ok = x >= 0x1p-20 && x < kSpenceTop && x != 1;
  const double a = ok ? x : 1.5;
  const SpencePiece& p = kSpencePieces[halfOctave(a, kSpenceFirstOctave)];
  const double t = a - p.centre;
  double r = p.r[kSpenceTerms - 1];
  for (int j = kSpenceTerms - 2; j >= 0; --j) r = r * t + p.r[j];
  const double v = p.first + (p.lowOfFirst + t * r);
  return ok ? (p.root ? t * v : v) : kNaN;
}

// The form over the whole array, then the routine of before for each element it left (NaN).
template <class Form>
void formThenRoutine(Form form, double (*routine)(double), const double* x, double* out, size_t n) {
  for (size_t k = 0; k < n; ++k) out[k] = form(x[k]);
  for (size_t k = 0; k < n; ++k)
    if (out[k] != out[k]) out[k] = routine(x[k]);
}

}  // namespace

double gammaForm(double x) { return gammaElement<false>(x); }

void gammaFamilyMap(FastGammaFamily f, const double* x, double* out, size_t n) {
  switch (f) {
    case FastGammaFamily::Gamma:
      mapLanes<false>(x, out, n);
      for (size_t k = 0; k < n; ++k)
        if (out[k] != out[k]) out[k] = gamma_zj(x[k]);  // which takes the element form first
      break;
    case FastGammaFamily::Rgamma:
      mapLanes<true>(x, out, n);
      for (size_t k = 0; k < n; ++k) {
        if (out[k] == out[k]) continue;
        const double v = gammaElement<true>(x[k]);
        out[k] = v == v ? v : cephes::rgamma(x[k]);
      }
      break;
    case FastGammaFamily::Zetac: formThenRoutine(zetacForm, cephes::zetac, x, out, n); break;
    case FastGammaFamily::Psi: psiMap(x, out, n); break;
    case FastGammaFamily::Ndtri: ndtriMap(x, out, n); break;
    case FastGammaFamily::Spence: formThenRoutine(spenceForm, cephes::spence, x, out, n); break;
    case FastGammaFamily::Ndtr: {
      // erfc of the whole block by its fast form, then Φ from each.
      for (size_t k = 0; k < n; ++k) out[k] = cephes::ndtrErfcArgument(x[k]);
      constexpr size_t kPart = 256;
      double e[kPart];
      for (size_t k = 0; k < n; k += kPart) {
        const size_t m = n - k < kPart ? n - k : kPart;
        specialFastMap(FastSpecial::Erfc, out + k, e, m);
        for (size_t j = 0; j < m; ++j) out[k + j] = cephes::ndtrOfErfc(x[k + j], e[j]);
      }
      break;
    }
  }
}
