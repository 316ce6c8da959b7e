// Multiprecision floats in normal form: precision, special values, the four operations and
// whole powers.
#include <algorithm>
#include <cmath>
#include "values/bigint.h"
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "values/value_state.h"

namespace {

constexpr int64_t kExpLimit = int64_t(1) << 30;

int64_t bitsOf(mp_int z) { return mp_int_count_bits(z); }
Mpf* target(Mpf* dst) { return dst ? dst : allocMpf(); }
bool isZero(Mpf* x) { return x->kind == MPF_FINITE && mp_int_compare_zero(x->mantissa) == 0; }

void setKind(Mpf* x, MpfKind kind) {
  x->kind = kind;
  mp_int_zero(x->mantissa);
  x->exponent = 0;
}

// The exponent is carried wide until the range test, so sums of exponents cannot wrap.
void normalizeWide(Mpf* x, int64_t e) {
  x->kind = MPF_FINITE;
  int sign = mp_int_compare_zero(x->mantissa);
  if (sign == 0) {
    x->exponent = 0;
    return;
  }
  int64_t b = bitsOf(x->mantissa);
  if (b + e >= kExpLimit) return setKind(x, sign > 0 ? MPF_PINF : MPF_NINF);
  if (b + e < -kExpLimit) return setKind(x, MPF_FINITE);
  int64_t tz = mp_int_trailing_zeros(x->mantissa);
  if (tz > 0) {
    mp_int_div_pow2(x->mantissa, tz, x->mantissa, nullptr);
    e += tz;
    b -= tz;
  }
  if (b > valueState().max_mantissa_nbits) {
    mp_int_div_pow2(x->mantissa, b - valueState().max_mantissa_nbits, x->mantissa, nullptr);
    e += b - valueState().max_mantissa_nbits;
    // The truncation may leave zeros at the bottom; shifting them out too keeps one form
    // per value, in which a value is whole exactly when its exponent is not negative.
    tz = mp_int_trailing_zeros(x->mantissa);
    mp_int_div_pow2(x->mantissa, tz, x->mantissa, nullptr);
    e += tz;
  }
  x->exponent = static_cast<int32_t>(e);
}

// Sign of a special or finite value: +inf 1, -inf -1, finite by its mantissa.
int signOf(Mpf* x) {
  if (x->kind == MPF_PINF) return 1;
  if (x->kind == MPF_NINF) return -1;
  return x->kind == MPF_NAN ? 0 : mp_int_compare_zero(x->mantissa);
}

MpfKind infinityOf(int sign) { return sign > 0 ? MPF_PINF : sign < 0 ? MPF_NINF : MPF_NAN; }

MpfKind abnormKind(char op, Mpf* a, Mpf* b) {
  if (a->kind == MPF_NAN || b->kind == MPF_NAN) return MPF_NAN;
  int sa = signOf(a), sb = signOf(b);
  bool aInf = a->kind != MPF_FINITE, bInf = b->kind != MPF_FINITE;
  switch (op) {
    case '+':
      if (aInf && bInf) return a->kind == b->kind ? a->kind : MPF_NAN;
      return aInf ? a->kind : b->kind;
    case '-':
      if (aInf && bInf) return a->kind == b->kind ? MPF_NAN : a->kind;
      return aInf ? a->kind : infinityOf(-sb);
    case '*':
      return infinityOf(sa * sb);
    default:  // '/'
      if (aInf && bInf) return MPF_NAN;
      return aInf ? infinityOf(sa * sb) : MPF_FINITE;  // finite over an infinity is zero
  }
}

// The result of op ('+', '-', '*', '/') when a or b is special, into dst or a new record.
Mpf* mpf_opr_abnorm(char op, Mpf* a, Mpf* b, Mpf* dst) {
  MpfKind kind = abnormKind(op, a, b);
  return newSpecialMpf(dst, kind);
}

// A stand-in for an operand far below the other, T: one bit of its sign below both T's last bit
// and the result's last place (2^(topT - 1 - n) and up), so that T with either lies in the same
// gap between the numbers of n bits and truncates alike. The shift that aligns T with it is then
// at most T's length and the precision, however far apart the two are.
void standIn(Mpf* small, int64_t eT, int64_t topT, Mpf* out) {
  mp_int_set_value(out->mantissa, mp_int_compare_zero(small->mantissa));
  out->exponent = static_cast<int32_t>(std::min<int64_t>(eT, topT - 1 - valueState().max_mantissa_nbits) - 1);
  out->kind = MPF_FINITE;
}

// a + b, or a - b when negB, truncated once: the exact sum, then cut to the precision; dst may be
// a or b.
Mpf* addSigned(Mpf* a, Mpf* b, bool negB, Mpf* dst) {
  if (a->kind != MPF_FINITE || b->kind != MPF_FINITE) return mpf_opr_abnorm(negB ? '-' : '+', a, b, dst);
  Mpf* r = target(dst);
  if (a == b && negB) return setKind(r, MPF_FINITE), r;
  // A zero has exponent 0, which would misplace the alignment below.
  if (isZero(b)) return copyMpfTo(a, r), mpf_normalize(r), r;
  if (isZero(a)) {
    copyMpfTo(b, r);
    if (negB) mp_int_neg(r->mantissa, r->mantissa);
    mpf_normalize(r);
    return r;
  }
  int64_t ta = bitsOf(a->mantissa) + a->exponent, tb = bitsOf(b->mantissa) + b->exponent;
  Mpf* proxy = nullptr;
  // An operand whose top lies at or below the other's last bit and the result's last place
  // counts only by its sign.
  Mpf* big = ta >= tb ? a : b;
  Mpf* small = ta >= tb ? b : a;
  int64_t tBig = std::max(ta, tb), tSmall = std::min(ta, tb);
  if (tSmall <= std::min<int64_t>(big->exponent, tBig - 1 - valueState().max_mantissa_nbits)) {
    proxy = allocMpf();
    standIn(small, big->exponent, tBig, proxy);
    if (small == a) a = proxy;
    else b = proxy;
  }
  int64_t e = std::min<int64_t>(a->exponent, b->exponent);
  BigInt* ta2 = allocBigInt();
  BigInt* tb2 = allocBigInt();
  mp_int_mul_pow2(a->mantissa, a->exponent - e, ta2);
  mp_int_mul_pow2(b->mantissa, b->exponent - e, tb2);
  if (negB) mp_int_sub(ta2, tb2, r->mantissa);
  else mp_int_add(ta2, tb2, r->mantissa);
  freeBigInt(tb2);
  freeBigInt(ta2);
  if (proxy) freeMpf(proxy);
  normalizeWide(r, e);
  return r;
}

// num / den for finite num and non-zero den (mantissas and exponents apart), truncated to
// the precision: one division of num widened enough to give the precision's bits.
void divideInto(mp_int num, int64_t eNum, mp_int den, int64_t eDen, Mpf* r) {
  int64_t s = std::max<int64_t>(0, valueState().max_mantissa_nbits + 1 - (bitsOf(num) - bitsOf(den)));
  BigInt* t = allocBigInt();
  mp_int_mul_pow2(num, s, t);
  mp_int_div(t, den, t, nullptr);
  mp_int_copy(t, r->mantissa);
  freeBigInt(t);
  normalizeWide(r, eNum - eDen - s);
}

}  // namespace

void mpf_normalize(Mpf* x) {
  if (x->kind == MPF_FINITE) normalizeWide(x, x->exponent);
}

void set_mpf_ndigits(int n) { valueState().max_mantissa_nbits = std::clamp(n, 32, kMpfMaxNdigits); }

Mpf* mpf_negate(Mpf* a) {
  mp_int_neg(a->mantissa, a->mantissa);
  if (a->kind == MPF_PINF) a->kind = MPF_NINF;
  else if (a->kind == MPF_NINF) a->kind = MPF_PINF;
  return a;
}

Mpf* newSpecialMpf(Mpf* dst, MpfKind kind) {
  Mpf* r = target(dst);
  setKind(r, kind);
  return r;
}

Mpf* copyMpfTo(Mpf* x, Mpf* dst) {
  if (x == dst) return dst;
  dst->kind = x->kind;
  dst->exponent = x->exponent;
  mp_int_copy(x->mantissa, dst->mantissa);
  return dst;
}

Mpf* copyMpf(Mpf* x) { return copyMpfTo(x, allocMpf()); }

// The result of op ('*' or '/') when the special a meets the plain number v, into dst.
static Mpf* mpf_value_opr_abnorm(char op, Mpf* a, double v, Mpf* dst) {
  MpfKind kind = a->kind;
  if (kind != MPF_NAN && (op == '*' || op == '/')) {
    int s = std::isnan(v) ? 0 : (v > 0) - (v < 0);
    kind = infinityOf(signOf(a) * s);
  } else if (kind != MPF_NAN && std::isnan(v)) {
    kind = MPF_NAN;
  }
  return newSpecialMpf(dst, kind);
}

Mpf* add_mpf(Mpf* a, Mpf* b, Mpf* dst) { return addSigned(a, b, false, dst); }
Mpf* sub_mpf(Mpf* a, Mpf* b, Mpf* dst) { return addSigned(a, b, true, dst); }
Mpf* add_mpf_to(Mpf* a, Mpf* b) { return addSigned(a, b, false, a); }
Mpf* sub_mpf_from(Mpf* a, Mpf* b) { return addSigned(a, b, true, a); }

Mpf* mul_mpf(Mpf* a, Mpf* b, Mpf* dst) {
  if (a->kind != MPF_FINITE || b->kind != MPF_FINITE) return mpf_opr_abnorm('*', a, b, dst);
  int64_t e = int64_t(a->exponent) + b->exponent;
  Mpf* r = target(dst);
  mp_int_mul(a->mantissa, b->mantissa, r->mantissa);
  normalizeWide(r, e);
  return r;
}

Mpf* mul_mpf_by(Mpf* a, Mpf* b) { return mul_mpf(a, b, a); }

Mpf* mul_mpf_by_int(Mpf* a, int k) {
  if (a->kind != MPF_FINITE) return mpf_value_opr_abnorm('*', a, k, a);
  mp_int_mul_value(a->mantissa, k, a->mantissa);
  normalizeWide(a, a->exponent);
  return a;
}

Mpf* div_mpf(Mpf* a, Mpf* b, Mpf* dst) {
  if (a->kind != MPF_FINITE || b->kind != MPF_FINITE) return mpf_opr_abnorm('/', a, b, dst);
  if (isZero(b)) return newSpecialMpf(dst, infinityOf(signOf(a)));
  Mpf* r = target(dst);
  if (isZero(a)) return setKind(r, MPF_FINITE), r;
  divideInto(a->mantissa, a->exponent, b->mantissa, b->exponent, r);
  return r;
}

Mpf* div_mpf_by(Mpf* a, Mpf* b) { return div_mpf(a, b, a); }

Mpf* div_mpf_by_int(Mpf* a, int k) {
  if (a->kind != MPF_FINITE) return mpf_value_opr_abnorm('/', a, k, a);
  if (k == 0) return newSpecialMpf(a, infinityOf(signOf(a)));
  if (isZero(a)) return a;
  BigInt* d = allocBigInt();
  mp_int_set_value(d, k);
  divideInto(a->mantissa, a->exponent, d, 0, a);
  freeBigInt(d);
  return a;
}

Mpf* mpf_pow_int(Mpf* x, Mpf* dst, int k) {
  if (x->kind != MPF_FINITE) return newSpecialMpf(dst, MPF_NAN);
  if (k == 0) return mpf_sign(x) == 0 ? newSpecialMpf(dst, MPF_NAN) : int_to_mpf(1, dst);
  unsigned n = k < 0 ? 0u - static_cast<unsigned>(k) : static_cast<unsigned>(k);
  Mpf* base = copyMpf(x);  // dst may be x itself
  Mpf* r = int_to_mpf(1, dst);
  while (n > 0) {
    if (n & 1) mul_mpf_by(r, base);
    n >>= 1;
    if (n > 0) mul_mpf_by(base, base);
  }
  freeMpf(base);
  return r;
}

Mpf* mpf_pow_signed_int(Mpf* x, int k) {
  Mpf* r = mpf_pow_int(x, nullptr, k);
  if (k < 0 && r->kind != MPF_NAN) {
    Mpf* one = int_to_mpf(1, allocMpf());
    div_mpf(one, r, r);
    freeMpf(one);
  }
  return r;
}
