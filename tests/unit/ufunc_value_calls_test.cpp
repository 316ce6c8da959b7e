// Calls of user functions with values already computed: spreading lists, comparators and
// partial applications.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/frames/calls.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/funcdef.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "support/console_harness.h"
#include "support/function_defs_suite.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

// These tests call user functions from C++ with values already made, and check how each entry
// point matches those values to parameters. A test types its function at the console through
// `define`, which hands back the function record held by the new variable. It then passes that
// record, with values from `num` and `vlist`, to the call under test. `scalar` reads a numeric
// answer and releases it, so an answer passed to it must not be used again.
class UfValueCallsTest : public FunctionDefinitionsSuite {
 protected:
  // Defines a command-line variable by typing `name = definition` and returns its function.
  static FuncRec* define(const std::string& name, const std::string& definition) {
    runConsole(name + " = " + definition + "\n");
    int slot = findVarIndex(findSymbolIndex(name.c_str()));
    EXPECT_GE(slot, 0);
    Value* v = getVarMat(static_cast<uint32_t>(slot));
    EXPECT_EQ(v->l2type, L2_UFUNC);
    return static_cast<FuncRec*>(v->xdata);
  }
  static Value* num(double x) { return newRealScalarMat(x); }
  // Each item gets a link from the list. The length and the 1 x n shape are set by hand after the
  // items are in, since `newVListMat` is given only the number of places.
  static Value* vlist(std::vector<Value*> items) {
    Value* l = newVListMat(static_cast<uint32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) listData(l)[i] = linkMat(items[i]);
    l->len = static_cast<uint32_t>(items.size());
    l->nrows = 1;
    l->ncols = l->len;
    return l;
  }
  // The number is copied out before the release, because the record may be gone afterwards.
  static double scalar(Value* m) {
    EXPECT_EQ(m->l2type, L2_REAL_SCALAR);
    double x = m->rdata[0];
    releaseMat(m);
    return x;
  }
};

TEST_F(UfValueCallsTest, ListsSpreadOverSeveralInputsAndStayWholeForOne) {
  FuncRec* two = define("vc2", "(a, b = 100) -> a + b");
  FuncRec* one = define("vc1", "x -> x");
  EXPECT_EQ(scalar(callUfByList(two, vlist({num(1), num(2)}), nullptr)), 3.0);
  // One item leaves b to its default, so the answer is 1 + 100 = 101.
  EXPECT_EQ(scalar(callUfByList(two, vlist({num(1)}), nullptr)), 101.0);
  // With a single parameter the list itself is the argument. As `x -> x` gives back what it got,
  // equal pointers show that the list was neither spread nor copied.
  Value* whole = vlist({num(1), num(2)});
  Value* back = callUfByList(one, whole, nullptr);
  EXPECT_EQ(back, whole);
  releaseMat(back);
  EXPECT_ANY_THROW(callUfByList(two, vlist({num(1), num(2), num(3)}), nullptr));
  EXPECT_EQ(scalar(callUfByMat(one, num(4), nullptr)), 4.0);
  // A lone value for two parameters is refused even though b has a default, unlike the one-item
  // list above.
  EXPECT_ANY_THROW(callUfByMat(two, num(4), nullptr));
  // The calls that threw must have taken their frames off the stack too.
  EXPECT_EQ(getStackDepth(), 0u);
}

TEST_F(UfValueCallsTest, MemberCallsTakeTheirReceiverAsParent) {
  FuncRec* one = define("mb1", "x -> x");
  FuncRec* none = define("mb0", "function () -> y, y = 9; end");
  // The link keeps the receiver alive through all four calls, including the two that throw; it is
  // dropped at the end.
  Value* receiver = linkMat(num(1));
  EXPECT_EQ(scalar(callMbUfByMat(one, num(3), receiver, nullptr)), 3.0);
  // A null argument means that no argument is given, which suits only a function without
  // parameters. The next two calls check both mismatches.
  EXPECT_EQ(scalar(callMbUfByMat(none, nullptr, receiver, nullptr)), 9.0);
  EXPECT_ANY_THROW(callMbUfByMat(one, nullptr, receiver, nullptr));
  EXPECT_ANY_THROW(callMbUfByMat(none, num(3), receiver, nullptr));
  ucReleaseMat(receiver);
}

// The sign of a real answer orders, whatever its size: a fraction does not tie, a number past
// the int range does not wrap.
TEST_F(UfValueCallsTest, ComparatorsOrderByTheSignOfARealAnswer) {
  // Every comparator is defined before any is called, as the command loop's sweep of
  // temporaries would take the arguments of a call made between two commands.
  FuncRec* diff = define("cmpd", "(a, b) -> a - b");
  FuncRec* frac = define("cmpf", "(a, b) -> 0.7");
  FuncRec* neg = define("cmpn", "(a, b) -> 0 - 2.9");
  FuncRec* huge = define("cmph", "(a, b) -> 1e20");
  FuncRec* text = define("cmps", "(a, b) -> \"s\"");
  // 3 - 5 is -2, yet the answer is -1: only the sign comes back, not the difference.
  EXPECT_EQ(compare_mats_by_uf(diff, num(3), num(5), nullptr), -1);
  EXPECT_EQ(compare_mats_by_uf(frac, num(3), num(5), nullptr), 1);
  EXPECT_EQ(compare_mats_by_uf(neg, num(3), num(5), nullptr), -1);
  EXPECT_EQ(compare_mats_by_uf(huge, num(3), num(5), nullptr), 1);
  EXPECT_ANY_THROW(compare_mats_by_uf(text, num(3), num(5), nullptr));
}

TEST_F(UfValueCallsTest, PartialApplicationsFillTheirHoles) {
  FuncRec* f = define("pf3", "(a, b, c) -> a + b + c");
  int slot = findVarIndex(findSymbolIndex("pf3"));
  Value* fv = getVarMat(static_cast<uint32_t>(slot));
  Value* stored = linkMat(vlist({num(1), num(10), num(100)}));
  // Builds the attribute vector in the order the call reads it: function value, stored arguments,
  // positions of the holes counted from 0.
  auto attrsWith = [&](std::vector<int> holes) {
    Value* h = newIntMat(1, static_cast<uint32_t>(holes.size()));
    for (size_t j = 0; j < holes.size(); ++j) intData(h)[j] = holes[j];
    Vector* attrs = newVector(3);
    addElement(attrs, fv);
    addElement(attrs, stored);
    addElement(attrs, linkMat(h));
    return attrs;
  };
  (void)f;
  Vector* oneHole = attrsWith({1});
  // The 5 replaces the stored 10 at position 1: 1 + 5 + 100 = 106.
  EXPECT_EQ(scalar(partial_uf_bf(num(5), oneHole, nullptr)), 106.0);
  Vector* twoHoles = attrsWith({0, 2});
  // The list fills holes 0 and 2 in order, and the middle value stays: 7 + 10 + 8 = 25. The number
  // of values must equal the number of holes, so three values or one value throw below.
  EXPECT_EQ(scalar(partial_uf_bf(vlist({num(7), num(8)}), twoHoles, nullptr)), 25.0);
  EXPECT_ANY_THROW(partial_uf_bf(vlist({num(7), num(8), num(9)}), twoHoles, nullptr));
  EXPECT_ANY_THROW(partial_uf_bf(num(7), twoHoles, nullptr));
  Vector* badHole = attrsWith({5});
  EXPECT_ANY_THROW(partial_uf_bf(num(7), badHole, nullptr));
  for (Vector* a : {oneHole, twoHoles, badHole}) {
    // Only the holes matrix belongs to one vector. Setting the count to 0 before freeing leaves
    // the function value and the stored list, which all three vectors share, untouched.
    ucReleaseMat(static_cast<Value*>(elementAt(a, 2)));
    a->count = 0;
    freeVector(a, nullptr);
  }
  ucReleaseMat(stored);
}

}  // namespace
