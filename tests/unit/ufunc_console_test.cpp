// User functions typed at the console: definitions, calls, defaults, domains, recursion and
// the messages of failing calls.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "frontend/funcdef.h"
#include "support/console_harness.h"
#include "support/function_defs_suite.h"
#include "support/velmo_env.h"

namespace {

using Lines = std::vector<std::string>;

class UfConsoleTest : public FunctionConsoleTest {};

TEST_F(UfConsoleTest, ArgumentCountsDefaultsAndLists) {
  runCases({
      {"g = function (a, b = 3) -> y, y = a + b; end", {"function"}},
      {"g(2)", {"5"}},
      {"g(2, 5)", {"7"}},
      {"k = x -> x", {"function"}},
      // One input: several arguments arrive as one value list.
      {"k(1, 2, 3)", {"(1, 2, 3)"}},
      // Several inputs: one list spreads over them, the rest take their defaults.
      {"f3 = function (a, b, c = 10) -> y, y = a + b + c; end", {"function"}},
      {"f3(k(1, 2))", {"13"}},
      {"n0 = function (x) -> , x; end", {"function"}},
      {"n0(4)", {"[]"}},
      {"dd = function (x) -> y = 42, end", {"function"}},
      {"dd(1)", {"42"}},
      {"pp = [a = 1] (x) -> x + a", {"function"}},
      {"pp(1)", {"2"}},
  });
  Lines tooMany = output("g(1, 2, 3)");
  EXPECT_TRUE(contains(tooMany, "calling function with 3 arguments, should be 2"));
  Lines longList = output("f3(k(1, 2, 3, 4))");
  EXPECT_TRUE(contains(longList, "calling function with 4 arguments, should be 3"));
  EXPECT_EQ(output("g(1)"), Lines{"4"});
}

TEST_F(UfConsoleTest, RecursionStopsAtTheStackLimitAndTheStackStaysUsable) {
  output("r = function (n) -> y, y = 0; if n > 0, y = 1 + this(n - 1); end; end");
  EXPECT_EQ(output("r(2046)"), Lines{"2046"});
  EXPECT_EQ(output("r(2047)"),
            (Lines{"Error: recursion depth is too deep", "Call stack:", "depth 0: user command"}));
  EXPECT_EQ(output("r(3)"), Lines{"3"});
}

TEST_F(UfConsoleTest, DomainsOfInputsAndOutputs) {
  output("u = function (x in 1:3) -> y, y = x; end");
  output("v = function (x) -> y in 1:3, y = x; end");
  EXPECT_EQ(output("u(2)"), Lines{"2"});
  Lines outside = output("u(5)");
  ASSERT_EQ(outside.size(), 3u);
  EXPECT_NE(outside[0].find("\"u(5)\": in function call of 'u', argument No. 1 (real scalar) is out of domain"),
            std::string::npos);
  EXPECT_EQ(outside[1], "Call stack:");
  EXPECT_EQ(outside[2], "depth 0: user command");
  EXPECT_EQ(output("v(2)"), Lines{"2"});
  EXPECT_TRUE(contains(output("v(7)"), "assignment justification failed"));
  // A refused call leaves nothing behind in the frame it would have used.
  EXPECT_EQ(output("v(3)"), Lines{"3"});
  // A declared default outside its declared domain fails when the definition runs.
  EXPECT_TRUE(contains(output("dv = function (x = 5 in 1:3) -> y, y = x; end"),
                       "default value of argument 'x' outside domain"));
  output("dw = function (x = 2 in 1:3) -> y, y = x; end");
  EXPECT_EQ(output("dw()"), Lines{"2"});
}

TEST_F(UfConsoleTest, NamedArguments) {
  output("g = function (a, b = 3) -> y, y = a + b; end");
  runCases({
      {"g{b = 4, a = 1}", {"5"}},
      {"g{a = 2}", {"5"}},
  });
  EXPECT_TRUE(contains(output("g{z = 1}"), "calling function with 1 extra arguments"));
  EXPECT_TRUE(contains(output("g{a = 1, b = 2, c = 3}"), "calling function with 3 arguments, should be 2"));
  // The refused calls left no argument in the spare frame.
  output("h = function (a = 7) -> y, y = a; end");
  EXPECT_EQ(output("h()"), Lines{"7"});
}

TEST_F(UfConsoleTest, FramesGrowForManyLocals) {
  output("big = function (a) -> y, v1=1;v2=2;v3=3;v4=4;v5=5;v6=6;v7=7;v8=8;v9=9;v10=10;v11=11;"
         "v12=12;v13=13;v14=14;v15=15;v16=16;v17=17;v18=a; y = v18 + v17; end");
  EXPECT_EQ(output("big(3)"), Lines{"20"});
  output("rb = function (n) -> y, v1=1;v2=2;v3=3;v4=4;v5=5;v6=6;v7=7;v8=8;v9=9;v10=10;v11=11;"
         "v12=12;v13=13;v14=14;v15=15;v16=16;v17=17;y = v17; if n > 0, y = this(n - 1) + 1; end; end");
  EXPECT_EQ(output("rb(40)"), Lines{"57"});
}

TEST_F(UfConsoleTest, ClosuresKeepTheirOwnParameters) {
  output("mk = function (v) -> y, y = [a = v] (x) -> x + a; end");
  output("p1 = mk(1)");
  output("p2 = mk(10)");
  EXPECT_EQ(output("p1(0)"), Lines{"1"});
  EXPECT_EQ(output("p2(0)"), Lines{"10"});
  // A function held in a local of another function.
  output("loc = function (x) -> y, ff = (a) -> a + 1; y = ff(x); end");
  EXPECT_EQ(output("loc(1)"), Lines{"2"});
  // `this` as a value is a working copy of the running function.
  output("t = function () -> y, y = this; end");
  output("z = t()");
  EXPECT_EQ(output("z()"), Lines{"function"});
}

TEST_F(UfConsoleTest, ACallKeepsTheFunctionItRunsWhenItsVariableChanges) {
  output("fr = x -> x + 1");
  EXPECT_EQ(output("fr(fr = 5)"), Lines{"6"});
  EXPECT_EQ(output("fr"), Lines{"5"});
}

TEST_F(UfConsoleTest, ValuesThatAreNotFunctionsMultiply) {
  output("m = [1, 2; 3, 4]");
  EXPECT_EQ(output("m([1; 1])"), (Lines{"3", "7"}));
  EXPECT_TRUE(contains(output("m([1, 1])"), "sizes don't match"));
}

}  // namespace
