// Member calls (x#i).f(...) over a list whose objects are of many classes: one call site that
// meets more classes than it keeps, classes in runs and alternating, inherited and replaced
// methods, a method that changes its receiver, items that are no objects and a method that
// cannot run in doubles print what the general route prints.
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/route_comparison.h"

namespace {

// Six classes under one base (more than a call site keeps): k inherited or replaced, bump
// changing the receiver, odd reading a text field in two of them.
const char* const kManyItemClasses =
    "IcB = class\n"
    "  x = 1\n"
    "  t = \"b\"\n"
    "  common k = function () -> r\n"
    "    r = parent.x;\n"
    "  end\n"
    "  common bump = function (d) -> r\n"
    "    parent.x = parent.x + d;\n"
    "    r = parent.x;\n"
    "  end\n"
    "  common odd = function () -> r\n"
    "    r = parent.x * 2;\n"
    "  end\n"
    "end;\n"
    "IcC1 = class\n  base = IcB\nend;\n"
    "IcC2 = class\n  base = IcB\n  common k = function () -> r\n    r = parent.x * 10;\n  end\nend;\n"
    "IcC3 = class\n  base = IcC2\n  common bump = function (d) -> r\n    parent.x = parent.x - d;\n"
    "    r = -parent.x;\n  end\nend;\n"
    "IcC4 = class\n  base = IcB\n  y = 5\n  common k = function () -> r\n    r = parent.x + parent.y;\n  end\n"
    "  common odd = function () -> r\n    r = length(parent.t);\n  end\nend;\n"
    "IcC5 = class\n  base = IcC4\n  common k = function () -> r\n    r = parent.y - parent.x;\n  end\nend;\n"
    "IcC6 = class\n  base = IcB\n  common odd = function () -> r\n    r = parent.t;\n  end\nend;\n";

class ItemClassRoutesTest : public RouteComparisonTest {
 protected:
  void SetUp() override {
    RouteComparisonTest::SetUp();
    runConsole(kManyItemClasses);
  }
};

// The lists: classes cycling through all six, in runs, alternating two, then a list with a number
// among the objects; each loop reads k, changes some receivers and reads them again.
TEST_F(ItemClassRoutesTest, ManyClassesThroughOneCallSitePrintWhatTheGeneralRoutePrints) {
  const std::string make =
      "global.ic_cs = (IcB, IcC1, IcC2, IcC3, IcC4, IcC5, IcC6); ic_mk = function (order) -> L, L = newlist(0); "
      "for j = 1:length(order), o = (ic_cs#order[j]).new(); o.x = j; L.append(o); end; end; ";
  const std::string loop =
      "ic_s = 0; for ic_r = 1:3, for ic_i = 1:#ic_L, ic_s = ic_s * 0.5 + (ic_L#ic_i).k(); "
      "if ic_i % 3 == ic_r - 1, ic_s = ic_s + (ic_L#ic_i).bump(ic_r); end; end; end; ic_s";
  // The fields every object holds afterwards, in list order.
  const std::string fields = "ic_xs = function (L) -> t, t = 0; for j = 1:#L, t = t * 1.5 + (L#j).x; end; end; ";
  const std::vector<std::vector<std::string>> cases = {
      {make + "ic_L = ic_mk([1:7, 7:-1:1, 1:7, 3, 5, 3, 5]);", loop, fields + "ic_xs(ic_L)"},
      {make + "ic_L = ic_mk([1, 1, 1, 2, 2, 2, 5, 5, 6, 6, 6, 3, 4, 4, 1, 7, 7]);", loop, fields + "ic_xs(ic_L)"},
      {make + "ic_L = ic_mk([3, 5, 3, 5, 3, 5, 3, 5, 3, 5, 3, 5, 3, 5]);", loop, fields + "ic_xs(ic_L)"},
      {make + "ic_L = ic_mk([1:7, 2, 6]); ic_L2 = ic_L; ic_L#4 = 8;", loop, fields + "(ic_xs(ic_L), ic_xs(ic_L2))"},
      // A method that reads a text: the loop runs it the general way where it meets that class.
      {make + "ic_L = ic_mk([1:6, 1:6]);",
       "ic_s = 0; for ic_i = 1:#ic_L, ic_v = (ic_L#ic_i).odd(); ic_s = ic_s + length(ic_v) + ic_v[1]; end; ic_s"},
  };
  expectBothRoutesAlike(cases);
}

// Lists of up to four classes keep every call in doubles; the six-class list runs too.
TEST_F(ItemClassRoutesTest, CallSitesOverSeveralClassesRunInDoubles) {
  const std::string make =
      "global.ic_cs = (IcB, IcC1, IcC2, IcC3, IcC4, IcC5, IcC6); ic_mk = function (order) -> L, L = newlist(0); "
      "for j = 1:length(order), o = (ic_cs#order[j]).new(); o.x = j; L.append(o); end; end; ";
  for (const char* order : {"[3, 5, 3, 5, 3, 5, 3, 5, 3, 5]", "[1, 3, 5, 6, 1, 3, 5, 6, 6, 5, 3, 1]", "[1:7, 1:7, 7:-1:1]"})
    expectAlikeInDoubles({"ic_s = 0; for ic_i = 1:#ic_L, ic_s = ic_s + (ic_L#ic_i).k() * ic_i; end; ic_s"}, true,
                         make + "ic_L = ic_mk(" + order + ");");
}

}  // namespace
