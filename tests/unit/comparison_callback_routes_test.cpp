// Sorts that call back into a comparison function of two inputs, whose body runs in doubles over
// numbers and over the fields of objects, print what the general route prints, which calls the
// function frame by frame: the order, ties, NaN, fields of every access and kind, items of other
// kinds, a comparison that is not of two inputs. Each command runs both ways and the texts are
// compared.
#include <cstdio>
#include <random>
#include <string>
#include <vector>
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

// A sort of many records by their fields reads each record's fields once, into rows of its own,
// and orders the rows. It prints what the general route prints where a comparison leaves the
// rows part way: a field of another kind, an error, a call that runs the general way (printing
// the list a sort in place is ordering, which must be as far along as the general route has it),
// calls of a recursive function, one past the depth limit, a sort inside a comparison.
TEST_F(ComparisonCallbackRoutesTest, SortsOfRecordsByRowsPrintWhatTheGeneralRoutePrints) {
  const std::string make = records("cb_l", 40, 5) +
                           "cb_c = function (a, b) -> d, if a.g != b.g, d = a.g - b.g; elseif a.s != b.s, "
                           "d = b.s - a.s; else d = a.id - b.id; end; end; global.cb_c = cb_c; ";
  // The ids of the sort's result; nothing where it fails.
  auto sorted = [](const std::string& sort) { return "cb_s = newlist(0); cb_s = " + sort + "; " + ids("cb_s"); };
  const std::vector<std::vector<std::string>> cases = {
      // Fields of another kind part way, read the general way from there; errors part way.
      {make + "(cb_l#17).s = convert(3, \"Z\"); " + sorted("sort[\"<\", cb_c, \"\"](cb_l)"),
       "(cb_l#23).s = \"x\"; " + sorted("sort[\">\", cb_c, \"\"](cb_l)"),
       make + "(cb_l#9).extra = 1; " +
           sorted("sort[\"<\", function (a, b) -> d, if a.g == b.g && a.s > 40 && b.s > 40, d = a.extra - b.extra; "
                  "else d = a.g - b.g; end; end, \"\"](cb_l)"),
       sorted("sort[\"<\", (a, b) -> sqrt(a.s) - sqrt(b.s), \"\"](cb_l)")},
      // A global called in a branch that only some pairs reach, which runs the general way: it
      // prints the ids of the list a sort through a pointer orders in place, which must be as
      // far along as the general route has it, and of the list the sort of a copy leaves alone.
      {make + "global.cb_p = 0; global.cb_shown = function () -> t, t = \"\"; u = cb_p>>; "
              "for k = 1:#u, t = t + sprintf(\"%d \", (u#k).id); end; end; "
              "global.cb_show = function (x) -> y, print(cb_shown()); y = x; end; "
              "cb_sc = function (a, b) -> d, if a.g == 4 && b.g == 4, d = cb_show(a.s - b.s); "
              "else d = a.g - b.g; end; end; cb_ps = sort[\"<\", cb_sc, \"\"]; 0",
       "global.cb_p = newpointer(cb_l); " + sorted("cb_ps(cb_p)"),
       "global.cb_p = newpointer(cb_l); " + sorted("cb_ps(cb_l)")},
      // A recursive function of the fields; one whose depth passes the limit for some records;
      // a comparison run the general way that sorts other records by rows at each call.
      {make + "global.cb_sum = function (n) -> t, if n <= 0, t = 0; else t = n + cb_sum(n - 1); end; end; " +
           sorted("sort[\"<\", (a, b) -> cb_sum(a.g + 3) - cb_sum(b.g + 3), \"\"](cb_l)"),
       sorted("sort[\"<\", (a, b) -> cb_sum(a.id * 60) - cb_sum(b.id * 60), \"\"](cb_l)"),
       records("cb_m", 15, 9) + "global.cb_ml = cb_m; " +
           sorted("sort[\"<\", function (a, b) -> d, t = sort[\"<\", cb_c, \"\"](cb_ml); "
                  "d = (t#1).id * (a.g - b.g); end, \"\"](cb_l)")},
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
  expectInterruptedBothWays(
      "cb_spin = function (a, b) -> d, d = 0; while d < 1, d = d * 0.5; end; end; cb_v = (3, 1, 2); cb_r = 0;",
      "cb_r = sort[\"<\", cb_spin, \"\"](cb_v);", 1000, [](const Stopped&) {
        EXPECT_EQ(commandOutput("cb_v", true), std::vector<std::string>({"(3, 1, 2)"}));
        EXPECT_EQ(topNumber("cb_r"), 0);
      });
}

// The same for a sort of records by rows: the sort's result is not assigned, and the records stay
// whole in their list.
TEST_F(ComparisonCallbackRoutesTest, AnInterruptStopsASortOfRecordsByRows) {
  expectInterruptedBothWays(
      records("cb_l", 30, 13) +
          "cb_spin = function (a, b) -> d, d = a.g - b.g; if a.id == 17 || b.id == 17, while d < 1, "
          "d = d * 0.5; end; end; end; cb_r = 0;",
      "cb_r = sort[\"<\", cb_spin, \"\"](cb_l);", 1000, [](const Stopped&) {
        EXPECT_EQ(topNumber("cb_r"), 0);
        EXPECT_EQ(commandOutput(ids("cb_l"), true),
                  std::vector<std::string>({"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30"}));
      });
}

}  // namespace
