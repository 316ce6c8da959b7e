// Comparisons and their combinations taken as values (the real numbers 1 and 0) in loops and
// bodies run in doubles: stored in variables, used in arithmetic, returned by predicates of one
// line, of several statements and made by partial application; each command runs both ways and
// the texts are compared.
#include <random>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

class TruthValueRoutesTest : public RouteComparisonTest {};

// Fixed cases: NaN on either side (which equals itself and orders nothing), truths stored and
// printed, summed and multiplied, predicates of every form, a side that is text part way (the run
// stops there and the general route goes on), a predicate that returns text.
TEST_F(TruthValueRoutesTest, TruthsAsValuesPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      {"tv_n = 0; tv_x = nan; for tv_i = 1:6, tv_b = tv_i % 3 == 0; tv_c = tv_x == tv_x; tv_d = tv_x < tv_i; "
       "tv_e = !(tv_x >= tv_i); tv_f = tv_i < 4; tv_g = tv_i <= 4; tv_h = tv_i > 4; tv_j = tv_i >= 4; tv_k = tv_i != 4; "
       "if tv_b, tv_n = tv_n + 1; end; tv_n = tv_n * 3 + tv_c * 10 + tv_d * 100 + tv_e * 1000 + tv_f + 2 * tv_g + 4 * tv_h "
       "+ 8 * tv_j + 16 * tv_k; end; [tv_n, tv_b, tv_c, tv_d, tv_e, tv_f]",
       "tv_s = 0; for tv_i = -3:3, tv_s = tv_s * 2 + (tv_i > 0 && tv_i != 2) + (tv_i < -1 || !tv_i) * 3; end; tv_s",
       "tv_z = 0; for tv_i = 1:3, tv_z = -0 == 0; tv_w = !nan; tv_u = !0; end; [tv_z, tv_w, tv_u]"},
      {"tv_p = x -> x % 3 == 0; tv_dv = function (d, x) -> r, r = x % d == 0; end; tv_p5 = tv_dv(5, .); tv_n = 0; "
       "for tv_i = 1:100, if tv_p(tv_i), tv_n = tv_n + 1; end; if tv_p5(tv_i) && !tv_p(tv_i), tv_n = tv_n + 100; end; "
       "tv_n = tv_n + tv_p(tv_i + 1) * 1e4; end; tv_n",
       "global.tv_in = function (lo, hi, x) -> r, r = x >= lo && x <= hi; end; tv_m = tv_in(10, 20, .); tv_k = 0; "
       "for tv_i = 1:30, tv_k = tv_k + tv_m(tv_i) + tv_in(tv_i, 25, 24); end; tv_k",
       "[tv_p(9), tv_p5(10), tv_in(1, 2, nan), tv_dv(0, 3)]"},
      // A side that is text part way, a predicate whose value is text, a comparison of matrices.
      {"tv_v = (1, 2, \"a\", 4); tv_n = 0; for tv_i = 1:4, tv_b = tv_v#tv_i == 2; tv_n = tv_n + tv_b; end", "[tv_n, tv_i]",
       "tv_t = x -> x > 2; tv_n = 0; for tv_i = 1:3, tv_n = tv_n + tv_t(tv_i); if tv_i == 2, tv_t = x -> \"yes\"; end; end",
       "[tv_n, tv_i]",
       "tv_m = [1, 2]; tv_n = 0; for tv_i = 1:2, tv_b = tv_m == tv_i; end; tv_b"},
  };
  expectBothRoutesAlike(cases, 3);
}

// Random loops (fixed seed) over a few numbers, NaN among them, that store comparisons and their
// combinations, sum them, branch on stored truths and call predicates held in a variable, global
// and made by partial application.
class TruthProgram {
 public:
  explicit TruthProgram(uint32_t seed) : rng_(seed) {}
  std::string make() {
    std::string s = "tv_a = 1; tv_b = 2; tv_c = 0.5; tv_d = -3; tv_n = 0; ";
    if (pick(6) == 0) s += "tv_c = nan; ";
    s += "for tv_i = 1:" + std::to_string(3 + pick(8)) + ", ";
    for (int k = 0; k < 4; ++k) s += statement(0);
    return s + "end;";
  }

 private:
  std::mt19937 rng_;
  uint32_t pick(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
  std::string var() { static const char* v[] = {"tv_a", "tv_b", "tv_c", "tv_d", "tv_i"}; return v[pick(5)]; }
  std::string target() { static const char* v[] = {"tv_a", "tv_b", "tv_c", "tv_d"}; return v[pick(4)]; }
  std::string number(int depth) {
    switch (depth > 1 ? pick(2) : pick(6)) {
      case 0: return var();
      case 1: { static const char* k[] = {"0", "1", "2", "-1", "0.5", "3"}; return k[pick(6)]; }
      case 2: case 3: {
        static const char* op[] = {" + ", " - ", " * ", " % "};
        return "(" + number(depth + 1) + op[pick(4)] + number(depth + 1) + ")";
      }
      default: return "(" + truth(depth + 1) + ")";
    }
  }
  std::string truth(int depth) {
    switch (depth > 1 ? 0 : pick(8)) {
      case 0: case 1: {
        static const char* op[] = {" < ", " > ", " <= ", " >= ", " == ", " != "};
        return number(depth + 1) + op[pick(6)] + number(depth + 1);
      }
      case 2: return truth(depth + 1) + " && " + truth(depth + 1);
      case 3: return truth(depth + 1) + " || " + truth(depth + 1);
      case 4: return "!(" + truth(depth + 1) + ")";
      case 5: return "tv_p(" + number(depth + 1) + ")";
      case 6: return "tv_q(" + number(depth + 1) + ")";
      default: return "tv_r(" + number(depth + 1) + ", " + number(depth + 1) + ")";
    }
  }
  std::string statement(int depth) {
    switch (depth > 1 ? pick(3) : pick(6)) {
      case 0: case 1: return target() + " = " + truth(0) + "; ";
      case 2: return "tv_n = tv_n * 2 + (" + truth(0) + "); ";
      case 3: return target() + " = " + number(0) + "; ";
      case 4: return "if " + target() + ", " + statement(depth + 1) + "else " + statement(depth + 1) + "end; ";
      default: return "if " + truth(0) + ", tv_n = tv_n + 1; end; ";
    }
  }
};

TEST_F(TruthValueRoutesTest, RandomLoopsOfTruthsPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::string> setup = {
      "tv_p = x -> x % 2 == 0 || x < 0;",
      "global.tv_r = function (a, b) -> r, r = 0; if a > b, r = a != 2; end; end;",
      "tv_q = tv_r(., 1);"};
  TruthProgram gen(20260412);
  ProgramsCompared done = compareProgramsBothWays(150, [&gen] { return gen.make(); }, [&setup](const std::string& path) {
    std::vector<std::string> commands = setup;
    commands.push_back("run(\"" + path + "\")");
    commands.push_back("sprintf(\"%.17g %.17g %.17g %.17g %.17g %.17g\", tv_a, tv_b, tv_c, tv_d, tv_n, tv_i)");
    return commands;
  });
  // Every loop runs in doubles, at least until a value it cannot hold.
  EXPECT_GT(done.quickRuns, uint64_t(checkedRows(140)));
}

}  // namespace
