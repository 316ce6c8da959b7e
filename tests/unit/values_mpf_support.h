// Helpers of the multiprecision tests: owned records, readers, texts and precision scopes.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <string>
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "kernels/mp/mpffunc.h"

namespace mpft {

struct MpfFree {
  void operator()(Mpf* x) const { freeMpf(x); }
};
// A record that goes back to the pool when the test drops it.
using Owned = std::unique_ptr<Mpf, MpfFree>;

inline Owned own(Mpf* x) { return Owned(x); }

// The number a text reads as at the current precision ("-2", "0x1.8", "1e-30", ...).
inline Owned num(const char* text) { return own(string_to_mpf(text, allocMpf())); }

inline Owned special(MpfKind kind) { return own(newSpecialMpf(nullptr, kind)); }

// Equal as numbers: NaN equals nothing, an infinity only itself.
inline bool equal(Mpf* a, Mpf* b) {
  if (a->kind == MPF_NAN || b->kind == MPF_NAN) return false;
  if (a->kind != MPF_FINITE || b->kind != MPF_FINITE) return a->kind == b->kind;
  return mpf_compare(a, b) == 0;
}

// The text the display shows at the current precision.
inline std::string text(Mpf* x) {
  int digits = static_cast<int>(get_mpf_ndigits() / 3.2);
  std::string buf(mpf_text_size(digits), '\0');
  mpf_to_string(x, buf.data(), digits);
  return buf.c_str();
}

// Exact value as "mantissa*2^exponent" (or the special kind's name), for exact checks.
inline std::string exact(Mpf* x) {
  switch (x->kind) {
    case MPF_NAN: return "nan";
    case MPF_PINF: return "inf";
    case MPF_NINF: return "-inf";
    default: break;
  }
  std::string m(static_cast<size_t>(mp_int_string_len(x->mantissa, 10)), '\0');
  mp_int_to_string(x->mantissa, 10, m.data(), static_cast<int>(m.size()));
  return std::string(m.c_str()) + "*2^" + std::to_string(x->exponent);
}

// Bits to which x agrees with the reference text read at a much higher precision: the
// place of the top bit of the reference less that of the difference.
int agreeingBits(Mpf* x, const char* reference);

// The precision set for one test and put back after it.
class Precision {
 public:
  explicit Precision(int bits) : saved_(get_mpf_ndigits()) { set_mpf_ndigits(bits); }
  ~Precision() { set_mpf_ndigits(saved_); }

 private:
  int saved_;
};

}  // namespace mpft
