// Arbitrary-precision integers of big-integer values and their pool, the largest size an
// operation makes, powers, and the conversions to and from text.
#include "values/bigint.h"
#include <cctype>
#include <cmath>
#include <cstring>
#include "core/exits.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/recstack.h"
#include "values/value_state.h"

namespace {
RecordStack<BigInt> longint_lib;
constexpr uint32_t kFirstBatch = 8;
constexpr unsigned long kFirstBits = 128;

BigInt* makeBigInt(unsigned long bits) {
  BigInt* z = static_cast<BigInt*>(m_malloc(sizeof(BigInt)));
  mp_int_init_size(z, bits);
  return z;
}
}  // namespace

BigInt* allocBigInt() {
  // The first batch is sized before any precision is set; refills follow the precision.
  unsigned long bits = longint_lib.items ? static_cast<unsigned long>(valueState().max_mantissa_nbits) : kFirstBits;
  return longint_lib.take(kFirstBatch, [bits] { return makeBigInt(bits); });
}

void freeBigInt(BigInt* z) { longint_lib.give(z); }

uint32_t bigIntPoolFreeCount() { return longint_lib.size; }

size_t releaseBigIntRoom() {
  return longint_lib.release([](BigInt* z) {
    size_t bytes = size_t(z->_mp_alloc) * sizeof(mp_limb_t) + sizeof(BigInt);
    mp_int_clear(z);
    m_free(z, sizeof(BigInt));
    return bytes;
  });
}

namespace {

// An integer of the library's own that is cleared however the scope ends: the loops below
// poll the interrupt, which unwinds through them.
struct LocalInt {
  mpz_t z;
  LocalInt() { mpz_init(z); }
  ~LocalInt() { mpz_clear(z); }
  LocalInt(const LocalInt&) = delete;
  LocalInt& operator=(const LocalInt&) = delete;
};

// Numbers up to this many bits are converted to and from text by one call of the library
// (a few hundredths of a second); longer ones are split in two at a power of the radix.
constexpr uint64_t kTextPieceBits = uint64_t{1} << 20;

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

double bitsPerDigit(mp_size radix) { return std::log2(static_cast<double>(radix)); }

// z = the n digits at p: the upper part times radix^(lower digits) plus the lower part.
void readPieces(mpz_ptr z, const char* p, size_t n, mp_size radix) {
  if (double(n) * bitsPerDigit(radix) <= double(kTextPieceBits)) {
    mpz_set_str(z, std::string(p, n).c_str(), static_cast<int>(radix));
    return;
  }
  const size_t low = n / 2;
  LocalInt high, scale;
  readPieces(high.z, p, n - low, radix);
  pollInterrupt();
  readPieces(z, p + (n - low), low, radix);
  pollInterrupt();
  mpz_ui_pow_ui(scale.z, radix, low);
  mpz_mul(high.z, high.z, scale.z);
  mpz_add(z, z, high.z);
}

// The decimal digits of a non-negative z, padded with zeros on the left to width (0: none).
void writePieces(mpz_srcptr z, size_t width, std::string& out) {
  if (mpz_sizeinbase(z, 2) <= kTextPieceBits) {
    std::string digits(mpz_sizeinbase(z, 10) + 1, '\0');
    mpz_get_str(digits.data(), 10, z);
    digits.resize(strlen(digits.c_str()));
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
    return;
  }
  const size_t low = mpz_sizeinbase(z, 10) / 2;
  LocalInt scale, high, rest;
  mpz_ui_pow_ui(scale.z, 10, low);
  pollInterrupt();
  mpz_tdiv_qr(high.z, rest.z, z, scale.z);
  pollInterrupt();
  writePieces(high.z, width > low ? width - low : 0, out);
  pollInterrupt();
  writePieces(rest.z, low, out);
}

}  // namespace

void refuseBigIntBits(uint64_t bits) {
  if (bits > kBigIntMaxBits) allocFailed(bits / 8 + 1);
}

BigInt* mp_int_pow(BigInt* b, BigInt* dst, int k) {
  unsigned n = k < 0 ? 0u - static_cast<unsigned>(k) : static_cast<unsigned>(k);
  // |b| = m 2^e with 1/2 <= m < 1: the power has floor(n log2 |b|) + 1 bits.
  if (n > 1 && mpz_cmpabs_ui(b, 1) > 0) {
    long e = 0;
    const double m = std::fabs(mpz_get_d_2exp(&e, b));
    refuseBigIntBits(static_cast<uint64_t>(std::ceil(double(n) * (double(e) + std::log2(m)))) + 1);
  }
  if (!dst) dst = allocBigInt();
  LocalInt base;
  mpz_set(base.z, b);  // dst may be b itself
  mp_int_set_value(dst, 1);
  while (n > 0) {
    pollInterrupt();
    if (n & 1) mp_int_mul(dst, base.z, dst);
    n >>= 1;
    if (n > 0) mp_int_mul(base.z, base.z, base.z);
  }
  return dst;
}

std::string bigIntDecimal(BigInt* z) {
  std::string out;
  if (mpz_sgn(z) < 0) out += '-';
  LocalInt magnitude;
  mpz_abs(magnitude.z, z);
  writePieces(magnitude.z, 0, out);
  return out;
}

mp_result bigIntReadText(BigInt* z, mp_size radix, const char* text) {
  while (isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  size_t n = 0;
  while (digitValue(text[n]) < static_cast<int>(radix)) ++n;
  if (n == 0) {
    mp_int_zero(z);
    return MP_TRUNC;
  }
  refuseBigIntBits(static_cast<uint64_t>(std::ceil(double(n) * bitsPerDigit(radix))));
  readPieces(z, text, n, radix);
  if (negative) mp_int_neg(z, z);
  return MP_OK;
}
