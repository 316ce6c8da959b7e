// Multiprecision arithmetic: normal form, special values, operations into destinations,
// comparisons, rounding, norms, the integer layer the operators call, and pool balance.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "kernels/mp/mpf_norms.h"
#include "support/values_builders.h"
#include "values/bigint.h"
#include "values/setmember.h"
#include "values_mpf_support.h"

namespace {

using mpft::exact;
using mpft::num;
using mpft::Owned;
using mpft::own;
using mpft::special;

// Runs each test at 128 bits: gtest builds a new fixture per test, so the precision member is set
// up again before the body starts. Expected bit counts and exponents below, such as the 127-bit
// mantissa of 1/3, hold at this precision alone.
class MpfArithTest : public vt::ValuesTest {
 protected:
  mpft::Precision precision{128};
};

TEST_F(MpfArithTest, NormalFormTruncatesToThePrecisionAndRangesOverflow) {
  // 2^131 - 1 keeps its top 128 bits.
  Owned x = own(allocMpf());
  // Builds 131 one bits. Normalizing drops the lowest three and adds 3 to the exponent, which
  // therefore has to start at 0 in a fresh record. Rounding up instead of truncating would carry
  // into 2^131 and leave a mantissa of 1.
  mp_int_set_value(x->mantissa, 1);
  mp_int_mul_pow2(x->mantissa, 131, x->mantissa);
  mp_int_sub_value(x->mantissa, 1, x->mantissa);
  mpf_normalize(x.get());
  Owned expect = own(allocMpf());
  mp_int_set_value(expect->mantissa, 1);
  mp_int_mul_pow2(expect->mantissa, 128, expect->mantissa);
  mp_int_sub_value(expect->mantissa, 1, expect->mantissa);
  // The mantissas can be compared directly, without normalizing the expected one: 128 one bits are
  // odd and already fit the precision.
  EXPECT_EQ(mp_int_compare(x->mantissa, expect->mantissa), 0);
  EXPECT_EQ(x->exponent, 3);

  // Trailing zeros move into the exponent.
  Owned twelve = num("12");
  EXPECT_EQ(exact(twelve.get()), "3*2^2");

  // Exponent sums reaching 2^30 overflow to the infinity of the sign; far below underflow.
  Owned big = own(allocMpf());
  // The value is -1*2^(2^29). Squaring it adds the exponents to exactly 2^30, the first sum out of
  // range, and the two minus signs cancel, so the result is +inf. Multiplying that by the same
  // negative number turns it into -inf.
  mp_int_set_value(big->mantissa, -1);
  big->exponent = (1 << 29);
  Owned sq = own(mul_mpf(big.get(), big.get(), nullptr));
  EXPECT_EQ(exact(sq.get()), "inf");
  Owned neg = own(mul_mpf(sq.get(), big.get(), nullptr));
  EXPECT_EQ(exact(neg.get()), "-inf");
  // Doubled, this exponent is -2^30 - 20. The underflow gives the plain zero, mantissa 0 and
  // exponent 0, with no trace of the old exponent.
  big->exponent = -(1 << 29) - 10;
  Owned tiny = own(mul_mpf(big.get(), big.get(), nullptr));
  EXPECT_EQ(exact(tiny.get()), "0*2^0");
}

TEST_F(MpfArithTest, AdditionAlignsAndDropsWhatFallsBelowThePrecision) {
  Owned p200 = num("0x1");
  // Setting the exponent by hand keeps the normal form, because the mantissa 1 is odd. 2^200 + 1
  // would need 201 bits, so the one is lost and the sum is 2^200 again.
  p200->exponent = 200;
  Owned one = num("1");
  Owned sum = own(add_mpf(p200.get(), one.get(), nullptr));
  EXPECT_EQ(exact(sum.get()), "1*2^200");
  // Within the precision the sum is exact.
  Owned p100 = num("1");
  p100->exponent = 100;
  Owned sum2 = own(add_mpf(p100.get(), one.get(), nullptr));
  // 2^100 + 1 has bits 0 and 100 set: 101 bits, and odd, so no trailing zeros move into the
  // exponent.
  EXPECT_EQ(sum2->exponent, 0);
  EXPECT_EQ(mp_int_count_bits(sum2->mantissa), 101);
  // A zero operand never drags a tiny one out of range.
  Owned zero = num("0");
  Owned tinyv = num("1e-300");
  Owned s3 = own(add_mpf(zero.get(), tinyv.get(), nullptr));
  // 1e-300 is about 2^-997. Aligned to the exponent 0 of the zero operand it would fall far below
  // 128 bits and vanish, so a zero has to be handled apart from the alignment.
  EXPECT_TRUE(mpft::equal(s3.get(), tinyv.get()));
  Owned s4 = own(sub_mpf(zero.get(), tinyv.get(), nullptr));
  EXPECT_EQ(mpf_sign(s4.get()), -1);
  // x - x of one record is zero.
  Owned d = own(sub_mpf(tinyv.get(), tinyv.get(), nullptr));
  EXPECT_EQ(exact(d.get()), "0*2^0");
}

// Zero carries no sign here, so a finite number over zero takes its infinity's sign from the
// dividend alone. Opposing infinities in a sum, infinity times zero and infinity over infinity
// have no value and give nan.
TEST_F(MpfArithTest, SpecialOperandsFollowTheTable) {
  struct Case {
    const char* a;
    char op;
    const char* b;
    const char* result;
  };
  // "inf", "-inf", "nan" name special values; other texts are numbers.
  const Case cases[] = {
      {"1", '/', "0", "inf"},        {"-1", '/', "0", "-inf"},      {"0", '/', "0", "nan"},
      {"inf", '-', "inf", "nan"},    {"-inf", '-', "inf", "-inf"},  {"inf", '*', "0", "nan"},
      {"5", '/', "inf", "0*2^0"},    {"inf", '+', "inf", "inf"},    {"inf", '+', "-inf", "nan"},
      {"-inf", '*', "-inf", "inf"},  {"inf", '/', "-inf", "nan"},   {"-inf", '*', "-3", "inf"},
      {"-inf", '/', "2", "-inf"},    {"3", '-', "inf", "-inf"},     {"-3", '*', "inf", "-inf"},
      {"nan", '+', "1", "nan"},      {"1", '*', "nan", "nan"},      {"0", '*', "-inf", "nan"},
  };
  auto make = [](const char* t) -> Owned {
    std::string s = t;
    if (s == "inf") return special(MPF_PINF);
    if (s == "-inf") return special(MPF_NINF);
    if (s == "nan") return special(MPF_NAN);
    return num(t);
  };
  for (const Case& c : cases) {
    Owned a = make(c.a), b = make(c.b);
    Mpf* r = nullptr;
    switch (c.op) {
      case '+': r = add_mpf(a.get(), b.get(), nullptr); break;
      case '-': r = sub_mpf(a.get(), b.get(), nullptr); break;
      case '*': r = mul_mpf(a.get(), b.get(), nullptr); break;
      default: r = div_mpf(a.get(), b.get(), nullptr); break;
    }
    // Results are compared as text because mpft::equal is false for nan even against itself. The
    // operation returns a raw record when the destination is null, so it is freed by hand after
    // the check.
    EXPECT_EQ(exact(r), c.result) << c.a << ' ' << c.op << ' ' << c.b;
    freeMpf(r);
  }
  // Against a plain number.
  Owned r1 = special(MPF_NINF);
  mul_mpf_by_int(r1.get(), -2);
  EXPECT_EQ(exact(r1.get()), "inf");
  Owned r2 = special(MPF_NINF);
  // An infinity divided by the integer 0 is nan, while a finite value divided by it is an
  // infinity, as the -2.5 case in the next test shows.
  div_mpf_by_int(r2.get(), 0);
  EXPECT_EQ(exact(r2.get()), "nan");
}

// An element filled in place through its destination keeps every result, special ones too:
// nothing comes back in a record the caller would have to swap in.
TEST_F(MpfArithTest, ResultsLandInTheGivenDestinationAndOperandsMayBeIt) {
  Owned dst = own(allocMpf());
  Owned one = num("1"), zero = num("0"), three = num("3");
  EXPECT_EQ(div_mpf(one.get(), zero.get(), dst.get()), dst.get());
  EXPECT_EQ(exact(dst.get()), "inf");
  Owned inf = special(MPF_PINF);
  EXPECT_EQ(add_mpf(inf.get(), one.get(), dst.get()), dst.get());
  EXPECT_EQ(exact(dst.get()), "inf");
  // The destination is the middle argument of mpf_pow_int and the exponent comes last, unlike the
  // two-operand calls, where the destination is last. Zero to the power 0 is nan here, not 1.
  EXPECT_EQ(mpf_pow_int(zero.get(), dst.get(), 0), dst.get());
  EXPECT_EQ(exact(dst.get()), "nan");

  // Destination is an operand.
  Owned a = num("7"), b = num("0.5");
  add_mpf(a.get(), b.get(), a.get());
  EXPECT_EQ(exact(a.get()), "15*2^-1");
  // The destination is the divisor this time, so its value must be used up before the quotient is
  // written over it. 0.5 / 7.5 is 1/15.
  div_mpf(b.get(), a.get(), a.get());  // 0.5 / 7.5
  // The temporary operands live until the end of the full expression, so they outlast the call.
  // The quotient has a record of its own, because the destination is null.
  Owned expect = own(div_mpf(num("1").get(), num("15").get(), nullptr));
  EXPECT_TRUE(mpft::equal(a.get(), expect.get()));
  Owned m = num("-7");
  mod_mpf(m.get(), three.get(), m.get());
  EXPECT_EQ(exact(m.get()), "-1*2^0");
  Owned base = num("3");
  // The power overwrites its own base, so the original 3 has to survive until the last
  // multiplication: 3^4 = 81.
  mpf_pow_int(base.get(), base.get(), 4);
  EXPECT_EQ(exact(base.get()), "81*2^0");

  // Division truncates toward zero at the precision: 1/3 keeps the odd part of its top 128
  // bits, 1010...101.
  Owned third = own(div_mpf(one.get(), three.get(), nullptr));
  EXPECT_EQ(mp_int_count_bits(third->mantissa), 127);  // the odd part of the 128-bit quotient
  Owned back = own(mul_mpf(third.get(), three.get(), nullptr));
  // The truncated third has the mantissa (2^128 - 1) / 3. Times 3 that is 2^128 - 1, which fits
  // 128 bits exactly, so the product is 1 - 2^-128 and compares below one.
  EXPECT_EQ(mpf_compare(back.get(), one.get()), -1);
  Owned q = num("10");
  div_mpf_by_int(q.get(), -4);
  EXPECT_EQ(exact(q.get()), "-5*2^-1");
  div_mpf_by_int(q.get(), 0);
  EXPECT_EQ(exact(q.get()), "-inf");
}

TEST_F(MpfArithTest, ComparisonsOrderSpecialValuesAndCompareFinitesExactly) {
  Owned pinf = special(MPF_PINF), ninf = special(MPF_NINF), nan = special(MPF_NAN);
  Owned seven = num("7"), nseven = num("-7");
  EXPECT_TRUE(mpft::equal(ninf.get(), special(MPF_NINF).get()));
  EXPECT_FALSE(mpft::equal(ninf.get(), pinf.get()));
  EXPECT_FALSE(mpft::equal(nan.get(), nan.get()));
  EXPECT_EQ(mpf_compare(pinf.get(), seven.get()), 1);
  EXPECT_EQ(mpf_compare(ninf.get(), seven.get()), -1);
  // A 0 from mpf_compare with a nan operand means unordered, not equal. Code that needs equality
  // has to use a test that rejects nan, as mpft::equal does above.
  EXPECT_EQ(mpf_compare(seven.get(), nan.get()), 0);
  EXPECT_EQ(mpf_compare(ninf.get(), pinf.get()), -1);
  EXPECT_EQ(mpf_compare(nseven.get(), seven.get()), -1);
  // One unit in the 128th bit apart, and far apart in exponent.
  Owned a = num("1"), b = num("1");
  Owned ulp = num("1");
  // 1 + 2^-127 takes all 128 bits, the first and the last being set. A comparison made through
  // doubles, with their 53 bits, would see two equal ones.
  ulp->exponent = -127;
  add_mpf_to(b.get(), ulp.get());
  EXPECT_EQ(mpf_compare(a.get(), b.get()), -1);
  EXPECT_FALSE(mpft::equal(a.get(), b.get()));
  // The binary exponents of these two differ by about two billion. Shifting one mantissa to the
  // scale of the other would need an integer of that many bits, so the sizes have to settle the
  // order.
  Owned huge = num("1e300000000"), small = num("1e-300000000");
  EXPECT_EQ(mpf_compare(small.get(), huge.get()), -1);
  EXPECT_EQ(mpf_abs_compare(num("-3").get(), num("2").get()), 1);
  // An infinity is above every finite magnitude on either side of the comparison.
  EXPECT_EQ(mpf_abs_compare(ninf.get(), seven.get()), 1);
  EXPECT_EQ(mpf_abs_compare(seven.get(), ninf.get()), -1);
  EXPECT_EQ(mpf_abs_compare(nan.get(), seven.get()), 0);
  // mpf_sign gives 0 for -inf, so it cannot tell the infinities apart or from zero; mpf_compare
  // can.
  EXPECT_EQ(mpf_sign(ninf.get()), 0);
  EXPECT_EQ(mpf_compare_int(nseven.get(), -8), 1);

  // The first two numbers are the ends, and the last two say whether each end belongs: 1 is
  // inside, 7 is not.
  IntervalPiece closedOpen{1.0, 7.0, 1.0, 0.0};
  EXPECT_EQ(mpf_in_interval(num("1").get(), &closedOpen), 1);
  EXPECT_EQ(mpf_in_interval(seven.get(), &closedOpen), 0);
  EXPECT_EQ(mpf_in_interval(nan.get(), &closedOpen), 0);
  // Both ends are marked as belonging, yet nothing is inside. A nan end compares as 0, which must
  // not be taken for a value lying on that end.
  IntervalPiece nanEnds{NAN, NAN, 1.0, 1.0};
  EXPECT_EQ(mpf_in_interval(seven.get(), &nanEnds), 0);
}

TEST_F(MpfArithTest, RoundingToWholeNumbers) {
  struct Case {
    const char* x;
    const char* floor;
    const char* ceil;
    const char* fix;
    const char* round;
  };
  // Halves round upward, not away from zero: 2.5 gives 3 but -2.5 gives -2. The odd part of 1e40
  // is 5^40, which takes 93 bits, so a detour through a double would change it.
  const Case cases[] = {
      {"2.5", "2", "3", "2", "3"},      {"-2.5", "-3", "-2", "-2", "-2"},
      {"-0.25", "-1", "0", "0", "0"},   {"7", "7", "7", "7", "7"},
      {"1e40", "1e40", "1e40", "1e40", "1e40"},
  };
  for (const Case& c : cases) {
    Owned x = num(c.x);
    Owned f = own(mpf_floor(x.get(), nullptr)), cl = own(mpf_ceil(x.get(), nullptr));
    Owned fx = own(mpf_fix(x.get(), nullptr)), r = own(mpf_round(x.get(), nullptr));
    EXPECT_TRUE(mpft::equal(f.get(), num(c.floor).get())) << c.x;
    EXPECT_TRUE(mpft::equal(cl.get(), num(c.ceil).get())) << c.x;
    EXPECT_TRUE(mpft::equal(fx.get(), num(c.fix).get())) << c.x;
    EXPECT_TRUE(mpft::equal(r.get(), num(c.round).get())) << c.x;
  }
  // In place, and special values unchanged.
  Owned x = num("-2.75");
  mpf_fix(x.get(), x.get());
  EXPECT_EQ(exact(x.get()), "-1*2^1");
  Owned n = special(MPF_NINF);
  Owned fl = own(mpf_floor(n.get(), nullptr));
  EXPECT_EQ(exact(fl.get()), "-inf");

  struct ModCase {
    const char* a;
    const char* b;
    const char* r;
  };
  // The remainder takes the sign of the dividend and ignores that of the divisor, so -7 with 3 or
  // -3 leaves -1. The integer layer's mp_int_mod follows another rule, tested further down.
  const ModCase mods[] = {{"-7", "3", "-1"}, {"7", "-3", "1"}, {"7.5", "2", "1.5"}, {"-7", "-3", "-1"}};
  for (const ModCase& c : mods) {
    Owned r = own(mod_mpf(num(c.a).get(), num(c.b).get(), nullptr));
    EXPECT_TRUE(mpft::equal(r.get(), num(c.r).get())) << c.a << " % " << c.b;
  }
  Owned m0 = own(mod_mpf(num("5").get(), num("0").get(), nullptr));
  EXPECT_EQ(exact(m0.get()), "nan");

  Owned ab = own(mpf_abs(num("-0.5").get(), nullptr));
  EXPECT_EQ(exact(ab.get()), "1*2^-1");
  Owned abinf = own(mpf_abs(special(MPF_NINF).get(), nullptr));
  EXPECT_EQ(exact(abinf.get()), "inf");
}

TEST_F(MpfArithTest, NormsSeeInfinitiesAndNaNBeforeTheMantissas) {
  // Returns the 2-norm, the largest magnitude and the sum of magnitudes, in that order, as texts
  // so that nan can be compared. The pointer array only borrows the records; v still owns them.
  auto norms = [](std::vector<Owned>& v) {
    std::vector<Mpf*> p;
    for (Owned& o : v) p.push_back(o.get());
    uint32_t n = static_cast<uint32_t>(p.size());
    return std::vector<std::string>{exact(own(mpf_vec_norm2(n, p.data())).get()),
                                    exact(own(mpf_vec_norminf(n, p.data())).get()),
                                    exact(own(mpf_vec_norm1(n, p.data())).get())};
  };
  std::vector<Owned> v;
  v.push_back(num("3"));
  v.push_back(num("-4"));
  EXPECT_EQ(norms(v), (std::vector<std::string>{"5*2^0", "1*2^2", "7*2^0"}));
  v.push_back(special(MPF_NINF));
  EXPECT_EQ(norms(v), (std::vector<std::string>{"inf", "inf", "inf"}));
  // The vector now holds both an infinity and a nan, and the nan wins in all three norms.
  v.push_back(special(MPF_NAN));
  EXPECT_EQ(norms(v), (std::vector<std::string>{"nan", "nan", "nan"}));
  std::vector<Owned> none;
  EXPECT_EQ(norms(none), (std::vector<std::string>{"0*2^0", "0*2^0", "0*2^0"}));

  // [1 -2 3; -4 5 -6]: column sums 5 7 9, row sums 6 15.
  std::vector<Owned> m;
  // The elements are stored row by row. Read column by column, the same six would give norms of 11
  // and 12 instead of 9 and 15.
  for (const char* t : {"1", "-2", "3", "-4", "5", "-6"}) m.push_back(num(t));
  std::vector<Mpf*> p;
  for (Owned& o : m) p.push_back(o.get());
  EXPECT_EQ(exact(own(mpf_mat_norm_1(2, 3, p.data())).get()), "9*2^0");
  EXPECT_EQ(exact(own(mpf_mat_norm_inf(2, 3, p.data())).get()), "15*2^0");
}

// The integer layer as the big-integer operators call it.
TEST_F(MpfArithTest, IntegerLayerDividesTruncatingAndRefusesZero) {
  BigInt* a = allocBigInt();
  BigInt* b = allocBigInt();
  BigInt* c = allocBigInt();
  struct Case {
    long a, b, q, r, mod;
  };
  // The quotient truncates toward zero and the remainder satisfies a = q*b + r. The mod column is
  // that remainder with the divisor added once when it is negative: -7 and 3 leave -1 and give 2,
  // -7 and -3 leave -1 and give -4.
  const Case cases[] = {{-7, 2, -3, -1, 1}, {7, -2, -3, 1, 1}, {-7, 3, -2, -1, 2}, {7, -3, -2, 1, 1}, {-7, -3, 2, -1, -4}};
  for (const Case& k : cases) {
    mp_int_set_value(a, k.a);
    mp_int_set_value(b, k.b);
    BigInt* r = allocBigInt();
    EXPECT_EQ(mp_int_div(a, b, c, r), MP_OK);
    EXPECT_EQ(mpz_get_si(c), k.q) << k.a << " / " << k.b;
    EXPECT_EQ(mpz_get_si(r), k.r) << k.a << " % " << k.b;
    EXPECT_EQ(mp_int_mod(a, b, c), MP_OK);
    EXPECT_EQ(mpz_get_si(c), k.mod) << k.a << " mod " << k.b;
    freeBigInt(r);
  }
  // A zero divisor is reported and leaves the outputs as they were.
  mp_int_set_value(a, 5);
  mp_int_zero(b);
  // 42 is a marker: it must still be there after three refused calls. The remainder output may be
  // null when it is not wanted.
  mp_int_set_value(c, 42);
  EXPECT_EQ(mp_int_div(a, b, c, nullptr), MP_UNDEF);
  EXPECT_EQ(mp_int_mod(a, b, c), MP_UNDEF);
  EXPECT_EQ(mp_int_div_value(a, 0, c, nullptr), MP_UNDEF);
  EXPECT_EQ(mpz_get_si(c), 42);
  // The small operand may be negative: 5 - (-10) is 15, and adding -10 to 5 gives -5.
  mp_int_sub_value(a, -10, c);
  EXPECT_EQ(mpz_get_si(c), 15);
  mp_int_add_value(a, -10, c);
  EXPECT_EQ(mpz_get_si(c), -5);
  freeBigInt(c);
  freeBigInt(b);
  freeBigInt(a);
}

// Every routine gives back what it takes: the pools end where they began.
TEST_F(MpfArithTest, HundredThousandOperationsLeaveThePoolsBalanced) {
  // A constant cached for the first time after the counts were taken would look like a leaked
  // record, so the functions used later run once here.
  Owned warm = own(mpf_sqrt(num("2").get()));  // caches and pools filled before counting
  own(mpf_exp(num("0.5").get()));
  own(mpf_sine(num("0.5").get()));
  own(mpf_log(num("0.5").get()));
  own(mpf_cosine(num("0.5").get()));
  own(mpf_atan(num("0.5").get()));
  Owned acc = num("0.1");
  Owned step = num("1.000001");
  auto operation = [&](int i) {
    // Steps 0 to 3 undo one another: ((acc + s) * s / s) - s is acc again, apart from truncation.
    // The accumulator therefore stays near 0.1 however long the loop runs, instead of drifting out
    // of range.
    switch (i % 10) {
      case 0: add_mpf_to(acc.get(), step.get()); break;
      case 1: mul_mpf_by(acc.get(), step.get()); break;
      case 2: div_mpf_by(acc.get(), step.get()); break;
      case 3: sub_mpf_from(acc.get(), step.get()); break;
      case 4: freeMpf(mod_mpf(acc.get(), step.get(), nullptr)); break;
      case 5: freeMpf(mpf_round(acc.get(), nullptr)); break;
      case 6: (void)mpf_compare(acc.get(), step.get()); break;
      case 7: freeMpf(mpf_sqrt(acc.get())); break;
      case 8: {
        std::string t = mpft::text(acc.get());
        // The record allocated for the parse is released through the returned pointer, so this
        // step takes one record and gives one back.
        freeMpf(string_to_mpf(t.c_str(), allocMpf()));
        break;
      }
      default: freeMpf(mpf_pow_int(step.get(), nullptr, 7)); break;
    }
  };
  // Each operation once first: the pools hold what the most any of them takes at once.
  for (int i = 0; i < 10; ++i) operation(i);
  const uint32_t mpfFree = mpfPoolFreeCount(), bigFree = bigIntPoolFreeCount();
  for (int i = 0; i < 100000; ++i) operation(i);
  for (int i = 0; i < 200; ++i) {
    // The loop above ran 10000 whole cycles of ten, so acc is back near 0.1, a positive argument
    // for the logarithm.
    freeMpf(mpf_log(acc.get()));
    freeMpf(mpf_cosine(acc.get()));
    freeMpf(mpf_atan(acc.get()));
  }
  // The counts must match exactly: even one record kept anywhere in the loops would leave a
  // difference.
  EXPECT_EQ(mpfPoolFreeCount(), mpfFree);
  EXPECT_EQ(bigIntPoolFreeCount(), bigFree);
}

}  // namespace
