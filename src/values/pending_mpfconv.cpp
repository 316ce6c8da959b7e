// Stand-ins for the multiprecision conversions.
// UNBUILT: the multiprecision core, which values/ brings to replace these.
// They follow the core's rules (normal form, truncation to the precision), with a private
// product and truncating quotient for the decimal reader; the text of a value that no double
// holds is made from GMP's decimal digits rather than through the core's log10.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include "values/memory.h"
#include "values/mpfconv.h"

namespace {

constexpr int64_t kExpLimit = int64_t(1) << 30;

Mpf* target(Mpf* dst) { return dst ? dst : allocMpf(); }

Mpf* special(Mpf* dst, MpfKind kind) {
  Mpf* x = target(dst);
  x->kind = kind;
  mpz_set_ui(x->mantissa, 0);
  x->exponent = 0;
  return x;
}

int64_t bitsOf(const mpz_t z) { return static_cast<int64_t>(mpz_sizeinbase(z, 2)); }

// New record a * b, normalised.
Mpf* mulMpf(Mpf* a, Mpf* b) {
  Mpf* r = allocMpf();
  mpz_mul(r->mantissa, a->mantissa, b->mantissa);
  r->exponent = a->exponent + b->exponent;
  mpf_normalize(r);
  return r;
}

// a / b for finite a and non-zero finite b, truncated to the precision: the quotient of the
// mantissas is extended bit by bit from the remainder until it is as wide as the precision.
Mpf* divMpf(Mpf* a, Mpf* b) {
  Mpf* r = allocMpf();
  mpz_t rem, s;
  mpz_inits(rem, s, nullptr);
  mpz_tdiv_qr(r->mantissa, rem, a->mantissa, b->mantissa);
  int64_t e = int64_t(a->exponent) - b->exponent;
  while (mpz_sgn(rem) != 0 && bitsOf(r->mantissa) < max_mantissa_nbits) {
    mpz_mul_2exp(rem, rem, 1);
    mpz_tdiv_qr(s, rem, rem, b->mantissa);
    mpz_mul_2exp(r->mantissa, r->mantissa, 1);
    mpz_add(r->mantissa, r->mantissa, s);
    --e;
  }
  mpz_clears(rem, s, nullptr);
  r->exponent = static_cast<int32_t>(e);
  mpf_normalize(r);
  return r;
}

void divByInt(Mpf* a, int k) {
  Mpf* d = int_to_mpf(k, nullptr);
  Mpf* q = divMpf(a, d);
  copyMpfTo(q, a);
  freeMpf(q);
  freeMpf(d);
}

// 10^k by binary exponentiation, each product normalised.
Mpf* powerOfTen(unsigned long k) {
  Mpf* result = int_to_mpf(1, nullptr);
  Mpf* base = int_to_mpf(10, nullptr);
  while (k > 0) {
    if (k & 1) {
      Mpf* t = mulMpf(result, base);
      freeMpf(result);
      result = t;
    }
    Mpf* sq = mulMpf(base, base);
    freeMpf(base);
    base = sq;
    k >>= 1;
  }
  freeMpf(base);
  return result;
}

int digitIn(char c, int base) {
  unsigned char u = static_cast<unsigned char>(c);
  int v = isdigit(u) ? c - '0' : isalpha(u) ? tolower(u) - 'a' + 10 : 99;
  return v < base ? v : -1;
}

// Digits of the base, then optionally a point and fraction digits, into the mantissa; each
// fraction digit lowers the exponent by bitsPerDigit (0 for decimal, scaled afterwards).
const char* readDigits(const char* p, int base, int bitsPerDigit, Mpf* dst, int* fraction) {
  int d;
  while ((d = digitIn(*p, base)) >= 0) {
    mpz_mul_ui(dst->mantissa, dst->mantissa, static_cast<unsigned long>(base));
    mpz_add_ui(dst->mantissa, dst->mantissa, static_cast<unsigned long>(d));
    ++p;
  }
  *fraction = 0;
  if (*p == '.') {
    ++p;
    while ((d = digitIn(*p, base)) >= 0) {
      mpz_mul_ui(dst->mantissa, dst->mantissa, static_cast<unsigned long>(base));
      mpz_add_ui(dst->mantissa, dst->mantissa, static_cast<unsigned long>(d));
      dst->exponent -= bitsPerDigit;
      ++*fraction;
      ++p;
    }
  }
  mpf_normalize(dst);
  return p;
}

}  // namespace

void mpf_normalize(Mpf* x) {
  if (mpz_sgn(x->mantissa) == 0) {
    x->kind = MPF_FINITE;
    x->exponent = 0;
    return;
  }
  int64_t e = x->exponent;
  int64_t b = bitsOf(x->mantissa);
  if (b + e >= kExpLimit) {
    special(x, mpz_sgn(x->mantissa) > 0 ? MPF_PINF : MPF_NINF);
    return;
  }
  if (b + e < -kExpLimit) {
    special(x, MPF_FINITE);
    return;
  }
  mp_bitcnt_t tz = mpz_scan1(x->mantissa, 0);
  mpz_tdiv_q_2exp(x->mantissa, x->mantissa, tz);
  e += static_cast<int64_t>(tz);
  b = bitsOf(x->mantissa);
  if (b > max_mantissa_nbits) {
    mpz_tdiv_q_2exp(x->mantissa, x->mantissa, static_cast<mp_bitcnt_t>(b - max_mantissa_nbits));
    e += b - max_mantissa_nbits;
  }
  x->kind = MPF_FINITE;
  x->exponent = static_cast<int32_t>(e);
}

Mpf* copyMpfTo(Mpf* x, Mpf* dst) {
  dst->kind = x->kind;
  dst->exponent = x->exponent;
  mpz_set(dst->mantissa, x->mantissa);
  return dst;
}

Mpf* copyMpf(Mpf* x) { return copyMpfTo(x, allocMpf()); }

Mpf* int_to_mpf(int k, Mpf* dst) {
  Mpf* x = target(dst);
  x->kind = MPF_FINITE;
  mpz_set_si(x->mantissa, k);
  x->exponent = 0;
  mpf_normalize(x);
  return x;
}

// Exact: the fraction of frexp is taken 16 bits at a time.
Mpf* double_to_mpf(double d, Mpf* dst) {
  if (std::isnan(d)) return special(dst, MPF_NAN);
  if (std::isinf(d)) return special(dst, d > 0 ? MPF_PINF : MPF_NINF);
  Mpf* x = target(dst);
  int g;
  double f = frexp(fabs(d), &g);
  mpz_set_ui(x->mantissa, 0);
  while (f != 0.0) {
    f *= 65536.0;
    double ip = floor(f);
    mpz_mul_2exp(x->mantissa, x->mantissa, 16);
    mpz_add_ui(x->mantissa, x->mantissa, static_cast<unsigned long>(ip));
    f -= ip;
    g -= 16;
  }
  if (d < 0) mpz_neg(x->mantissa, x->mantissa);
  x->kind = MPF_FINITE;
  x->exponent = g;
  mpf_normalize(x);
  return x;
}

// The magnitude is summed 16 bits at a time from the lowest group up, rounding each step.
double mpf_to_double(Mpf* x) {
  switch (x->kind) {
    case MPF_PINF: return INFINITY;
    case MPF_NINF: return -INFINITY;
    case MPF_NAN: return NAN;
    default: break;
  }
  if (mpz_sgn(x->mantissa) == 0) return 0.0;
  double sum = 0.0;
  size_t groups = (mpz_sizeinbase(x->mantissa, 2) + 15) / 16;
  for (size_t i = 0; i < groups; ++i) {
    mp_limb_t limb = mpz_getlimbn(x->mantissa, static_cast<mp_size_t>(i * 16 / GMP_NUMB_BITS));
    unsigned g = static_cast<unsigned>((limb >> ((i * 16) % GMP_NUMB_BITS)) & 0xffff);
    int64_t e = int64_t(x->exponent) + 16 * static_cast<int64_t>(i);
    if (e > 4096) e = 4096;  // far beyond the double range either way
    if (e < -4096) e = -4096;
    sum += ldexp(static_cast<double>(g), static_cast<int>(e));
  }
  return mpz_sgn(x->mantissa) < 0 ? -sum : sum;
}

int to_db_convertable(Mpf* x) {
  if (x->kind != MPF_FINITE) return 0;
  int64_t b = bitsOf(x->mantissa);
  int64_t top = b + x->exponent;
  return b <= 52 && top >= -1020 && top < 1024;
}

int mpf_to_big_int(Mpf* x, BigInt* z) {
  if (x->kind != MPF_FINITE) {
    mpz_set_ui(z, 0);
    return 0;
  }
  if (x->exponent >= 0) mpz_mul_2exp(z, x->mantissa, static_cast<mp_bitcnt_t>(x->exponent));
  else mpz_tdiv_q_2exp(z, x->mantissa, static_cast<mp_bitcnt_t>(-int64_t(x->exponent)));
  return 1;
}

BigInt* double_to_bigint(double d, BigInt* z) {
  if (!z) z = allocBigInt();
  mpz_set_ui(z, 0);
  if (!std::isfinite(d)) return z;
  mpz_set_d(z, d);  // exact truncation toward zero
  return z;
}

Mpf* big_int_to_mpf(BigInt* z, Mpf* dst) {
  Mpf* x = target(dst);
  x->kind = MPF_FINITE;
  mpz_set(x->mantissa, z);
  x->exponent = 0;
  mpf_normalize(x);
  return x;
}

// No sign is read: a text that starts with neither a digit nor a point gives 0.
Mpf* string_to_mpf(const char* text, Mpf* dst) {
  int fraction;
  if (text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
    readDigits(text + 2, 2, 1, dst, &fraction);
    return dst;
  }
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    readDigits(text + 2, 16, 4, dst, &fraction);
    return dst;
  }
  if (text[0] == '0' && text[1] >= '0' && text[1] <= '7') {
    readDigits(text + 1, 8, 3, dst, &fraction);
    return dst;
  }
  const char* p = readDigits(text, 10, 0, dst, &fraction);
  for (int i = 0; i < fraction; ++i) divByInt(dst, 10);
  long n;
  if ((*p == 'E' || *p == 'e') && sscanf(p + 1, "%ld", &n) == 1 && mpz_sgn(dst->mantissa) != 0) {
    unsigned long k = n <= 0 ? 0ul - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
    Mpf* scale = powerOfTen(k);
    Mpf* r = n <= 0 ? divMpf(dst, scale) : mulMpf(dst, scale);
    copyMpfTo(r, dst);
    freeMpf(r);
    freeMpf(scale);
  }
  return dst;
}

BigInt* string_to_long_int(const char* text, BigInt* z) {
  if (text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) mp_int_read_string(z, 2, text + 2);
  else if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) mp_int_read_string(z, 16, text + 2);
  else if (text[0] == '0') mp_int_read_string(z, 8, text + 1);
  else mp_int_read_string(z, 10, text);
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
    sprintf(buf, "%0.32g", mpf_to_double(x));
    return buf;
  }
  if (mpz_sgn(x->mantissa) == 0) return strcpy(buf, "0");
  mpf_t v;
  mpf_init2(v, static_cast<mp_bitcnt_t>(bitsOf(x->mantissa) + 64));
  mpf_set_z(v, x->mantissa);
  mpf_abs(v, v);
  if (x->exponent >= 0) mpf_mul_2exp(v, v, static_cast<mp_bitcnt_t>(x->exponent));
  else mpf_div_2exp(v, v, static_cast<mp_bitcnt_t>(-int64_t(x->exponent)));
  mp_exp_t e10;
  char* s = mpf_get_str(nullptr, &e10, 10, static_cast<size_t>(digits) + 1, v);
  std::string d = s;
  void (*freefunc)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &freefunc);
  freefunc(s, strlen(s) + 1);
  mpf_clear(v);
  d.resize(static_cast<size_t>(digits) + 1, '0');  // trailing zeros come back stripped
  std::string out = mpz_sgn(x->mantissa) < 0 ? "-" : "";
  out += d[0];
  out += '.';
  out += d.substr(1);
  char exponent[32];
  snprintf(exponent, sizeof exponent, "E%ld", static_cast<long>(e10) - 1);
  out += exponent;
  return strcpy(buf, out.c_str());
}
