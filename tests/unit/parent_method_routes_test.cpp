// A method calling another method of its own receiver (parent.f(...)), which the receiver's
// class answers (replaced, inherited, of a class met only later), from a loop's call sites of
// a variable's object and of list items: both routes print the same, the errors and stops
// included, and the method runs in doubles.
#include <string>
#include <vector>
#include "runtime/compile/scalar_loop.h"
#include "support/console_harness.h"
#include "support/route_comparison.h"

namespace {

// Four kinds under one base: the base's weight and size call area and rim, which some kinds
// replace; Pm4's area reads a text where its h is one, bad calls a method with the wrong count
// of arguments, grown calls grow, which changes the receiver, and deep calls itself down
// through its receiver.
const char* const kParentMethodClasses =
    "PmB = class\n"
    "  w = 1\n"
    "  h = 2\n"
    "  common area = function () -> a\n    a = parent.w * parent.h;\n  end\n"
    "  common rim = function () -> r\n    r = 2 * (parent.w + parent.h);\n  end\n"
    "  common weight = function (d) -> m\n    m = d * parent.area() + 0.5 * parent.rim();\n  end\n"
    "  common size = function (d, e) -> m\n    m = parent.weight(d) - parent.weight(e) / 3;\n  end\n"
    "  common grow = function (k) -> r\n    parent.w = parent.w * k;\n    r = parent.w;\n  end\n"
    "  common grown = function (k) -> r\n    r = parent.grow(k) + parent.w;\n  end\n"
    "  common bad = function () -> r\n    r = parent.area(2);\n  end\n"
    "  common deep = function (n) -> r\n    if n < 1\n      r = parent.w;\n    else\n"
    "      r = parent.deep(n - 1) + 1;\n    end\n  end\n"
    "end;\n"
    "Pm1 = class\n  base = PmB\nend;\n"
    "Pm2 = class\n  base = PmB\n"
    "  common area = function () -> a\n    a = 3.25 * parent.w * parent.w;\n  end\n"
    "  common rim = function () -> r\n    r = 6.5 * parent.w;\n  end\nend;\n"
    "Pm3 = class\n  base = Pm2\n"
    "  common area = function () -> a\n    a = 3.25 * (parent.w * parent.w - parent.h * parent.h);\n  end\nend;\n"
    "Pm4 = class\n  base = PmB\n  t = 0.5\n"
    "  common area = function () -> a\n    a = parent.t * parent.w * parent.h;\n  end\nend;\n"
    "global.pm_cs = (PmB, Pm1, Pm2, Pm3, Pm4);\n"
    "pm_mk = function (order) -> L\n  L = newlist(0);\n  for j = 1:length(order)\n"
    "    o = (pm_cs#order[j]).new();\n    o.w = 1 + j % 7;\n    o.h = 0.5 + j % 3;\n    L.append(o);\n  end\nend;\n";

class ParentMethodRoutesTest : public RouteComparisonTest {
 protected:
  void SetUp() override {
    RouteComparisonTest::SetUp();
    runConsole(kParentMethodClasses);
  }
  // The loop's refusal on the quick route ("" where it ran in doubles), after `setup`.
  static std::string pmRefusal(const std::string& setup, const std::string& loop) {
    printed({setup}, true);
    printed({loop}, true);
    return scalarLastRefusal();
  }
};

// Through one item call site, objects of every kind in runs, alternating, and cycling; weight
// and size call the methods their receiver's kind answers, and every object grows now and then.
TEST_F(ParentMethodRoutesTest, MethodsOfTheReceiverPrintWhatTheGeneralRoutePrints) {
  const std::string loop =
      "pm_s = 0; pm_z = 0; for pm_r = 1:3, for pm_i = 1:#pm_L, pm_s = pm_s + (pm_L#pm_i).weight(0.75); "
      "pm_z = pm_z * 0.5 + (pm_L#pm_i).size(pm_r, 2); if pm_i % 3 == pm_r - 1, (pm_L#pm_i).grow(1.125); end; "
      "end; end; printf(\"%.17g %.17g\\n\", pm_s, pm_z)";
  const std::string fields = "pm_t = 0; for pm_i = 1:#pm_L, pm_t = pm_t * 1.5 + (pm_L#pm_i).w; end; printf(\"%.17g\\n\", pm_t)";
  for (const char* order : {"[1:5, 5:-1:1, 1:5]", "[3, 3, 3, 2, 2, 1, 1, 5, 5, 4]", "[3, 5, 3, 5, 3, 5, 3, 5]"}) {
    const std::string setup = std::string("pm_L = pm_mk(") + order + ");";
    expectAlikeInDoubles({loop, fields}, true, setup);
    EXPECT_EQ(pmRefusal(setup, loop), "") << order;
  }
  // A variable's object, its class changing between runs of the same loop.
  for (int kind = 1; kind <= 5; ++kind) {
    const std::string setup = "pm_o = (pm_cs#" + std::to_string(kind) + ").new(); pm_o.w = 3; pm_o.h = 1.5;";
    expectAlikeInDoubles({"pm_s = 0; for pm_i = 1:20, pm_s = pm_s + pm_o.size(pm_i, 0.25) + pm_o.deep(3); end; "
                          "printf(\"%.17g\\n\", pm_s)"},
                         true, setup);
  }
}

// What the doubles cannot do stops the run where the general route takes over: a method that
// reads a text, a method of the wrong count of arguments (its error), one that changes the
// receiver (changed once), a field called as a method, a method missing from the class, and a
// recursion through the receiver past the depth limit.
TEST_F(ParentMethodRoutesTest, CallsTheDoublesCannotMakePrintWhatTheGeneralRoutePrints) {
  const std::string make = "pm_L = pm_mk([1, 2, 5, 3, 4, 1]); pm_o = Pm1.new(); ";
  expectBothRoutesAlike({
      {make + "(pm_L#5).t = \"ab\";",
       "pm_s = 0; for pm_i = 1:#pm_L, pm_s = pm_s + (pm_L#pm_i).weight(2); end; pm_s"},
      {make, "pm_s = 0; for pm_i = 1:#pm_L, pm_s = pm_s + (pm_L#pm_i).bad(); end; pm_s", "pm_s"},
      {make, "pm_s = 0; for pm_i = 1:#pm_L, pm_s = pm_s + (pm_L#pm_i).grown(2); end; pm_s",
       "pm_t = 0; for pm_i = 1:#pm_L, pm_t = pm_t * 1.5 + (pm_L#pm_i).w; end; pm_t"},
      {make + "PmX = class\n  base = Pm1\n  area = 4\nend;\n pm_x = PmX.new();",
       "pm_s = 0; for pm_i = 1:3, pm_s = pm_s + pm_x.weight(pm_i); end; pm_s"},
      {make + "PmY = class\n  w = 2\n  common weight = function (d) -> m\n    m = d * parent.area();\n  end\nend;\n"
              "pm_y = PmY.new();",
       "pm_s = 0; for pm_i = 1:3, pm_s = pm_s + pm_y.weight(pm_i); end; pm_s"},
      {make, "pm_s = 0; for pm_i = 1:2, pm_s = pm_s + pm_o.deep(1500 * pm_i); end; pm_s", "pm_s"},
  });
  EXPECT_EQ(pmRefusal(make, "pm_s = 0; for pm_i = 1:#pm_L, pm_s = pm_s + (pm_L#pm_i).bad(); end;"), "");
}

// A method that calls its receiver's methods is no plain function: called as one (its receiver
// missing), or through `this`, it runs the general way and says what the general route says.
TEST_F(ParentMethodRoutesTest, AMethodCalledWithoutItsReceiverPrintsWhatTheGeneralRoutePrints) {
  expectBothRoutesAlike({
      {"pm_o = Pm2.new(); pm_f = pm_o.weight; pm_s = 0;", "for pm_i = 1:3, pm_s = pm_s + pm_f(pm_i); end; pm_s"},
      {"PmS = class\n  w = 2\n  common down = function (n) -> r\n    if n < 1\n      r = parent.w;\n    else\n"
       "      r = this(n - 1) + parent.rim();\n    end\n  end\n  common rim = function () -> r\n    r = parent.w;\n"
       "  end\nend;\n pm_q = PmS.new(); pm_s = 0;",
       "for pm_i = 1:3, pm_s = pm_s + pm_q.down(pm_i); end; pm_s"},
  });
}

// An interrupt in a method called through the receiver stops the loop as it stops the general
// route: the sum and the fields written before stay, and the next run goes on in doubles.
TEST_F(ParentMethodRoutesTest, AnInterruptStopsAMethodCalledThroughTheReceiver) {
  const uint64_t polls[] = {1000, 1003, 1006};
  const std::string setup =
      "PmW = class\n  base = PmB\n  common spin = function () -> r\n    r = 0;\n    while r < 1\n      r = r * 0.5;\n"
      "    end\n  end\n  common weight = function (d) -> r\n    r = d + parent.spin();\n  end\nend;\n"
      "pm_L = pm_mk([1:5, 1:5]); pm_L.append(PmW.new()); pm_s = 0;";
  const std::string after =
      "pm_t = 0; for pm_i = 1:#pm_L, pm_t = pm_t * 1.5 + (pm_L#pm_i).w; end; pm_u = 0; for pm_i = 1:10, "
      "pm_u = pm_u + (pm_L#pm_i).weight(1); end; printf(\"%.17g %.17g %.17g\\n\", pm_s, pm_t, pm_u)";
  std::vector<std::string> left[2];
  expectInterruptedBothWays(
      setup, "for pm_i = 1:#pm_L, (pm_L#pm_i).grow(2); pm_s = pm_s + (pm_L#pm_i).weight(pm_i); end;", polls,
      [&](const Stopped& stopped) {
        std::vector<std::string> lines = printed({after}, stopped.quick);
        ASSERT_EQ(lines.size(), 1u);
        left[stopped.quick].push_back(lines[0]);
      });
  EXPECT_EQ(left[1], left[0]);
  EXPECT_EQ(left[1].size(), std::size(polls));
}

}  // namespace
