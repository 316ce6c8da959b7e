// Number texts read into multiprecision floats and big integers, and the text of a
// multiprecision float.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "values/value_state.h"

namespace {

int digitIn(char c, int base) {
  unsigned char u = static_cast<unsigned char>(c);
  int v = isdigit(u) ? c - '0' : isalpha(u) ? tolower(u) - 'a' + 10 : 99;
  return v < base ? v : -1;
}

// Digits of the base, then optionally a point and fraction digits, into the mantissa; the
// count of fraction digits is returned through *fraction. The digits are read as one big
// integer, so a long text takes the big integers' limit and is read in pieces.
const char* readDigits(const char* p, int base, Mpf* dst, int64_t* fraction) {
  std::string digits;
  for (; digitIn(*p, base) >= 0; ++p) digits += *p;
  *fraction = 0;
  if (*p == '.')
    for (++p; digitIn(*p, base) >= 0; ++p, ++*fraction) digits += *p;
  bigIntReadText(dst->mantissa, static_cast<mp_size>(base), digits.c_str());
  return p;
}

int clampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -INT_MAX, INT_MAX)); }

constexpr int64_t kExpLimit = int64_t(1) << 30;
constexpr double kLog2Of10 = 3.321928094887362;
constexpr double kLog2Of5 = 2.321928094887362;

int64_t bitsOf(mpz_srcptr z) { return mpz_sgn(z) == 0 ? 0 : int64_t(mpz_sizeinbase(z, 2)); }

// m (positive) cut to n bits, nearest, ties to even, the dropped bits added to *e; `above` says
// that the exact value lies a little above m (bits beyond it that are not all zero).
void roundNearest(mpz_ptr m, int64_t* e, int64_t n, bool above) {
  int64_t drop = bitsOf(m) - n;
  if (drop <= 0) return;
  bool half = mpz_tstbit(m, uint64_t(drop - 1)) != 0;
  bool rest = above || int64_t(mpz_scan1(m, 0)) < drop - 1;
  mpz_tdiv_q_2exp(m, m, uint64_t(drop));
  *e += drop;
  if (half && (rest || mpz_odd_p(m))) mpz_add_ui(m, m, 1);
}

// Whether every value in [lo, hi] (positive) rounds to nearest at n bits alike, where none of
// them lies on a halfway point; the rounded lo into lo when so.
bool roundsAlike(mpz_ptr lo, mpz_ptr hi, int64_t* e, int64_t n) {
  if (mpz_sgn(lo) <= 0 || bitsOf(lo) != bitsOf(hi)) return false;
  int64_t elo = *e, ehi = *e;
  roundNearest(hi, &ehi, n, true);
  roundNearest(lo, &elo, n, true);
  if (mpz_cmp(lo, hi) != 0) return false;
  *e = elo;
  return true;
}

// z cut to `keep` bits toward zero, the dropped ones added to *e.
void keepBits(mpz_ptr z, int64_t* e, int64_t keep) {
  int64_t drop = bitsOf(z) - keep;
  if (drop <= 0) return;
  mpz_tdiv_q_2exp(z, z, uint64_t(drop));
  *e += drop;
}

// A lower bound L 2^f of 5^k (k > 0) of w bits, by squarings each cut to w bits: 5^k is below
// L (1 + 2^(bit_width(k) + 5 - w)) 2^f, each cut's factor raised at most to the power 2k.
void fiveToLower(uint64_t k, int64_t w, mpz_ptr l, int64_t* f) {
  mpz_set_ui(l, 1);
  *f = 0;
  for (int bit = 63 - __builtin_clzll(k); bit >= 0; --bit) {
    mpz_mul(l, l, l);
    *f *= 2;
    keepBits(l, f, w);
    if ((k >> bit) & 1) {
      mpz_mul_ui(l, l, 5);
      keepBits(l, f, w);
    }
  }
}

// N 10^p exactly, rounded once: N 5^p 2^p, or N 2^s / 5^-p with its remainder telling whether
// the quotient lies above.
void nearestExactly(mpz_ptr n, int64_t p, int64_t bits, mpz_ptr m, int64_t* e) {
  mpz_t five, r;
  mpz_inits(five, r, nullptr);
  mpz_ui_pow_ui(five, 5, uint64_t(p < 0 ? -p : p));
  bool above = false;
  if (p >= 0) {
    mpz_mul(m, n, five);
    *e = p;
  } else {
    int64_t s = std::max<int64_t>(0, bits + 2 + bitsOf(five) - bitsOf(n));
    mpz_mul_2exp(m, n, uint64_t(s));
    mpz_tdiv_qr(m, r, m, five);
    above = mpz_sgn(r) != 0;
    *e = p - s;
  }
  roundNearest(m, e, bits, above);
  mpz_clears(five, r, nullptr);
}

// N 10^p bounded within a relative 2^(c - w) on both sides by w-bit approximations of 5^|p|, and
// rounded when the whole interval rounds alike; false when it does not.
bool nearestByBounds(mpz_ptr n, int64_t p, int64_t bits, int64_t w, mpz_ptr m, int64_t* e) {
  uint64_t k = uint64_t(p < 0 ? -p : p);
  mpz_t l, lo, hi;
  mpz_inits(l, lo, hi, nullptr);
  int64_t f = 0, en = 0;
  fiveToLower(k, w, l, &f);
  const int64_t slack = w - (64 - __builtin_clzll(k)) - 8;  // the relative error's bits, and 2 more
  if (p > 0) {
    // lo = N' L with N' the top w bits of N: below N 5^k, and hi above it.
    mpz_set(lo, n);
    keepBits(lo, &en, w);
    mpz_mul(lo, lo, l);
    *e = p + f + en;
    mpz_tdiv_q_2exp(hi, lo, uint64_t(slack));
    mpz_add(hi, hi, lo);
    mpz_add_ui(hi, hi, 1);
  } else {
    // N / 5^k between N' / (L (1 + eps)) and (N' + 1) / L, N' the top bits of N that make the
    // quotient w bits long.
    int64_t s = w + bitsOf(l) - bitsOf(n);
    if (s >= 0) mpz_mul_2exp(lo, n, uint64_t(s));
    else mpz_tdiv_q_2exp(lo, n, uint64_t(-s));
    mpz_add_ui(hi, lo, 1);
    mpz_cdiv_q(hi, hi, l);
    mpz_tdiv_q(lo, lo, l);
    mpz_tdiv_q_2exp(l, lo, uint64_t(slack));
    mpz_sub(lo, lo, l);
    mpz_sub_ui(lo, lo, 1);
    *e = p - s - f;
  }
  bool done = roundsAlike(lo, hi, e, bits);
  if (done) mpz_swap(m, lo);
  mpz_clears(l, lo, hi, nullptr);
  return done;
}

// N 10^p (N > 0) rounded to nearest at the precision, ties to even, into dst, infinite or zero
// beyond the exponent range. A short power of ten is taken exactly; a long one is bounded by
// approximations of growing length until its rounding is sure, which comes at once unless the
// value lies extremely near a halfway point (a value on one needs a power of ten as short as
// the precision, or digits as long as the power: those go the exact way).
void nearestDecimal(mpz_srcptr digits, int64_t p, Mpf* dst) {
  const int64_t bits = valueState().max_mantissa_nbits;
  mpz_t n;
  mpz_init_set(n, digits);
  double top = double(bitsOf(n)) + double(p) * kLog2Of10;
  dst->kind = MPF_FINITE;
  int64_t e = 0;
  if (top > double(kExpLimit) + 64 || top < -double(kExpLimit) - 64) {
    // Far beyond the range: 2^(2^31 - 1) or 2^-(2^31 - 1), which the normal form makes infinite or 0.
    mpz_set_ui(dst->mantissa, 1);
    e = top > 0 ? INT32_MAX : -INT32_MAX;
    mpz_clear(n);
    dst->exponent = static_cast<int32_t>(e);
    mpf_normalize(dst);
    return;
  }
  double exactCost = double(p < 0 ? -p : p) * kLog2Of5;
  bool exact = exactCost <= double(2 * bits + 256 + bitsOf(n));
  for (int64_t w = bits + 64; !exact; w *= 2) {
    if (nearestByBounds(n, p, bits, w, dst->mantissa, &e)) break;
    exact = double(w) > exactCost + double(bitsOf(n));
  }
  if (exact) nearestExactly(n, p, bits, dst->mantissa, &e);
  mpz_clear(n);
  dst->exponent = static_cast<int32_t>(std::clamp<int64_t>(e, -INT32_MAX, INT32_MAX));
  mpf_normalize(dst);
}

// The precision raised for the duration of one text conversion, restored however it ends.
struct WorkingPrecision {
  int saved = valueState().max_mantissa_nbits;
  explicit WorkingPrecision(int bits) { valueState().max_mantissa_nbits = bits; }
  ~WorkingPrecision() { valueState().max_mantissa_nbits = saved; }
};

// The decimal digits of z >= 0.
std::string decimalOf(mpz_srcptr z) {
  std::string text(mpz_sizeinbase(z, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, z);
  text.resize(strlen(text.c_str()));
  return text;
}

// trunc(|x| * 10^k) as decimal digits. |x| * 10^k is |mantissa| * 5^k * 2^(exponent + k), taken
// exactly while 5^|k| is short (decimal exponents to 2^18 and more); beyond, the power of ten
// stays out of the exponent range however small or large x is, and the working precision keeps
// the product good to the digits shown but for the rarest of last digits.
std::string scaledDigits(Mpf* x, int64_t k) {
  if ((k < 0 ? -k : k) <= (int64_t(1) << 18)) {
    mpz_t t, five;
    mpz_init(t);
    mpz_init(five);
    mpz_abs(t, x->mantissa);
    mpz_ui_pow_ui(five, 5, uint64_t(k < 0 ? -k : k));
    int64_t s = int64_t(x->exponent) + k;
    if (k >= 0) mpz_mul(t, t, five);
    if (s >= 0) mpz_mul_2exp(t, t, uint64_t(s));
    if (k < 0) {
      if (s < 0) mpz_mul_2exp(five, five, uint64_t(-s));
      mpz_tdiv_q(t, t, five);
    } else if (s < 0) {
      mpz_tdiv_q_2exp(t, t, uint64_t(-s));
    }
    std::string text = decimalOf(t);
    mpz_clear(t);
    mpz_clear(five);
    return text;
  }
  int64_t extra = std::min<int64_t>(k < 0 ? -k : k, 4000) * 7 / 3 + 72;
  WorkingPrecision wp(static_cast<int>(valueState().max_mantissa_nbits + extra));
  Mpf* a = mpf_abs(x, nullptr);
  a->exponent = static_cast<int32_t>(int64_t(a->exponent) + k);
  Mpf* five = int_to_mpf(5, allocMpf());
  Mpf* scale = mpf_pow_int(five, nullptr, clampToInt(k));
  if (k >= 0) mul_mpf_by(a, scale);
  else div_mpf_by(a, scale);
  BigInt* n = allocBigInt();
  mpf_to_big_int(a, n);
  std::string text = decimalOf(n);
  freeBigInt(n);
  freeMpf(scale);
  freeMpf(five);
  freeMpf(a);
  return text;
}

}  // namespace

// Sign, first digit, point, the digits, "E" and a signed exponent of at most 10 digits, and
// the NUL; the "%0.32g" form of a number a double holds takes at most 40.
size_t mpf_text_size(int digits) { return static_cast<size_t>(std::max(digits + 15, 40)); }

// A leading sign is read as well: string conversion gives "-2" its sign, and literals,
// which never carry one, read as before.
Mpf* string_to_mpf(const char* text, Mpf* dst) {
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t fraction = 0;
  if (text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
    readDigits(text + 2, 2, dst, &fraction);
    dst->exponent = clampToInt(-fraction);
  } else if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    readDigits(text + 2, 16, dst, &fraction);
    dst->exponent = clampToInt(-4 * fraction);
  } else if (text[0] == '0' && text[1] >= '0' && text[1] <= '7') {
    readDigits(text + 1, 8, dst, &fraction);
    dst->exponent = clampToInt(-3 * fraction);
  } else {
    const char* p = readDigits(text, 10, dst, &fraction);
    long n = 0;
    if ((*p == 'E' || *p == 'e') && sscanf(p + 1, "%ld", &n) != 1) n = 0;
    int64_t power = std::clamp<int64_t>(n, -(int64_t(1) << 40), int64_t(1) << 40) - fraction;
    if (mp_int_compare_zero(dst->mantissa) != 0) nearestDecimal(dst->mantissa, power, dst);
  }
  mpf_normalize(dst);
  if (negative && dst->kind == MPF_FINITE) mp_int_neg(dst->mantissa, dst->mantissa);
  else if (negative && dst->kind == MPF_PINF) dst->kind = MPF_NINF;
  return dst;
}

// The base prefix may follow a sign: "-0x1F" is -31.
BigInt* string_to_long_int(const char* text, BigInt* z) {
  bool negative = *text == '-';
  const char* p = (*text == '-' || *text == '+') ? text + 1 : text;
  if (p[0] == '0' && (p[1] == 'b' || p[1] == 'B')) bigIntReadText(z, 2, p + 2);
  else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) bigIntReadText(z, 16, p + 2);
  else if (p[0] == '0') bigIntReadText(z, 8, p + 1);
  else return bigIntReadText(z, 10, text), z;
  if (negative) mp_int_neg(z, z);
  return z;
}

char* mpf_to_string(Mpf* x, char* buf, int digits) {
  switch (x->kind) {
    case MPF_NAN: return strcpy(buf, "MPF_NAN");
    case MPF_PINF: return strcpy(buf, "MPF_INF");
    case MPF_NINF: return strcpy(buf, "-MPF_INF");
    default: break;
  }
  if (to_db_convertable(x)) {
    snprintf(buf, 40, "%0.32g", mpf_to_double(x));
    return buf;
  }
  if (mpf_sign(x) == 0) return strcpy(buf, "0");
  digits = std::max(digits, 0);
  const size_t want = static_cast<size_t>(digits) + 1;
  // 2^(K-1) <= |x| < 2^K puts the decimal exponent at E or one off it; the digit count of
  // trunc(|x| * 10^(digits - E)) tells which.
  int64_t top = int64_t(mp_int_count_bits(x->mantissa)) + x->exponent;
  int64_t e10 = static_cast<int64_t>(std::floor(double(top - 1) * 0.30102999566398120));
  std::string n;
  for (int attempt = 0; attempt < 4; ++attempt) {
    n = scaledDigits(x, digits - e10);
    if (n.size() == want) break;
    e10 += n.size() > want ? 1 : -1;
  }
  n.resize(want, '0');  // only a pathological rounding leaves a wrong count
  std::string out = mpf_sign(x) < 0 ? "-" : "";
  out += n[0];
  out += '.';
  out.append(n, 1, std::string::npos);
  char exponent[32];
  snprintf(exponent, sizeof exponent, "E%ld", static_cast<long>(e10));
  out += exponent;
  return strcpy(buf, out.c_str());
}
