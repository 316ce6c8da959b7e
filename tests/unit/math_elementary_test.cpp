// The element-wise scheme of the elementary builtins by kind, with NaN, -0 and infinities; the
// log and poly maintainer modes; the ends of the factorial table.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include "library/builtins/builtin_index.h"
#include "runtime/frames/bftable.h"
#include "runtime/frames/builtin_descriptors.h"
#include "core/symbols.h"
#include "library/math/elementary_bf.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

// Checks the elementary builtins by calling their bodies directly and comparing a text rendering
// of the result, so kind, shape and values are tested together. Table-driven tests cover accepted
// and refused arguments; smaller ones cover returned identity and exact big-integer results. The
// log and poly tests build a record through the maintainer, spawn a parameterised one from it,
// change attributes in place and run the body with the record's own attribute values. Records and
// refused parameter vectors are released by hand, while the fixture calls cleanTempMats after each
// test.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// "kind rxc: elements" (complex: real parts | imaginary parts); -0 and NaN spelled out.
std::string describeElements(Value* m) {
  // The kind name comes first, so a result with the right numbers but the wrong kind still fails.
  // Storage depends on l2type: integers and bytes have their own arrays, complex values keep two
  // separate parts, and everything else is read from rdata.
  std::string s = std::string(getdatatypestr(m->l2type)) + " " + std::to_string(m->nrows) + "x" +
                  std::to_string(m->ncols) + ":";
  auto num = [&s](double v) {
    char buf[32];
    // NaN is tested first because printf may print its sign on some platforms. Other values are
    // cut to ten significant digits, which is the precision the string comparisons work to.
    if (std::isnan(v)) snprintf(buf, sizeof buf, " nan");
    else if (v == 0 && std::signbit(v)) snprintf(buf, sizeof buf, " -0");
    else snprintf(buf, sizeof buf, " %.10g", v);
    s += buf;
  };
  switch (m->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR:
      for (uint32_t i = 0; i < m->len; ++i) num(intData(m)[i]);
      break;
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      for (uint32_t i = 0; i < m->len; ++i) num(byteData(m)[i]);
      break;
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      for (uint32_t i = 0; i < m->len; ++i) num(compParts(m)->re->rdata[i]);
      s += " |";
      for (uint32_t i = 0; i < m->len; ++i) num(compParts(m)->im->rdata[i]);
      break;
    default:
      for (uint32_t i = 0; i < m->len; ++i) num(m->rdata[i]);
  }
  return s;
}

Value* cmpl(double re, double im) { return newCompScalarMat(re, im); }

class ElementaryTest : public ::testing::Test {
 protected:
  void SetUp() override { initVelmoForTests(); }
  void TearDown() override { cleanTempMats(); }
};

using Body = Value* (*)(Value*, Vector*, PcNode*);

// Each argument comes from a callable, so it is built just before its own call. The rows pin where
// a result changes kind: ln of 1 and -1 gives a complex matrix because ln(-1) is 0 + πi, while
// log10 of 0 stays real at -inf. Halves round to even, so 2.5 becomes 2 and -0.5 becomes -0. 170!
// is about 7.26e306 and still fits a double; 171! does not and yields inf.
TEST_F(ElementaryTest, SchemeByKindAndFamily) {
  struct Case {
    const char* name;
    Body body;
    std::function<Value*()> make;
    const char* want;
  } cases[] = {
      {"sin", sin_bf, [] { return vt::realMat(1, 4, {-0.0, kInf, kNaN, 2}); },
       "real matrix 1x4: -0 nan nan 0.9092974268"},
      {"sin", sin_bf, [] { return vt::intMat(1, 2, {0, 2}); }, "real matrix 1x2: 0 0.9092974268"},
      {"sin", sin_bf, [] { return vt::byteMat(1, 2, {0, 1}, true); }, "real matrix 1x2: 0 0.8414709848"},
      {"sin", sin_bf, [] { return newRngMat(1, 3, 0, 1); }, "real matrix 1x3: 0 0.8414709848 0.9092974268"},
      {"sin", sin_bf, [] { return cmpl(0, 2); }, "complex scalar 1x1: 0 | 3.626860408"},
      // A NaN element sends a whole matrix to the complex path.
      {"sqrt", sqrt_bf, [] { return vt::realMat(1, 2, {4, kNaN}); }, "complex matrix 1x2: 2 0 | 0 nan"},
      {"sqrt", sqrt_bf, [] { return vt::realMat(1, 3, {-0.0, 4, kInf}); }, "real matrix 1x3: -0 2 inf"},
      {"sqrt", sqrt_bf, [] { return newRealScalarMat(-kInf); }, "complex scalar 1x1: 0 | inf"},
      {"ln", ln_bf, [] { return newRealScalarMat(0); }, "complex scalar 1x1: -inf | 0"},
      {"ln", ln_bf, [] { return vt::intMat(1, 2, {1, -1}); }, "complex matrix 1x2: 0 0 | 0 3.141592654"},
      {"ln", ln_bf, [] { return newRealScalarMat(kInf); }, "real scalar 1x1: inf"},
      {"log10", log10_bf, [] { return vt::realMat(1, 2, {0, 100}); }, "real matrix 1x2: -inf 2"},
      {"cbrt", cbrt_bf, [] { return vt::realMat(1, 3, {-8, -0.0, -kInf}); }, "real matrix 1x3: -2 -0 -inf"},
      {"abs", abs_bf, [] { return vt::intMat(1, 2, {INT32_MIN, -3}); }, "integer matrix 1x2: -2147483648 3"},
      {"abs", abs_bf, [] { return vt::realMat(1, 2, {-0.0, -kInf}); }, "real matrix 1x2: 0 inf"},
      {"abs", abs_bf, [] { return cmpl(3, -4); }, "real scalar 1x1: 5"},
      {"sign", sign_bf, [] { return vt::realMat(1, 4, {-0.0, kNaN, -kInf, 2}); }, "real matrix 1x4: 0 0 -1 1"},
      {"sign", sign_bf, [] { return vt::byteMat(1, 2, {0, 7}); }, "binary matrix 1x2: 0 1"},
      {"sign", sign_bf, [] { return vt::bigIntsOf(1, 2, {"-99999999999999999999", "0"}); }, "real matrix 1x2: -1 0"},
      {"arg", arg_bf, [] { return vt::realMat(1, 4, {0, 2, -2, kNaN}); },
       "real matrix 1x4: nan 0 3.141592654 3.141592654"},
      {"round", round_bf, [] { return vt::realMat(1, 4, {2.5, -0.5, kInf, kNaN}); }, "real matrix 1x4: 2 -0 inf nan"},
      {"ceil", ceil_bf, [] { return cmpl(-0.5, 1.5); }, "complex scalar 1x1: -0 | 2"},
      {"factorial", factorial_bf, [] { return vt::byteMat(1, 3, {0, 170, 171}); },
       "real matrix 1x3: 1 7.257415615e+306 inf"},
      {"factorial", factorial_bf, [] { return vt::intMat(1, 2, {1, 2147483647}); }, "real matrix 1x2: 1 inf"},
  };
  // The bodies in this table run with null attributes and a null node. The comparison is by string
  // content, since one side is a std::string.
  for (const Case& c : cases) EXPECT_EQ(c.want, describeElements(c.body(c.make(), nullptr, nullptr))) << c.name;
}

// One unsuitable element refuses a whole list, as with the string beside -1 for abs. For factorial
// the refused real 2147483648 lies one past the largest 32-bit integer, while the integer
// 2147483647 is accepted in the table above and gives inf.
TEST_F(ElementaryTest, RefusedKindsNameTheBuiltin) {
  struct Case {
    const char* name;
    Body body;
    std::function<Value*()> make;
  } cases[] = {
      {"sin", sin_bf, [] { return newStrMatCopy("a"); }},
      {"sin", sin_bf, [] { return theEmptyMat(); }},
      {"cbrt", cbrt_bf, [] { return cmpl(1, 1); }},
      {"sign", sign_bf, [] { return cmpl(1, 1); }},
      {"sign", sign_bf, [] { return newUpperMat(2); }},
      {"abs", abs_bf, [] { return vt::listOf({newRealScalarMat(-1), newStrMatCopy("a")}); }},
      {"factorial", factorial_bf, [] { return newRealScalarMat(kNaN); }},
      {"factorial", factorial_bf, [] { return newRealScalarMat(2147483648.0); }},
      {"factorial", factorial_bf, [] { return vt::bigIntsOf(1, 1, {"-1"}); }},
      {"round", round_bf, [] { return vt::listOf({newRealScalarMat(1)}); }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(endsWithError([&] { c.body(c.make(), nullptr, nullptr); })) << c.name;
    // The two spaces after "in" belong to the expected text. The builtin's name is the only part
    // that varies between rows.
    EXPECT_EQ(std::string("   Error: in  while calling '") + c.name + "' argument not in domain",
              lastErrorMessage());
    // Runs only after the message has been checked, and keeps one refused call's temporaries from
    // piling up into the next. Building arguments lazily matters here: values made before the loop
    // would not outlive this call.
    cleanTempMats();
  }
}

// These comparisons are of pointers, not contents: the builtin hands back its argument, so a
// caller must not treat the result as a fresh copy it may alter.
TEST_F(ElementaryTest, RoundingReturnsWholeKindsThemselves) {
  Value* ints = vt::intMat(1, 2, {1, 2});
  EXPECT_EQ(ints, round_bf(ints, nullptr, nullptr));
  Value* bytes = vt::byteMat(1, 2, {1, 2});
  EXPECT_EQ(bytes, ceil_bf(bytes, nullptr, nullptr));
  EXPECT_EQ(bytes, abs_bf(bytes, nullptr, nullptr));
}

// 25! is about 1.55e25, far beyond 2^53, so the decimal text is compared; going through a double
// could hide lost digits.
TEST_F(ElementaryTest, BigIntegerFactorialIsExact) {
  Value* f = factorial_bf(vt::bigIntsOf(1, 2, {"25", "0"}), nullptr, nullptr);
  EXPECT_EQ("15511210043330985984000000", vt::bigIntText(f, 0));
  EXPECT_EQ("1", vt::bigIntText(f, 1));
}

// A new record from the list line of the registered builtin.
Bfunc* builtRecord(int index) { return bfOf(getBf(index))->maintainer(BF_BUILD, nullptr, nullptr); }
// Reads the first attribute value, which for log is the base.
Value* attr0(Bfunc* f) { return static_cast<Value*>(elementAt(f->attrValues, 0)); }
Vector* parmsOf(Value* v) {
  Vector* p = newVector(1);
  appendMatVecEntry(p, v);
  return p;
}

TEST_F(ElementaryTest, LogBaseIsSpawnedAndSetWithinItsDomain) {
  Bfunc* log = builtRecord(BF_INDEX_log);
  ASSERT_NE(nullptr, log);
  EXPECT_EQ(1u, log->ninputs);
  EXPECT_EQ(1u, log->nparams);
  EXPECT_DOUBLE_EQ(M_E, attr0(log)->rdata[0]);
  // Spawning: a positive real scalar other than 1; an integer converts.
  for (Value* bad : {newRealScalarMat(1), newRealScalarMat(0), newRealScalarMat(kNaN),
                      newStrMatCopy("a"), vt::realMat(1, 2, {2, 3})}) {
    // A refused spawn leaves the parameter vector with the caller, so it is freed here together
    // with its matrix. After a successful spawn the test does not free the vector.
    Vector* p = parmsOf(bad);
    EXPECT_EQ(nullptr, log->maintainer(BF_SPAWN, log, p)) << describeElements(bad);
    freeVector(p, ucFreeMatrix);
  }
  Bfunc* lg = log->maintainer(BF_SPAWN, log, parmsOf(newIntScalarMat(2)));
  ASSERT_NE(nullptr, lg);
  // Base 2 of -8 is (ln 8 + πi) / ln 2, that is 3 and 3.14159 / 0.693147 = 4.53236.
  EXPECT_EQ("complex scalar 1x1: 3 | 4.532360142",
            describeElements(lg->body(newRealScalarMat(-8), lg->attrValues, nullptr)));
  // Setting by name.
  index_t base = findFieldIndexByStr("base");
  EXPECT_EQ(nullptr, log->maintainer(BF_CHANGE, log, nullptr, newRealScalarMat(1), base));
  EXPECT_EQ(nullptr, log->maintainer(BF_CHANGE, log, nullptr, newStrMatCopy("a"), base));
  // The value 10 is a valid base, so this refusal comes from the field index alone.
  EXPECT_EQ(nullptr, log->maintainer(BF_CHANGE, log, nullptr, newRealScalarMat(10), base + 1));
  // Success returns the same record, changed in place; the next check reads the new base from its
  // attribute values, ln 100 / ln 10 = 2.
  EXPECT_EQ(log, log->maintainer(BF_CHANGE, log, nullptr, newIntScalarMat(10), base));
  EXPECT_EQ("real scalar 1x1: 2", describeElements(log_bf(newRealScalarMat(100), log->attrValues, nullptr)));
  freeBfunc(lg);
  // The names vector is released separately, once, through the built record and after the spawned
  // one is gone.
  freeVector(log->attrNames, nullptr);
  // Built outside the registry, which would keep it for the session: its input goes with it.
  log->ownsInputs = 1;
  freeBfunc(log);
}

TEST_F(ElementaryTest, PolyBodyFollowsItsCoefficients) {
  Bfunc* poly = builtRecord(BF_INDEX_poly);
  ASSERT_NE(nullptr, poly);
  // Without spawned coefficients the polynomial evaluates to 1 at 5.
  EXPECT_EQ("real scalar 1x1: 1", describeElements(poly->body(newRealScalarMat(5), poly->attrValues, nullptr)));
  Bfunc* p = poly->maintainer(BF_SPAWN, poly, parmsOf(vt::intMat(1, 3, {1, 2, 3})));
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(rePoly_bf, p->body);
  // Coefficients run from the constant term upwards: 1 + 2·2 + 3·4 = 17 at 2, and 1 + 2 + 3 = 6 at
  // 1.
  EXPECT_EQ("real matrix 1x2: 17 6", describeElements(p->body(vt::realMat(1, 2, {2, 1}), p->attrValues, nullptr)));
  index_t coeff = findFieldIndexByStr("coeff");
  // Complex coefficients switch the body, real ones switch it back.
  EXPECT_EQ(p, p->maintainer(BF_CHANGE, p, nullptr, cmpl(0, 1), coeff));
  // The body depends on the kind of the current coefficients, so callers must fetch it from the
  // record again after a change. The single coefficient i then gives the constant i at any point,
  // here 7.
  EXPECT_NE(rePoly_bf, p->body);
  EXPECT_EQ("complex scalar 1x1: 0 | 1", describeElements(p->body(newRealScalarMat(7), p->attrValues, nullptr)));
  // A range counts as real coefficients, so it also selects the real body.
  EXPECT_EQ(p, p->maintainer(BF_CHANGE, p, nullptr, newRngMat(1, 2, 1, 1), coeff));
  EXPECT_EQ(rePoly_bf, p->body);
  EXPECT_EQ(nullptr, p->maintainer(BF_CHANGE, p, nullptr, newStrMatCopy("a"), coeff));
  Vector* bad = parmsOf(newStrMatCopy("a"));
  EXPECT_EQ(nullptr, poly->maintainer(BF_SPAWN, poly, bad));
  freeVector(bad, ucFreeMatrix);
  // The spawned record goes first, then the built record's names, then the built record itself,
  // the same order as in the log test.
  freeBfunc(p);
  freeVector(poly->attrNames, nullptr);
  freeBfunc(poly);
}

}  // namespace
