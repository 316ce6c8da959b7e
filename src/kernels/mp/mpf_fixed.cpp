// Fixed-point kernels of the multiprecision functions: the exponential and cosine series by
// rectangular splitting, the arithmetic-geometric mean, the cached pi and log 2, and the truncation
// of a result to the precision.
#include "kernels/mp/mpf_fixed.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "core/exits.h"
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "values/value_state.h"

namespace mpfixed {

namespace {

constexpr int64_t kExpLimit = int64_t(1) << 30;

// A poll: a counted interrupt (the tests') passes the polls it was told to.
bool stopAsked() { return interruptDue(); }

int64_t bitsOf(mpz_srcptr z) { return mpz_sgn(z) == 0 ? 0 : int64_t(mpz_sizeinbase(z, 2)); }

// Halvings of the argument: each costs one product of the full length when built back, and spares
// the series about as many terms as it has bits over the halvings.
int64_t halvingsFor(int64_t w) { return std::max<int64_t>(4, int64_t(std::sqrt(double(w)) / 4)); }

// Terms of the series below whose k-th term is under y^k / (d(1) ... d(k)), y < 2^-start, for a
// sum good to w bits.
template <class Den>
long termsFor(int64_t start, int64_t w, Den den) {
  double acc = 0;
  long k = 0;
  while (acc < double(w) + 8) {
    ++k;
    acc += double(start) + std::log2(double(den(k)));
  }
  return k;
}

// The sum over k >= 0 of (+-y)^k / (d(1) ... d(k)) at scale w, for 0 <= y < 2^-start at that
// scale, the signs alternating when `alternate`: Smith's rectangular splitting. With y^0 ... y^m
// at hand, the terms go in blocks of m, each block summed by a Horner rule in the small integers
// d (one product by a machine word per term) over the common denominator of the block, and the
// blocks joined by a Horner rule in y^m: about 2 sqrt(n) products of the full length for n terms,
// in place of n. Each block's sum is relative to its first term, which is below 2^-L for the L
// its bound gives: the block needs L fewer bits, and is summed at the shorter scale. The
// truncations stay within a few units of the last place. False when cut short.
template <class Den>
bool rectangularSum(mpz_ptr out, mpz_srcptr y, int64_t w, bool alternate, int64_t start, Den den) {
  const long n = termsFor(start, w, den);
  const long m = std::max<long>(2, long(std::sqrt(double(n)) * 0.8));
  std::vector<Z> pw(size_t(m) + 1);
  mpz_setbit(pw[0], uint64_t(w));
  mpz_set(pw[1], y);
  for (long j = 2; j <= m; ++j) {
    mpz_mul(pw[size_t(j)], pw[size_t(j - 1)], y);
    mpz_tdiv_q_2exp(pw[size_t(j)], pw[size_t(j)], uint64_t(w));
  }
  // drop[b]: the bits block b may go without, 8 short of its first term's bound.
  const long blocks = (n - 1) / m + 1;
  std::vector<int64_t> drop(size_t(blocks) + 1, 0);
  double bound = 0;
  for (long k = 1; k < blocks * m; ++k) {
    bound += double(start) + std::log2(double(den(k)));
    if (k % m == 0) drop[size_t(k / m)] = std::clamp<int64_t>(int64_t(bound) - 8, 0, w);
  }
  Z acc, s, dm, t;
  for (long b = blocks - 1; b >= 0; --b) {
    if (stopAsked()) return false;
    const long k0 = b * m, len = std::min(m, n - k0);
    const uint64_t cut = uint64_t(drop[size_t(b)]);
    // s = the sum of (+-1)^j y^j d(k0 + j + 1) ... d(k0 + len - 1) over j < len, dm = d(k0 + 1) ...
    // d(k0 + len - 1): the block is s / dm.
    mpz_tdiv_q_2exp(s, pw[0], cut);
    mpz_set_ui(dm, 1);
    for (long j = 1; j < len; ++j) {
      uint64_t d = den(k0 + j);
      mpz_mul_ui(s, s, d);
      mpz_mul_ui(dm, dm, d);
      mpz_tdiv_q_2exp(t, pw[size_t(j)], cut);
      if (alternate && (j & 1)) mpz_sub(s, s, t);
      else mpz_add(s, s, t);
    }
    if (b + 1 < blocks) {
      // The blocks after, relative to the term k0 + m at its own scale: times y^m / (dm d(k0 + m)).
      uint64_t d = den(k0 + m);
      mpz_mul_ui(s, s, d);
      mpz_mul_ui(dm, dm, d);
      mpz_tdiv_q_2exp(t, pw[size_t(m)], cut);
      mpz_mul(t, t, acc);
      mpz_tdiv_q_2exp(t, t, uint64_t(w - drop[size_t(b + 1)]));
      if (alternate && (m & 1)) mpz_sub(s, s, t);
      else mpz_add(s, s, t);
    }
    mpz_tdiv_q(acc, s, dm);
  }
  mpz_swap(out, acc);
  return true;
}

// The zero bits of y at scale w above its first one: y < 2^-zeros, for y != 0.
int64_t leadingZeros(mpz_srcptr y, int64_t w) { return w - bitsOf(y); }

// exp f for |f| < 1/2 within 2^6 units, as (exp(f / 2^h))^(2^h): each squaring doubles the
// relative error, which the h + 16 more bits take.
bool expFixed(mpz_ptr out, mpz_srcptr f, int64_t w) {
  int64_t h = halvingsFor(w), wide = w + h + 16;
  Z x, e;
  mpz_mul_2exp(x, f, uint64_t(wide - w - h));  // f / 2^h at scale wide
  bool negative = mpz_sgn(x) < 0;
  mpz_abs(x, x);
  if (mpz_sgn(x) == 0) {
    mpz_set_ui(out, 0);
    mpz_setbit(out, uint64_t(w));
    return true;
  }
  if (!rectangularSum(e, x, wide, negative, leadingZeros(x, wide), [](long k) { return uint64_t(k); })) return false;
  for (int64_t i = 0; i < h; ++i) {
    if ((i & 7) == 7 && stopAsked()) return false;
    mpz_mul(e, e, e);
    mpz_tdiv_q_2exp(e, e, uint64_t(wide));
  }
  mpz_tdiv_q_2exp(out, e, uint64_t(wide - w));
  return true;
}

// cos r and sin r from u = 1 - cos(r / 2^h), doubled h times by 1 - cos 2a = 2u(2 - u), one
// product each; then cos r = 1 - u and |sin r| = sqrt(u (2 - u)). A doubling multiplies u's error
// by up to 4, hence 2h more bits; the root, near 0, multiplies it by 1 / |sin r|, which r's leading
// zeros more bits take.
bool cosSinSeries(mpz_ptr c, mpz_ptr s, mpz_srcptr r, int64_t w) {
  if (mpz_sgn(r) == 0) {
    mpz_set_ui(c, 0);
    mpz_setbit(c, uint64_t(w));
    mpz_set_ui(s, 0);
    return true;
  }
  int64_t h = halvingsFor(w);
  int64_t zeros = std::max<int64_t>(0, leadingZeros(r, w));
  int64_t wide = w + 2 * h + zeros + 16;
  Z x, u, t;
  mpz_abs(x, r);
  mpz_mul_2exp(x, x, uint64_t(wide - w - h));  // |r| / 2^h at scale wide
  mpz_mul(x, x, x);
  mpz_tdiv_q_2exp(x, x, uint64_t(wide));
  auto den = [](long k) { return uint64_t(2 * k - 1) * uint64_t(2 * k); };
  if (!rectangularSum(u, x, wide, true, std::max<int64_t>(1, leadingZeros(x, wide)), den)) return false;
  mpz_set_ui(t, 0);
  mpz_setbit(t, uint64_t(wide));
  mpz_sub(u, t, u);  // 1 - cos
  for (int64_t i = 0; i < h; ++i) {
    if ((i & 7) == 7 && stopAsked()) return false;
    mpz_set_ui(t, 0);
    mpz_setbit(t, uint64_t(wide + 1));
    mpz_sub(t, t, u);
    mpz_mul(u, u, t);
    mpz_tdiv_q_2exp(u, u, uint64_t(wide - 1));
  }
  mpz_set_ui(t, 0);
  mpz_setbit(t, uint64_t(wide + 1));
  mpz_sub(t, t, u);
  mpz_mul(t, t, u);
  mpz_sqrt(s, t);
  if (mpz_sgn(r) < 0) mpz_neg(s, s);
  mpz_tdiv_q_2exp(s, s, uint64_t(wide - w));
  mpz_set_ui(c, 0);
  mpz_setbit(c, uint64_t(wide));
  mpz_sub(c, c, u);
  mpz_tdiv_q_2exp(c, c, uint64_t(wide - w));
  return true;
}

struct Cache {
  mpz_t v;
  int64_t scale = -1;
  Cache() { mpz_init(v); }
};

// Kept at the widest scale asked, which serves every narrower one; never freed.
Cache piCache;
Cache ln2Cache;

void fromCache(const Cache& c, mpz_ptr out, int64_t w) { mpz_fdiv_q_2exp(out, c.v, uint64_t(c.scale - w)); }

// Gauss-Legendre at scale w: each round doubles the good bits.
bool computePi(mpz_ptr out, int64_t w) {
  Z a, b, t, d, next;
  mpz_setbit(a, uint64_t(w));
  mpz_setbit(d, uint64_t(2 * w - 1));
  mpz_sqrt(b, d);
  mpz_setbit(t, uint64_t(w - 2));
  for (int k = 0; k < 64; ++k) {
    if (stopAsked()) return false;
    mpz_add(next, a, b);
    mpz_fdiv_q_2exp(next, next, 1);
    mpz_mul(b, a, b);
    mpz_sqrt(b, b);
    mpz_sub(d, a, next);
    mpz_mul(d, d, d);
    mpz_fdiv_q_2exp(d, d, uint64_t(w));
    mpz_mul_2exp(d, d, uint64_t(k));
    mpz_sub(t, t, d);
    mpz_swap(a, next);
    mpz_sub(d, a, b);
    if (mpz_cmpabs_ui(d, 4) <= 0) break;
  }
  mpz_add(d, a, b);
  mpz_mul(d, d, d);
  mpz_mul_2exp(t, t, 2);
  mpz_tdiv_q(out, d, t);
  return true;
}

// log s = pi / (2 AGM(1, 4/s)) within 4 log(s) / s^2, for s large, at scale w; 4/s = q 2^-f with
// q about `wide` bits long. The means a run at scale wide; the geometric means b, as small as 4/s
// in the first rounds, as a mantissa of about wide bits and an exponent, so that they keep their
// relative precision without a scale half as long again.
bool agmLog(mpz_ptr out, mpz_srcptr q, int64_t f, int64_t wide, int64_t w) {
  Z a, b, fixedB, next, d;
  mpz_setbit(a, uint64_t(wide));
  mpz_set(b, q);
  for (int k = 0; k < 200; ++k) {
    if (stopAsked()) return false;
    if (f >= wide) mpz_tdiv_q_2exp(fixedB, b, uint64_t(f - wide));
    else mpz_mul_2exp(fixedB, b, uint64_t(wide - f));
    mpz_sub(d, a, fixedB);
    if (mpz_cmpabs_ui(d, 8) <= 0) break;
    mpz_add(next, a, fixedB);
    mpz_fdiv_q_2exp(next, next, 1);
    // sqrt(a b) = sqrt(A B 2^-(wide + f)), the power of two made even first.
    mpz_mul(b, a, b);
    int64_t scale = wide + f;
    if (scale & 1) mpz_mul_2exp(b, b, 1), ++scale;
    mpz_sqrt(b, b);
    f = scale / 2;
    int64_t extra = bitsOf(b) - (wide + 8);
    if (extra > 0) mpz_tdiv_q_2exp(b, b, uint64_t(extra)), f -= extra;
    mpz_swap(a, next);
  }
  if (!piFixed(d, w)) return false;
  mpz_mul_2exp(d, d, uint64_t(wide - 1));
  mpz_tdiv_q(out, d, a);
  return true;
}

}  // namespace

void toFixed(Mpf* x, int64_t w, mpz_ptr out) {
  int64_t s = int64_t(x->exponent) + w;
  if (s >= 0) mpz_mul_2exp(out, x->mantissa, uint64_t(s));
  else mpz_tdiv_q_2exp(out, x->mantissa, uint64_t(-s));
}

void reduceFixed(mpz_ptr k, mpz_ptr r, mpz_srcptr x, mpz_srcptr c, uint64_t drop) {
  mpz_mul_2exp(k, x, 1);
  mpz_add(k, k, c);
  mpz_mul_2exp(r, c, 1);
  mpz_fdiv_q(k, k, r);
  mpz_mul(r, k, c);
  mpz_sub(r, x, r);
  mpz_tdiv_q_2exp(r, r, drop);
}

bool expOf(mpz_ptr y, int64_t* k, Mpf* x, int64_t top, int64_t w) {
  int64_t wide = w + std::max<int64_t>(top, 0) + 8;
  Z xs, l2, q, f;
  toFixed(x, wide, xs);
  if (!ln2Fixed(l2, wide)) return false;
  // q = round(x / log 2), f = x - q log 2
  reduceFixed(q, f, xs, l2, uint64_t(wide - w));
  if (!expFixed(y, f, w)) return false;
  *k = mpz_get_si(q);
  return true;
}

bool cosSinFixed(mpz_ptr c, mpz_ptr s, mpz_srcptr r, int64_t w) { return cosSinSeries(c, s, r, w); }

bool piFixed(mpz_ptr out, int64_t w) {
  if (piCache.scale < w) {
    int64_t wide = w + 32;
    Z v;
    if (!computePi(v, wide)) return false;
    mpz_swap(piCache.v, v);
    piCache.scale = wide;
  }
  fromCache(piCache, out, w);
  return true;
}

// log 2 = log(2^m) / m, by the mean with s = 2^m.
bool ln2Fixed(mpz_ptr out, int64_t w) {
  if (ln2Cache.scale < w) {
    int64_t wide = w + 64;
    int64_t m = wide / 2 + 16;
    int64_t mean = wide + 24;  // as for logFixed below
    Z q, v;
    mpz_setbit(q, uint64_t(mean));  // 4/s = 2^mean 2^-(mean + m - 2)
    if (!agmLog(v, q, mean + m - 2, mean, wide)) return false;
    mpz_tdiv_q_ui(v, v, uint64_t(m));
    mpz_swap(ln2Cache.v, v);
    ln2Cache.scale = wide;
  }
  fromCache(ln2Cache, out, w);
  return true;
}

// log x = log(x 2^m) - m log 2, with x 2^m near 2^(w/2) so that the mean's formula holds to w
// bits; 40 guard bits take the rounding of the mean's rounds, which log s multiplies, and the
// mean's 24 more the bits its value, near 1 / w, has above the point.
bool logFixed(mpz_ptr out, Mpf* x, int64_t w) {
  int64_t s = w + 40;
  int64_t wide = s + 24;
  int64_t bm = bitsOf(x->mantissa);
  int64_t m = s / 2 + 16 - (bm + x->exponent);
  Z q, v, l2;
  // 4/s = 4 / (M 2^(e + m)) = (2^(wide + bm) / M) 2^-(wide + bm - 2 + e + m)
  mpz_setbit(q, uint64_t(wide + bm));
  mpz_tdiv_q(q, q, x->mantissa);
  if (!agmLog(v, q, wide + bm - 2 + x->exponent + m, wide, s)) return false;
  if (!ln2Fixed(l2, s + 64)) return false;
  mpz_mul_si(l2, l2, long(m));
  mpz_fdiv_q_2exp(l2, l2, 64);
  mpz_sub(v, v, l2);
  mpz_fdiv_q_2exp(out, v, 40);
  return true;
}

Mpf* truncated(Compute compute, void* ctx) {
  const int64_t n = valueState().max_mantissa_nbits;
  Z y, mag, lo, hi;
  // Each try doubles the bits beyond the precision; a value within 2^-(2n + 1000) of a boundary
  // after them all lies on it (the exact results are caught before this and are few).
  for (int64_t extra = 64;; extra = 2 * extra + 64) {
    int64_t e = 0;
    if (!compute(ctx, n + extra, y, &e)) return allocMpf();
    int sign = mpz_sgn(y);
    if (sign == 0) return allocMpf();
    mpz_abs(mag, y);
    mpz_sub_ui(lo, mag, 1024);
    mpz_add_ui(hi, mag, 1024);
    int64_t b = bitsOf(hi);
    int64_t drop = std::max<int64_t>(0, b - n);
    bool sure = drop == 0 || (mpz_sgn(lo) > 0 && bitsOf(lo) == b);
    if (drop > 0) {
      mpz_fdiv_q_2exp(lo, lo, uint64_t(drop));
      mpz_fdiv_q_2exp(hi, hi, uint64_t(drop));
      sure = sure && mpz_cmp(lo, hi) == 0;
    }
    if (!sure && extra < n + 1024) continue;
    // Sure, the two ends truncating alike, or on a boundary: the upper end's truncation.
    if (drop == 0) mpz_swap(hi, mag);
    if (sign < 0) mpz_neg(hi, hi);
    return fromExact(hi, e + drop);
  }
}

Mpf* fromExact(mpz_ptr m, int64_t e) {
  int sign = mpz_sgn(m);
  if (sign == 0) return allocMpf();
  int64_t top = e + bitsOf(m);
  if (top >= kExpLimit) return newSpecialMpf(nullptr, sign > 0 ? MPF_PINF : MPF_NINF);
  Mpf* r = allocMpf();
  if (top < -kExpLimit) return r;
  // Cut to the precision here, where the exponent still fits.
  int64_t drop = std::max<int64_t>(0, bitsOf(m) - valueState().max_mantissa_nbits);
  mpz_tdiv_q_2exp(r->mantissa, m, uint64_t(drop));
  r->exponent = static_cast<int32_t>(e + drop);
  mpf_normalize(r);
  return r;
}

Mpf* justInside(Mpf* x) {
  const int64_t n = valueState().max_mantissa_nbits;
  Mpf* r = allocMpf();
  mpz_abs(r->mantissa, x->mantissa);
  mpz_mul_2exp(r->mantissa, r->mantissa, uint64_t(n + 2));
  mpz_sub_ui(r->mantissa, r->mantissa, 1);
  if (mpz_sgn(x->mantissa) < 0) mpz_neg(r->mantissa, r->mantissa);
  r->exponent = static_cast<int32_t>(int64_t(x->exponent) - (n + 2));
  mpf_normalize(r);
  return r;
}

}  // namespace mpfixed
