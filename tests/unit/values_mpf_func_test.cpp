// Multiprecision elementary functions against known digits, their exact cases and special
// values, the cached constants across precisions, and exact big-integer powers.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "console/dispsettings.h"
#include "frontend/globals.h"
#include "support/values_builders.h"
#include "values_mpf_support.h"

namespace {

using mpft::agreeingBits;
using mpft::exact;
using mpft::num;
using mpft::Owned;
using mpft::own;
using mpft::special;

// Evaluates the multiprecision elementary functions and checks rounded results against decimal
// strings through agreeingBits, and results that must come out exactly through exact or
// mpft::equal. The bit precision is process-wide state, so the fixture sets 128 bits around each
// test, and inner Precision scopes widen it for a block and then put it back. The cached pi
// outlives those scopes and can be longer than the precision in force, so it is shortened before
// exact comparisons with its multiples. Mpf results are held in Owned and go back to the pool when
// dropped; the big-integer test frees its integers by hand.
constexpr const char* kPiDigits =
    "3.1415926535897932384626433832795028841971693993751058209749445923078164062862089986280348";
constexpr const char* kE =
    "2.7182818284590452353602874713526624977572470936999595749669676277240766303535475945713821";
constexpr const char* kLn2 =
    "0.6931471805599453094172321214581765680755001343602552541206800094933936219696947156058633";
constexpr const char* kSqrt2 =
    "1.4142135623730950488016887242096980785696718753769480731766797379907324784621070388503875";
constexpr const char* kLn10 =
    "2.3025850929940456840179914546843642076011014886287729760333279009675726096773524802359972";
constexpr const char* kSin1 =
    "0.8414709848078965066525023216302989996225630607983710656727517099919104043912396689486397";
constexpr const char* kCos1 =
    "0.5403023058681397174009366074429766037323104206179222276700972553811003947744717645179518";
constexpr const char* kPiOver4 =
    "0.7853981633974483096156608458198757210492923498437764552437361480769541015715522496570087";
constexpr const char* kLog2of3 =
    "1.5849625007211561814537389439478165087598144076924810604557526545410982277943585625222804";

// x * 2^p exactly, whatever the precision: the cached pi may be longer than the precision
// after it was lowered, and its multiples must stay exact multiples.
Mpf* timesPowerOfTwo(Mpf* x, int p) {
  // The value is mantissa * 2^exponent, so changing the exponent by p scales it without touching a
  // mantissa bit; p = -1 halves. The record is changed in place and handed back, so a value needed
  // again must be copied first.
  x->exponent += p;
  return x;
}

class MpfFuncTest : public vt::ValuesTest {
 protected:
  // Built after the ValuesTest base and destroyed before it, so the earlier setting returns even
  // when a failed ASSERT leaves a test body early.
  mpft::Precision precision{128};
};

// Each function's result agrees with the reference to within a few bits of the precision.
TEST_F(MpfFuncTest, ConstantsAndFunctionsMatchKnownDigitsAtEveryPrecision) {
  struct Case {
    const char* what;
    // A function rather than a value, so that the call waits until the loop has set its precision;
    // evaluating in the table would fix each result at 128 bits.
    Mpf* (*f)();
    const char* reference;
    int slack;  // bits the method may lose below the precision
  };
  // Argument records are temporaries that live until the function has returned, and the caller
  // frees the result. The ln 2 row therefore returns a copy, since the cached record must not go
  // back to the pool.
  const Case cases[] = {
      {"pi", [] { return mpf_pi(nullptr); }, kPiDigits, 2},
      {"e", [] { return mpf_exp(num("1").get()); }, kE, 12},
      {"ln 2", [] { return copyMpf(get_mpf_log2_cached()); }, kLn2, 2},
      {"log 2", [] { return mpf_log(num("2").get()); }, kLn2, 6},
      {"sqrt 2", [] { return mpf_sqrt(num("2").get()); }, kSqrt2, 3},
      {"ln 10", [] { return mpf_log(num("10").get()); }, kLn10, 8},
      {"sin 1", [] { return mpf_sine(num("1").get()); }, kSin1, 8},
      {"cos 1", [] { return mpf_cosine(num("1").get()); }, kCos1, 8},
      {"atan 1", [] { return mpf_atan(num("1").get()); }, kPiOver4, 8},
      {"asin sqrt 1/2", [] { return mpf_asin(own(mpf_sqrt(num("0.5").get())).get()); }, kPiOver4, 8},
      {"log2 3", [] { return mpf_log2(num("3").get()); }, kLog2of3, 8},
      {"2^0.5", [] { return mpf_pow(num("2").get(), num("0.5").get()); }, kSqrt2, 12},
  };
  for (int bits : {128, 256, 512}) {
    mpft::Precision p(bits);
    for (const Case& c : cases) {
      // Compares pointers, not digits, which works because the rows store these very constants. At
      // 512 bits only the pi and e rows run.
      if (bits == 512 && c.reference != kPiDigits && c.reference != kE) continue;  // references end there
      Owned r = own(c.f());
      // The 88 decimals of the pi reference carry about 292 bits, so the demand is capped at 270.
      // The e row must reach 128 - 12 = 116 bits, then 244, and at 512 bits 270 - 12 = 258.
      int wanted = std::min(bits, 270) - c.slack;
      EXPECT_GE(agreeingBits(r.get(), c.reference), wanted) << c.what << " at " << bits << " bits";
    }
  }
}

// Asks for pi at 128, 320, again 128 and then 16384 bits. The order matters: the second request at
// 128 can only show a longer value after a wider one has filled the cache.
TEST_F(MpfFuncTest, PiFollowsThePrecisionUpAndKeepsItsBitsDown) {
  Owned at128 = own(mpf_pi(nullptr));
  {
    mpft::Precision wide(320);
    Owned at320 = own(mpf_pi(nullptr));
    EXPECT_GE(agreeingBits(at320.get(), kPiDigits), 270);
    EXPECT_GT(mp_int_count_bits(at320->mantissa), 200);
  }
  // Lowered again: the cache keeps the longer value.
  Owned after = own(mpf_pi(nullptr));
  // More than 128 mantissa bits at a setting of 128 means that the longer value came back
  // unrounded.
  EXPECT_GT(mp_int_count_bits(after->mantissa), 128);
  // Far beyond the ten rounds that suffice for a few thousand digits.
  mpft::Precision huge(16384);
  Owned big = own(mpf_pi(nullptr));
  Owned s = own(mpf_sine(big.get()));
  // The sine of a pi cut off at finite length is tiny but not zero. Getting exactly zero needs the
  // reduction to treat this very value as pi, so both calls must see the same bits.
  EXPECT_EQ(exact(s.get()), "0*2^0");
  // Agreement with the cached value read at 128 bits is all a text reference can show here.
  EXPECT_GE(agreeingBits(big.get(), kPiDigits), 270);
}

// The setting refuses precisions no session can afford, and a new one recomputes "Pi".
TEST_F(MpfFuncTest, PrecisionSettingBoundsTheBitsAndRefreshesPi) {
  EXPECT_EQ(_mpf_ndig_domain_bf(newIntScalarMat(kMpfMaxNdigits + 32), nullptr, nullptr), theFalseMat());
  // This is 2^31 - 32, so a limit checked by first adding 32 or more to it in a signed 32-bit int
  // would overflow.
  EXPECT_EQ(_mpf_ndig_domain_bf(newIntScalarMat(2147483616), nullptr, nullptr), theFalseMat());
  // A refusal must leave the setting alone: still the fixture's 128.
  EXPECT_EQ(get_mpf_ndigits(), 128);
  ASSERT_EQ(_mpf_ndig_domain_bf(newIntScalarMat(384), nullptr, nullptr), theTrueMat());
  EXPECT_EQ(get_mpf_ndigits(), 384);
  Value* pi = getGv(findGvByStr("Pi"));
  // The check below reads the element as an Mpf, so a value of another kind has to stop the test
  // here.
  ASSERT_EQ(pi->l2type, L2_MPF);
  EXPECT_GE(agreeingBits(vt::mpfAt(pi, 0), kPiDigits), 270);
  // Goes back through the setting itself, the route that renews the global Pi; the fixture's own
  // restore only calls set_mpf_ndigits.
  ASSERT_EQ(_mpf_ndig_domain_bf(newIntScalarMat(128), nullptr, nullptr), theTrueMat());
}

TEST_F(MpfFuncTest, ExactCasesAndSpecialValues) {
  struct Case {
    const char* what;
    Mpf* (*f)();
    // Factors of two are expected in the exponent, not the mantissa: 8 reads 1*2^3, 3 reads 3*2^0,
    // and zero is 0*2^0.
    const char* result;
  };
  // Some rows pin rules that are easy to mix up. mpf_pow_int uses the size of k, so 2 with -3
  // gives 8, while mpf_pow_signed_int gives 1/8. Zero to the zero is nan from mpf_pow_int but 1
  // from mpf_pow. A negative base keeps its sign for odd integer exponents such as 2^40 + 1 and
  // gives nan for 0.5 or infinity. Exponents as large as 1e300000000 must settle at inf or 0.
  const Case cases[] = {
      {"exp 0", [] { return mpf_exp(num("0").get()); }, "1*2^0"},
      {"exp inf", [] { return mpf_exp(special(MPF_PINF).get()); }, "inf"},
      {"exp -inf", [] { return mpf_exp(special(MPF_NINF).get()); }, "0*2^0"},
      {"exp 1e30", [] { return mpf_exp(num("1e30").get()); }, "inf"},
      {"exp -1e30", [] { return mpf_exp(num("-1e30").get()); }, "0*2^0"},
      {"log 1", [] { return mpf_log(num("1").get()); }, "0*2^0"},
      {"log 0", [] { return mpf_log(num("0").get()); }, "-inf"},
      {"log -1", [] { return mpf_log(num("-1").get()); }, "nan"},
      {"log -inf", [] { return mpf_log(special(MPF_NINF).get()); }, "nan"},
      {"log2 8", [] { return mpf_log2(num("8").get()); }, "3*2^0"},
      {"log10 of nan", [] { return mpf_log10(special(MPF_NAN).get()); }, "nan"},
      {"2^-3 as |k|", [] { return mpf_pow_int(num("2").get(), nullptr, -3); }, "1*2^3"},
      {"0^0", [] { return mpf_pow_int(num("0").get(), nullptr, 0); }, "nan"},
      {"2^-3", [] { return mpf_pow_signed_int(num("2").get(), -3); }, "1*2^-3"},
      {"inf^2", [] { return mpf_pow_signed_int(special(MPF_PINF).get(), 2); }, "nan"},
      {"(-2)^3", [] { return mpf_pow(num("-2").get(), num("3").get()); }, "-1*2^3"},
      {"(-2)^-2", [] { return mpf_pow(num("-2").get(), num("-2").get()); }, "1*2^-2"},
      {"0^2", [] { return mpf_pow(num("0").get(), num("2").get()); }, "0*2^0"},
      {"(-2)^0.5", [] { return mpf_pow(num("-2").get(), num("0.5").get()); }, "nan"},
      {"0^0.5", [] { return mpf_pow(num("0").get(), num("0.5").get()); }, "0*2^0"},
      {"0^0 as a power", [] { return mpf_pow(num("0").get(), num("0").get()); }, "1*2^0"},
      {"0^-0.5", [] { return mpf_pow(num("0").get(), num("-0.5").get()); }, "inf"},
      {"(-1)^(2^40+1)", [] { return mpf_pow(num("-1").get(), num("1099511627777").get()); }, "-1*2^0"},
      {"2^1e300000000", [] { return mpf_pow(num("2").get(), num("1e300000000").get()); }, "inf"},
      {"0.5^1e300000000", [] { return mpf_pow(num("0.5").get(), num("1e300000000").get()); }, "0*2^0"},
      {"(-2)^-1e300000000", [] { return mpf_pow(num("-2").get(), num("-1e300000000").get()); }, "0*2^0"},
      {"2^inf", [] { return mpf_pow(num("2").get(), special(MPF_PINF).get()); }, "inf"},
      {"0.5^inf", [] { return mpf_pow(num("0.5").get(), special(MPF_PINF).get()); }, "0*2^0"},
      {"(-2)^inf", [] { return mpf_pow(num("-2").get(), special(MPF_PINF).get()); }, "nan"},
      {"sqrt 0", [] { return mpf_sqrt(num("0").get()); }, "0*2^0"},
      {"sqrt 4", [] { return mpf_sqrt(num("4").get()); }, "1*2^1"},
      {"sqrt 1/4", [] { return mpf_sqrt(num("0.25").get()); }, "1*2^-1"},
      {"sqrt -1", [] { return mpf_sqrt(num("-1").get()); }, "nan"},
      {"sqrt inf", [] { return mpf_sqrt(special(MPF_PINF).get()); }, "inf"},
      {"sin pi", [] { return mpf_sine(own(mpf_pi(nullptr)).get()); }, "0*2^0"},
      {"cos pi", [] { return mpf_cosine(own(mpf_pi(nullptr)).get()); }, "-1*2^0"},
      {"cos 2pi", [] { return mpf_cosine(own(timesPowerOfTwo(mpf_pi(nullptr), 1)).get()); }, "1*2^0"},
      {"sin 0", [] { return mpf_sine(num("0").get()); }, "0*2^0"},
      {"sin inf", [] { return mpf_sine(special(MPF_PINF).get()); }, "nan"},
      {"acos 1", [] { return mpf_acos(num("1").get()); }, "0*2^0"},
      {"acos 2", [] { return mpf_acos(num("2").get()); }, "nan"},
      {"asin -1.5", [] { return mpf_asin(num("-1.5").get()); }, "nan"},
      {"tanh inf", [] { return mpf_tanh(special(MPF_PINF).get()); }, "1*2^0"},
      {"tanh -inf", [] { return mpf_tanh(special(MPF_NINF).get()); }, "-1*2^0"},
      {"cosh -inf", [] { return mpf_cosh(special(MPF_NINF).get()); }, "inf"},
      {"sinh -inf", [] { return mpf_sinh(special(MPF_NINF).get()); }, "-inf"},
      {"atanh 1", [] { return mpf_atanh(num("1").get()); }, "inf"},
      {"atanh -1", [] { return mpf_atanh(num("-1").get()); }, "-inf"},
      {"acosh 0.5", [] { return mpf_acosh(num("0.5").get()); }, "nan"},
      {"acosh 1", [] { return mpf_acosh(num("1").get()); }, "0*2^0"},
      {"asinh -inf", [] { return mpf_asinh(special(MPF_NINF).get()); }, "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(exact(own(c.f()).get()), c.result) << c.what;

  // The ends of asin and acos are the multiples of pi truncated to the precision.
  Owned pi = own(mpf_pi(nullptr));
  // mpf_pi can return more bits than are set, and mpft::equal allows no difference, so pi is first
  // brought to the current precision.
  mpf_normalize(pi.get());
  // Scaling works in place, so it gets a copy; pi itself is still needed below.
  Owned halfPi = own(timesPowerOfTwo(copyMpf(pi.get()), -1));
  EXPECT_TRUE(mpft::equal(own(mpf_acos(num("-1").get())).get(), pi.get()));
  EXPECT_TRUE(mpft::equal(own(mpf_asin(num("1").get())).get(), halfPi.get()));
  Owned asinm1 = own(mpf_asin(num("-1").get()));
  // The sign sits in the mantissa, so negating that turns -pi/2 into the value to compare.
  mp_int_neg(asinm1->mantissa, asinm1->mantissa);
  EXPECT_TRUE(mpft::equal(asinm1.get(), halfPi.get()));
  // acos of the computed sqrt(1/2), just below the root, lies at or just above pi/4.
  Owned quarter = own(timesPowerOfTwo(copyMpf(pi.get()), -2));
  Owned above = own(sub_mpf(own(mpf_acos(own(mpf_sqrt(num("0.5").get())).get())).get(), quarter.get(), nullptr));
  EXPECT_GE(mpf_sign(above.get()), 0);
  // Bit count plus exponent gives the place of the top bit. At 128 bits it must be under -126,
  // which puts the gap below 2^-127. Zero has no top bit and is accepted first.
  EXPECT_TRUE(mpf_sign(above.get()) == 0 || int64_t(mp_int_count_bits(above->mantissa)) + above->exponent < -get_mpf_ndigits() + 2);
}

TEST_F(MpfFuncTest, SymmetriesAndSigns) {
  Owned one = num("1"), mone = num("-1");
  Owned s1 = own(mpf_sine(one.get())), sm1 = own(mpf_sine(mone.get()));
  mp_int_neg(sm1->mantissa, sm1->mantissa);
  // Asks for equality, not closeness: the results for 1 and -1 may differ in sign only.
  EXPECT_TRUE(mpft::equal(s1.get(), sm1.get()));
  EXPECT_TRUE(mpft::equal(own(mpf_cosine(one.get())).get(), own(mpf_cosine(mone.get())).get()));
  // 2 lies between pi/2, about 1.571, and pi, where the tangent is negative; -2 mirrors it, and 1
  // is still below pi/2.
  EXPECT_EQ(mpf_sign(own(mpf_tan(num("2").get())).get()), -1);
  EXPECT_EQ(mpf_sign(own(mpf_tan(num("-2").get())).get()), 1);
  EXPECT_EQ(mpf_sign(own(mpf_tan(num("1").get())).get()), 1);
  Owned at = own(mpf_atan(mone.get()));
  EXPECT_EQ(mpf_sign(at.get()), -1);
  mp_int_neg(at->mantissa, at->mantissa);
  EXPECT_GE(agreeingBits(at.get(), kPiOver4), 120);
  Owned asinhm = own(mpf_asinh(num("-0.5").get())), asinhp = own(mpf_asinh(num("0.5").get()));
  mp_int_neg(asinhm->mantissa, asinhm->mantissa);
  EXPECT_TRUE(mpft::equal(asinhm.get(), asinhp.get()));
  // Octants: sin of 3, 4, 5, 6 radians against known digits.
  struct Case {
    const char* x;
    const char* sine;
  };
  // Counted from 0 in steps of pi/4, about 0.785, the angles 3, 4, 5 and 6 fall in octants 3, 5, 6
  // and 7. For 100, 15 full turns come off first and leave about 5.752.
  const Case cases[] = {{"3", "0.141120008059867222100744802808110279846933264252265584151882611"},
                        {"4", "-0.756802495307928251372639094511829094135912887336472571485416774"},
                        {"5", "-0.958924274663138468893154406155993973352461543964601778131672454"},
                        {"6", "-0.279415498198925872811555446611894759627994864318204318483351369"},
                        {"100", "-0.506365641109758793656557610459785432065032721290657323443392473"}};
  for (const Case& c : cases) EXPECT_GE(agreeingBits(own(mpf_sine(num(c.x).get())).get(), c.sine), 115) << c.x;
  // sin 2r = 2 sin r cos r, r = 0.5 on each side of the reduction by pi/2.
  Owned r = num("0.5");
  Owned twoR = num("1");
  Owned sc = own(mul_mpf(own(mpf_sine(r.get())).get(), own(mpf_cosine(r.get())).get(), nullptr));
  // Doubles the product in place: 2 * 0.4794 * 0.8776 is about 0.8415, the sine of 1.
  mul_mpf_by_int(sc.get(), 2);
  Owned gap = own(sub_mpf(sc.get(), own(mpf_sine(twoR.get())).get(), nullptr));
  // An absolute bound, but the sine of 1 is close to 1, so it asks for about 120 agreeing bits.
  EXPECT_TRUE(mpf_sign(gap.get()) == 0 || int64_t(mp_int_count_bits(gap->mantissa)) + gap->exponent < -120);
}

TEST_F(MpfFuncTest, BigIntegerPowersAndFactorialsAreExact) {
  // These integers have no Owned wrapper and are freed at the end, so the checks between are
  // EXPECT: a failed ASSERT would return before the frees.
  BigInt* b = allocBigInt();
  BigInt* r = allocBigInt();
  mp_int_set_value(b, 2);
  // The base comes first and the result second. 2^200 has 61 digits, well inside buf.
  mp_int_pow(b, r, 200);
  char buf[128];
  mp_int_to_string(r, 10, buf, sizeof buf);
  EXPECT_STREQ(buf, "1606938044258990275541962092341162602522202993782792835301376");
  mp_int_set_value(b, -3);
  mp_int_pow(b, r, 101);
  mp_int_to_string(r, 10, buf, sizeof buf);
  EXPECT_STREQ(buf, "-1546132562196033993109383389296863818106322566003");
  mp_int_pow(b, b, -2);  // the sign of k is ignored; the result may be the base itself
  mp_int_to_string(b, 10, buf, sizeof buf);
  EXPECT_STREQ(buf, "9");
  mp_int_zero(b);
  // For integers 0^0 is 1, unlike mpf_pow_int, which gives nan.
  mp_int_pow(b, r, 0);
  mp_int_to_string(r, 10, buf, sizeof buf);
  EXPECT_STREQ(buf, "1");

  mp_int_set_value(r, 1);
  // Builds 50! in place, with r as both operand and target.
  for (int k = 2; k <= 50; ++k) mp_int_mul_value(r, k, r);
  mp_int_to_string(r, 10, buf, sizeof buf);
  EXPECT_STREQ(buf, "30414093201713378043612608166064768844377641568960512000000000000");
  // As an Mpf at 256 bits 50! is held exactly (its odd part has 167 bits).
  {
    mpft::Precision wide(256);
    // 50! takes 215 bits, so at 256 nothing is rounded off and the converted integer must equal
    // the number read from text.
    Owned f = own(big_int_to_mpf(r, nullptr));
    Owned g = num("30414093201713378043612608166064768844377641568960512000000000000");
    EXPECT_TRUE(mpft::equal(f.get(), g.get()));
    // At 256 bits text asks for 256 / 3.2 = 80 digits, so zeros follow the 65 digits of 50!.
    EXPECT_EQ(mpft::text(f.get()), "3.04140932017133780436126081660647688443776415689605120000000000000000000000000000E64");
  }
  freeBigInt(r);
  freeBigInt(b);
}

}  // namespace
