// Fixed-point kernels of the multiprecision functions: binary splitting, the arithmetic-geometric
// mean, the cached pi and log 2, and the truncation of a result to the precision.
#include "kernels/mp/mpf_fixed.h"
#include <algorithm>
#include <cmath>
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

// Sums over [a, b) of the products of p / (den(i) 2^shift), i from a: with P the product of the
// numerators, Q that of the denominators and T = Q times the sum, two halves join as
// P = P1 P2, Q = Q1 Q2, T = T1 Q2 + P1 T2. Each term costs products of numbers as long as the
// terms it covers together, so the whole sum costs a multiplication of the result's length
// times the depth.
struct Split {
  Z P, Q, T;
};

template <class Den>
bool split(Split& out, long a, long b, mpz_srcptr p, uint64_t shift, Den den, bool needP) {
  if (b - a == 1) {
    mpz_set(out.P, p);
    mpz_set_ui(out.Q, den(a));
    mpz_mul_2exp(out.Q, out.Q, shift);
    mpz_set(out.T, p);
    return true;
  }
  if (b - a >= 16 && stopAsked()) return false;
  long m = a + (b - a) / 2;
  Split right;
  if (!split(out, a, m, p, shift, den, true) || !split(right, m, b, p, shift, den, needP)) return false;
  mpz_mul(out.T, out.T, right.Q);
  mpz_mul(right.T, right.T, out.P);
  mpz_add(out.T, out.T, right.T);
  mpz_mul(out.Q, out.Q, right.Q);
  if (needP) mpz_mul(out.P, out.P, right.P);
  return true;
}

// Terms a series needs for w bits when its k-th term is below |v|^(step k) / (step k + lead)!
// and |v| < 2^-start: the terms after fall faster than halving.
long termsNeeded(int64_t start, int64_t w, int step, int lead) {
  double acc = 0;
  long k = 0;
  while (acc < double(w) + 8) {
    ++k;
    acc += double(step) * double(start);
    for (int j = 0; j < step; ++j) acc += std::log2(double(step * k + lead - j));
  }
  return std::max<long>(k, 1);
}

// The bits of v = p / 2^shift below 2^-start, for p != 0.
int64_t startOf(mpz_srcptr p, uint64_t shift) { return int64_t(shift) - bitsOf(p); }

// exp(p / 2^shift) at scale w.
bool expChunk(mpz_ptr out, mpz_srcptr p, uint64_t shift, int64_t w) {
  long n = termsNeeded(startOf(p, shift), w, 1, 0);
  Split s;
  if (!split(s, 1, n + 1, p, shift, [](long i) { return uint64_t(i); }, false)) return false;
  mpz_mul_2exp(s.T, s.T, uint64_t(w));
  mpz_tdiv_q(out, s.T, s.Q);
  Z one;
  mpz_setbit(one, uint64_t(w));
  mpz_add(out, out, one);
  return true;
}

// cos and sin of v = p / 2^shift at scale w, |v| <= pi/4: sin v = v (1 + sum of the products of
// -v^2 / ((2i)(2i + 1))), and cos v = sqrt(1 - sin^2 v), which loses nothing where cos v >= 0.7.
bool cosSinChunk(mpz_ptr c, mpz_ptr s, mpz_srcptr p, uint64_t shift, int64_t w) {
  long n = termsNeeded(startOf(p, shift), w, 2, 1);
  Z pp;
  mpz_mul(pp, p, p);
  mpz_neg(pp, pp);
  Split sp;
  auto den = [](long i) { return uint64_t(2 * i) * uint64_t(2 * i + 1); };
  if (!split(sp, 1, n + 1, pp, 2 * shift, den, false)) return false;
  mpz_add(sp.T, sp.T, sp.Q);
  mpz_mul(sp.T, sp.T, p);
  mpz_mul_2exp(sp.T, sp.T, uint64_t(w));
  mpz_mul_2exp(sp.Q, sp.Q, shift);
  mpz_tdiv_q(s, sp.T, sp.Q);
  Z sq;
  mpz_mul(sq, s, s);
  mpz_set_ui(c, 0);
  mpz_setbit(c, uint64_t(2 * w));
  mpz_sub(c, c, sq);
  mpz_sqrt(c, c);
  return true;
}

// The bits of r taken in chunks of doubling length (the bit-burst): the first 16 bits, then the
// next 16, 32, 64 ...; each chunk's numerator is as long as its place is deep, so its series
// needs the fewer terms the longer it is. step(p, shift) folds in the function of one chunk.
template <class Step>
bool byChunks(mpz_srcptr r, int64_t w, Step step) {
  Z rest, p, part;
  mpz_set(rest, r);
  for (int64_t hi = 16, lo = 0; lo < w && mpz_sgn(rest) != 0; lo = hi, hi *= 2) {
    int64_t end = std::min(hi, w);
    mpz_tdiv_q_2exp(p, rest, uint64_t(w - end));
    mpz_mul_2exp(part, p, uint64_t(w - end));
    mpz_sub(rest, rest, part);
    if (mpz_sgn(p) != 0 && !step(p, uint64_t(end))) return false;
  }
  return true;
}

// Below some thousands of bits the series of a reduced argument is cheaper than the bit-burst:
// x / 2^h, then the result of h halvings built back by h squarings (exp) or doublings (cos and
// sin), each of which doubles the error: the sums run with h + 8 more bits.
constexpr int64_t kSeriesBelow = 20000;

int64_t halvingsFor(int64_t w) { return std::max<int64_t>(4, int64_t(std::sqrt(double(w) / 2))); }

// sum of x^k / k! from k = 0 (step 1) or of (-1)^k x^(2k+1) / (2k+1)! (step 2) at scale w.
void taylor(mpz_ptr sum, mpz_srcptr x, int64_t w, int step) {
  Z term, xx;
  if (step == 1) {
    mpz_set(xx, x);
    mpz_set_ui(term, 0);
    mpz_setbit(term, uint64_t(w));
  } else {
    mpz_mul(xx, x, x);
    mpz_fdiv_q_2exp(xx, xx, uint64_t(w));
    mpz_neg(xx, xx);
    mpz_set(term, x);
  }
  mpz_set(sum, term);
  for (unsigned long k = step == 1 ? 1 : 2; mpz_sgn(term) != 0; k += unsigned(step)) {
    mpz_mul(term, term, xx);
    mpz_tdiv_q_2exp(term, term, uint64_t(w));
    mpz_tdiv_q_ui(term, term, step == 1 ? k : k * (k + 1));
    mpz_add(sum, sum, term);
  }
}

bool expSmall(mpz_ptr out, mpz_srcptr f, int64_t w) {
  int64_t h = halvingsFor(w), wide = w + h + 8;
  Z x, e;
  mpz_mul_2exp(x, f, 8);  // f / 2^h at scale wide
  taylor(e, x, wide, 1);
  for (int64_t i = 0; i < h; ++i) {
    mpz_mul(e, e, e);
    mpz_fdiv_q_2exp(e, e, uint64_t(wide));
  }
  mpz_fdiv_q_2exp(out, e, uint64_t(h + 8));
  return true;
}

bool cosSinSmall(mpz_ptr c, mpz_ptr s, mpz_srcptr r, int64_t w) {
  int64_t h = halvingsFor(w), wide = w + h + 8;
  Z x, cc, ss, t;
  mpz_mul_2exp(x, r, 8);
  taylor(ss, x, wide, 2);
  mpz_mul(t, ss, ss);
  mpz_set_ui(cc, 0);
  mpz_setbit(cc, uint64_t(2 * wide));
  mpz_sub(cc, cc, t);
  mpz_sqrt(cc, cc);
  for (int64_t i = 0; i < h; ++i) {
    // sin 2a = 2 sin a cos a, cos 2a = cos^2 a - sin^2 a
    mpz_mul(t, cc, ss);
    mpz_mul(cc, cc, cc);
    mpz_submul(cc, ss, ss);
    mpz_fdiv_q_2exp(cc, cc, uint64_t(wide));
    mpz_fdiv_q_2exp(ss, t, uint64_t(wide - 1));
  }
  mpz_fdiv_q_2exp(c, cc, uint64_t(h + 8));
  mpz_fdiv_q_2exp(s, ss, uint64_t(h + 8));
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

// log s = pi / (2 AGM(1, 4/s)) within 4 log(s) / s^2, for s large, at scale w; b0 holds 4/s at
// scale wide, which must give it w bits of its own: the first rounds' means are as small as it.
bool agmLog(mpz_ptr out, mpz_srcptr b0, int64_t wide, int64_t w) {
  Z a, b, next, d;
  mpz_setbit(a, uint64_t(wide));
  mpz_set(b, b0);
  for (int k = 0; k < 200; ++k) {
    if (stopAsked()) return false;
    mpz_sub(d, a, b);
    if (mpz_cmpabs_ui(d, 8) <= 0) break;
    mpz_add(next, a, b);
    mpz_fdiv_q_2exp(next, next, 1);
    mpz_mul(b, a, b);
    mpz_sqrt(b, b);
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

// exp(f) for |f| < 1/2, within 2^6 units of the last place.
static bool expFixed(mpz_ptr out, mpz_srcptr f, int64_t w) {
  if (w < kSeriesBelow) return expSmall(out, f, w);
  Z e, chunk;
  mpz_setbit(e, uint64_t(w));
  bool done = byChunks(f, w, [&](mpz_srcptr p, uint64_t shift) {
    if (!expChunk(chunk, p, shift, w)) return false;
    mpz_mul(e, e, chunk);
    mpz_fdiv_q_2exp(e, e, uint64_t(w));
    return true;
  });
  mpz_swap(out, e);
  return done;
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

bool cosSinFixed(mpz_ptr c, mpz_ptr s, mpz_srcptr r, int64_t w) {
  if (w < kSeriesBelow) return cosSinSmall(c, s, r, w);
  Z cc, ss, cv, sv, t1, t2;
  mpz_setbit(cc, uint64_t(w));
  bool done = byChunks(r, w, [&](mpz_srcptr p, uint64_t shift) {
    if (!cosSinChunk(cv, sv, p, shift, w)) return false;
    // (C, S) turned by the chunk's angle.
    mpz_mul(t1, cc, cv);
    mpz_submul(t1, ss, sv);
    mpz_mul(t2, ss, cv);
    mpz_addmul(t2, cc, sv);
    mpz_fdiv_q_2exp(cc, t1, uint64_t(w));
    mpz_fdiv_q_2exp(ss, t2, uint64_t(w));
    return true;
  });
  mpz_swap(c, cc);
  mpz_swap(s, ss);
  return done;
}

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
    int64_t mean = wide + wide / 2 + 16;  // as for logFixed below
    Z b0, v;
    mpz_setbit(b0, uint64_t(mean + 2 - m));
    if (!agmLog(v, b0, mean, wide)) return false;
    mpz_tdiv_q_ui(v, v, uint64_t(m));
    mpz_swap(ln2Cache.v, v);
    ln2Cache.scale = wide;
  }
  fromCache(ln2Cache, out, w);
  return true;
}

// log x = log(x 2^m) - m log 2, with x 2^m near 2^(w/2) so that the mean's formula holds to w
// bits; 40 guard bits take the rounding of the mean's rounds, which log s multiplies. The mean
// runs at the half more bits that 4/s, near 2^(-w/2), needs to hold w of its own.
bool logFixed(mpz_ptr out, Mpf* x, int64_t w) {
  int64_t s = w + 40;
  int64_t wide = s + s / 2 + 16;
  int64_t bm = bitsOf(x->mantissa);
  int64_t m = s / 2 + 16 - (bm + x->exponent);
  Z b0, v, l2;
  mpz_setbit(b0, uint64_t(wide + 2 - x->exponent - m));
  mpz_tdiv_q(b0, b0, x->mantissa);
  if (!agmLog(v, b0, wide, s)) return false;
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
