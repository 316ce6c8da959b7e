// Multiprecision conversions: number texts both ways, doubles, big integers, the display
// text and its buffer at every precision, and the value conversions built on them.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include "support/values_builders.h"
#include "values/convert.h"
#include "values_mpf_support.h"

namespace {

using mpft::exact;
using mpft::num;
using mpft::Owned;
using mpft::own;
using mpft::special;

class MpfConvTest : public vt::ValuesTest {
 protected:
  mpft::Precision precision{128};
};

std::string bigText(BigInt* z) {
  std::string s(static_cast<size_t>(mp_int_string_len(z, 10)), '\0');
  mp_int_to_string(z, 10, s.data(), static_cast<int>(s.size()));
  return s.c_str();
}

TEST_F(MpfConvTest, NumberTextsReadInEveryBaseWithTheirSign) {
  struct Case {
    const char* text;
    const char* value;  // as mantissa*2^exponent
  };
  const Case cases[] = {
      {"0x1.8", "3*2^-1"},  {"0b101.01", "21*2^-2"}, {"017", "15*2^0"},    {"1.5e3", "375*2^2"},
      {"-2", "-1*2^1"},     {".25", "1*2^-2"},       {"0XfF", "255*2^0"},  {"+0.5", "1*2^-1"},
      {"-0x10", "-1*2^4"},  {"2.5E-1", "1*2^-2"},    {"12abc", "3*2^2"},   {"x", "0*2^0"},
      {"-0", "0*2^0"},      {"08", "1*2^3"},         {"1e", "1*2^0"},      {"7.", "7*2^0"},
  };
  for (const Case& c : cases) EXPECT_EQ(exact(num(c.text).get()), c.value) << c.text;
  // Out of range exponents give the infinities and zero, never a wrapped exponent.
  EXPECT_EQ(exact(num("1e999999999999").get()), "inf");
  EXPECT_EQ(exact(num("-1e999999999").get()), "-inf");
  EXPECT_EQ(exact(num("1e-999999999999").get()), "0*2^0");
  EXPECT_EQ(exact(num("0e99999").get()), "0*2^0");

  struct IntCase {
    const char* text;
    const char* value;
  };
  const IntCase ints[] = {{"0x1F", "31"}, {"010", "8"}, {"0b11", "3"}, {"-12", "-12"}, {"-0x1F", "-31"},
                          {"123456789012345678901234567890", "123456789012345678901234567890"},
                          {"0", "0"}, {"abc", "0"}};
  for (const IntCase& c : ints) {
    BigInt* z = allocBigInt();
    string_to_long_int(c.text, z);
    EXPECT_EQ(bigText(z), c.value) << c.text;
    freeBigInt(z);
  }
}

TEST_F(MpfConvTest, DecimalTextsRoundOnceAtThePrecision) {
  // 0.1 is 1/10 rounded to the nearest number of 128 bits: the 128 bits of 1/10 (the truncated
  // quotient) end in binary ...1100 and the next are 1100..., so the nearest is one unit above.
  Owned tenth = num("0.1");
  Owned q = own(div_mpf(num("1").get(), num("10").get(), nullptr));
  EXPECT_FALSE(mpft::equal(tenth.get(), q.get()));
  int64_t spare = 128 - mp_int_count_bits(q->mantissa);  // the normal form drops trailing zeros
  mp_int_mul_pow2(q->mantissa, spare, q->mantissa);
  q->exponent -= static_cast<int32_t>(spare);
  mp_int_add_value(q->mantissa, 1, q->mantissa);
  mpf_normalize(q.get());
  EXPECT_TRUE(mpft::equal(tenth.get(), q.get()));
  EXPECT_LE(mp_int_count_bits(tenth->mantissa), 128);
  // A 60-digit text keeps 128 bits of it.
  Owned long60 = num("1.23456789012345678901234567890123456789012345678901234567890");
  EXPECT_LE(mp_int_count_bits(long60->mantissa), 128);
  EXPECT_GE(mpft::agreeingBits(long60.get(), "1.23456789012345678901234567890123456789012345678901234567890"), 126);
  // At 256 bits the same text is twice as close.
  mpft::Precision wide(256);
  Owned long60w = num("1.23456789012345678901234567890123456789012345678901234567890");
  EXPECT_GE(mpft::agreeingBits(long60w.get(), "1.23456789012345678901234567890123456789012345678901234567890"), 190);
}

TEST_F(MpfConvTest, DoublesConvertExactlyAndBackRoundedToNearest) {
  Owned x = own(double_to_mpf(0.1, nullptr));
  EXPECT_EQ(exact(x.get()), "3602879701896397*2^-55");
  EXPECT_EQ(exact(own(double_to_mpf(NAN, nullptr)).get()), "nan");
  EXPECT_EQ(exact(own(double_to_mpf(-HUGE_VAL, nullptr)).get()), "-inf");
  // Signed zeros are both zero, and zero comes back as +0.
  Owned nz = own(double_to_mpf(-0.0, nullptr));
  EXPECT_EQ(exact(nz.get()), "0*2^0");
  EXPECT_FALSE(std::signbit(mpf_to_double(nz.get())));
  EXPECT_TRUE(mpft::equal(nz.get(), own(double_to_mpf(0.0, nullptr)).get()));
  EXPECT_TRUE(std::isnan(mpf_to_double(special(MPF_NAN).get())));
  EXPECT_EQ(mpf_to_double(special(MPF_NINF).get()), -HUGE_VAL);

  std::mt19937_64 rng(16);
  std::uniform_real_distribution<double> mant(-1.0, 1.0);
  std::uniform_int_distribution<int> expo(-1070, 1020);
  for (int i = 0; i < 2000; ++i) {
    double d = std::ldexp(mant(rng), expo(rng));
    Owned m = own(double_to_mpf(d, nullptr));
    ASSERT_EQ(mpf_to_double(m.get()), d) << d;
  }
  // A 128-bit value reads as the double nearest to it: 0.1M as 0.1, 1/3 as 1.0/3.
  EXPECT_EQ(mpf_to_double(num("0.1").get()), 0.1);
  EXPECT_EQ(mpf_to_double(own(div_mpf(num("1").get(), num("3").get(), nullptr)).get()), 1.0 / 3.0);
  EXPECT_EQ(mpf_to_double(num("1e400").get()), HUGE_VAL);
  EXPECT_EQ(mpf_to_double(num("-1e-400").get()), -0.0);

  struct Convertible {
    int exponent;
    int expected;
  };
  for (Convertible c : {Convertible{1022, 1}, {1023, 0}, {-1021, 1}, {-1022, 0}}) {
    Owned p = num("1");
    p->exponent = c.exponent;
    EXPECT_EQ(to_db_convertable(p.get()), c.expected) << c.exponent;
  }
  Owned wide = num("0x1FFFFFFFFFFFFF");  // 53 bits
  EXPECT_EQ(to_db_convertable(wide.get()), 0);
}

TEST_F(MpfConvTest, BigIntegersConvertByTruncation) {
  BigInt* z = allocBigInt();
  EXPECT_EQ(mpf_to_big_int(num("-2.5").get(), z), 1);
  EXPECT_EQ(bigText(z), "-2");
  EXPECT_EQ(mpf_to_big_int(num("1e-300").get(), z), 1);
  EXPECT_EQ(bigText(z), "0");
  EXPECT_EQ(mpf_to_big_int(special(MPF_PINF).get(), z), 0);
  EXPECT_EQ(bigText(z), "0");
  double_to_bigint(1e300, z);
  EXPECT_EQ(bigText(z),
            "100000000000000005250476025520442024870446858110815915491585411551180245798890819578637137508044"
            "786404370444383288387817694252323536043057564479218478670698284838720092657580373783023379478809"
            "005936895323497079994508111903896764088007465274278014249457925878882005684283811566947219638686"
            "5459400540160");
  double_to_bigint(-7.9, z);
  EXPECT_EQ(bigText(z), "-7");
  double_to_bigint(NAN, z);
  EXPECT_EQ(bigText(z), "0");
  // A big integer longer than the precision keeps its leading bits.
  string_to_long_int("340282366920938463463374607431768211457", z);  // 2^128 + 1
  Owned m = own(big_int_to_mpf(z, nullptr));
  EXPECT_EQ(exact(m.get()), "1*2^128");
  freeBigInt(z);
  Owned k = own(int_to_mpf(-2147483647 - 1, nullptr));
  EXPECT_EQ(exact(k.get()), "-1*2^31");
}

TEST_F(MpfConvTest, TextsOfNumbersNoDoubleHolds) {
  EXPECT_EQ(mpft::text(num("3").get()), "3");
  EXPECT_EQ(mpft::text(num("0").get()), "0");
  EXPECT_EQ(mpft::text(special(MPF_NAN).get()), "MPF_NAN");
  EXPECT_EQ(mpft::text(special(MPF_PINF).get()), "MPF_INF");
  EXPECT_EQ(mpft::text(special(MPF_NINF).get()), "-MPF_INF");
  // 41 significant digits: the first, the point, 40 more and the decimal exponent; 0.1
  // rounded to the nearest number of 128 bits lies just above a tenth.
  std::string tenth = mpft::text(num("0.1").get());
  EXPECT_EQ(tenth.substr(0, 38), "1.000000000000000000000000000000000000");
  EXPECT_EQ(tenth.substr(tenth.size() - 3), "E-1");
  EXPECT_EQ(tenth.size(), 1 + 1 + 40 + 3);
  EXPECT_EQ(mpft::text(num("1e50").get()), "1.0000000000000000000000000000000000000000E50");
  EXPECT_EQ(mpft::text(num("-123456789012345678901234567890").get()),
            "-1.2345678901234567890123456789000000000000E29");
  // At the ends of the exponent range the texts are still read to the nearest number, whose
  // digits agree with them to the precision.
  std::string tiny = mpft::text(num("1e-300000000").get());
  EXPECT_EQ(tiny.substr(0, 30) + tiny.substr(tiny.size() - 11), "1.0000000000000000000000000000E-300000000");
  std::string huge = mpft::text(num("-5e299999999").get());
  EXPECT_EQ(huge.substr(0, 31) + huge.substr(huge.size() - 10), "-5.0000000000000000000000000000E299999999");

  // The buffer holds the longest text at every precision the setting accepts.
  for (int bits : {64, 96, 128, 160, 1024, 4096}) {
    mpft::Precision p(bits);
    int digits = static_cast<int>(bits / 3.2);
    size_t size = mpf_text_size(digits);
    for (const char* t : {"-1.0000000000000000208166817117217e-308", "-1e-300000000", "-1e300000000",
                          "-0.1", "-1e-320"}) {
      std::string buf(size + 64, '#');
      mpf_to_string(num(t).get(), buf.data(), digits);
      EXPECT_LT(strlen(buf.c_str()), size) << bits << ' ' << t;
    }
  }
}

TEST_F(MpfConvTest, ValueConversionsCarryTheSign) {
  Value* s = newStrMatCopy("-2");
  Value* m = convToMpf(s);
  EXPECT_EQ(exact(vt::mpfAt(m, 0)), "-1*2^1");
  Value* back = convToString(m);
  EXPECT_STREQ(strData(back), "-2");
  Value* b = convToBigInt(newStrMatCopy("-0x10"));
  EXPECT_EQ(vt::bigIntText(b, 0), "-16");
  Value* d = convToDb(m);
  EXPECT_EQ(d->rdata[0], -2.0);
}

}  // namespace
