// Conversions between kinds: element rules, accepted kinds and the conversion error.
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstring>
#include "core/exits.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/convert.h"
#include "values/mpfconv.h"
#include "values/memory.h"

using namespace vt;

namespace {

// Converts values of many kinds and compares the elements, or the text, with exact expectations.
// The scalar double-to-int and double-to-byte rules are pinned first and then serve as the
// reference for whole matrices. Each target kind accepts its own set of sources. A refused source
// ends in CommandLoopJump with a message naming source and target, except in the lossless
// big-integer conversion, which returns null instead. Sources are built by hand where a kind has
// special storage, such as band, sparse and mpf.
class ConvertTest : public vt::ValuesTest {};

// Takes the converter as a function pointer so one helper serves all targets. The message is
// written before the jump, which is why it can be looked up once the exception has been caught.
void expectConvertError(Value* (*convert)(Value*), Value* v, const std::string& message) {
  EXPECT_THROW(convert(v), CommandLoopJump) << message;
  EXPECT_TRUE(recentLinesContain("Error: " + message)) << message;
}

}  // namespace

TEST_F(ConvertTest, ScalarRulesForIntsAndBytes) {
  EXPECT_EQ(dbl_to_int32(2.9), 2);
  EXPECT_EQ(dbl_to_int32(-2.9), -2);
  // Truncation comes before the range test, so 2147483647.9 still fits, while 2147483648.0 on the
  // line after next does not and gives INT32_MIN.
  EXPECT_EQ(dbl_to_int32(2147483647.9), 2147483647);
  EXPECT_EQ(dbl_to_int32(-2147483648.9), INT32_MIN);
  EXPECT_EQ(dbl_to_int32(2147483648.0), INT32_MIN);
  EXPECT_EQ(dbl_to_int32(NAN), INT32_MIN);
  EXPECT_EQ(dbl_to_int32(-INFINITY), INT32_MIN);
  // The value is truncated and its low 8 bits kept: 300 - 256 = 44, and -1 becomes 255.
  EXPECT_EQ(dbl_to_byte(300.7), 44);
  EXPECT_EQ(dbl_to_byte(-1.0), 255);
  EXPECT_EQ(dbl_to_byte(-0.9), 0);
  // 32767 is the largest value whose low byte is taken, here 255. From 32768 up the result is 0,
  // whatever the low byte.
  EXPECT_EQ(dbl_to_byte(32767.5), 255);
  EXPECT_EQ(dbl_to_byte(-32768.0), 0);
  EXPECT_EQ(dbl_to_byte(32768.0), 0);
  EXPECT_EQ(dbl_to_byte(NAN), 0);
}

TEST_F(ConvertTest, ToRealFromEveryNumericKind) {
  Value* r = convToDb(intMat(2, 2, {1, -2, 3, INT32_MIN}));
  EXPECT_EQ(r->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(r->nrows, 2u);
  EXPECT_EQ(doubles(r), (std::vector<double>{1, -2, 3, -2147483648.0}));
  EXPECT_EQ(doubles(convToDb(byteMat(1, 3, {0, 7, 255}))), (std::vector<double>{0, 7, 255}));
  EXPECT_EQ(convToDb(newIntScalarMat(5))->l2type, L2_REAL_SCALAR);

  // Each range element is start + k*step computed once, not by repeated addition.
  Value* rng = newRngMat(1, 4, 0.0, 0.1);
  // The expected numbers are formed in long double and rounded to double once at the end. The
  // comparison is exact, so a difference in the last bit would fail.
  std::vector<double> want;
  for (int k = 0; k < 4; ++k) want.push_back(static_cast<double>(0.0L + k * static_cast<long double>(0.1)));
  EXPECT_EQ(doubles(convToDb(rng)), want);

  Value* upper = newUpperMat(2);
  upper->rdata[0] = 1;
  upper->rdata[1] = 2;
  upper->rdata[3] = 4;
  reset_pm(upper);
  Value* plain = convToDb(upper);
  EXPECT_EQ(plain->l2type, L2_REAL_MATRIX);
  // A plain real matrix carries no extra data, so nothing of the triangular form may remain.
  EXPECT_EQ(plain->xdata, nullptr);
  EXPECT_EQ(doubles(plain), (std::vector<double>{1, 2, 0, 4}));

  // A power of two has an exact double, so equality can be tested even at this size.
  Value* big = bigIntsOf(1, 2, {"-12", "1267650600228229401496703205376"});  // 2^100
  EXPECT_EQ(doubles(convToDb(big)), (std::vector<double>{-12, std::ldexp(1.0, 100)}));
  Value* mpf = allocMpfMat(1, 2);
  // 3 * 2^-1 = 1.5. The element after it needs no mantissa, since its kind alone makes it minus
  // infinity.
  setMpf(mpfAt(mpf, 0), 3, -1);
  mpfAt(mpf, 1)->kind = MPF_NINF;
  std::vector<double> got = doubles(convToDb(mpf));
  EXPECT_EQ(got[0], 1.5);
  EXPECT_EQ(got[1], -INFINITY);

  // Blanks around the number are accepted.
  Value* s = convToDb(newStrMatCopy(" 2.5e1 "));
  EXPECT_EQ(s->l2type, L2_REAL_SCALAR);
  EXPECT_EQ(s->rdata[0], 25.0);
}

TEST_F(ConvertTest, ToRealFromBandAndSparse) {
  Value* band = newBandMat(3, 1, 0);  // diagonal and one sub-diagonal
  // element (i, j) at (ku - (j - i)) * n + j
  band->rdata[0] = 1;  // (0,0)
  band->rdata[1] = 2;  // (1,1)
  band->rdata[2] = 3;  // (2,2)
  // With ku = 0 and n = 3, element (1,0) is at (0 - (0 - 1)) * 3 + 0 = 3. The last slot, 5, would
  // belong to row 3, which does not exist, and stays unset.
  band->rdata[3 + 0] = 4;  // (1,0)
  band->rdata[3 + 1] = 5;  // (2,1)
  EXPECT_EQ(doubles(convToDb(band)), (std::vector<double>{1, 0, 0, 4, 2, 0, 0, 5, 3}));

  Value* sp = newSparseMat(2, 3, 0);
  SparseMatrix* s = static_cast<SparseMatrix*>(sp->xdata);
  s->counts[1] = 1;
  s->indices[1] = static_cast<int32_t*>(m_malloc(sizeof(int32_t)));
  s->values[1] = static_cast<double*>(m_malloc(sizeof(double)));
  s->indices[1][0] = 2;
  s->values[1][0] = 9.5;
  EXPECT_EQ(doubles(convToDb(sp)), (std::vector<double>{0, 0, 0, 0, 0, 9.5}));
}

TEST_F(ConvertTest, ToIntTruncatesAndWraps) {
  EXPECT_EQ(ints(convToIntMat(realMat(1, 4, {1.9, -1.9, NAN, 3e10}))),
            (std::vector<int32_t>{1, -1, INT32_MIN, INT32_MIN}));
  Value* s = convToIntMat(newRealScalarMat(-7.5));
  EXPECT_EQ(s->l2type, L2_INT_SCALAR);
  EXPECT_EQ(intData(s)[0], -7);
  // The elements are 0.5, 1.75 and 3.0; each is computed in full and then truncated, giving 0, 1,
  // 3.
  EXPECT_EQ(ints(convToIntMat(newRngMat(1, 3, 0.5, 1.25))), (std::vector<int32_t>{0, 1, 3}));
  EXPECT_EQ(ints(convToIntMat(byteMat(1, 2, {200, 1}))), (std::vector<int32_t>{200, 1}));
  // Out of the 32-bit range a big integer gives -2147483648, as a double does.
  EXPECT_EQ(ints(convToIntMat(bigIntsOf(1, 4, {"1099511627781", "-4294967299", "-77", "2147483647"}))),
            (std::vector<int32_t>{INT32_MIN, INT32_MIN, -77, INT32_MAX}));
  Value* mpf = allocMpfMat(1, 2);
  setMpf(mpfAt(mpf, 0), 79, -3);  // 9.875
  // The negative twin shows truncation toward zero: rounding down would give -10.
  setMpf(mpfAt(mpf, 1), -79, -3);
  EXPECT_EQ(ints(convToIntMat(mpf)), (std::vector<int32_t>{9, -9}));
  // An integer source is accepted here, whereas the mpf and big-integer conversions refuse their
  // own kind.
  Value* copy = convToIntMat(newIntScalarMat(4));
  EXPECT_EQ(intData(copy)[0], 4);
  EXPECT_EQ(intData(convToIntMat(newStrMatCopy("42")))[0], 42);
  // A real matrix is converted by vectors and a tail: every place of a vector and of the tail
  // meets each hostile element, and each element is its scalar rule's.
  const double hostile[] = {NAN, -NAN, INFINITY, -INFINITY, 0.0, -0.0, 0x1p-1074, -0x1p-1074, -0.99, 0.5,
                            2147483647.9, 2147483648.0, -2147483648.9, -2147483649.0, 1e300, -7.5, 12345.75};
  const uint32_t kinds = sizeof hostile / sizeof hostile[0];
  // The lengths fall below, on and just above multiples of 8, so there are runs with no full
  // vector, with no tail and with both; the last adds a long run.
  for (uint32_t n : {1u, 2u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 25u, 4096u + 19u}) {
    // Rotating the list moves each hostile value through the positions, so none is tested in one
    // place only.
    for (uint32_t shift = 0; shift < kinds; ++shift) {
      Value* x = allocRealMat(n, 1, n);
      for (uint32_t k = 0; k < n; ++k) x->rdata[k] = hostile[(k + shift) % kinds];
      const std::vector<int32_t> got = ints(convToIntMat(x));
      // ASSERT stops at the first mismatch instead of reporting thousands of elements.
      for (uint32_t k = 0; k < n; ++k) ASSERT_EQ(got[k], dbl_to_int32(x->rdata[k])) << "n " << n << " at " << k;
    }
  }
  // A triangular matrix is refused here though the real conversion takes it, and the message calls
  // it a real matrix.
  expectConvertError(convToIntMat, newUpperMat(2), "failed to convert real matrix to integer matrix");
  expectConvertError(convToIntMat, newCompScalarMat(1, 2),
                     "failed to convert complex scalar to integer matrix");
}

TEST_F(ConvertTest, ToByteOnlyFromRealsRangesAndStrings) {
  // The low byte of 40000 is 64, so the expected 0 shows that the out-of-range rule applies and
  // not a plain wrap.
  EXPECT_EQ(bytes(convToByteMat(realMat(1, 4, {300.7, -1, 40000, NAN}))), (std::vector<int>{44, 255, 0, 0}));
  Value* s = convToByteMat(newRealScalarMat(65));
  EXPECT_EQ(s->l2type, L2_BYTE_MATRIX);
  EXPECT_EQ(s->len, 1u);
  // The third element is 256, which wraps to 0.
  EXPECT_EQ(bytes(convToByteMat(newRngMat(1, 3, 254, 1))), (std::vector<int>{254, 255, 0}));
  Value* text = convToByteMat(newStrMatCopy("AB"));
  EXPECT_EQ(text->nrows, 1u);
  EXPECT_EQ(bytes(text), (std::vector<int>{65, 66}));
  // Empty text becomes the shared empty value, not a byte matrix of length 0.
  EXPECT_EQ(convToByteMat(newStrMatCopy("")), theEmptyMat());
  expectConvertError(convToByteMat, intMat(1, 2, {1, 2}), "failed to convert integer matrix to byte matrix");
}

TEST_F(ConvertTest, ToMpfIsExact) {
  Value* m = convToMpf(realMat(1, 2, {0.1, -3}));
  EXPECT_EQ(m->l2type, L2_MPF);
  // The double nearest 0.1 is exactly 3602879701896397 * 2^-55. The mantissa is odd because
  // factors of two are moved to the exponent, so this is its one form.
  EXPECT_EQ(mpz_get_si(mpfAt(m, 0)->mantissa), 3602879701896397);
  EXPECT_EQ(mpfAt(m, 0)->exponent, -55);
  EXPECT_EQ(mpz_get_si(mpfAt(m, 1)->mantissa), -3);
  EXPECT_EQ(mpfAt(m, 1)->exponent, 0);
  Value* i = convToMpf(intMat(1, 2, {12, 0}));
  EXPECT_EQ(mpz_get_si(mpfAt(i, 0)->mantissa), 3);  // trailing zero bits move to the exponent
  EXPECT_EQ(mpfAt(i, 0)->exponent, 2);
  EXPECT_EQ(mpz_sgn(mpfAt(i, 1)->mantissa), 0);
  Value* special = convToMpf(realMat(1, 2, {NAN, -INFINITY}));
  EXPECT_EQ(mpfAt(special, 0)->kind, MPF_NAN);
  EXPECT_EQ(mpfAt(special, 1)->kind, MPF_NINF);
  Value* one = convToMpf(newIntScalarMat(1));
  EXPECT_EQ(one->l2type, L2_MPF);
  EXPECT_EQ(one->len, 1u);
  EXPECT_EQ(mpf_to_double(mpfAt(convToMpf(bigIntsOf(1, 1, {"-40"})), 0)), -40.0);
  // The message names the same kind twice, because a value that is already mpf is refused rather
  // than copied.
  expectConvertError(convToMpf, allocMpfMat(1, 1),
                     "failed to convert multiprecision floating point number to multiprecision "
                     "floating point number");
}

TEST_F(ConvertTest, ToMpfReadsNumberTexts) {
  // Prefixes select the base and fractions work in them: 0b101.01 is 5 + 1/4. A leading 0 means
  // octal, so 017 is 15, but 08 is not valid octal and reads as decimal 8. Text that is no number
  // gives 0 without an error.
  struct Case { const char* text; double value; } cases[] = {
      {"0x1.8", 1.5}, {"0b101.01", 5.25}, {"017", 15}, {"1.5e3", 1500}, {"-2", -2},
      {".25", 0.25}, {"2.5E-1", 0.25}, {"08", 8}, {"abc", 0}};
  for (const Case& c : cases) {
    Value* m = convToMpf(newStrMatCopy(c.text));
    ASSERT_EQ(m->len, 1u) << c.text;
    EXPECT_EQ(mpf_to_double(mpfAt(m, 0)), c.value) << c.text;
  }
}

TEST_F(ConvertTest, ToBigIntTruncatesTowardZero) {
  Value* b = convToBigInt(realMat(1, 4, {2.7, -2.7, 1e300, INFINITY}));
  EXPECT_EQ(b->l2type, L2_BIGINT);
  EXPECT_EQ(bigIntText(b, 0), "2");
  EXPECT_EQ(bigIntText(b, 1), "-2");
  // 1e300 as a double is a whole number, so it survives the round trip exactly. Infinity has no
  // integer form and becomes 0.
  EXPECT_EQ(mpz_get_d(bigIntAt(b, 2)), 1e300);
  EXPECT_EQ(bigIntText(b, 3), "0");
  Value* mpf = allocMpfMat(1, 2);
  setMpf(mpfAt(mpf, 0), -5, -1);  // -2.5
  mpfAt(mpf, 1)->kind = MPF_NAN;
  Value* fromMpf = convToBigInt(mpf);
  EXPECT_EQ(bigIntText(fromMpf, 0), "-2");
  EXPECT_EQ(bigIntText(fromMpf, 1), "0");
  EXPECT_EQ(bigIntText(convToBigInt(byteMat(1, 1, {200})), 0), "200");
  // The same prefixes apply, and the last text, too long for 64 bits, keeps all its digits.
  struct Case { const char* text; const char* value; } cases[] = {
      {"0x1F", "31"}, {"010", "8"}, {"0b11", "3"}, {"-12", "-12"}, {"123456789012345678901", "123456789012345678901"}};
  for (const Case& c : cases) EXPECT_EQ(bigIntText(convToBigInt(newStrMatCopy(c.text)), 0), c.value) << c.text;
  expectConvertError(convToBigInt, bigIntsOf(1, 1, {"1"}),
                     "failed to convert arbitrary precision integer to arbitrary precision integer");
  expectConvertError(convToBigInt, newSymmMat(2), "failed to convert real matrix to arbitrary precision integer");
}

TEST_F(ConvertTest, ToBigIntWithoutLossRefusesFractions) {
  // The elements run 1, 1.5, 2 and so on; one fraction makes the whole conversion return null.
  EXPECT_EQ(convToBigInt_noloss(newRngMat(1, 5, 1, 0.5)), nullptr);
  EXPECT_EQ(convToBigInt_noloss(realMat(1, 2, {1, 2.5})), nullptr);
  EXPECT_EQ(convToBigInt_noloss(realMat(1, 2, {1, NAN})), nullptr);
  // Strings and big integers give null even for whole numbers, so null means "not converted" and
  // not necessarily "has a fraction".
  EXPECT_EQ(convToBigInt_noloss(newStrMatCopy("12")), nullptr);
  EXPECT_EQ(convToBigInt_noloss(bigIntsOf(1, 1, {"1"})), nullptr);
  Value* half = allocMpfMat(1, 1);
  setMpf(mpfAt(half, 0), 5, -1);
  EXPECT_EQ(convToBigInt_noloss(half), nullptr);

  // Infinity is let through as 0, although NaN is refused above.
  Value* ok = convToBigInt_noloss(realMat(1, 3, {1, -2, INFINITY}));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(bigIntText(ok, 0), "1");
  EXPECT_EQ(bigIntText(ok, 1), "-2");
  EXPECT_EQ(bigIntText(ok, 2), "0");
  Value* rng = convToBigInt_noloss(newRngMat(1, 3, 4, -2));
  ASSERT_NE(rng, nullptr);
  EXPECT_EQ(bigIntText(rng, 2), "0");
  Value* whole = allocMpfMat(1, 1);
  // 3 * 2^4 = 48: a positive exponent means a whole number.
  setMpf(mpfAt(whole, 0), 3, 4);
  EXPECT_EQ(bigIntText(convToBigInt_noloss(whole), 0), "48");
}

TEST_F(ConvertTest, ToComplexAddsZeroImaginaryParts) {
  Value* c = convToCM(intMat(1, 2, {3, 4}));
  EXPECT_EQ(c->l2type, L2_COMPLEX_MATRIX);
  EXPECT_EQ(reParts(c), (std::vector<double>{3, 4}));
  EXPECT_EQ(imParts(c), (std::vector<double>{0, 0}));
  Value* s = convToCM(newRealScalarMat(2));
  EXPECT_EQ(s->l2type, L2_COMPLEX_SCALAR);
  // The real part is expanded to a plain matrix, so the triangular kind does not carry over into
  // the complex value.
  Value* upper = newUpperMat(2);
  upper->rdata[1] = 5;
  Value* u = convToCM(upper);
  EXPECT_EQ(compParts(u)->re->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(reParts(u), (std::vector<double>{0, 5, 0, 0}));
  expectConvertError(convToCM, newStrMatCopy("x"), "failed to convert string to complex matrix");
  expectConvertError(convToCM, theEmptyMat(), "failed to convert null to complex matrix");
}

TEST_F(ConvertTest, ConversionErrorNamesKindAndTarget) {
  expectConvertError(convToDb, listOf({newRealScalarMat(1)}), "failed to convert list to real matrix");
}

TEST_F(ConvertTest, ToStringByKind) {
  auto text = [](Value* m) { return std::string(strData(m), m->len); };
  // A real matrix gives a new string of length 0, whereas the two cases that follow give the
  // shared empty value.
  Value* e = convToString(realMat(2, 2, {1, 2, 3, 4}));
  EXPECT_EQ(e->l2type, L2_STRING);
  EXPECT_EQ(e->len, 0u);
  // The shape is shrunk by hand because newIntMat(1, 1) would return the scalar kind, which
  // converts to digits.
  Value* oneByOne = newIntMat(1, 2);  // an integer matrix kind holding one element
  oneByOne->ncols = 1;
  oneByOne->len = 1;
  EXPECT_EQ(convToString(oneByOne), theEmptyMat());
  EXPECT_EQ(convToString(newCompScalarMat(1, 1)), theEmptyMat());
  EXPECT_EQ(text(convToString(newIntScalarMat(7))), "7");
  EXPECT_EQ(text(convToString(newRealScalarMat(2.5))), "2.5");
  EXPECT_EQ(text(convToString(newRealScalarMat(-1.5e-300))), "-1.5e-300");
  // Plain bytes in a single row or column are taken as character codes, while binary ones are
  // written as the digits 0 and 1. A 2 x 2 byte block gives empty text.
  EXPECT_EQ(text(convToString(byteMat(2, 1, {'h', 'i'}))), "hi");
  EXPECT_EQ(text(convToString(byteMat(1, 3, {1, 0, 1}, true))), "101");
  EXPECT_EQ(convToString(byteMat(2, 2, {1, 2, 3, 4}))->len, 0u);
  Value* str = newStrMatCopy("same");
  // A string is returned as the same object, so the result may be the caller's own value.
  EXPECT_EQ(convToString(str), str);
  EXPECT_EQ(text(convToString(bigIntsOf(1, 1, {"-98765432109876543210"}))), "-98765432109876543210");
  Value* mpf = allocMpfMat(1, 1);
  setMpf(mpfAt(mpf, 0), 3, 0);
  EXPECT_EQ(text(convToString(mpf)), "3");
  mpfAt(mpf, 0)->kind = MPF_NINF;
  // The kind decides the text; the mantissa left from the 3 is cleared first.
  mpz_set_ui(mpfAt(mpf, 0)->mantissa, 0);
  EXPECT_EQ(text(convToString(mpf)), "-MPF_INF");
}

TEST_F(ConvertTest, MpfTextOfLongMantissaHasPrecisionDigits) {
  // 1/3 at 128 bits: too long for a double, so the digit form is used.
  Value* third = convToMpf(newStrMatCopy("0.333333333333333333333333333333333333333333"));
  Value* s = convToString(third);
  std::string t(strData(s), s->len);
  // Searching backward from position 0 makes this a prefix test. It stops short of the last
  // digits, where rounding to 128 bits may show.
  EXPECT_EQ(t.rfind("3.3333333333333333333333333333333", 0), 0u) << t;  // 128 bits: ~38 digits
  EXPECT_EQ(t.size(), 2u + 40u + 3u) << t;  // first digit, point, 40 digits, "E-1"
  EXPECT_EQ(t.substr(t.size() - 3), "E-1") << t;
}
