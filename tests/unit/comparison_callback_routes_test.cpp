// Sorts that call back into a comparison function of two inputs, whose body runs in doubles over
// numbers and over the fields of objects, print what the general route prints, which calls the
// function frame by frame: the order, ties, NaN, fields of every access and kind, items of other
// kinds, a comparison that is not of two inputs. Each command runs both ways and the texts are
// compared.
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include "runtime/frames/funcstack.h"
#include "support/interrupt_polls.h"
#include "support/route_comparison.h"

namespace {

const char* const kRecordClasses =
    "CbR = class\n"
    "  id = 0\n"
    "  g = 0\n"
    "  s = 0\n"
    "  readonly r = 1\n"
    "  private p = 2\n"
    "end;\n"
    "CbS = class\n"
    "  base = CbR\n"
    "  t = 5\n"
    "end;\n";

class ComparisonCallbackRoutesTest : public RouteComparisonTest {
 protected:
  void SetUp() override {
    RouteComparisonTest::SetUp();
    runConsole(kRecordClasses);
  }
};

// n records with id 1..n and fields drawn from the seed, of class C (every third of class D).
std::string records(const std::string& name, int n, int seed) {
  return name + " = newlist(0); cb_seed = " + std::to_string(seed) + "; for cb_k = 1:" + std::to_string(n) +
         ", if cb_k % 3 == 0, cb_o = CbS.new(); else cb_o = CbR.new(); end; cb_o.id = cb_k; "
         "cb_seed = (cb_seed * 16807) % 2147483647; cb_o.g = cb_seed % 5; "
         "cb_seed = (cb_seed * 16807) % 2147483647; cb_o.s = cb_seed % 100 - 50; " +
         name + ".append(cb_o); end; ";
}

// The ids of a sorted list of records, in order.
std::string ids(const std::string& name) {
  return "cb_ids = \"\"; for cb_k = 1:#" + name + ", cb_ids = cb_ids + sprintf(\"%d \", (" + name +
         "#cb_k).id); end; cb_ids";
}

TEST_F(ComparisonCallbackRoutesTest, SortsByComparisonsPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      // Numbers: a full comparison, its reverse, a comparison that is a truth value, ties among
      // equal keys, NaN (ordered nowhere), infinities, a decreasing sort.
      {"cb_n = (5, 3, 8, 1, 9, 2, 7, 3, 3, 0, -4, 6); cb_up = sort[\"<\", (a, b) -> a - b, \"\"]; cb_up(cb_n)",
       "sort[\"<\", (a, b) -> b - a, \"\"](cb_n)", "sort[\"<\", (a, b) -> a > b, \"\"](cb_n)",
       "sort[\">\", (a, b) -> a % 3 - b % 3, \"\"](cb_n)",
       "cb_m = (2, nan, 1, inf, -inf, nan, 0, -0); sort[\"<\", (a, b) -> a - b, \"\"](cb_m)",
       "sort[\"<\", function (a, b) -> r, if a < b, r = -1; elseif a > b, r = 1; else r = 0; end; end, \"\"](cb_m)"},
      // Records by their fields: groups up, fields down, ids; readonly fields, a field of a
      // subclass that the others lack, a private field, a field that holds text part way.
      {records("cb_l", 40, 7) +
           "cb_c = function (a, b) -> d, if a.g != b.g, d = a.g - b.g; elseif a.s != b.s, d = b.s - a.s; "
           "else d = a.id - b.id; end; end; cb_s = sort[\"<\", cb_c, \"\"](cb_l); " + ids("cb_s"),
       "cb_s = sort[\">\", cb_c, \"\"](cb_l); " + ids("cb_s"),
       "cb_s = sort[\"<\", (a, b) -> a.r * a.s - b.r * b.s, \"\"](cb_l); " + ids("cb_s"),
       "cb_s = sort[\"<\", (a, b) -> a.t - b.t, \"\"](cb_l)", "cb_s = sort[\"<\", (a, b) -> a.p - b.p, \"\"](cb_l)",
       "(cb_l#5).s = \"text\"; cb_s = sort[\"<\", (a, b) -> a.s - b.s, \"\"](cb_l)",
       "(cb_l#5).s = 3; (cb_l#6).extra = 4; cb_s = sort[\"<\", (a, b) -> a.g - b.g, \"\"](cb_l); " + ids("cb_s")},
      // Items of other kinds beside numbers and records, a comparison of three inputs or of
      // one, one that calls a global, and the comparison called directly with records.
      {"cb_x = (3, \"a\", 1); sort[\"<\", (a, b) -> a - b, \"\"](cb_x)",
       records("cb_l", 12, 3) + "cb_l.append(4); sort[\"<\", (a, b) -> a.g - b.g, \"\"](cb_l)",
       "cb_t = function (a, b, c = 0) -> d, d = a - b + c; end; sort[\"<\", cb_t, \"\"]((3, 1, 2))",
       "global.cb_w = function (x) -> y, y = x * x; end; sort[\"<\", (a, b) -> cb_w(a) - cb_w(b), \"\"]((3, -4, 1, -2))",
       "cb_c(cb_l#1, cb_l#2) + 100 * cb_c(cb_l#2, cb_l#1)", "cb_c(cb_l#1, 3)"},
  };
  expectBothRoutesAlike(cases, 3);
}

// Random comparisons (fixed seed) of the fields of two records, sorting records with ties:
// arithmetic over fields and numbers, comparisons taken as values, branches.
class ComparisonProgram {
 public:
  explicit ComparisonProgram(uint32_t seed) : rng_(seed) {}
  std::string make() {
    std::string body;
    switch (pick(3)) {
      case 0: body = "d = " + term(0) + ";"; break;
      case 1: body = "if " + term(1) + " != " + term(1) + ", d = " + term(0) + "; else d = " + term(0) + "; end;"; break;
      default: body = "d = (" + term(1) + " < " + term(1) + ") - (" + term(1) + " > " + term(1) + ");"; break;
    }
    return "cb_f = function (a, b) -> d, " + body + " end;";
  }

 private:
  std::mt19937 rng_;
  uint32_t pick(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
  std::string field() {
    static const char* f[] = {"a.g", "b.g", "a.s", "b.s", "a.id", "b.id"};
    return f[pick(6)];
  }
  std::string term(int depth) {
    switch (depth > 1 ? pick(2) : pick(5)) {
      case 0: return field();
      case 1: { static const char* k[] = {"0", "1", "2", "-1", "0.5"}; return k[pick(5)]; }
      default: {
        static const char* op[] = {" + ", " - ", " * ", " % "};
        return "(" + term(depth + 1) + op[pick(4)] + term(depth + 1) + ")";
      }
    }
  }
};

TEST_F(ComparisonCallbackRoutesTest, RandomComparisonsOfRecordsPrintWhatTheGeneralRoutePrints) {
  runConsole(records("cb_l", 30, 11) + "\n");
  ComparisonProgram gen(20260415);
  for (int i = 0; i < 60; ++i) {
    std::string f = gen.make();
    std::vector<std::string> commands = {f, "cb_s = sort[\"<\", cb_f, \"\"](cb_l); " + ids("cb_s"),
                                         "cb_s = sort[\">\", cb_f, \"\"](cb_l); " + ids("cb_s")};
    uint64_t runs = 0;
    std::vector<std::string> quick = printed(commands, true, &runs);
    std::vector<std::string> general = printed(commands, false);
    EXPECT_EQ(quick, general) << f;
    EXPECT_GT(runs, 0u) << f;
    if (quick != general) break;
  }
}

// A sort whose comparison runs in doubles forever is stopped by the interrupt, the list left
// whole and no frame left behind.
TEST_F(ComparisonCallbackRoutesTest, AnInterruptStopsASortByAComparisonThatNeverEnds) {
  for (bool doubles : {true, false}) {
    frameState().g_doublesOff = !doubles;
    runConsole(
        "cb_spin = function (a, b) -> d, d = 0; while d < 1, d = d * 0.5; end; end; cb_v = (3, 1, 2); cb_r = 0;\n");
    {
      InterruptAfterLastKey interrupt(1000);
      runConsole("cb_r = sort[\"<\", cb_spin, \"\"](cb_v);\n");
      EXPECT_TRUE(interrupt.taken()) << doubles;
    }
    frameState().g_doublesOff = false;
    EXPECT_EQ(getStackDepth(), 0u);
    EXPECT_EQ(commandOutput("cb_v", true), std::vector<std::string>({"(3, 1, 2)"})) << doubles;
    EXPECT_EQ(topNumber("cb_r"), 0) << doubles;
  }
}

}  // namespace
