// A field read or written through list items, (x#i).f, keeps where the field lies in the objects
// of the last class it met, and outside loops the place of a class field is kept by class: the
// field found in objects of classes that hold it in different slots, inherited, private, missing
// or dynamic, and in a class made where a dropped one was, reads and stores the right field on
// both routes.
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

const char* const kFieldSiteClasses =
    "fsA = class\n  a = 1\n  b = 2\n  z = 3\nend;\n"
    "fsB = class\n  z = 30\nend;\n"
    "fsC = class\n  base = fsA\n  w = 0\nend;\n"
    "fsD = class\n  private z = 5\n  common peek = function () -> r, r = parent.z; end\nend;\n"
    "fsE = class\n  y = 1\nend;\n";

class FieldSiteRoutesTest : public RouteComparisonTest {
 protected:
  void SetUp() override {
    RouteComparisonTest::SetUp();
    runConsole(kFieldSiteClasses);
  }
  // The field z of each item of fs_l, read the general way.
  static std::vector<double> fieldSiteZs(int n) {
    std::vector<double> z;
    for (int k = 1; k <= n; ++k) {
      runConsole("fs_v = (fs_l#" + std::to_string(k) + ").z;\n");
      z.push_back(topNumber("fs_v"));
    }
    return z;
  }
};

const char* const kFieldSiteMixedList =
    "fs_l = newlist(0); fs_l.append(fsA.new()); fs_l.append(fsB.new()); fs_l.append(fsC.new()); "
    "fs_l.append({z = 7}); fs_l.append(fsA.new()); fs_l.append(fsB.new()); fs_s = 0;";

// One site meets objects of four kinds in turn, z in slot 2, slot 0, inherited, and a structure's
// field: each read and store reaches its own object's z.
TEST_F(FieldSiteRoutesTest, OneSiteReadsAndWritesTheFieldOfEachClassItMeets) {
  const std::string loop = "for fs_i = 1:6, fs_s = fs_s + (fs_l#fs_i).z; (fs_l#fs_i).z = (fs_l#fs_i).z * 2 + fs_i; end; fs_s";
  expectAlikeInDoubles({loop, "[(fs_l#1).z, (fs_l#2).z, (fs_l#3).z, (fs_l#4).z, (fs_l#6).z, (fs_l#1).a]"}, true,
                       kFieldSiteMixedList);
  for (bool quick : {true, false}) {
    printed({kFieldSiteMixedList}, true);
    printed({loop}, quick);
    EXPECT_EQ(topNumber("fs_s"), 76) << quick;
    EXPECT_EQ(fieldSiteZs(6), (std::vector<double>{7, 62, 9, 18, 11, 66})) << quick;
  }
}

// A private field, a field the class lacks and a dynamic field beside the class's: the site
// leaves each to what the general route does there.
TEST_F(FieldSiteRoutesTest, PrivateMissingAndDynamicFieldsGoTheGeneralWay) {
  const std::string make = std::string(kFieldSiteMixedList) + " fs_e = fsE.new(); fs_e.z = 4; ";
  expectBothRoutesAlike(
      {{make + "fs_l.append(fsD.new()); for fs_i = 1:7, fs_s = fs_s + (fs_l#fs_i).z; end", "[fs_s, fs_i]",
        "(fs_l#7).peek()"},
       {make + "fs_l.append(fsD.new()); for fs_i = 1:7, (fs_l#fs_i).z = fs_i; end", "[fs_i, (fs_l#6).z]"},
       {make + "fs_l.append(fsE.new()); for fs_i = 1:7, fs_s = fs_s + (fs_l#fs_i).z; end", "[fs_s, fs_i]"},
       {make + "fs_l.append(fs_e); fs_e = 0; for fs_i = 1:7, (fs_l#fs_i).z = (fs_l#fs_i).z + 1; end",
        "[(fs_l#7).z, (fs_l#7).y, (fs_l#1).z]"}},
      4);
}

// Classes dropped and others made in their place, z in another slot each time: a loop compiled
// once (in a function) and the reads and stores outside loops find the new class's z, not the
// slot of a class that held the same record before.
TEST_F(FieldSiteRoutesTest, AClassMadeWhereADroppedOneWasHasItsOwnSlots) {
  const std::string function =
      "fs_f = function (l, k) -> s, s = 0; for i = 1:#l, s = s + (l#i).z; (l#i).z = k * i; s = s + 1000 * (l#i).z; end; end;";
  const std::string layouts[] = {"fs_K = class\n  a = 1\n  b = 2\n  z = 3\nend;\n",
                                 "fs_K = class\n  z = 3\n  q = -1\nend;\n"};
  for (bool quick : {true, false}) {
    SCOPED_TRACE(quick ? "quick" : "general");
    resetToCommandStart();
    frameState().g_doublesOff = !quick;
    runConsole(function + "\n");
    for (int round = 0; round < 6; ++round) {
      runConsole("fs_l = 0; fs_o = 0; fs_K = 0;\n" + layouts[round % 2]);
      runConsole("fs_l = newlist(0); for fs_k = 1:3, fs_l.append(fs_K.new()); end; fs_o = fs_K.new(); "
                 "fs_r = fs_f(fs_l, 2) + fs_o.z; fs_o.z = 8; fs_r = fs_r + fs_o.z; fs_w = (fs_l#3).z;\n");
      EXPECT_EQ(topNumber("fs_r"), 9 + 12000 + 3 + 8) << round;
      // The function changed its own copy of the list.
      EXPECT_EQ(topNumber("fs_w"), 3) << round;
    }
    frameState().g_doublesOff = false;
  }
}

// A loop making objects by a constructor given numbers, stopped by the interrupt: every object
// the list holds is whole, its fields the numbers it was given (negative zero too), and a field
// of one given another kind after changes that object alone.
TEST_F(FieldSiteRoutesTest, AnInterruptedBuildByAConstructorLeavesWholeObjects) {
  expectInterruptedBothWays(
      "fsN = class\n  x = 0\n  y = 0\n  z = 0\n  new = function (x, y, z) -> o\n  end\nend;\n"
      "fs_cl = newlist(0);",
      "for fs_i = 1:1e15, fs_cl.append(fsN.new(fs_i, 2 * fs_i, -0)); end", kLoopStops, [](const Stopped& stopped) {
        printed({"fs_n = length(fs_cl); fs_bad = 0; for fs_k = 1:fs_n, fs_o = fs_cl#fs_k; "
                 "if fs_o.x != fs_k || fs_o.y != 2 * fs_k || 1 / fs_o.z != -inf, fs_bad = fs_bad + 1; end; end;",
                 "fs_o = fs_cl#1; (fs_cl#1).y = \"text\"; fs_t = [fs_o.y, (fs_cl#fs_n).y - 2 * fs_n];"},
                stopped.quick);
        EXPECT_GT(topNumber("fs_n"), 0);
        EXPECT_EQ(topNumber("fs_bad"), 0);
        EXPECT_EQ(printed({"fs_t", "(fs_cl#1).y"}, stopped.quick),
                  (std::vector<std::string>{"2 0", "text"}));
      });
}

// A structure literal keeps its fields in the object's slots, a number in the slot itself: every
// kind a field is given (numbers, -0, NaN, integers, complex values, ranges, texts, the empty
// value, a matrix, a list item, a variable's value shared with the variable), read, changed,
// given another kind, and a field added later; a copy changed alone; the same literal run in a
// loop and in a body, and one with a domain beside it.
TEST_F(FieldSiteRoutesTest, AStructureLiteralHoldsEveryKindInItsSlots) {
  const std::string make =
      "fs_m = [1, 2; 3, 4]; fs_L = newlist(0); fs_L.append(2.5); fs_L.append(\"it\"); "
      "fs_f = function (k, m, L) -> o, o = {a = k, b = -0, c = 0 / 0, d = convert(k, \"Z\"), e = k + 2i, g = 1:k, "
      "h = \"text\", i = [], j = m, l = L#2, n = L#1 * k}; end; ";
  expectBothRoutesAlike(
      {{make + "fs_s = fs_f(3, fs_m, fs_L); (fs_s.a, 1 / fs_s.b, isnan(fs_s.c), fs_s.d + 1, fs_s.e, fs_s.g, fs_s.h, fs_s.i, fs_s.l, fs_s.n)",
        "fs_s.j[2, 1] = 30; fs_s.a = \"now text\"; fs_s.h = 7; fs_s.q = 1; (fs_s.j, fs_m, fs_s.a, fs_s.h + 1, fs_s.q)",
        "fs_t = fs_s; fs_t.n = fs_t.n + 1; fs_s.d = fs_s.d * 2; (fs_s.n, fs_t.n, fs_s.d, fs_t.d, fs_s@\"l\")"},
       {"fs_l = newlist(0); for fs_i = 1:4, fs_l.append({x = fs_i, y = 2 * fs_i, z = {w = fs_i / 2}}); end; "
        "fs_s = 0; for fs_i = 1:4, (fs_l#fs_i).x = (fs_l#fs_i).x + (fs_l#fs_i).y; fs_s = fs_s + (fs_l#fs_i).x * "
        "((fs_l#fs_i).z).w; end; fs_s",
        "[(fs_l#1).x, (fs_l#4).x, (fs_l#4).y, {x = 2 in (1 to 3), y = 1}@\"x\"]"}});
}

// A loop making structures of numbers, stopped by the interrupt: every object the list holds is
// whole, its fields the numbers it was given.
TEST_F(FieldSiteRoutesTest, AnInterruptedBuildOfStructuresLeavesWholeObjects) {
  expectInterruptedBothWays(
      "fs_cl = newlist(0);", "for fs_i = 1:1e15, fs_cl.append({x = fs_i, y = 2 * fs_i, z = -0}); end", kLoopStops,
      [](const Stopped& stopped) {
        printed({"fs_n = length(fs_cl); fs_bad = 0; for fs_k = 1:fs_n, fs_o = fs_cl#fs_k; "
                 "if fs_o.x != fs_k || fs_o.y != 2 * fs_k || 1 / fs_o.z != -inf, fs_bad = fs_bad + 1; end; end;"},
                stopped.quick);
        EXPECT_GT(topNumber("fs_n"), 0);
        EXPECT_EQ(topNumber("fs_bad"), 0);
      });
}

}  // namespace
