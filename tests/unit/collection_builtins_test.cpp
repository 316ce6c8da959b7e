// General builtins where the console cannot reach yet: spawning and setting parameters of
// predicates and sort, and the integer, byte and complex kinds no literal makes.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "runtime/frames/bfcall.h"
#include "runtime/frames/bftable.h"
#include "runtime/frames/builtin_descriptors.h"
#include "core/exits.h"
#include "core/symbols.h"
#include "support/command_fixtures.h"
#include "support/values_builders.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

// Tests here take a builtin by name, run it on values built in C++ and compare the result's kind,
// data or identity. A raised error comes back from call as null with its text, so a refusal can be
// tested like any other result. Configured copies come from spawn or cloneBfunc, and each is
// recorded in spawned_, which TearDown empties. Parameters are refused by a null result from spawn
// or changeBfParm, not by an error, so a spawned copy is checked for null before it is used.
class CollectionBuiltinsTest : public ParsedCommandTest {
 protected:
  static Value* builtin(const char* name) { return getBf(findBuiltin(findSymbolIndex(name))); }

  // The builtin's body run with the argument; the call's error message when it raises one.
  static Value* call(Bfunc* f, Value* arg, std::string* error = nullptr) {
    // callBf raises an error by throwing CommandLoopJump, and the message is read afterwards from
    // lastErrorMessage. Other exceptions are not caught here and pass on to the test.
    try {
      return callBf(f, arg, nullptr);
    } catch (const CommandLoopJump&) {
      if (error) *error = lastErrorMessage();
      return nullptr;
    }
  }
  static Value* call(const char* name, Value* arg, std::string* error = nullptr) {
    return call(bfOf(builtin(name)), arg, error);
  }
  // The answer is read by identity with the shared true value. A raised error comes back as null
  // and so counts as no, the same as a plain false.
  static bool answers(Bfunc* f, Value* arg) { return call(f, arg) == theTrueMat(); }
  static bool answers(const char* name, Value* arg) { return answers(bfOf(builtin(name)), arg); }

  // A configured copy made from the values (each linked into the parameter Vector), or null.
  static Bfunc* spawn(const char* name, std::initializer_list<Value*> values) {
    // The order of the values is the order of the builtin's parameters, and their number counts
    // too: _Rmn is refused with two values where it takes three.
    Vector* v = newVector(static_cast<uint32_t>(values.size()));
    for (Value* m : values) appendMatVecEntry(v, m);
    Bfunc* f = spawnBfByName(name, v);
    // A refused spawn gives null, which is left out so that TearDown frees real copies alone.
    if (f) spawned_.push_back(f);
    return f;
  }
  // Slots count from 0. They include values the builtin derives for itself, such as the codes of
  // sort in slots 4 and 5, past its three given parameters.
  static Value* attrOf(Bfunc* f, uint32_t k) { return static_cast<Value*>(elementAt(f->attrValues, k)); }

  // The list is static and outlives each test object, so it must be cleared after the frees or the
  // next test would free the same copies again. The copies go before the base fixture's own
  // TearDown runs.
  void TearDown() override {
    for (Bfunc* f : spawned_) freeBfunc(f);
    spawned_.clear();
    ParsedCommandTest::TearDown();
  }

  static inline std::vector<Bfunc*> spawned_;
};

Value* complexOf(double re, double im) { return newCompScalarMat(re, im); }

TEST_F(CollectionBuiltinsTest, ExactKindsCountKindsNotValues) {
  // Built as a 1 x 2 matrix and then shrunk, because newIntScalarMat would give the scalar kind.
  // With one element but the matrix kind, _I refuses it and _In takes it.
  Value* im1 = vt::intMat(1, 2, {1, 2});
  im1->nrows = im1->ncols = im1->len = 1;  // a one-element integer matrix, as kernels may leave one
  struct Case {
    const char* predicate;
    Value* value;
    bool yes;
  } cases[] = {
      {"_I", newIntScalarMat(3), true},
      {"_I", im1, false},
      {"_In", im1, true},
      {"_I2", vt::intMat(1, 2, {1, 2}), true},
      {"_I2", vt::realMat(1, 2, {1, 2}), false},
      {"_B", vt::byteMat(1, 1, {3}), true},
      {"_B", vt::byteMat(1, 1, {3}, true), false},
      {"_Bn", vt::byteMat(1, 3, {1, 0, 1}, true), false},
      {"_B22", vt::byteMat(2, 2, {1, 2, 3, 4}), true},
      {"_C", complexOf(1, INFINITY), true},
      {"_C", complexOf(1, NAN), false},
      {"_DC", complexOf(1, NAN), true},
      {"_Cn", complexOf(NAN, 0), false},
      {"_D", newIntScalarMat(1), false},
      {"_L", vt::bigIntsOf(1, 1, {"123456789012345678901234567890"}), true},
      {"_L", vt::bigIntsOf(1, 2, {"1", "2"}), false},
      // Whole numbers and reals over integer and byte kinds.
      {"_Z", newIntScalarMat(3), true},
      {"_Z2", vt::byteMat(1, 2, {7, 8}), true},
      {"_Zn", vt::intMat(2, 2, {1, 2, 3, 4}), true},
      {"_Zn", newIntScalarMat(3), false},
      {"_Znn", newIntScalarMat(3), true},
      {"_R", vt::bigIntsOf(1, 1, {"5"}), true},
      {"_R", vt::byteMat(1, 1, {200}), true},
      {"_R2", vt::intMat(2, 1, {1, 2}), true},
  };
  // Each kind answers for itself: an infinite part passes _C but a NaN part does not, while _DC
  // takes the NaN. An integer scalar fails _Zn, which wants a matrix kind, yet passes _Znn as a 1
  // x 1 square.
  for (const Case& c : cases) EXPECT_EQ(answers(c.predicate, c.value), c.yes) << c.predicate;
}

TEST_F(CollectionBuiltinsTest, SpawnedSizesAreStoredAsIntegers) {
  Bfunc* n = spawn("_In", {newRealScalarMat(2.9)});
  ASSERT_NE(n, nullptr);
  ASSERT_EQ(attrOf(n, 0)->l2type, L2_INT_SCALAR);
  // The size 2.9 is cut to 2, not rounded to 3, so the 2 x 1 matrix below fits and the one of
  // three elements does not.
  EXPECT_EQ(intData(attrOf(n, 0))[0], 2);
  EXPECT_TRUE(answers(n, vt::intMat(2, 1, {1, 2})));
  EXPECT_FALSE(answers(n, vt::intMat(1, 3, {1, 2, 3})));

  // 3.7 becomes 3, and the shape is tested rather than the count: nine bytes pass as 3 x 3 and
  // fail as 1 x 9.
  Bfunc* nn = spawn("_Bnn", {newRealScalarMat(3.7)});
  ASSERT_NE(nn, nullptr);
  EXPECT_TRUE(answers(nn, vt::byteMat(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9})));
  EXPECT_FALSE(answers(nn, vt::byteMat(1, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9})));

  // m and n of the mn shape: any whole one-element value, no sign test; 2.5 is refused.
  Bfunc* bmn = spawn("_Bmn", {vt::byteMat(1, 1, {2}), theEmptyMat()});
  ASSERT_NE(bmn, nullptr);
  ASSERT_EQ(attrOf(bmn, 0)->l2type, L2_INT_SCALAR);
  // The byte 2 was stored as the integer 2 for the rows, and the empty second parameter leaves the
  // columns free, so five of them are accepted.
  EXPECT_TRUE(answers(bmn, vt::byteMat(2, 5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(spawn("_Rmn", {newRealScalarMat(2.5), theEmptyMat(), theEmptyMat()}), nullptr);
  // Zero is a whole number and is accepted as a size, but a 1 x 1 value does not have zero rows.
  Bfunc* d0 = spawn("_Dmn", {newRealScalarMat(0), theEmptyMat()});
  ASSERT_NE(d0, nullptr);
  EXPECT_FALSE(answers(d0, newRealScalarMat(1)));

  // _Rmn takes a range as the row it stands for, with or without a domain.
  Value* range = newRngMat(1, 3, 1, 1);
  EXPECT_TRUE(answers("_Rmn", range));
  Bfunc* rmn = spawn("_Rmn", {theEmptyMat(), theEmptyMat(), newItvMat(0, 3, 1, 1)});
  ASSERT_NE(rmn, nullptr);
  EXPECT_TRUE(answers(rmn, range));
  // Unlike the sizes of the mn shape, the single size of _Cn may not be negative.
  EXPECT_EQ(spawn("_Cn", {newRealScalarMat(-1)}), nullptr);
  EXPECT_EQ(spawn("_Rmn", {theEmptyMat(), theEmptyMat()}), nullptr);  // wrong count
}

TEST_F(CollectionBuiltinsTest, OnlyTheDomainOfAFixedShapeCanBeReset) {
  // changeBfParm changes the function it is given and returns that same pointer, so a clone is
  // used: the builtin is shared and would carry the new domain into later tests. The clone does
  // not pass through spawn and is recorded by hand.
  Bfunc* r = cloneBfunc(bfOf(builtin("_R")));
  spawned_.push_back(r);
  int domain = findFieldIndexByStr("domain");
  EXPECT_EQ(changeBfParm(r, domain, newItvMat(0, 1, 1, 1)), r);
  EXPECT_TRUE(answers(r, newRealScalarMat(0.5)));
  EXPECT_FALSE(answers(r, newRealScalarMat(2)));
  // A text is no domain, and _R has no field n to set. The two calls after these are given the
  // builtins themselves, as they expect a refusal.
  EXPECT_EQ(changeBfParm(r, domain, newStrMatCopy("x")), nullptr);
  EXPECT_EQ(changeBfParm(r, findFieldIndexByStr("n"), theEmptyMat()), nullptr);
  EXPECT_EQ(changeBfParm(bfOf(builtin("_Rn")), domain, newItvMat(0, 1, 1, 1)), nullptr);
  EXPECT_EQ(changeBfParm(bfOf(builtin("_string")), findFieldIndexByStr("length"), theEmptyMat()), nullptr);
  // A multiprecision value is compared in full precision; a big integer is never in a domain.
  Bfunc* m = spawn("_R", {newItvMat(3, 4, 1, 1)});
  ASSERT_NE(m, nullptr);
  Value* mpf = allocMpfMat(1, 1);
  vt::setMpf(vt::mpfAt(mpf, 0), 7, -1);  // 3.5
  EXPECT_TRUE(answers(m, mpf));
  EXPECT_FALSE(answers(m, vt::bigIntsOf(1, 1, {"3"})));
}

TEST_F(CollectionBuiltinsTest, SortOptionsAreCheckedAndCoded) {
  struct Bad {
    const char *order, *compare, *wise;
  } bad[] = {{"up", "", ""}, {"<", "", "rows"}, {"<", "no_such_field_anywhere", ""}, {"=", "", ""}};
  // Each row has one option that is refused: an unknown order, a misspelt direction (row is the
  // accepted word), a compare text naming no field, and an order that gives no direction.
  for (const Bad& b : bad)
    EXPECT_EQ(spawn("sort", {newStrMatCopy(b.order), newStrMatCopy(b.compare), newStrMatCopy(b.wise)}), nullptr)
        << b.order << b.compare << b.wise;
  EXPECT_EQ(spawn("sort", {newStrMatCopy("<"), newRealScalarMat(1), newStrMatCopy("")}), nullptr);

  Bfunc* down = spawn("sort", {newStrMatCopy(">"), newStrMatCopy(""), newStrMatCopy("")});
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(vt::ints(call(down, vt::intMat(1, 3, {2, 9, 4}))), (std::vector<int32_t>{9, 4, 2}));
  Value* r = call(down, newRngMat(1, 4, 1, 1));
  // The data of the result are the start and step of a descending range, 4 and -1. A matrix of the
  // sorted items would begin 4, 3.
  EXPECT_EQ(r->rdata[0], 4);
  EXPECT_EQ(r->rdata[1], -1);

  Bfunc* rows = spawn("sort", {newStrMatCopy("<"), newStrMatCopy(""), newStrMatCopy("row")});
  ASSERT_NE(rows, nullptr);
  // Data lie row by row, so the rows (3, 1) and (2, 0) are each sorted in place of one another's
  // items: 1, 3, then 0, 2.
  EXPECT_EQ(vt::doubles(call(rows, vt::realMat(2, 2, {3, 1, 2, 0}))), (std::vector<double>{1, 3, 0, 2}));
  Value* column = vt::realMat(3, 1, {3, 1, 2});
  EXPECT_EQ(call(rows, column), column);  // a row sort of a column has nothing to do
  Bfunc* cols = spawn("sort", {newStrMatCopy(">"), newStrMatCopy(""), newStrMatCopy("column")});
  ASSERT_NE(cols, nullptr);
  // The columns are (1, 3) and (4, 2). Sorted downward they are (3, 1) and (4, 2), which read row
  // by row give 3, 4, 1, 2.
  EXPECT_EQ(vt::bytes(call(cols, vt::byteMat(2, 2, {1, 4, 3, 2}))), (std::vector<int>{3, 4, 1, 2}));
  EXPECT_EQ(vt::doubles(call(cols, vt::realMat(3, 1, {3, 1, 2}))), (std::vector<double>{3, 2, 1}));

  // A comparison builtin and a key builtin order list items.
  Bfunc* bycmp = spawn("sort", {newStrMatCopy("<"), builtin("strcmp"), newStrMatCopy("")});
  ASSERT_NE(bycmp, nullptr);
  // Slot 4 codes how items are compared: -3 for a function of two items such as strcmp, -4 for a
  // function of one item that gives its key.
  EXPECT_EQ(intData(attrOf(bycmp, 4))[0], -3);
  Value* words = call(bycmp, vt::listOf({newStrMatCopy("b"), newStrMatCopy("c"), newStrMatCopy("a")}));
  EXPECT_EQ(std::string(strData(listData(words)[0])) + strData(listData(words)[2]), "ac");

  // Setting the compare field to a one-input builtin codes it as a key; the builtin is untouched.
  Bfunc* keyed = cloneBfunc(bfOf(builtin("sort")));
  spawned_.push_back(keyed);
  Bfunc* trim = bfOf(builtin("trim"));
  // Kept to show that coding trim as a key leaves the shared builtin's input count alone.
  uint32_t trimInputs = trim->ninputs;
  EXPECT_EQ(changeBfParm(keyed, findFieldIndexByStr("compare"), builtin("trim")), keyed);
  EXPECT_EQ(intData(attrOf(keyed, 4))[0], -4);
  EXPECT_EQ(trim->ninputs, trimInputs);
  Value* trimmed = call(keyed, vt::listOf({newStrMatCopy("  b"), newStrMatCopy("a ")}));
  // The keys are "b" and "a", so "a " comes first, and it keeps its space because the items are
  // returned, not their keys. Compared untrimmed, "  b" would come first, as a space sorts before
  // letters.
  EXPECT_STREQ(strData(listData(trimmed)[0]), "a ");
  EXPECT_EQ(changeBfParm(keyed, findFieldIndexByStr("order"), newStrMatCopy("up")), nullptr);
  // The refused order just before leaves the copy usable. The direction is then stored in slot 5
  // as the character c.
  EXPECT_EQ(changeBfParm(keyed, findFieldIndexByStr("wise"), newStrMatCopy("column")), keyed);
  EXPECT_EQ(intData(attrOf(keyed, 5))[0], 'c');
}

TEST_F(CollectionBuiltinsTest, IntegerAndByteValuesKeepTheirKinds) {
  // A real sought in integers is cut toward zero; substitute wants an int for them.
  Value* ints = vt::intMat(1, 3, {1, 2, 3});
  Value* at = call("find", vt::listOf({ints, newRealScalarMat(2)}));
  ASSERT_EQ(at->l2type, L2_INT_SCALAR);
  EXPECT_EQ(intData(at)[0], 2);
  // 2.7 is cut to 2, which lies at position 2, counted from 1.
  Value* cut = call("find", vt::listOf({ints, newRealScalarMat(2.7)}));
  ASSERT_EQ(cut->l2type, L2_INT_SCALAR);
  EXPECT_EQ(intData(cut)[0], 2);
  std::string error;
  // Here 2.5 is refused, where find would have cut it to an integer.
  EXPECT_EQ(call("substitute", vt::listOf({ints, newIntScalarMat(1), newRealScalarMat(2.5)}), &error), nullptr);
  EXPECT_NE(error.find("invalid value for argument No. 2"), std::string::npos);
  Value* sub = call("substitute", vt::listOf({ints, vt::intMat(1, 2, {1, 3}), newIntScalarMat(0)}));
  EXPECT_EQ(vt::ints(sub), (std::vector<int32_t>{0, 2, 0}));
  // The replacement was made in a new matrix, so the input still holds 1, 2, 3.
  EXPECT_EQ(vt::ints(ints), (std::vector<int32_t>{1, 2, 3}));
  // A real matrix substituted against integer keys compares them as doubles.
  Value* reals = call("substitute", vt::listOf({vt::realMat(1, 3, {1, 2, 3}), vt::intMat(1, 2, {2, 3}), newRealScalarMat(9)}));
  EXPECT_EQ(vt::doubles(reals), (std::vector<double>{1, 9, 9}));

  // 263 & 0xff is 7, so the bytes are 0, 7, 0, 7. Given the matrix alone, find returns the
  // positions that are not zero, 2 and 4.
  Value* bytes = vt::byteMat(1, 4, {0, 7, 0, 263 & 0xff});
  EXPECT_EQ(vt::ints(call("find", bytes)), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(intData(call("find", vt::listOf({bytes, newRealScalarMat(7)})))[0], 2);
  // 263 is not the byte 7 that its low bits make.
  EXPECT_EQ(call("find", vt::listOf({bytes, newRealScalarMat(263)})), theEmptyMat());
  EXPECT_EQ(call("find", vt::listOf({bytes, newIntScalarMat(263)})), theEmptyMat());

  Value* rev = call("reverse", vt::intMat(2, 2, {1, 2, 3, 4}));
  ASSERT_EQ(rev->l2type, L2_INT_MATRIX);
  EXPECT_EQ(vt::ints(rev), (std::vector<int32_t>{4, 3, 2, 1}));
  // Reversing the columns turns each one upside down, which swaps the two rows, whereas reverse
  // above runs through all four elements backwards.
  EXPECT_EQ(vt::ints(call("columnreverse", vt::intMat(2, 2, {1, 2, 3, 4}))), (std::vector<int32_t>{3, 4, 1, 2}));
  Value* crev = call("rowreverse", [] {
    // The real and imaginary parts are separate matrices, so both must be reversed alike for 1 +
    // 3i and 2 + 4i to stay paired.
    Value* c = allocCompMat(2, 1, 2);
    compParts(c)->re->rdata[0] = 1, compParts(c)->re->rdata[1] = 2;
    compParts(c)->im->rdata[0] = 3, compParts(c)->im->rdata[1] = 4;
    return c;
  }());
  EXPECT_EQ(vt::reParts(crev), (std::vector<double>{2, 1}));
  EXPECT_EQ(vt::imParts(crev), (std::vector<double>{4, 3}));
  EXPECT_EQ(call("reverse", vt::byteMat(1, 2, {1, 2}), &error), nullptr);

  // The result holds positions, not values: the smallest byte, 1, is at position 2, then 5 at 3
  // and 9 at 1.
  EXPECT_EQ(vt::ints(call("indexsort", vt::byteMat(1, 3, {9, 1, 5}))), (std::vector<int32_t>{2, 3, 1}));
  EXPECT_EQ(vt::ints(call("rowsort", vt::intMat(2, 2, {4, 3, 2, 1}))), (std::vector<int32_t>{3, 4, 1, 2}));
  Value* set = call("to_set", vt::intMat(1, 3, {3, 1, 3}));
  EXPECT_EQ(set->l2type, L2_FINITE_SET);

  // gcd of a two-element big integer, and of a big integer with a real.
  EXPECT_EQ(vt::bigIntText(call("gcd", vt::bigIntsOf(1, 2, {"123456789012345678901234567890", "30"})), 0), "30");
  // The sign of -4 is kept in the result, -12 rather than 12.
  EXPECT_EQ(vt::bigIntText(call("lcm", vt::listOf({vt::bigIntsOf(1, 1, {"-4"}), newRealScalarMat(6)})), 0), "-12");
}

}  // namespace
