// The text reader of the mp_int_* layer; the digits are converted by GMP.
#include "platform/imath.h"
#include <cctype>
#include <string>

namespace {
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // Larger than any digit value, so for radixes up to 36 the terminating NUL ends the reader's
  // loop like any other non-digit.
  return 99;
}
}  // namespace

mp_result mp_int_read_string(mp_int z, mp_size radix, const char* str) {
  while (isspace(static_cast<unsigned char>(*str))) ++str;
  bool negative = false;
  if (*str == '-' || *str == '+') negative = *str++ == '-';
  std::string digits;
  // Text after the last valid digit is ignored without an error: "-12x9" in radix 10 gives -12 and
  // MP_OK.
  for (; digitValue(*str) < static_cast<int>(radix); ++str) digits += *str;
  if (digits.empty()) {
    mpz_set_ui(z, 0);
    return MP_TRUNC;
  }
  mpz_set_str(z, digits.c_str(), static_cast<int>(radix));
  if (negative) mpz_neg(z, z);
  return MP_OK;
}
