// Operators on the kinds that scripts cannot make yet or cannot show: objects through the
// operator-member hook, hash-table lookup, complex multidimensional arrays, and the records
// and links of lists and complex values that the operators make.
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>
#include "runtime/arith/class_tables.h"
#include "runtime/arith/kinds_past_numbers.h"
#include "core/exits.h"
#include "frontend/start_tables.h"
#include "support/operator_cells.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "values/hash.h"
#include "values/payload.h"
#include "values/vector.h"

namespace {

class ArithOtherKinds : public vt::ValuesTest {
 protected:
  // Cases swap in a fake operator member; the session's own hook comes back for later tests.
  // It is taken once the session is set up, which may be by this very test.
  void SetUp() override {
    vt::ValuesTest::SetUp();
    registered_ = arithHooks;
  }
  void TearDown() override {
    arithHooks = registered_;
    vt::ValuesTest::TearDown();
  }

 private:
  ArithHooks registered_ = {};
};

// What the fake operator member was called with.
struct MemberCall {
  Value* object = nullptr;
  int field = -1;
  Value* arg = nullptr;
  int count = 0;
};
MemberCall lastCall;
Value* objectAnswer = nullptr;  // null: the class has no such member

Value* fakeMember(Value* object, int field, Value* arg, PcNode*) {
  lastCall = {object, field, arg, lastCall.count + 1};
  return objectAnswer;
}

// An object record whose payload no kernel reads; held so that no sweep frees it.
Value* bareObject() { return linkMat(newBareOf(L2_OBJECT, nullptr)); }

bool undefinedBy(const std::function<void()>& f, const std::string& op) {
  try {
    f();
  } catch (const CommandLoopJump&) {
    return recentLinesContain("Error: '" + op + "' cannot be evaluated", 2);
  }
  return false;
}

Vector* strides(std::initializer_list<index_t> entries) {
  Vector* v = newVector(static_cast<uint32_t>(entries.size()));
  for (index_t e : entries) addIndexVectorElement(v, e);
  return v;
}

// A 1 x 2 x 2 complex array of the given real and imaginary parts.
Value* complexArray(std::initializer_list<double> re, std::initializer_list<double> im) {
  Value* a = newCMDM_Mat(4, strides({4, 2, 1}));
  uint32_t k = 0;
  for (double x : re) a->rdata[k++] = x;
  for (double x : im) a->rdata[k++] = x;
  return a;
}

std::vector<double> doubles(Value* m, uint32_t n) { return std::vector<double>(m->rdata, m->rdata + n); }

}  // namespace

TEST_F(ArithOtherKinds, ObjectsCallTheirOperatorMemberWithTheOtherOperand) {
  Value* obj = bareObject();
  Value* five = linkMat(vt::realMat(1, 1, {5}));
  // Without the hook every object operand is undefined.
  arithHooks.callObjOperator = nullptr;
  EXPECT_TRUE(undefinedBy([&] { getMatSum(obj, five, nullptr); }, "+"));

  arithHooks.callObjOperator = fakeMember;
  objectAnswer = newIntScalarMat(42);
  struct Case { OprFunc f; Value* l; Value* r; int* field; };
  const Case cases[] = {
      {getMatSum, obj, five, &startTables().FIELD_INDEX__SUM},  {getMatSum, five, obj, &startTables().FIELD_INDEX__SUM},
      {getMatSub, obj, five, &startTables().FIELD_INDEX__SUB},  {getMatProduct, obj, five, &startTables().FIELD_INDEX__MUL},
      {getMatSum, obj, obj, &startTables().FIELD_INDEX__SUM},   {getMatProduct, obj, obj, &startTables().FIELD_INDEX__MUL},
  };
  for (const Case& c : cases) {
    lastCall = {};
    EXPECT_EQ(c.f(c.l, c.r, nullptr), objectAnswer);
    EXPECT_EQ(lastCall.object, obj);  // the receiver, whichever side it stood on
    EXPECT_EQ(lastCall.field, *c.field);
    EXPECT_EQ(lastCall.arg, c.l == obj ? c.r : c.l);
  }
  // A list adds the object to every item, each item as the member's argument.
  lastCall = {};
  Value* list = getMatSum(vt::listOf({newIntScalarMat(1), newIntScalarMat(2)}), obj, nullptr);
  EXPECT_EQ(list->l2type, L2_VLIST);
  EXPECT_EQ(lastCall.count, 2);
  // Differences and products with the object on the right, and a class without the member,
  // are undefined.
  EXPECT_TRUE(undefinedBy([&] { getMatSub(five, obj, nullptr); }, "-"));
  EXPECT_TRUE(undefinedBy([&] { getMatProduct(five, obj, nullptr); }, "*"));
  EXPECT_TRUE(undefinedBy([&] { getMatSum(newRngMat(1, 2, 1, 1), obj, nullptr); }, "+"));
  objectAnswer = nullptr;
  EXPECT_TRUE(undefinedBy([&] { getMatSum(obj, five, nullptr); }, "+"));
}

TEST_F(ArithOtherKinds, HashTablesAnswerTheStoredValueItselfOrTheirDefault) {
  HashTable* t = newHashTable(4);
  Value* stored = vt::realMat(1, 2, {7, 8});
  addHashData(t, newStrMatCopy("k"), stored);
  setDfltHashVal(t, newIntScalarMat(-1));
  Value* h = linkMat(newHashMat(t));
  EXPECT_EQ(getMatProduct(h, newStrMatCopy("k"), nullptr), stored);
  Value* absent = getMatProduct(h, newRealScalarMat(3), nullptr);
  EXPECT_EQ(absent, getDfltHashVal(t));
  EXPECT_EQ(getMatProduct(h, newIntScalarMat(3), nullptr), getDfltHashVal(t));
  EXPECT_EQ(getMatProduct(h, vt::listOf({newIntScalarMat(1)}), nullptr), getDfltHashVal(t));
  // Lookup is one-sided.
  EXPECT_TRUE(undefinedBy([&] { getMatProduct(newRealScalarMat(3), h, nullptr); }, "*"));
  EXPECT_TRUE(undefinedBy([&] { getMatSum(h, newRealScalarMat(3), nullptr); }, "+"));
}

TEST_F(ArithOtherKinds, ComplexArraysKeepTheirRealBlockBeforeTheirImaginaryBlock) {
  Value* a = complexArray({1, 2, 3, 4}, {1, 0, -1, 2});
  Value* sum = getMatSum(a, newRealScalarMat(10), nullptr);
  ASSERT_EQ(sum->l2type, L2_CMDM);
  EXPECT_EQ(doubles(sum, 8), (std::vector<double>{11, 12, 13, 14, 1, 0, -1, 2}));
  Value* scaled = getMatProduct(newRealScalarMat(2), a, nullptr);
  EXPECT_EQ(doubles(scaled, 8), (std::vector<double>{2, 4, 6, 8, 2, 0, -2, 4}));
  Value* neg = getMatNeg(a, nullptr);
  EXPECT_EQ(doubles(neg, 8), (std::vector<double>{-1, -2, -3, -4, -1, -0.0, 1, -2}));
  // Element-wise quotient of an array by itself is 1 + 0i wherever it is not zero.
  Value* q = tableCell<ddvfun>(a, a, nullptr);
  EXPECT_EQ(doubles(q, 8), (std::vector<double>{1, 1, 1, 1, 0, 0, 0, 0}));
  Value* p = tableCell<dmufun>(a, a, nullptr);
  EXPECT_EQ(doubles(p, 8), (std::vector<double>{0, 4, 8, 12, 2, 0, -6, 16}));
  // A real array with a complex one: the real side has no imaginary part.
  Value* r = newRMDM_Mat(4, strides({4, 2, 1}));
  for (uint32_t k = 0; k < 4; ++k) r->rdata[k] = 2;
  EXPECT_EQ(doubles(getMatSub(r, a, nullptr), 8), (std::vector<double>{1, 0, -1, -2, -1, -0.0, 1, -2}));
  EXPECT_EQ(doubles(tableCell<ddvfun>(a, r, nullptr), 8), (std::vector<double>{0.5, 1, 1.5, 2, 0.5, 0, -0.5, 1}));
  // A complex scalar minus the array, and the array minus it.
  Value* s = newCompScalarMat(1, 1);
  EXPECT_EQ(doubles(getMatSub(s, a, nullptr), 8), (std::vector<double>{0, -1, -2, -3, 0, 1, 2, -1}));
  EXPECT_EQ(doubles(getMatSub(a, s, nullptr), 8), (std::vector<double>{0, 1, 2, 3, 0, -1, -2, 1}));
  EXPECT_EQ(doubles(getMatProduct(s, r, nullptr), 8), (std::vector<double>{2, 2, 2, 2, 2, 2, 2, 2}));
  Value* other = newCMDM_Mat(4, strides({2, 1, 1}));
  EXPECT_THROW(getMatSum(a, other, nullptr), CommandLoopJump);
}

TEST_F(ArithOtherKinds, ResultsAreNewTemporariesAndOperandsKeepTheirLinks) {
  Value* list = vt::listOf({newIntScalarMat(1), newStrMatCopy("a")});
  linkMat(list);
  Value* item0 = listData(list)[0];
  const uint32_t itemStatus = item0->status;
  Value* r = getMatSum(list, newIntScalarMat(1), nullptr);
  EXPECT_EQ(r->l2type, L2_VLIST);
  EXPECT_EQ(r->status, MAT_TEMP);
  EXPECT_EQ(r->len, 2u);
  EXPECT_EQ(listData(r)[0]->status, MAT_TEMP + MAT_LINK);
  EXPECT_EQ(item0->status, itemStatus);
  // An error part way leaves the operand list as it was.
  EXPECT_THROW(getMatNeg(list, nullptr), CommandLoopJump);
  EXPECT_EQ(item0->status, itemStatus);
  EXPECT_EQ(list->len, 2u);

  // A complex result never shares a part with its operand.
  Value* z = linkMat(newCompScalarMat(1, 2));
  Value* w = getMatSum(z, newRealScalarMat(1), nullptr);
  EXPECT_NE(compParts(w)->im, compParts(z)->im);
  EXPECT_EQ(compParts(z)->im->status, MAT_TEMP + MAT_LINK);
  EXPECT_EQ(compParts(w)->re->rdata[0], 2);
  EXPECT_EQ(compParts(w)->im->rdata[0], 2);
}

TEST_F(ArithOtherKinds, StringRepetitionRefusesALengthPastTheLimitWithoutWrapping) {
  Value* s = newStrMatCopy("abcd");
  // 4 · 2^30 is 2^32: reckoned in 32 bits it would wrap to an empty buffer.
  EXPECT_THROW(getMatProduct(s, newIntScalarMat(1 << 30), nullptr), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("Attempt to allocate 4294967297 bytes memory failed", 2));
  Value* r = getMatProduct(newRealScalarMat(3), s, nullptr);
  EXPECT_STREQ(strData(r), "abcdabcdabcd");
  EXPECT_EQ(r->len, 12u);
  EXPECT_EQ(getMatProduct(s, newIntScalarMat(0), nullptr), theEmptyMat());
}
