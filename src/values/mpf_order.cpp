// Multiprecision floats compared, rounded to whole numbers, reduced by a remainder and made
// non-negative.
#include <cmath>
#include "values/bigint.h"
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "values/setmember.h"

namespace {

int64_t bitsOf(mp_int z) { return mp_int_count_bits(z); }

// Magnitudes of two finite non-zero numbers: by the place of the top bit first, so the
// alignment shift below is never longer than the mantissas.
int compareMagnitudes(Mpf* a, Mpf* b) {
  int64_t ta = bitsOf(a->mantissa) + a->exponent;
  int64_t tb = bitsOf(b->mantissa) + b->exponent;
  if (ta != tb) return ta < tb ? -1 : 1;
  if (a->exponent == b->exponent) return mp_int_compare_unsigned(a->mantissa, b->mantissa);
  BigInt* t = allocBigInt();
  int c;
  if (a->exponent > b->exponent) {
    mp_int_mul_pow2(a->mantissa, int64_t(a->exponent) - b->exponent, t);
    c = mp_int_compare_unsigned(t, b->mantissa);
  } else {
    mp_int_mul_pow2(b->mantissa, int64_t(b->exponent) - a->exponent, t);
    c = mp_int_compare_unsigned(a->mantissa, t);
  }
  freeBigInt(t);
  return c;
}

int compareFinite(Mpf* a, Mpf* b) {
  int sa = mp_int_compare_zero(a->mantissa), sb = mp_int_compare_zero(b->mantissa);
  if (sa != sb) return sa < sb ? -1 : 1;
  if (sa == 0) return 0;
  return sa * compareMagnitudes(a, b);
}

int infinityRank(Mpf* x) { return x->kind == MPF_PINF ? 1 : x->kind == MPF_NINF ? -1 : 0; }

Mpf* intoDst(Mpf* a, Mpf* dst) { return dst ? copyMpfTo(a, dst) : copyMpf(a); }

// Whole part toward minus infinity (floor), plus infinity (ceiling) or zero (truncation).
enum class Toward { Floor, Ceil, Zero };

Mpf* roundWhole(Mpf* a, Mpf* dst, Toward dir) {
  Mpf* r = intoDst(a, dst);
  if (r->kind != MPF_FINITE || r->exponent >= 0) return r;
  int sign = mp_int_compare_zero(r->mantissa);
  BigInt* fraction = allocBigInt();
  mp_int_div_pow2(r->mantissa, -int64_t(r->exponent), r->mantissa, fraction);
  r->exponent = 0;
  if (mp_int_compare_zero(fraction) != 0) {
    if (dir == Toward::Floor && sign < 0) mp_int_sub_value(r->mantissa, 1, r->mantissa);
    if (dir == Toward::Ceil && sign > 0) mp_int_add_value(r->mantissa, 1, r->mantissa);
  }
  freeBigInt(fraction);
  mpf_normalize(r);
  return r;
}

// Negation in place, infinities swapped.
void negateMpf(Mpf* x) {
  if (x->kind == MPF_FINITE) mp_int_neg(x->mantissa, x->mantissa);
  else if (x->kind != MPF_NAN) x->kind = x->kind == MPF_PINF ? MPF_NINF : MPF_PINF;
}

int mpf_compare_double(Mpf* a, double d) {
  Mpf* t = double_to_mpf(d, allocMpf());
  int c = mpf_compare(a, t);
  freeMpf(t);
  return c;
}

// a against an interval end; 2 when the end is NaN, which nothing equals or lies beyond.
int compareEnd(Mpf* a, double end) { return std::isnan(end) ? 2 : mpf_compare_double(a, end); }

}  // namespace

int mpf_compare(Mpf* a, Mpf* b) {
  if (a->kind == MPF_NAN || b->kind == MPF_NAN) return 0;
  if (a->kind != MPF_FINITE || b->kind != MPF_FINITE) {
    int ra = infinityRank(a), rb = infinityRank(b);
    return (ra > rb) - (ra < rb);
  }
  return compareFinite(a, b);
}

int mpf_abs_compare(Mpf* a, Mpf* b) {
  if (a->kind == MPF_NAN || b->kind == MPF_NAN) return 0;
  bool ai = a->kind != MPF_FINITE, bi = b->kind != MPF_FINITE;
  if (ai || bi) return int(ai) - int(bi);
  int za = mp_int_compare_zero(a->mantissa) == 0, zb = mp_int_compare_zero(b->mantissa) == 0;
  if (za || zb) return zb - za;
  return compareMagnitudes(a, b);
}

int mpf_sign(Mpf* a) { return a->kind == MPF_FINITE ? mp_int_compare_zero(a->mantissa) : 0; }

int mpf_compare_int(Mpf* a, int k) {
  Mpf* t = int_to_mpf(k, allocMpf());
  int c = mpf_compare(a, t);
  freeMpf(t);
  return c;
}

int mpf_in_interval(Mpf* a, const IntervalPiece* piece) {
  if (a->kind == MPF_NAN) return 0;
  int lo = compareEnd(a, piece->lo), hi = compareEnd(a, piece->hi);
  return (lo == 1 && hi == -1) || (lo == 0 && piece->loClosed == 1.0) || (hi == 0 && piece->hiClosed == 1.0);
}

Mpf* mpf_floor(Mpf* a, Mpf* dst) { return roundWhole(a, dst, Toward::Floor); }
Mpf* mpf_ceil(Mpf* a, Mpf* dst) { return roundWhole(a, dst, Toward::Ceil); }
Mpf* mpf_fix(Mpf* a, Mpf* dst) { return roundWhole(a, dst, Toward::Zero); }

Mpf* mpf_round(Mpf* a, Mpf* dst) {
  Mpf* half = allocMpf();
  mp_int_set_value(half->mantissa, 1);
  half->exponent = -1;
  Mpf* r = add_mpf(a, half, dst);
  freeMpf(half);
  return mpf_floor(r, r);
}

Mpf* mod_mpf(Mpf* a, Mpf* b, Mpf* dst) {
  // The quotient is built in a record of its own when dst is an operand still to be read.
  Mpf* q = (dst == a || dst == b) ? allocMpf() : dst;
  q = div_mpf(a, b, q);
  mpf_fix(q, q);
  mul_mpf_by(q, b);
  sub_mpf_from(q, a);
  negateMpf(q);
  if (q != dst && dst) {
    copyMpfTo(q, dst);
    freeMpf(q);
    return dst;
  }
  return q;
}

Mpf* mpf_abs(Mpf* a, Mpf* dst) {
  Mpf* r = intoDst(a, dst);
  if (r->kind == MPF_FINITE) mp_int_abs(r->mantissa, r->mantissa);
  else if (r->kind == MPF_NINF) r->kind = MPF_PINF;
  return r;
}
