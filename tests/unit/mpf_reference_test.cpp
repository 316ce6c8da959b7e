// The multiprecision exp, log, sin, cos, atan and power against a reference computed with 64 bits
// more and truncated, over a generated table of arguments and precisions: each result must be
// the reference bit for bit, as a value truncated from the exact one is.
#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "support/velmo_env.h"
#include "values_mpf_support.h"

namespace {

using mpft::exact;
using mpft::num;
using mpft::Owned;
using mpft::own;

// A fixed xorshift: the table is the same on every run.
struct Draws {
  uint64_t state;
  uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
};

// An odd mantissa of `bits` bits (so that no shorter form exists) near 2^top, negative when asked;
// made at the wider precision so that both precisions read the same number.
Owned drawn(Draws& d, int bits, int top, bool negative) {
  Owned x = own(allocMpf());
  mpz_set_ui(x->mantissa, 1);
  for (int b = 1; b < bits; b += 32) {
    mpz_mul_2exp(x->mantissa, x->mantissa, 32);
    mpz_add_ui(x->mantissa, x->mantissa, d.next() & 0xffffffffu);
  }
  int have = static_cast<int>(mpz_sizeinbase(x->mantissa, 2));
  if (have > bits) mpz_tdiv_q_2exp(x->mantissa, x->mantissa, have - bits);
  mpz_setbit(x->mantissa, 0);
  if (negative) mpz_neg(x->mantissa, x->mantissa);
  x->exponent = top - static_cast<int>(mpz_sizeinbase(x->mantissa, 2));
  mpf_normalize(x.get());
  return x;
}

struct Function {
  const char* name;
  std::function<Mpf*(Mpf*, Mpf*)> apply;  // of x and a second argument y the power takes
};

const Function kFunctions[] = {
    {"exp", [](Mpf* x, Mpf*) { return mpf_exp(x); }},
    {"log", [](Mpf* x, Mpf*) { return mpf_log(own(mpf_abs(x, nullptr)).get()); }},
    {"sin", [](Mpf* x, Mpf*) { return mpf_sine(x); }},
    {"cos", [](Mpf* x, Mpf*) { return mpf_cosine(x); }},
    {"atan", [](Mpf* x, Mpf*) { return mpf_atan(x); }},
    {"power", [](Mpf* x, Mpf* y) { return mpf_pow(own(mpf_abs(x, nullptr)).get(), y); }},
};

class MpfReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override { initVelmoForTests(); }
};

// The result at n bits and the one at n + 64 truncated to n.
void expectAsReference(const Function& f, Mpf* x, Mpf* y, int n, const std::string& what) {
  Owned wide;
  {
    mpft::Precision more(n + 64);
    wide = own(f.apply(x, y));
  }
  mpft::Precision at(n);
  mpf_normalize(wide.get());
  Owned r = own(f.apply(x, y));
  EXPECT_EQ(exact(r.get()), exact(wide.get())) << f.name << " " << what << " at " << n << " bits";
}

TEST_F(MpfReferenceTest, GeneratedArgumentsMatchTheWiderReference) {
  // Places of the top bit: tiny, small, about 1, and large, where the reduction by log 2 or pi/2
  // needs bits of its own.
  constexpr int kTops[] = {-40, -9, -3, -1, 0, 1, 1, 2, 3, 5, 8, 12};
  for (int n : {64, 128, 192, 256, 512, 1024, 2048}) {
    Draws d{88172645463325252ull + uint64_t(n)};
    for (const Function& f : kFunctions) {
      for (int i = 0; i < 24; ++i) {
        mpft::Precision wide(n + 64);
        // A short mantissa every third, as a typed number has; full ones otherwise.
        int bits = i % 3 == 0 ? 20 : n;
        Owned x = drawn(d, bits, kTops[i % 12], i & 1);
        Owned y = drawn(d, bits, i % 5 - 2, (i >> 1) & 1);
        expectAsReference(f, x.get(), y.get(), n, std::to_string(i) + " of x = " + exact(x.get()));
      }
    }
  }
}

// Where the result lies within the last place of an argument or of 1, or is exact: tiny
// arguments, arguments next to 1, exact powers, and arguments near a multiple of pi/2.
TEST_F(MpfReferenceTest, EdgesMatchTheWiderReferenceAndExactValues) {
  const char* kArguments[] = {"1e-30", "-1e-30", "1e-300", "-1e-300", "1.0000000001", "0.9999999999",
                              "3.14159265358979323846", "1.5707963267948966", "355", "1e6", "-1e6"};
  for (int n : {64, 128, 320, 1024}) {
    for (const Function& f : kFunctions) {
      for (const char* text : kArguments) {
        Owned x, y;
        {
          mpft::Precision wide(n + 64);
          x = num(text);
          y = num("0.75");
        }
        expectAsReference(f, x.get(), y.get(), n, text);
      }
    }
  }
  mpft::Precision at(256);
  EXPECT_EQ(exact(own(mpf_pow(num("4").get(), num("0.5").get())).get()), "1*2^1");
  EXPECT_EQ(exact(own(mpf_log(num("1").get())).get()), "0*2^0");
  EXPECT_EQ(exact(own(mpf_exp(num("0").get())).get()), "1*2^0");
  EXPECT_EQ(exact(own(mpf_atan(num("0").get())).get()), "0*2^0");
  // Just below 1 and just inside x: the truncation of 1 - tiny and of x - x^3/6.
  Owned below = own(mpf_exp(num("-1e-100").get()));
  EXPECT_EQ(mpf_compare_int(below.get(), 1), -1);
  EXPECT_EQ(int64_t(mp_int_count_bits(below->mantissa)), 256);
}

}  // namespace
