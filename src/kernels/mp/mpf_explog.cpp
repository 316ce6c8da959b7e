// Multiprecision exponential, logarithms, powers, square and cube roots, and the cached log 2.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "kernels/mp/mpffunc.h"
#include "kernels/mp/mpf_fixed.h"
#include "kernels/mp/mpfseries.h"

namespace {

Mpf* mpf_log2_cached = nullptr;
int mpf_log2_ndigits = 0;

Mpf* newInt(int k) { return int_to_mpf(k, allocMpf()); }

bool isWhole(Mpf* x) { return x->kind == MPF_FINITE && (x->exponent >= 0 || mpf_sign(x) == 0); }

// 2^K - 1 <= |x| < 2^K for a finite non-zero x.
int64_t topBit(Mpf* x) { return int64_t(mp_int_count_bits(x->mantissa)) + x->exponent; }

// Whole k as an int, or false when it does not fit; a huge x is refused by its top bit
// before any integer of its size is made.
bool wholeToInt(Mpf* x, int* k) {
  if (x->kind != MPF_FINITE || (mpf_sign(x) != 0 && topBit(x) > 32)) return false;
  BigInt* z = allocBigInt();
  mpf_to_big_int(x, z);
  bool fits = mp_int_to_int(z, k) == MP_OK;
  freeBigInt(z);
  return fits;
}

}  // namespace

// log 2 truncated to the precision; a computation cut short leaves nothing kept.
Mpf* get_mpf_log2_cached() {
  int bits = valueState().max_mantissa_nbits;
  if (mpf_log2_cached && mpf_log2_ndigits >= bits) return mpf_log2_cached;
  mpfixed::Z v;
  Mpf* r = allocMpf();
  if (mpfixed::ln2Fixed(v, bits + 64)) {
    mpz_swap(r->mantissa, v);
    r->exponent = -(bits + 64);
    mpf_normalize(r);
    mpf_log2_ndigits = bits;
  } else {
    mpf_log2_ndigits = 0;
  }
  if (mpf_log2_cached) freeMpf(mpf_log2_cached);
  mpf_log2_cached = r;
  return r;
}

// x = k log 2 + f with |f| <= log(2) / 2, and exp f by the bit-burst of its series.
Mpf* mpf_exp(Mpf* x) {
  if (x->kind == MPF_PINF || x->kind == MPF_NAN) return newSpecialMpf(nullptr, x->kind);
  if (x->kind == MPF_NINF) return allocMpf();
  int sign = mpf_sign(x);
  if (sign == 0) return newInt(1);
  const int64_t n = valueState().max_mantissa_nbits;
  int64_t top = topBit(x);
  // Far beyond the exponent range either way.
  if (top > 32) return sign > 0 ? newSpecialMpf(nullptr, MPF_PINF) : allocMpf();
  // Within the last place of 1: just above it truncates to 1, just below to the number before.
  if (top < -(n + 2)) {
    Mpf* one = newInt(1);
    if (sign > 0) return one;
    Mpf* r = mpfixed::justInside(one);
    freeMpf(one);
    return r;
  }
  auto compute = [x, top](int64_t w, mpz_ptr y, int64_t* e) {
    int64_t k = 0;
    if (!mpfixed::expOf(y, &k, x, top, w)) return false;
    *e = k - w;
    return true;
  };
  return mpfixed::truncatedBy(compute);
}

namespace {

// x - 1 exactly, for x in [1/2, 2): as long as x's mantissa, never cut.
Mpf* minusOne(Mpf* x) {
  Mpf* d = allocMpf();
  if (x->exponent >= 0) {
    mpz_mul_2exp(d->mantissa, x->mantissa, uint64_t(x->exponent));
    mpz_sub_ui(d->mantissa, d->mantissa, 1);
  } else {
    mpz_setbit(d->mantissa, uint64_t(-int64_t(x->exponent)));
    mpz_sub(d->mantissa, x->mantissa, d->mantissa);
    d->exponent = x->exponent;
  }
  mpf_normalize(d);
  return d;
}

// NaN, infinite or zero logarithms of special, negative, zero and unit arguments, as a new
// record; null for the others.
Mpf* logOfSpecial(Mpf* x) {
  if (x->kind == MPF_PINF) return newSpecialMpf(nullptr, MPF_PINF);
  if (x->kind != MPF_FINITE || mpf_sign(x) < 0) return newSpecialMpf(nullptr, MPF_NAN);
  if (mpf_sign(x) == 0) return newSpecialMpf(nullptr, MPF_NINF);
  if (mpf_compare_int(x, 1) == 0) return allocMpf();
  return nullptr;
}

// The bits below the point a logarithm of x needs for the places of its own: as many as x - 1
// has zeros after the point near 1. Null or, for x within the last place of the precision of 1,
// log x truncated: log(1 + d) = d - d^2/2 + ... lies just inside d when d > 0 and just beyond it
// when d < 0, where d, exact, is its truncation.
Mpf* nearOne(Mpf* x, int64_t* extra) {
  *extra = 2;
  int64_t tx = topBit(x);
  if (tx != 0 && tx != 1) return nullptr;
  Mpf* d = minusOne(x);
  int64_t top = topBit(d);
  *extra = std::max<int64_t>(0, -top) + 2;
  if (top < -(valueState().max_mantissa_nbits + 1)) {
    if (mpf_sign(d) < 0) return d;
    Mpf* r = mpfixed::justInside(d);
    freeMpf(d);
    return r;
  }
  freeMpf(d);
  return nullptr;
}

// log x / log base, for a finite base > 0 other than 1; log x itself for a null base.
Mpf* logarithm(Mpf* x, Mpf* base) {
  // A base below 1 turns the infinite logarithms round.
  if (Mpf* r = logOfSpecial(x)) return base && mpf_compare_int(base, 1) < 0 ? mpf_negate(r) : r;
  // Whole results that need no search: the powers of 2 and 10 (10^k = 5^k 2^k).
  if (base && mpf_compare_int(base, 2) == 0 && mpz_cmpabs_ui(x->mantissa, 1) == 0) return newInt(x->exponent);
  if (base && mpf_compare_int(base, 10) == 0 && x->exponent > 0 && x->exponent < 1000000 &&
      std::fabs(double(mpz_sizeinbase(x->mantissa, 2)) - double(x->exponent) * std::log2(5.0)) < 2) {
    mpfixed::Z five;
    mpz_ui_pow_ui(five, 5, static_cast<unsigned long>(x->exponent));
    if (mpz_cmp(five, x->mantissa) == 0) return newInt(x->exponent);
  }
  int64_t extra = 0, baseExtra = 0;
  Mpf* tiny = nearOne(x, &extra);
  if (tiny && !base) return tiny;
  if (tiny) freeMpf(tiny);
  if (base) {
    // The quotient is as good as the smaller logarithm is to its own places, and as long as
    // the larger's whole bits (at most 31) allow.
    if (Mpf* t = nearOne(base, &baseExtra)) freeMpf(t);
    extra += baseExtra + 32;
  }
  auto compute = [x, base, extra, baseExtra](int64_t w, mpz_ptr y, int64_t* e) {
    int64_t s = w + extra;
    *e = -s;
    if (!base) return mpfixed::logFixed(y, x, s);
    // The quotient of two logarithms each within one unit at more bits.
    mpfixed::Z l, c;
    int64_t t = s + baseExtra + 8;
    // log 2 from its cache.
    bool two = mpf_compare_int(base, 2) == 0;
    if (!mpfixed::logFixed(l, x, t) || !(two ? mpfixed::ln2Fixed(c, t) : mpfixed::logFixed(c, base, t))) return false;
    mpz_mul_2exp(l, l, uint64_t(s));
    mpz_tdiv_q(y, l, c);
    return true;
  };
  return mpfixed::truncatedBy(compute);
}

Mpf* logInBase(Mpf* x, int base) {
  Mpf* b = newInt(base);
  Mpf* r = logarithm(x, b);
  freeMpf(b);
  return r;
}

}  // namespace

Mpf* mpf_log(Mpf* x) { return logarithm(x, nullptr); }
Mpf* mpf_log10(Mpf* x) { return logInBase(x, 10); }
Mpf* mpf_log2(Mpf* x) { return logInBase(x, 2); }
Mpf* mpf_log_base(Mpf* x, Mpf* base) {
  if (base->kind != MPF_FINITE || mpf_sign(base) <= 0 || mpf_compare_int(base, 1) == 0) return newSpecialMpf(nullptr, MPF_NAN);
  return logarithm(x, base);
}

namespace {

// y log x for a finite x > 0 other than 1 and a finite y, good to a few decimal places, in a
// double: the exponents kept apart so that no huge x or y overflows it, and near 1 as x - 1 (or
// log1p of it), whose size can be as small as 2^-P; +-1e300 beyond the doubles' range, and 0
// below 2^-1000.
double logTimes(Mpf* x, Mpf* y) {
  long ex = 0;
  double mx = mpz_get_d_2exp(&ex, x->mantissa);
  double l = std::log(mx) + (double(ex) + x->exponent) * std::log(2.0);
  int64_t e = 0;
  if (std::fabs(l) < 0.5) {
    // log(1 + d) = d (1 - d / 2 + ...): d itself within a part in 2^20 when |d| < 2^-20.
    Mpf* d = minusOne(x);
    long ed = 0;
    double md = mpz_get_d_2exp(&ed, d->mantissa);
    int64_t top = int64_t(ed) + d->exponent;
    if (top < -20) l = md, e = top;
    else l = std::log1p(std::ldexp(md, int(top)));
    freeMpf(d);
  }
  long ey = 0;
  double my = mpz_get_d_2exp(&ey, y->mantissa);
  int scale = 0;
  double m = std::frexp(l * my, &scale);
  e += int64_t(ey) + y->exponent + scale;
  if (m == 0 || e < -1000) return 0;
  if (e > 64) return m > 0 ? 1e300 : -1e300;
  return std::ldexp(m, int(e));
}

// exp(y log x) for a finite x > 0 and a finite y: both at the precision that leaves y log x good
// to the result's bits, however large it is, then truncated once.
Mpf* powerByLogs(Mpf* x, Mpf* y) {
  if (mpf_compare_int(x, 1) == 0) return newInt(1);
  // Beyond the exponent range the result is infinite or zero.
  double z = logTimes(x, y);
  if (z > 0.75e9) return newSpecialMpf(nullptr, MPF_PINF);
  if (z < -0.75e9) return allocMpf();
  // The error of y log x, 2^-(w + 12) of it at zb more bits, is 16 units of the result's last.
  int zb = std::max(0, std::ilogb(std::max(std::fabs(z), 1.0)) + 2);
  return mpfixed::truncatedAtBits([x, y, zb] {
    mpfseries::WorkingBits more(valueState().max_mantissa_nbits + zb);
    Mpf* l = mpf_log(x);
    mul_mpf_by(l, y);
    Mpf* r = mpf_exp(l);
    freeMpf(l);
    return r;
  });
}

// z cut to `keep` bits, the dropped ones added to its exponent.
void keepBits(mpz_ptr z, int64_t* e, int64_t keep) {
  int64_t drop = int64_t(mpz_sizeinbase(z, 2)) - keep;
  if (drop <= 0) return;
  mpz_tdiv_q_2exp(z, z, uint64_t(drop));
  *e += drop;
}

// Whether lo and hi truncate alike to n bits.
bool truncateAlike(mpz_srcptr lo, mpz_srcptr hi, int64_t n, mpz_ptr t1, mpz_ptr t2) {
  int64_t bits = int64_t(mpz_sizeinbase(hi, 2));
  if (int64_t(mpz_sizeinbase(lo, 2)) != bits) return false;
  if (bits <= n) return mpz_cmp(lo, hi) == 0;
  mpz_tdiv_q_2exp(t1, lo, uint64_t(bits - n));
  mpz_tdiv_q_2exp(t2, hi, uint64_t(bits - n));
  return mpz_cmp(t1, t2) == 0;
}

// |b|^k, or its reciprocal, by squarings of the mantissa, each product cut to n + 40 + log2(k)
// bits: a lower bound A of the power within 2^-(n + 36) of it. When A and its upper bound truncate
// alike (or, for the reciprocal, 2^S / A and 2^S over the upper bound), that is the result;
// else null, and the caller takes the slow way.
Mpf* powerBySquarings(Mpf* b, uint64_t k, bool reciprocal) {
  const int64_t n = valueState().max_mantissa_nbits;
  const int64_t keep = n + 40 + std::bit_width(k);
  mpfixed::Pooled acc, base, hi, t1, t2;
  int64_t ea = 0, eb = b->exponent;
  mpz_set_ui(acc, 1);
  mpz_abs(base, b->mantissa);
  for (uint64_t left = k; left > 0;) {
    if (left & 1) {
      mpz_mul(acc, acc, base);
      ea += eb;
      keepBits(acc, &ea, keep);
    }
    left >>= 1;
    if (left > 0) {
      mpz_mul(base, base, base);
      eb *= 2;
      keepBits(base, &eb, keep);
    }
  }
  mpz_tdiv_q_2exp(hi, acc, uint64_t(n + 36));
  mpz_add_ui(hi, hi, 1);
  mpz_add(hi, hi, acc);
  if (!reciprocal) return truncateAlike(acc, hi, n, t1, t2) ? mpfixed::fromExact(acc, ea) : nullptr;
  // 2^S / A, and below it 2^S over the upper bound, less than 2^-(n + 35) of it away.
  int64_t s = int64_t(mpz_sizeinbase(hi, 2)) + n + 40;
  mpz_set_ui(t1, 0);
  mpz_setbit(t1, uint64_t(s));
  mpz_tdiv_q(acc, t1, acc);
  mpz_tdiv_q_2exp(hi, acc, uint64_t(n + 35));
  mpz_add_ui(hi, hi, 2);
  mpz_sub(hi, acc, hi);
  if (!truncateAlike(hi, acc, n, t1, t2)) return nullptr;
  return mpfixed::fromExact(acc, -s - ea);
}

// |b|^k, or its reciprocal, for b != 0, truncated once. Short exact powers (up to about twice the
// precision, a square of a full mantissa among them) are computed whole, and the reciprocal as
// the quotient 2^S / b^k, which truncates as it does; longer ones by squarings at as many more
// bits as their rounding errors take, k times those of one product at most.
Mpf* wholePower(Mpf* b, uint64_t k, bool reciprocal) {
  const int64_t n = valueState().max_mantissa_nbits;
  int64_t bits = int64_t(mpz_sizeinbase(b->mantissa, 2)) - 1;
  if (bits > 0 && (k > uint64_t(2 * n + 64) || int64_t(k) * bits > 2 * n + 64)) {
    // Exponents too large for an int64 product have long left the range.
    if (k < (uint64_t(1) << 32) && std::abs(int64_t(b->exponent)) < (int64_t(1) << 30))
      if (Mpf* r = powerBySquarings(b, k, reciprocal)) return r;
    int more = static_cast<int>(std::bit_width(k)) + 8;
    return mpfixed::truncatedAtBits([b, k, reciprocal, more] {
      mpfseries::WorkingBits wider(valueState().max_mantissa_nbits + more);
      Mpf* r = mpf_abs(b, nullptr);
      mpf_pow_int(r, r, static_cast<int>(k));
      if (reciprocal) {
        Mpf* one = newInt(1);
        div_mpf(one, r, r);
        freeMpf(one);
      }
      return r;
    });
  }
  // The exponent is far beyond the range long before its product can wrap.
  int64_t e = b->exponent;
  if (std::fabs(double(e) * double(k)) > 4e9) return (e > 0) != reciprocal ? newSpecialMpf(nullptr, MPF_PINF) : allocMpf();
  mpfixed::Pooled p;
  mpz_abs(p, b->mantissa);
  mpz_pow_ui(p, p, k);
  int64_t pe = e * int64_t(k);
  if (!reciprocal) return mpfixed::fromExact(p, pe);
  int64_t s = int64_t(mpz_sizeinbase(p, 2)) + n + 2;
  mpfixed::Pooled q;
  mpz_setbit(q, uint64_t(s));
  mpz_tdiv_q(q, q, p);
  return mpfixed::fromExact(q, -s - pe);
}

// x^y for a finite x > 0 and y = p / 2^q not whole, when x is the 2^q-th power of an r and r^p
// is affordable: exact, truncated once; else null.
Mpf* exactRootPower(Mpf* x, Mpf* y) {
  int64_t q = -int64_t(y->exponent);
  if (q > 30 || !mpz_fits_slong_p(y->mantissa)) return nullptr;
  int64_t root = int64_t(1) << q;
  if (x->exponent % root != 0) return nullptr;
  Mpf* r = allocMpf();
  if (mpz_cmp_ui(x->mantissa, 1) == 0) {
    mpz_set_ui(r->mantissa, 1);
  } else if (root > int64_t(mpz_sizeinbase(x->mantissa, 2)) || !mpz_root(r->mantissa, x->mantissa, uint64_t(root))) {
    freeMpf(r);
    return nullptr;
  }
  r->exponent = static_cast<int32_t>(x->exponent / root);
  long p = mpz_get_si(y->mantissa);
  if (p < INT_MIN + 1 || p > INT_MAX) {
    freeMpf(r);
    return nullptr;
  }
  Mpf* v = wholePower(r, uint64_t(p < 0 ? -p : p), p < 0);
  freeMpf(r);
  return v;
}

}  // namespace

Mpf* mpf_pow(Mpf* x, Mpf* y) {
  if (y->kind == MPF_NAN) return newSpecialMpf(nullptr, MPF_NAN);
  // The operators' power answers as the real one: a finite x to the power 0 is 1, 0^0 too.
  if (x->kind == MPF_FINITE && y->kind == MPF_FINITE && mpf_sign(y) == 0) return newInt(1);
  bool whole = isWhole(y);
  int k = 0;
  bool small = whole && wholeToInt(y, &k);
  // Zero to any other finite exponent: 0 above 0, infinite below, as for reals; a special base
  // is NaN.
  if (x->kind != MPF_FINITE || mpf_sign(x) == 0) {
    if (small) return mpf_pow_signed_int(x, k);
    if (x->kind == MPF_FINITE && y->kind == MPF_FINITE) return mpf_sign(y) > 0 ? allocMpf() : newSpecialMpf(nullptr, MPF_PINF);
    return newSpecialMpf(nullptr, MPF_NAN);
  }
  if (!whole && mpf_sign(x) < 0) return newSpecialMpf(nullptr, MPF_NAN);
  // Each way reads the magnitude of x, and the sign is set after.
  Mpf* r = nullptr;
  if (small) r = wholePower(x, k < 0 ? 0ull - static_cast<uint64_t>(k) : static_cast<uint64_t>(k), k < 0);
  else if (!whole && y->kind == MPF_FINITE) r = exactRootPower(x, y);
  if (!r) {
    Mpf* ax = mpf_abs(x, nullptr);
    r = powerByLogs(ax, y);
    freeMpf(ax);
  }
  // A negative base to an odd power: odd only when the normal form keeps exponent 0.
  if (mpf_sign(x) < 0 && y->exponent == 0) mpf_negate(r);
  return r;
}

namespace {

// The root of m 2^e for m != 0 (odd roots keep the sign): the exact integer root of the mantissa made long enough for the
// precision, which truncates as the root does.
Mpf* rootOf(Mpf* x, int degree) {
  mpfixed::Z m;
  mpz_abs(m, x->mantissa);
  int64_t e = x->exponent;
  int64_t off = ((e % degree) + degree) % degree;
  int64_t want = int64_t(degree) * (valueState().max_mantissa_nbits + 2);
  int64_t more = std::max<int64_t>(0, want - int64_t(mpz_sizeinbase(m, 2)) - off);
  more = (more + degree - 1) / degree * degree + off;
  mpz_mul_2exp(m, m, uint64_t(more));
  if (degree == 2) mpz_sqrt(m, m);
  else mpz_root(m, m, unsigned(degree));
  if (mpf_sign(x) < 0) mpz_neg(m, m);
  return mpfixed::fromExact(m, (e - more) / degree);
}

}  // namespace

Mpf* mpf_sqrt(Mpf* x) {
  if (x->kind == MPF_PINF) return newSpecialMpf(nullptr, MPF_PINF);
  if (x->kind != MPF_FINITE || mpf_sign(x) < 0) return newSpecialMpf(nullptr, MPF_NAN);
  if (mpf_sign(x) == 0) return allocMpf();
  return rootOf(x, 2);
}

// Odd: a negative number has one.
Mpf* mpf_cbrt(Mpf* x) {
  if (x->kind != MPF_FINITE || mpf_sign(x) == 0) return copyMpf(x);
  return rootOf(x, 3);
}
