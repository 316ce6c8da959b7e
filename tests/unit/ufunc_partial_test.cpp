// Partial application typed at the console: holes in user-function and builtin calls, the
// values it makes, calls of them and the messages of wrong argument counts.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/builtin_records.h"
#include "support/console_harness.h"
#include "runtime/frames/bfcall.h"
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/partial_bf.h"
#include "core/exits.h"
#include "support/function_defs_suite.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {

using Lines = std::vector<std::string>;

class UfPartialTest : public FunctionConsoleTest {};

TEST_F(UfPartialTest, AHoleInEachPositionOfATwoInputFunction) {
  runCases({
      {"g = function (a, b) -> y, y = 10 * a + b; end", {"function"}},
      {"h = g(1, .)", {"funcpartial"}},
      {"h(5)", {"15"}},
      {"k = g(., 7)", {"funcpartial"}},
      {"k(3)", {"37"}},
      // The given argument was evaluated when the value was made, not at each call.
      {"a0 = 4", {"4"}},
      {"w = g(a0, .)", {"funcpartial"}},
      {"a0 = 9", {"9"}},
      {"w(2)", {"42"}},
      // Every argument a hole: the function itself.
      {"g(., .)", {"function"}},
  });
}

TEST_F(UfPartialTest, SeveralHolesTakeAValueListOrOneList) {
  runCases({
      {"t = function (a, b, c) -> y, y = 100 * a + 10 * b + c; end", {"function"}},
      {"idf = x -> x", {"function"}},
      {"m = t(., 2, .)", {"funcpartial"}},
      {"m(1, 3)", {"123"}},
      {"m(idf(4, 5))", {"425"}},
      {"p = t(1, ., .)", {"funcpartial"}},
      {"p(7, 8)", {"178"}},
      // A partial of a partial fills the remaining holes in turn.
      {"pp = p(., 4)", {"funcpartial"}},
      {"pp(5)", {"154"}},
      {"p2 = p(6, .)", {"funcpartial"}},
      {"p2(0)", {"160"}},
  });
}

TEST_F(UfPartialTest, PartialValuesTakeNamedArgumentsForTheirHoles) {
  output("t = function (a, b, c) -> y, y = 100 * a + 10 * b + c; end");
  output("m = t(., 2, .)");
  EXPECT_EQ(output("m{c = 9, a = 1}"), Lines{"129"});
}

TEST_F(UfPartialTest, WrongArgumentCountsAndCalleesAreRefused) {
  output("t = function (a, b, c) -> y, y = 100 * a + 10 * b + c; end");
  output("m = t(., 2, .)");
  output("z = 3");
  struct ErrCase {
    const char* command;
    const char* message;
  };
  const ErrCase cases[] = {
      {"t(1, .)", "in function call, number of arguments = 2, not matching expected value 3"},
      {"t(1, ., 3, 4)", "in function call, number of arguments = 4, not matching expected value 3"},
      {"etime(1, ., 2)", "in function call, number of arguments = 3, not matching expected value 2"},
      {"z(1, .)", "(real scalar)() undefined"},
      {"m(5)", "calling partial function with 1 arguments, while 2 expected"},
      {"m(1, 2, 3)", "calling partial function with 3 arguments, while 2 expected"},
  };
  for (const ErrCase& c : cases) EXPECT_TRUE(contains(output(c.command), c.message)) << c.command;
  // The refused calls leave the value and the function usable.
  EXPECT_EQ(output("m(1, 3)"), Lines{"123"});
  EXPECT_EQ(output("t(1, 2, 3)"), Lines{"123"});
}

TEST_F(UfPartialTest, BuiltinsWithAHoleCallTheirOwnBody) {
  std::string direct = output("etime(10, 30)").at(0);
  runCases({
      {"up_e1 = etime(10, .)", {"funcpartial"}},
      {"up_e1(30)", {direct}},
      {"up_e2 = etime(., 30)", {"funcpartial"}},
      {"up_e2(10)", {direct}},
      {"etime(., .)", {"etime"}},
  });
  // With one hole the arguments arrive as one value, a value list included.
  EXPECT_TRUE(contains(output("up_e2(1, 2)"), "calling 'etime', invalid value for argument No. 0"));
}

// A three-input builtin whose body reads the list of its inputs as digits.
Value* digits3_bf(Value* x, Vector*, PcNode*) {
  Value** in = listData(x);
  return newRealScalarMat(100 * in[0]->rdata[0] + 10 * in[1]->rdata[0] + in[2]->rdata[0]);
}

TEST_F(UfPartialTest, BuiltinWithSeveralHolesFillsThemInOrder) {
  Bfunc* digits3 = makeTestBuiltin("digits3", digits3_bf, nullptr,
                                    {{"a", theEmptyMat()}, {"b", theEmptyMat()}, {"c", theEmptyMat()}});
  digits3->ownsInputs = 1;  // made for this test alone: its inputs go with it
  Value* bf = newBfMat(digits3);
  Value* args = newListMat(3);
  listData(args)[0] = linkMat(theNullMat());
  listData(args)[1] = linkMat(newRealScalarMat(2));
  listData(args)[2] = linkMat(theNullMat());
  args->len = 3;
  Value* holes = newIntMat(2, 1);
  intData(holes)[0] = 0;
  intData(holes)[1] = 2;
  Value* part = linkMat(newBfPartialMat(bf, args, holes));
  Bfunc* pf = bfOf(part);
  EXPECT_EQ(pf->ninputs, 2u);
  EXPECT_EQ(bfName(pf), std::string("funcpartial"));
  Value* two = newVListMat(2);
  listData(two)[0] = linkMat(newRealScalarMat(1));
  listData(two)[1] = linkMat(newRealScalarMat(3));
  two->len = 2;
  EXPECT_EQ(callBf(pf, two, nullptr)->rdata[0], 123.0);
  // The stored argument list keeps its holes for the next call.
  EXPECT_EQ(callBf(pf, two, nullptr)->rdata[0], 123.0);
  try {
    callBf(pf, newRealScalarMat(1), nullptr);
    ADD_FAILURE() << "one value for two holes was accepted";
  } catch (...) {
  }
  ucReleaseMat(part);
  releaseMat(two);
  cleanTempMats();
}

}  // namespace

namespace {
// A partial value owns the inputs made for it, so replacing it again and again leaves the
// small-block classes as they were.
TEST_F(UfPartialTest, ReplacedPartialValuesGiveTheirInputsBack) {
  output("g = function (a, b, c) -> y, y = a + b + c; end");
  output("h = g(1, ., .)");
  output("k = h");  // a copy through the variable shares the value; a clone copies the chain
  for (int i = 0; i < 10; ++i) output("h = g(1, ., .)");  // warm the pools up
  std::vector<size_t> before;
  for (int cls = 1; cls <= MEMBLOCK_CLASSES; ++cls) before.push_back(memBlockFreeCount(cls));
  for (int i = 0; i < 200; ++i) output("h = g(1, ., .)");
  for (int cls = 1; cls <= MEMBLOCK_CLASSES; ++cls) EXPECT_EQ(memBlockFreeCount(cls), before[cls - 1]) << cls;
  EXPECT_EQ(output("h(2, 3)"), (Lines{"6"}));
}
}  // namespace
