// Records held in registers by code run in doubles print what the general route prints: objects
// walked by loops (t = t.left) and by recursive bodies given objects, fields passed to calls,
// kinds tested by the kind predicates (x in _obj), max(a, b) and min(a, b) of two numbers; and
// what the general route alone may do: a record a loop also changes in place, a field of another
// kind, a rebound builtin. Each command runs both ways and the texts are compared.
#include <random>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

// A class of tree nodes, and a tree of keys lo..hi built by recursion: global, since functions
// see globals and not the command line's variables.
const char* const kTree =
    "global.RtNode = class\n"
    "  key = 0\n"
    "  left = []\n"
    "  right = []\n"
    "end;\n"
    "global.rt_build = 0;\n"
    "global.rt_build = function (lo, hi) -> t\n"
    "  t = [];\n"
    "  if lo <= hi\n"
    "    mid = floor((lo + hi) / 2);\n"
    "    t = RtNode.new();\n"
    "    t.key = mid * 7 % 11;\n"
    "    t.left = rt_build(lo, mid - 1);\n"
    "    t.right = rt_build(mid + 1, hi);\n"
    "  end\n"
    "end;\n"
    "global.rt_walk = 0;\n"
    "global.rt_walk = function (t, depth) -> (s, leaves, height)\n"
    "  if !(t in _obj)\n"
    "    s = 0; leaves = 0; height = 0;\n"
    "  else\n"
    "    [a, la, ha] = rt_walk(t.left, depth + 1);\n"
    "    [b, lb, hb] = rt_walk(t.right, depth + 1);\n"
    "    s = a + b + t.key * depth;\n"
    "    leaves = la + lb;\n"
    "    if la + lb == 0\n"
    "      leaves = 1;\n"
    "    end\n"
    "    height = 1 + max(ha, hb);\n"
    "  end\n"
    "end;\n";

class RecordRoutesTest : public RouteComparisonTest {
 protected:
  void SetUp() override {
    RouteComparisonTest::SetUp();
    runConsole(kTree);
  }
};

TEST_F(RecordRoutesTest, RecordsInRegistersPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      // A recursive walk giving three outputs, and searches down the links by a loop.
      {"rt_t = rt_build(1, 40); [rt_s, rt_l, rt_h] = rt_walk(rt_t, 1); [rt_s, rt_l, rt_h]",
       "rt_f = 0; rt_n = 0; for rt_q = 0:45, rt_x = rt_t; rt_lo = 1; rt_hi = 40; while rt_x in _obj, rt_n = rt_n + 1; "
       "rt_m = floor((rt_lo + rt_hi) / 2); if rt_m == rt_q, rt_f = rt_f + rt_x.key; break; elseif rt_q < rt_m, "
       "rt_x = rt_x.left; rt_hi = rt_m - 1; else rt_x = rt_x.right; rt_lo = rt_m + 1; end; end; end; [rt_f, rt_n]",
       "rt_x", "rt_x = rt_t; for rt_i = 1:3, rt_x = rt_x.right.left; end; [rt_x.key, rt_t.right.left.key]",
       "rt_x = rt_t; for rt_i = 1:9, rt_x = rt_x.left; end", "rt_i",
       "rt_y = rt_t; for rt_i = 1:3, rt_z = rt_y; rt_y = rt_z.left; end; [rt_z.key, rt_y.key, rt_i]"},
      // The kind predicates on records of every kind, a field of each kind passed down.
      {"rt_o = RtNode.new(); rt_o.key = 2; rt_k = (rt_o, [], 3, \"s\", {1 => 2}, RtNode, x -> x, sin);",
       "global.rt_kinds = function (t) -> r, r = 0; if t.left in _obj, r = r + 1; end; if t.left in _hash, r = r + 2; end; "
       "if t.left in _class, r = r + 4; end; if t.left in _uf, r = r + 8; end; if t.left in _bf, r = r + 16; end; "
       "if t.left in _sparse, r = r + 32; end; end;",
       "rt_c = \"\"; for rt_i = 1:#rt_k, rt_o.left = rt_k#rt_i; rt_c = rt_c + sprintf(\"%d \", rt_kinds(rt_o)); end; rt_c",
       "rt_w = 0; for rt_i = 1:#rt_k, rt_v = rt_k#rt_i; if rt_v in _obj, rt_w = rt_w + 1; end; end; rt_w"},
      // max and min of two: NaN on either side, signed zeros, ties; skipnan set, then a
      // rebound max; a field of another kind met part way; a record argument where a number is read.
      {"global.rt_mm = function (a, b) -> r, r = max(a, b) * 10 + min(a, b); end; rt_v = [1, 2; 2, 1; nan, 1; 1, nan; 0, -0; -0, 0]; "
       "rt_c = \"\"; for rt_i = 1:6, rt_c = rt_c + sprintf(\"%g/%g \", rt_mm(rt_v[rt_i, 1], rt_v[rt_i, 2]), 1 / max(rt_v[rt_i, 1], rt_v[rt_i, 2])); end; rt_c",
       "global.max.skipnan = 1; [rt_mm(nan, 1), rt_mm(1, nan)]", "global.max.skipnan = 0; rt_mm(nan, 1)",
       "global.rt_key = function (k) -> r, r = k * 2; end; global.rt_kk = function (t) -> r, r = rt_key(t.left) + t.key; end;",
       "rt_o = RtNode.new(); rt_o.key = 2; rt_o.left = 5; rt_kk(rt_o)", "rt_o.left = \"s\"; rt_kk(rt_o)", "rt_o.left = rt_o; rt_kk(rt_o)",
       "rt_o.key = \"text\"; [rt_s, rt_l, rt_h] = rt_walk(rt_o, 1)"},
      // An object a variable holds whose fields the loop reads and writes is no record moved:
      // its fields are read and written where they lie, in doubles.
      {"rt_p = RtNode.new(); for rt_i = 1:5, rt_p.key = rt_p.key * 2 + rt_i; if rt_p.key > 20, rt_p.key = -rt_p.key; end; end; "
       "rt_p.key"},
      // A record the loop also changes in place stays with the general route, and so does one
      // read as a number.
      {"rt_p = RtNode.new(); rt_x = rt_p; for rt_i = 1:3, rt_x = rt_p; rt_p.key = rt_i; end; [rt_x.key, rt_p.key]",
       "rt_l = newlist(0); rt_l.append(1); for rt_i = 1:3, rt_m = rt_l; rt_l.append(rt_i); end; [#rt_m, #rt_l]",
       "rt_x = rt_t; for rt_i = 1:2, rt_x = rt_x.left; rt_x = rt_x + 1; end", "rt_i"},
  };
  expectBothRoutesAlike(cases, 4);
}

// A loop walking a record forever is stopped by the interrupt with its variables consistent.
TEST_F(RecordRoutesTest, AnInterruptStopsALoopWalkingRecords) {
  expectInterruptedBothWays(
      "rt_t = rt_build(1, 3); rt_x = rt_t; rt_n = 0;", "while rt_x in _obj, rt_n = rt_n + 1; rt_x = rt_t.left; rt_x = rt_t; end",
      1000, [](const Stopped&) {
        EXPECT_GT(topNumber("rt_n"), 0);
        EXPECT_EQ(commandOutput("rt_x.key == rt_t.key", true), std::vector<std::string>({"1"}));
      });
}

// Random loops (fixed seed) walking a random tree (some links no objects) by conditions on its
// keys, and recursive walks of its subtrees, printed both ways.
TEST_F(RecordRoutesTest, RandomWalksOfTreesPrintWhatTheGeneralRoutePrints) {
  std::mt19937 rng(20260417);
  auto pick = [&rng](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  auto make = [&pick] {
    static const char* cond[] = {"rt_x.key > 5", "rt_x.key % 2 == 0", "rt_k % 3 == 1", "rt_x.key < rt_k",
                                 "rt_x.left in _obj"};
    static const char* step[] = {"rt_x = rt_x.left;", "rt_x = rt_x.right;", "rt_x = rt_x.left.right;",
                                 "rt_y = rt_x; rt_x = rt_y.right;"};
    std::string program = "rt_t = rt_build(1, " + std::to_string(5 + pick(40)) + "); ";
    if (pick(3) == 0) program += "rt_t.left.right = " + std::string(pick(2) ? "7" : "\"s\"") + "; ";
    program += "rt_s = 0; for rt_k = 1:" + std::to_string(2 + pick(10)) + ", rt_x = rt_t; rt_n = 0; while rt_x in _obj && rt_n < " +
               std::to_string(3 + pick(8)) + ", rt_n = rt_n + 1; rt_s = rt_s + rt_x.key * rt_k; if " + cond[pick(5)] + ", " +
               step[pick(4)] + " else " + step[pick(4)] + " end; end; ";
    if (pick(2)) program += "[rt_a, rt_b, rt_c] = rt_walk(rt_x, rt_k); rt_s = rt_s + rt_a + rt_b * 100 + rt_c; ";
    return program + "end;";
  };
  ProgramsCompared done = compareProgramsBothWays(60, make, [](const std::string& path) {
    return std::vector<std::string>{"run(\"" + path + "\")", "[rt_s, rt_k, rt_n]", "rt_x in _obj && rt_x.key"};
  });
  EXPECT_GT(done.quickRuns, uint64_t(checkedRows(50)));
}

}  // namespace
