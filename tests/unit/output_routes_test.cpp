// Functions of several outputs taken by [a, b, ...] = f(...) in loops and bodies run in doubles,
// the outputs handed over in registers, print what the general route prints, which builds the
// list of outputs and takes it apart: each command runs both ways and the texts are compared.
#include <random>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

class OutputRoutesTest : public RouteComparisonTest {};

// Fixed cases: two and three outputs, recursion through a global and through `this`, return
// part way, a partial application, the list written out, a target repeated or with a domain,
// counts that differ, outputs that are no real numbers, unset on a path, with defaults or
// domains, and the depth limit.
TEST_F(OutputRoutesTest, SeveralOutputsPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      {"or_g = function (v, q) -> (a, b), a = q; b = v + q; end; or_v = 0; or_q = 1; "
       "for or_i = 1:40, [or_v, or_q] = or_g(or_v, or_q % 1000); end; [or_v, or_q, or_i]",
       "or_h = function (i) -> (a, b, c), a = i; if i % 2 == 0, b = -i; c = i / 3; return; end; b = i * i; c = 0; end; "
       "or_s = 0; for or_i = 1:30, [or_x, or_y, or_z] = or_h(or_i); or_s = or_s + or_x * or_y - or_z; end; "
       "sprintf(\"%.17g %.17g %.17g %.17g\", or_s, or_x, or_y, or_z)",
       "or_h(3)", "[or_p, or_r, or_t] = or_h(4); [or_p, or_r, or_t]",
       // A partial application, and the list written out, each item after the targets before it.
       "or_hp = or_g(., 7); or_a = 1; for or_i = 1:5, [or_a, or_b] = or_hp(or_a); end; [or_a, or_b]",
       "or_a = 1; or_b = 2; for or_i = 1:6, [or_a, or_b] = (or_b, or_a + or_b); end; [or_a, or_b]",
       "or_a = 1; or_b = 1; for or_i = 1:6, [or_a, or_a] = or_g(or_a, or_i); end; [or_a, or_b]"},
      // Recursion: a walk of an implicit tree giving a sum, a count and a height.
      {"global.or_w = 0; global.or_w = function (n, d) -> (s, c, h), if n <= 1, s = d; c = 1; h = 0; "
       "else [a, ca, ha] = or_w(floor(n / 2), d + 1); [b, cb, hb] = or_w(n - floor(n / 2) - 1, d + 1); "
       "s = a + b + d; c = ca + cb + 1; h = 1 + max(ha, hb); end; end;",
       "or_t = 0; for or_i = 1:20, [or_s, or_c, or_h] = or_w(or_i * 3, 0); or_t = or_t + or_s + or_c * 100 + or_h; end; "
       "[or_t, or_s, or_c, or_h]",
       "or_u = function (n) -> (a, b), if n == 0, a = 0; b = 1; else [b, a] = this(n - 1); a = a + b; end; end; "
       "or_t = 0; for or_i = 0:12, [or_x, or_y] = or_u(or_i); or_t = or_t * 3 + or_x - or_y; end; or_t",
       "[or_x, or_y] = or_u(2100)", "[or_x, or_y] = or_u(2045); or_x > 0", "[or_x, or_y] = or_u(2047); or_x > 0",
       "[or_x, or_y] = or_u(2046); or_x > 0", "for or_i = 2044:2047, [or_x, or_y] = or_u(or_i); end; or_i"},
      // Bodies that change their locals in place (x += e, x = x + e, ++x), a loop counter among them.
      {"global.or_cnt = function (n) -> (s, c), s = 0; c = 0; for k = 1:n, s += k; ++c; if k % 3 == 0, k = k + 0.5; "
       "s = s - k; end; end; j = 0; while j < n, j = j + 2; c -= 0.25; end; end;",
       "or_t = 0; for or_i = 1:12, [or_s, or_c] = or_cnt(or_i); or_t = or_t * 2 + or_s - or_c; end; or_t",
       "[or_s, or_c] = or_cnt(7); [or_s, or_c]"},
      // What only the general route does: counts that differ, outputs of other kinds or unset on
      // a path, defaults and domains of outputs, targets with domains, a function called for one
      // value, several outputs of a function passed as an input.
      {"or_g = function (v, q) -> (a, b), a = q; b = v + q; end; or_a = 0; for or_i = 1:3, [or_a, or_b, or_c] = or_g(or_i, 1); end",
       "(or_a, or_i)", "or_a = 0; for or_i = 1:3, or_a = or_a + or_g(or_i, 1); end", "(or_a, or_i)",
       "or_k = function (i) -> (a, b), a = i; if i > 2, b = \"x\"; else b = i; end; end; or_t = 0; "
       "for or_i = 1:4, [or_x, or_y] = or_k(or_i); or_t = or_t + or_x; end; (or_t, or_y, or_i)",
       "or_m = function (i) -> (a, b), a = i; if i > 2, b = i; end; end; or_t = 0; for or_i = 1:4, [or_x, or_y] = or_m(or_i); "
       "or_t = or_t + or_x; end; (or_t, or_y, or_i)",
       "or_d = function (i) -> (a = 5, b in _Z), a = a + i; b = i; end; for or_i = 1:3, [or_x, or_y] = or_d(or_i); end; (or_x, or_y)",
       // A target with a domain that a value leaves part way (declared in a body: each run makes it anew).
       "global.or_gd = function (v, q) -> (a, b), a = v; b = q; end; "
       "or_dm = function (n) -> r, e = 0 in (0 to 10); r = 0; for i = 1:n, [e, f] = or_gd(i * 3, i); r = r + f; end; end;",
       "or_dm(3)", "or_dm(5)",
       "global.or_ap = function (f, x) -> r, [a, b] = f(x, 1); r = a - b; end; or_ap(or_g, 3)",
       "or_ap(x -> x, 3)", "or_ap(or_g(., 2), 3)"},
  };
  expectBothRoutesAlike(cases, 4);
}

// Functions whose bodies run frame by frame (texts, prints) hand their outputs straight to a
// multiple assignment of plain variables waiting for them, where the general route builds the
// list and takes it apart: recursion through the assignment and through arguments, return part
// way, a try inside, counts that differ, targets with domains, errors in the body, outputs unset
// or with defaults, a function of one output giving a list, and the targets among the arguments.
TEST_F(OutputRoutesTest, OutputsHandedByFramesPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      {"global.or_num = 0; global.or_num = function (s, i) -> (v, j), v = 0; j = i; if s[j] == \"(\", "
       "[v, j] = or_num(s, j + 1); j = j + 1; return; end; while j <= length(s) && s[j] >= \"0\" && s[j] <= \"9\", "
       "v = v * 10 + convert(s[j], \"D\"); j = j + 1; end; end;",
       "[or_v, or_j] = or_num(\"((407))x\", 1); [or_v, or_j]",
       "or_t = \"12(3)45\"; or_j = 1; or_s = 0; while or_j <= length(or_t), [or_v, or_j] = or_num(or_t, or_j); "
       "or_s = or_s * 100 + or_v; or_j = or_j + 1; end; or_s",
       // The function's outputs as an argument of its own call: a list, then the outputs.
       "global.or_pair = function (x, t) -> (a, b), a = t; b = x; print(t); end; "
       "[or_a, or_b] = or_pair(or_pair(1, \"in\"), \"out\"); or_b",
       "or_a", "[or_x, or_y] = or_pair(or_y, or_x); [or_x, or_y]",
       "or_tr = function (x) -> (a, b), a = \"t\"; try, b = [1, 2] * [3, 4]; catch, b = x; end; end; "
       "[or_a, or_b] = or_tr(5); [or_a, or_b]"},
      {"global.or_two = function (x) -> (a, b), a = x; b = sprintf(\"%d\", x); end; "
       "[or_a, or_b, or_c] = or_two(1)",
       "or_a = 0; or_b = 0; [or_a] = or_two(2); or_a", "or_b = 0; (or_a, or_b) = or_two(3); [or_a, or_b]",
       // Targets with a domain (declared in a body: each run makes them anew) that a value leaves.
       "or_dm = function (k) -> r, e = 0 in (0 to 10); f = 0; [e, f] = or_two(k); r = (e, f); end; or_dm(4)",
       "or_dm(14)", "or_dn = function (k) -> r, e = 0 in (0 to 10); f = 0; [f, e] = or_two(k); r = (e, f); end; or_dn(12)",
       "or_bad = function (x) -> (a, b), a = x; b = undefined_name_of_or + 1; end; or_a = 7; [or_a, or_b] = or_bad(1)",
       "or_a", "or_un = function (x) -> (a, b), if x > 0, a = x; end; end; [or_a, or_b] = or_un(1); [or_a, or_b]",
       "[or_a, or_b] = or_un(-1); (or_a, or_b)",
       "or_df = function (x) -> (a = \"d\", b in _Z), b = x; end; [or_a, or_b] = or_df(2); (or_a, or_b)",
       "[or_a, or_b] = or_df(2.5)", "or_l = function (x) -> r, r = (x, \"l\"); end; [or_a, or_b] = or_l(9); (or_a, or_b)",
       "[or_a, or_b, or_c] = or_l(9)"},
  };
  expectBothRoutesAlike(cases);
}

// A body whose frame never ends is stopped by the interrupt before it hands anything: the targets
// keep their values and no frame is left behind.
TEST_F(OutputRoutesTest, AnInterruptStopsAFrameAWaitingAssignmentCalls) {
  expectInterruptedBothWays(
      "or_spin = function (x) -> (a, b), a = \"s\"; b = 0; while b < 1, b = b * 0.5; end; end; or_a = 1; or_b = 2;",
      "[or_a, or_b] = or_spin(3);", 1000, [](const Stopped&) {
        EXPECT_EQ(topNumber("or_a"), 1);
        EXPECT_EQ(topNumber("or_b"), 2);
        EXPECT_EQ(commandOutput("[or_a, or_b] = (\"p\", 4); or_b", true), std::vector<std::string>({"4"}));
      });
}

// Random loops (fixed seed) that take two or three outputs of functions whose bodies branch,
// loop and return part way, called by name, held in a variable and made by partial application,
// their targets read again in the same loop.
class OutputProgram {
 public:
  explicit OutputProgram(uint32_t seed) : rng_(seed) {}
  std::string make() {
    std::string s = "or_a = 1; or_b = 2; or_c = 0.5; or_d = -3; ";
    if (pick(8) == 0) s += "or_d = nan; ";
    s += "for or_i = 1:" + std::to_string(2 + pick(7)) + ", ";
    for (int k = 0; k < 3; ++k) s += statement();
    return s + "end;";
  }

 private:
  std::mt19937 rng_;
  uint32_t pick(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
  std::string var() { static const char* v[] = {"or_a", "or_b", "or_c", "or_d", "or_i"}; return v[pick(5)]; }
  std::string target() { static const char* v[] = {"or_a", "or_b", "or_c", "or_d"}; return v[pick(4)]; }
  std::string number(int depth) {
    switch (depth > 1 ? pick(2) : pick(4)) {
      case 0: return var();
      case 1: { static const char* k[] = {"0", "1", "2", "-1", "0.5", "3"}; return k[pick(6)]; }
      default: {
        static const char* op[] = {" + ", " - ", " * ", " % ", " / "};
        return "(" + number(depth + 1) + op[pick(5)] + number(depth + 1) + ")";
      }
    }
  }
  std::string statement() {
    std::string t2 = "[" + target() + ", " + target() + "]";
    std::string t3 = "[" + target() + ", " + target() + ", " + target() + "]";
    switch (pick(6)) {
      case 0: return t2 + " = or_f2(" + number(0) + ", " + number(0) + "); ";
      case 1: return t3 + " = or_f3(" + number(0) + "); ";
      case 2: return t2 + " = or_v2(" + number(0) + ", " + number(0) + "); ";
      case 3: return t2 + " = or_p2(" + number(0) + "); ";
      case 4: return t2 + " = (" + number(0) + ", " + number(0) + "); ";
      default: return target() + " = " + number(0) + "; ";
    }
  }
};

TEST_F(OutputRoutesTest, RandomLoopsOfSeveralOutputsPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::string> setup = {
      "global.or_f2 = function (x, y) -> (s, d), s = x + y; d = x - y; if s > 4, s = s % 4; return; end; "
      "k = 0; while k < 2 && d < 10, d = d * 2 + 1; k = k + 1; end; end;",
      "global.or_f3 = function (x) -> (a, b, c), [a, b] = or_f2(x, 1); c = a * b; if c < 0, [c, a] = (a, c); end; end;",
      "or_v2 = function (x, y) -> (p, q), [q, p] = or_f2(y, x); p = p + 0.25; end;",
      "or_p2 = or_v2(., 2);"};
  OutputProgram gen(20260413);
  ProgramsCompared done = compareProgramsBothWays(150, [&gen] { return gen.make(); }, [&setup](const std::string& path) {
    std::vector<std::string> commands = setup;
    commands.push_back("run(\"" + path + "\")");
    commands.push_back("sprintf(\"%.17g %.17g %.17g %.17g %.17g\", or_a, or_b, or_c, or_d, or_i)");
    return commands;
  });
  EXPECT_GT(done.quickRuns, uint64_t(checkedRows(140)));
}

}  // namespace
