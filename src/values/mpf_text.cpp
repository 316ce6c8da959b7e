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

// x times 10^p: one rounding for the whole scale instead of one per digit.
void scaleByTen(Mpf* x, int64_t p) {
  if (p == 0 || mpf_sign(x) == 0) return;
  Mpf* ten = int_to_mpf(10, allocMpf());
  Mpf* scale = mpf_pow_int(ten, nullptr, clampToInt(p));
  if (p > 0) mul_mpf_by(x, scale);
  else div_mpf_by(x, scale);
  freeMpf(scale);
  freeMpf(ten);
}

// The precision raised for the duration of one text conversion, restored however it ends.
struct WorkingPrecision {
  int saved = valueState().max_mantissa_nbits;
  explicit WorkingPrecision(int bits) { valueState().max_mantissa_nbits = bits; }
  ~WorkingPrecision() { valueState().max_mantissa_nbits = saved; }
};

// trunc(|x| * 10^k) as decimal digits. |x| * 10^k is |mantissa| * 5^k * 2^(exponent + k),
// so the power of ten never leaves the exponent range however small or large x is; the
// working precision keeps the product exact for the exponents of ordinary numbers.
std::string scaledDigits(Mpf* x, int64_t k) {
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
  std::string text(static_cast<size_t>(mp_int_string_len(n, 10)), '\0');
  mp_int_to_string(n, 10, text.data(), static_cast<int>(text.size()));
  text.resize(strlen(text.c_str()));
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
    mpf_normalize(dst);
    long n = 0;
    if ((*p == 'E' || *p == 'e') && sscanf(p + 1, "%ld", &n) != 1) n = 0;
    int64_t power = std::clamp<int64_t>(n, -(int64_t(1) << 40), int64_t(1) << 40) - fraction;
    scaleByTen(dst, power);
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
