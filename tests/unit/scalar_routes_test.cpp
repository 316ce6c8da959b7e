// Code that runs in doubles (trees, element reads and stores, remainders, counting loops) prints
// what the general route prints, errors, growth, kind changes and interrupts included: each
// command runs both ways and the texts are compared.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <random>
#include <regex>
#include <string>
#include <vector>
#include "core/symbols.h"
#include "frontend/scopes.h"
#include "runtime/frames/frame_state.h"
#include "runtime/frames/variables.h"
#include "support/console_harness.h"
#include "support/route_comparison.h"
#include "support/session_reset.h"
#include "support/interrupt_polls.h"
#include "support/velmo_env.h"
#include "values/extract.h"
#include "values/matrix.h"

namespace {

class ScalarRoutesTest : public RouteComparisonTest {};

// Whole numbers take a quicker division than fmod's; the remainders are fmod's to the bit,
// the sign of a zero included, for matrices, scalars and loops run in doubles.
TEST_F(ScalarRoutesTest, RemaindersAreFmodsToTheBit) {
  const double a[] = {7, -7, 7, -7, 6, -6, 3e9, -3e9, 1099511627779.0, -4503599627370497.0,
                      9007199254740994.0, 5.5, -5.5, 2147483647, -2147483647, -2147483648.0, 0, -0.0,
                      1e300, 12, 2147483648.0, 9007199254740991.0};
  const double b[] = {3, 3, -3, -3, 3, 3, 7, 7, 8589934592.0, 34359738368.0, 3, 2, 2, -2147483647,
                      2147483646, -1, 5, 5, 7, 2147483648.0, -2147483647, -9007199254740991.0};
  constexpr size_t n = sizeof(a) / sizeof(a[0]);
  static_assert(sizeof(b) / sizeof(b[0]) == n);
  std::string as = "sr_ra = [", bs = "sr_rb = [";
  for (size_t i = 0; i < n; ++i) {
    char buf[64];
    snprintf(buf, sizeof buf, "%s%.17g", i ? ", " : "", a[i]);
    as += buf;
    snprintf(buf, sizeof buf, "%s%.17g", i ? ", " : "", b[i]);
    bs += buf;
  }
  runConsole(as + "]; " + bs + "]; sr_ra[18] = -0;\n");
  runConsole("sr_rm = sr_ra % sr_rb; sr_rs = zeros(1, " + std::to_string(n) + "); sr_rl = sr_rs;\n");
  runConsole("for sr_i = 1:" + std::to_string(n) + ", sr_x = sr_ra[sr_i]; sr_y = sr_rb[sr_i]; "
             "sr_z = sr_x % sr_y; sr_rs[sr_i] = sr_z; end\n");
  runConsole("for sr_i = 1:" + std::to_string(n) + ", sr_rl[sr_i] = sr_ra[sr_i] % sr_rb[sr_i]; end\n");
  for (const char* name : {"sr_rm", "sr_rs", "sr_rl"}) {
    const Value* r = topValue(name);
    ASSERT_TRUE(r && r->len == n) << name;
    for (size_t i = 0; i < n; ++i) {
      double want = std::fmod(a[i], b[i]);
      EXPECT_EQ(std::signbit(r->rdata[i]), std::signbit(want)) << name << " " << a[i] << " % " << b[i];
      EXPECT_EQ(r->rdata[i], want) << name << " " << a[i] << " % " << b[i];
    }
  }
}

// Each case sets its variables first, so that both runs start alike.
TEST_F(ScalarRoutesTest, BothRoutesPrintTheSame) {
  const std::vector<std::vector<std::string>> cases = {
      // Remainders: signs, zero divisors, non-integers, numbers past 2^53, infinities.
      {"sr_p = -4; sr_q = 2; [sr_p % sr_q, 1 / (sr_p % sr_q), sr_p % 0, 7 % -3, -7 % 3]",
       "sr_p = 5.5; sr_q = 2^60 + 1; [sr_p % 2, sr_q % 7, sr_q % 2^55, inf % 3, 3 % inf, nan % 2]",
       "sr_p = 3Z; sr_p % 2", "sr_p = [7, 8]; sr_p % 3", "sr_p = \"a\"; sr_p % 3"},
      // Element reads by computed indices; an index past the end stops the loop mid-way.
      {"sr_a = [1, 2, 3, 4]; sr_s = 0; for sr_i = 1:6, sr_s = sr_s + sr_a[sr_i - 1 + 1] * 2; end",
       "[sr_s, sr_i]",
       "sr_s = 0; sr_j = 5; while sr_j > 0, sr_s = sr_s + sr_a[sr_j - 1]; sr_j = sr_j - 1; end",
       "[sr_s, sr_j]",
       "sr_j = 1; [sr_a[sr_j + 0.5], sr_a[sr_j * 2.9], sr_a[sr_j + 2]]",
       "sr_a[sr_j - 1]", "sr_a[sr_j * nan]", "sr_a[sr_j - 1e10]", "sr_a[sr_j + 3e9]"},
      // Two indices, stores in place and by growth, a store that makes the matrix shared.
      {"sr_m = zeros(2, 3); for sr_i = 1:2, for sr_j = 1:3, sr_m[sr_i, sr_j] = sr_i * 10 + sr_j; end; end; sr_m",
       "sr_k = 2; sr_m[sr_k, sr_k + 1] + sr_m[sr_k - 1, sr_k]", "sr_m[sr_k + 1, 1]", "sr_m[1, sr_k * 2]",
       "sr_m[sr_k + 1, sr_k] = 7; sr_m", "sr_m[sr_k - 2, 1] = 1",
       "sr_v = [1, 2]; for sr_i = 1:5, sr_v[sr_i + 1] = sr_v[sr_i] * 2; end; sr_v",
       "sr_v = [1, 2, 3]; for sr_i = 1:3, sr_v[sr_i] = sr_i * 10; if sr_i == 1, sr_w = sr_v; end; end; [sr_v; sr_w]"},
      // Values and targets of other kinds: integers, strings, complex numbers, ranges, lists.
      {"sr_v = [1, 2, 3]; sr_i = 2; sr_v[sr_i] = 5Z; sr_v", "sr_v[sr_i + 1] = 1 + 2i; sr_v",
       "sr_t = \"abc\"; sr_t[sr_i + 1]", "sr_t[sr_i] = 65; sr_t", "sr_r = 1:5; sr_r[sr_i * 2] + 1",
       "sr_r[sr_i] = 9; sr_r", "sr_z = [1Z, 2Z]; sr_z[sr_i] + 0.5", "sr_z[sr_i] = 0.5; sr_z",
       "sr_l = (1, 2); sr_l[sr_i]", "sr_u = 4; sr_u[sr_i - 1] + sr_u[1]", "sr_u[sr_i] = 1; sr_u"},
      // A variable that changes kind in the middle of a loop.
      {"sr_v = [1, 2, 3, 4]; for sr_i = 1:4, sr_v[sr_i] = sr_v[sr_i] % 3 + 0.25; if sr_i == 2, sr_v = sr_v * 1Z; end; end; sr_v",
       "sr_x = 10; sr_c = 0; while sr_x > 0 && !(sr_c > 5) || sr_c == 0, sr_x = sr_x % 7 - 1; sr_c = sr_c + 1; if sr_c == 3, sr_x = [sr_x, 1]; end; end; [sr_c, sr_x]"},
      // Conditions with &&, || and ! over elements, and errors in them.
      {"sr_a = [3, 1, 2, 5]; sr_j = 4; while sr_j >= 1 && sr_a[sr_j] > 1.5, sr_j = sr_j - 1; end; sr_j",
       "sr_j = 4; while sr_a[sr_j] > 0 || sr_j > 9, sr_j = sr_j - 1; end; sr_j",
       "sr_j = 1; do sr_j = sr_j + 1; until !(sr_a[sr_j] < 4) || sr_j % 3 == 0; sr_j"},
      // Inside functions: element arithmetic, a remainder, an index past the end mid-loop.
      {"sr_f = function (v, n) -> s, s = 0; for k = 1:n, s = s + v[k] % 3 * v[n - k + 1]; end; end;",
       "sr_f([1, 2, 3], 3)", "sr_f([1, 2, 3], 4)", "sr_f([1Z, 2Z, 3Z], 3)", "sr_f(\"abc\", 3)",
       "sr_g = function (m) -> m, for i = 1:3, m[i, i] = m[i, 1] + i % 2; end; end; sr_g(ones(3, 3))",
       "sr_g(ones(2, 2))", "sr_g(identity(3))"},
      // Function bodies with branches on &&, || and ! conditions, recursion, a NaN argument.
      {"sr_c = function (n) -> s, d = n % 10; if d == 0, s = 5; elseif d == 2 || d == 3, s = 2; "
       "elseif d == 7 && n % 3 == 0, s = 11; elseif !(n % 7 != 0), s = -3; else s = d / 4; end; end;",
       "sr_t = 0; for sr_i = 1:60, sr_t = sr_t + sr_c(sr_i); end; sr_t", "[sr_c(nan), sr_c(-7), sr_c(2.5)]",
       "sr_c(3Z)", "sr_c([1, 2])",
       "global.sr_tak = function (x, y, z) -> r, if y < x && !(x < -100), r = this(this(x - 1, y, z), "
       "this(y - 1, z, x), this(z - 1, x, y)); else r = z; end; end;",
       "sr_tak(12, 8, 4)", "sr_tak(1e5, 0, 1)",
       // Recursion through the global's name, and the global changed or gone afterwards.
       "global.sr_tg = 0; global.sr_tg = function (x, y, z) -> r, if y < x, r = sr_tg(sr_tg(x - 1, y, z), "
       "sr_tg(y - 1, z, x), sr_tg(z - 1, x, y)); else r = z; end; end;",
       "sr_tg(12, 8, 4)", "sr_tk = sr_tg; global.sr_tg = function (x, y, z) -> r, r = x * y - z; end;",
       "sr_tk(12, 8, 4)", "global.sr_tg = 3; sr_tk(2, 1, 1)", "sr_tk(1, 2, 3)"},
      // Loops of element reads and stores: growth, a condition reading past the end, kinds
      // that differ from one call to the next, a matrix held twice, insertion sort.
      {"sr_v = zeros(1, 3); sr_n = 0; for sr_i = 1:6, sr_v[sr_i] = sr_i * 2; sr_n = sr_i; end; [sr_v, sr_n, sr_i]",
       "sr_a = [5, 4, 3]; sr_j = 3; while sr_j >= 1 && sr_a[sr_j] > 0, sr_j = sr_j - 1; end; sr_j",
       "sr_j = 3; while sr_a[sr_j] > 0, sr_j = sr_j - 1; end", "sr_j",
       "sr_j = 0; until sr_a[sr_j + 1] < 4 || sr_j > 5, sr_j = sr_j + 1; end; sr_j",
       "sr_h = function (v) -> s, s = 0; for k = 1:3, s = s + v[k] * v[4 - k]; end; end;",
       "[sr_h([1, 2, 3]), sr_h(1:3), sr_h([1Z, 2Z, 3Z]), sr_h([1, 2])]", "sr_h(\"abc\")",
       "sr_v = [1, 2, 3]; sr_w = sr_v; for sr_i = 1:3, sr_v[sr_i] = sr_v[4 - sr_i] + 10; end; [sr_v; sr_w]",
       "sr_m = [1, 2; 3, 4]; for sr_i = 1:3, sr_m[sr_i, sr_i] = sr_m[1, sr_i] + 1; end; sr_m",
       "sr_a = [5, 2, 9, 1, 7]; for sr_i = 2:5, sr_k = sr_a[sr_i]; sr_j = sr_i - 1; "
       "while sr_j >= 1 && sr_a[sr_j] > sr_k, sr_a[sr_j + 1] = sr_a[sr_j]; sr_j = sr_j - 1; end; "
       "sr_a[sr_j + 1] = sr_k; end; [sr_a, sr_j]"},
      // The length of a list as an operand; of values that are no lists, the general answer.
      {"sr_l = newlist(0); sr_l.append(3); sr_l.append(4); sr_n = 0; "
       "while #sr_l > 0, sr_k = sr_l.pop(); sr_n = sr_n + 1; end; [sr_k, sr_n, #sr_l]",
       "sr_l = (1, 2, 3); [#sr_l > 2, #sr_l == 3, 1 < #sr_l, #sr_l <= 0]",
       "sr_x = 1; sr_x += #sr_l; sr_x", "sr_v = [5, 6, 7]; sr_v[#sr_l]", "sr_v[#sr_l] = 1; sr_v",
       "sr_l = [1, 2, 3]; #sr_l > 0", "sr_l = \"ab\"; [#sr_l >= 1, #sr_l < 1]", "sr_l = 1:4; #sr_l == 1",
       "sr_l = newlist(0); if #sr_l > 0, 1, else 2, end", "#sr_undefined_l > 0"},
      // Arguments read before a later one that assigns to the variable they came from.
      {"sr_af = function (a, b) -> r, r = a * 100 + b; end;", "sr_aq = 5; sr_af(sr_aq, sr_aq = sr_aq + 1)",
       "sr_am = [1, 2]; sr_af(sr_am, sr_am = sr_am + 1)", "[sr_aq, sr_am]"},
      // Fields x.f of objects in variables read and written by a loop: the class's default
      // left alone, an object held twice, readonly and private fields, a method reading a
      // field the loop writes, a run stopped part way after writing fields.
      {"sr_oB = class\n x = 0\n y = 10\n readonly r = 2\n private p = 3\n s = \"t\"\n "
       "common getx = function () -> v, v = parent.x; end\nend;",
       "sr_ob = sr_oB.new(); for sr_i = 1:5, sr_ob.y = sr_ob.y - sr_i * 0.5; sr_ob.x = sr_ob.x + sr_ob.y * sr_ob.r; end; "
       "sr_od = sr_oB.new(); [sr_ob.x, sr_ob.y, sr_od.y]",
       "sr_oc = sr_ob; for sr_i = 1:3, sr_ob.x = sr_ob.x + 1; end; [sr_ob.x, sr_oc.x]",
       "sr_t = 0; for sr_i = 1:3, sr_t = sr_t + sr_oc.x * sr_ob.r; end; sr_t",
       "sr_t = 0; for sr_i = 1:3, sr_t = sr_t + sr_ob.p; end", "sr_t",
       "sr_t = 0; for sr_i = 1:3, sr_ob.x = sr_ob.x * 2; sr_t = sr_t + sr_ob.getx(); end; [sr_t, sr_ob.x]",
       "sr_oe = sr_oB.new(); sr_t = 0; for sr_i = 1:3, sr_oe.x = sr_oe.x + 5; sr_t = sr_t * 10 + sr_oe.getx(); end; "
       "[sr_t, sr_oe.x, sr_od.x]",
       "sr_v = [1, 2]; for sr_i = 1:4, sr_ob.y = sr_ob.y + sr_v[sr_i]; end", "sr_ob.y",
       "for sr_i = 1:2, sr_ob.s = sr_i; end; sr_ob.s"},
  };
  expectBothRoutesAlike(cases, 8);
}

// Whole loops and bodies of statements run in doubles: nested loops with break and continue,
// if chains, do and until loops, mutual recursion; and where a run stops part way (an index
// outside, an infinite bound, the depth limit) or a variable held another kind as it started.
TEST_F(ScalarRoutesTest, LoopsAndBodiesOfStatementsPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      // Nested counting loops with break and continue, an inner while and a do loop.
      {"sr_n = 0; sr_p = 0; for sr_ta = 1:30, for sr_tb = sr_ta:30, if (sr_ta + sr_tb) % 2 == 0 && sr_ta % 2 == 0, "
       "continue; end; for sr_tc = sr_tb:45, if sr_ta * sr_ta + sr_tb * sr_tb < sr_tc * sr_tc, break; end; "
       "if sr_ta * sr_ta + sr_tb * sr_tb == sr_tc * sr_tc, sr_n = sr_n + 1; sr_p += sr_ta + sr_tb + sr_tc; end; end; end; end; "
       "[sr_n, sr_p, sr_ta, sr_tb, sr_tc]",
       "sr_s = 0; for sr_i = 1:20, sr_k = sr_i; while sr_k != 1 && !(sr_k < 1), if sr_k % 2 == 0, sr_k = sr_k / 2; "
       "else sr_k = 3 * sr_k + 1; end; ++sr_s; if sr_s > 150, break; end; end; "
       "do sr_k = sr_k - 3; until sr_k < 0 || sr_s > 1e9; unless sr_i < 10, sr_s -= 1; end; end; [sr_s, sr_k, sr_i]",
       "sr_q = 0; sr_r = 1; until sr_q >= 500 && !(sr_r == 0), sr_q = sr_q + sr_r; sr_r = sr_r + 1; end; [sr_q, sr_r]",
       "sr_x = nan; sr_t = 0; for sr_i = 0:3, if sr_x == sr_x, sr_t += 1; end; if sr_x, sr_t += 10; end; "
       "if !(sr_i < sr_x) && sr_i, sr_t += 100; elseif sr_i, sr_t -= 1000; else sr_t *= 2; end; end; sr_t",
       "sr_t = 0; for sr_i = 1:0, sr_t = 1; end; for sr_i = nan:3, sr_t = 2; end; [sr_t, sr_i]",
       // Negation, the sign of a zero and a NaN included.
       "sr_t = 0; sr_z = 0; sr_w = nan; for sr_i = 1:4, sr_t = sr_t + -sr_i * 0.5 - -(sr_i - 2); sr_z = -sr_z; "
       "sr_w = -sr_w; end; [sr_t, 1 / sr_z, sr_w]",
       "sr_p = \"ab\"; sr_t = 0; for sr_i = 1:3, sr_t = sr_t - -sr_p; end; sr_t"},
      // Variables that hold another kind, or nothing, as the loop starts, and are set inside it.
      {"sr_t = \"text\"; sr_u = 1Z; for sr_i = 1:3, sr_t = sr_i * 2; for sr_tw = 1:sr_i, sr_u = sr_tw; end; end; "
       "[sr_t, sr_u, sr_tw]",
       "sr_t = \"text\"; sr_v = zeros(1, 2); for sr_i = 1:4, if sr_i > 2, sr_t = sr_i; end; sr_v[sr_i] = sr_i; end; "
       "[sr_t, sr_v]",
       "sr_t = \"text\"; sr_v = [1, 2]; for sr_i = 1:4, sr_v[sr_i + 1] = sr_v[sr_i]; sr_t = sr_i; end; sr_t", "sr_v"},
      // Stops part way: an index outside in a nested loop, an infinite bound, a value of
      // another kind met by a call; each time the variables as the passes left them.
      {"sr_v = [1, 2, 3]; sr_s = 0; for sr_i = 1:3, for sr_j = 1:3, sr_s = sr_s + sr_v[sr_i + sr_j - 1]; end; end",
       "[sr_s, sr_i, sr_j]",
       "sr_s = 0; for sr_i = 1:3, for sr_j = 1:1 / (sr_i - 2), sr_s = sr_s + sr_j; if sr_j > 4, break; end; end; end",
       "[sr_s, sr_i, sr_j]",
       "global.sr_g = function (x) -> y, y = x * 2; end; sr_s = 0; for sr_i = 1:4, sr_s = sr_s + sr_g(sr_i); "
       "if sr_i == 2, sr_s = sr_s + 0; end; end; sr_s",
       "sr_f = function (x) -> y, y = x + 1; end; sr_s = 0; for sr_i = 1:3, sr_s = sr_f(sr_s) * 2; end; sr_s",
       "global.sr_g = 5; sr_s = 0; for sr_i = 1:3, sr_s = sr_s + sr_g(sr_i); end", "[sr_s, sr_i]"},
      // Global functions that call each other, in a loop, with several arguments.
      {"global.sr_hf = 0; global.sr_hm = 0; "
       "global.sr_hf = function (n) -> r, if n == 0, r = 1; else r = n - sr_hm(sr_hf(n - 1)); end; end; "
       "global.sr_hm = function (n) -> r, if n == 0, r = 0; else r = n - sr_hf(sr_hm(n - 1)); end; end;",
       "sr_s = 0; for sr_i = 0:25, sr_s = sr_s + sr_hf(sr_i) * 3 + sr_hm(sr_i); end; sr_s",
       "[sr_hf(20), sr_hm(20), sr_hf(-1)]",
       "global.sr_w3 = function (a, b, c) -> r, r = 0; k = a; while k < b, if k % c == 0, k = k + 1; continue; end; "
       "r = r + k; k = k + 1; end; end;",
       "sr_s = 0; for sr_i = 1:5, sr_s = sr_s + sr_w3(sr_i, sr_i * 4, 3); end; [sr_s, sr_w3(1, 10, 0)]",
       "global.sr_r2 = function (n) -> r, r = 0; for k = 1:n, if k > 5, return; end; r = r + k; end; end; sr_r2(9)"},
      // Stepped loops: up, down and fractional steps (the counter summed as the general route
      // sums it), empty ranges, NaN bounds, a bound that reads the counter, a counter changed in
      // the body; a zero step or infinite bound met part way; growth part way, after which the
      // general route goes on with the loop's step and end; stepped loops in function bodies.
      {"sr_s = 0; for sr_i = 1:2:10, sr_s = sr_s * 2 + sr_i; end; for sr_k = 10:-3:-2, sr_s = sr_s - sr_k; end; "
       "[sr_s, sr_i, sr_k]",
       "sr_s = 0; for sr_x = 0:0.1:1, sr_s = sr_s + sr_x; end; for sr_y = 1:-0.3:-1, sr_s = sr_s * sr_y; end; "
       "sprintf(\"%.17g %.17g %.17g\", sr_s, sr_x, sr_y)",
       "sr_t = 0; for sr_i = 1:-1:5, sr_t = 1; end; for sr_k = 5:1:1, sr_t = 2; end; for sr_x = nan:1:3, sr_t = 3; end; "
       "for sr_y = 1:nan:3, sr_t = 4; end; for sr_z = 1:1:nan, sr_t = 5; end; [sr_t, sr_i, sr_k, sr_x, sr_y, sr_z]",
       "sr_i = 3; sr_s = 0; for sr_j = 1:3, for sr_i = 1:sr_i, sr_s = sr_s * 2 + sr_i; end; sr_i = sr_s % 5 + 2; end; "
       "[sr_s, sr_i]",
       "sr_k = 2; sr_s = 0; for sr_j = 1:3, for sr_k = 1:sr_k:9, sr_s = sr_s * 2 + sr_k; end; "
       "for sr_i = sr_k:-sr_j:1, sr_s = sr_s * 2 + sr_i; end; sr_k = sr_s % 3 + 1; end; [sr_s, sr_i, sr_k]",
       "sr_i = 3; sr_k = 2; sr_s = 0; for sr_j = 1:2, for sr_i = 1:sr_i, sr_s = sr_s * 2 + sr_i; end; "
       "for sr_k = 1:sr_k:9, sr_s = sr_s + sr_k; end; for sr_i = sr_i:-2:1, sr_s = sr_s * 2 + sr_i; end; "
       "sr_i = sr_s % 5 + 2; end; [sr_s, sr_i, sr_k]",
       "sr_s = 0; for sr_j = 1:3, for sr_i = 1:2:20, sr_i = sr_i + sr_j; sr_s = sr_s + sr_i; end; end; [sr_s, sr_i]",
       "sr_s = 0; for sr_j = 1:3, for sr_i = 1:sr_j - 2:9, sr_s = sr_s + sr_i; end; end", "[sr_s, sr_i, sr_j]",
       "sr_s = 0; for sr_j = 1:3, for sr_i = 1:2:1 / (sr_j - 2), sr_s = sr_s + sr_i; if sr_i > 7, break; end; end; end",
       "[sr_s, sr_i, sr_j]",
       "sr_v = zeros(1, 4); for sr_i = 1:1.5:9, sr_v[sr_i] = sr_i; end; [sr_v, sr_i]",
       "sr_v = zeros(1, 3); sr_s = 0; for sr_j = 3:-1:1, for sr_i = sr_j:0.5:4, sr_v[sr_i] = sr_v[sr_i] + sr_j; "
       "sr_s = sr_s + sr_i; end; end; [sr_v, sr_s, sr_i, sr_j]",
       "sr_f = function (n, d) -> s, s = 0; for k = n:-d:1, s = s * 2 + k; end; for k = 0:0.25:1, s = s + k; end; end;",
       "sr_s = 0; for sr_i = 1:10, sr_s = sr_s + sr_f(sr_i, 3); end; [sr_s, sr_f(5, 0.5), sr_f(3, -1)]",
       "sr_f(3, 0)", "sr_f(inf, 1)"},
      // Calls of four arguments and more: recursion by name and through `this`, from loops and
      // from the general route, arguments of other kinds, missing ones, nine of them, the depth limit.
      {"global.sr_w4 = function (a, b, c, d) -> r, if a <= 1, r = b + c * d; else "
       "r = sr_w4(a - 1, b + 1, c, d) + this(a - 2, b, c + 1, d * 0.5); end; end;",
       "global.sr_c5 = function (x, lo, hi, w, v) -> y, y = x * w + v; if y < lo, y = lo; elseif y > hi, y = hi; end; end;",
       "sr_s = 0; for sr_i = 1:40, sr_s = sr_s + sr_c5(sr_i % 9, 2, 11, 1.5, -2) + sr_w4(sr_i % 7, sr_i, 0.5, -1); end; sr_s",
       "[sr_w4(12, 0, 1, 2), sr_c5(3, 1, 2, 3, 4), sr_c5(nan, 0, 1, 1, 0)]", "sr_w4(3, [1, 2], 1, 1)",
       "sr_c5(1, 2, 3, 4)", "sr_w4(3, 1, 1, 2Z)", "sr_s = 0; for sr_i = 1:3, sr_s = sr_s + sr_c5(sr_i, 1, 2, 3); end",
       "[sr_s, sr_i]",
       "global.sr_a8 = function (a, b, c, d, e, f, g, h) -> r, r = a - b * c + d / e - f % g + h; end; "
       "global.sr_a9 = function (a, b, c, d, e, f, g, h, k) -> r, r = a - b * c + d / e - f % g + h * k; end;",
       "sr_s = 0; for sr_i = 1:20, sr_s = sr_s + sr_a8(sr_i, 2, 3, sr_i * 4, 5, 6, sr_i % 4 + 1, 8) "
       "- sr_a9(1, 2, 3, 4, 5, 6, 7, 8, sr_i); end; sr_s",
       "global.sr_d4 = function (n, a, b, c) -> r, if n == 0, r = a + b + c; else r = sr_d4(n - 1, a, b, c) + 1; end; end;",
       "sr_s = 0; for sr_i = 1:3, sr_s = sr_s + sr_d4(sr_i * 1500, 1, 2, 3); end", "[sr_s, sr_i]",
       // Bodies of few and of many literals, each moved into the callee's registers.
       "global.sr_l5 = function (x, y, z, w) -> r, r = x * 1.5 - y / 2.5 + z * 3.5 - w % 4.5 + 5.5; end; "
       "global.sr_l12 = function (x, y) -> r, r = x * 1.5 + y * 2.5 - 3.5 + x / 4.5 + 5.5 * y - 6.5 + 7.5 * x "
       "- 8.5 + 9.5 - y * 10.5 + 11.5 + x % 12.5; end;",
       "sr_s = 0; for sr_i = 1:30, sr_s = sr_s + sr_l5(sr_i, 2, sr_i % 4, 7) - sr_l12(sr_i / 3, sr_i % 5); end; sr_s"},
      // Functions passed as inputs and called inside: functions of one to four inputs, a
      // partial application, a builtin, a number, a function that does not run in doubles, a
      // wrong count, an input both called and read, the depth limit through the input.
      {"global.sr_ap = function (f, n, y) -> r, r = y; for k = 1:n, r = f(r); end; end; "
       "global.sr_f2 = function (g, a, b) -> r, r = g(a, b) - g(b, a); end; "
       "global.sr_f4 = function (a, b, h, c) -> r, r = h(a, b, c, a * b) + a; end;",
       "sr_h = x -> x * 0.5 + 1; sr_m = (u, v) -> u * 2 - v % 3; sr_q = (a, b, c, d) -> a - b * c + d;",
       "sr_s = 0; for sr_i = 1:30, sr_s = sr_s + sr_ap(sr_h, sr_i % 6, sr_i) + sr_f2(sr_m, sr_i, 3) "
       "+ sr_f4(sr_i, 2, sr_q, -1); end; sprintf(\"%.17g\", sr_s)",
       "[sr_ap(sr_m, 0, 4), sr_ap(sr_h, 3, nan), sr_f2(sr_m, 1, 2)]",
       "sr_hp = sr_m(., 1); [sr_ap(sr_hp, 3, 2), sr_ap(sqrt, 2, 16)]", "sr_ap(5, 2, 1)", "sr_ap(sr_m, 2, 1)",
       "sr_ap(sr_h, 2, [1, 2])", "sr_ap(x -> [x, x], 2, 1)", "sr_f2(sr_h, 1, 2)",
       "global.sr_g2 = function (f, x) -> r, r = f(x) + f; end; sr_g2(sr_h, 1)",
       "global.sr_dd = function (f, n) -> r, if n == 0, r = f(1); else r = sr_dd(f, n - 1) + 1; end; end; "
       "[sr_dd(sr_h, 10), sr_ap(sr_h, 1, 2)]",
       "global.sr_dn = function (n) -> r, if n == 0, r = 0; else r = sr_dn(n - 1) + 1; end; end; sr_ap(sr_dn, 2, 2500)"},
      // Do loops at the top of a command: while and until tests with && and ||, break and
      // continue, growth and an index outside part way, a statement that cannot run in doubles.
      {"sr_k = 0; sr_z = 0; do sr_k = sr_k + 1; if sr_k % 3 == 0 || sr_k % 5 == 0, sr_z += sr_k; end; "
       "until sr_k >= 100 && !(sr_z < 0); [sr_k, sr_z]",
       "sr_k = 0; do sr_k = sr_k + 2; if sr_k == 6, continue; end; if sr_k > 30, break; end; sr_z -= sr_k; "
       "while sr_k < 50 || sr_z > 0; [sr_k, sr_z]",
       "sr_v = zeros(1, 3); sr_k = 0; do sr_k = sr_k + 1; sr_v[sr_k] = sr_k * 2; until sr_k >= 5; [sr_v, sr_k]",
       "sr_k = 0; do sr_k = sr_k + 1; while sr_v[sr_k] > 0;", "sr_k",
       "sr_k = 0; sr_t = \"\"; do sr_k = sr_k + 1; if sr_k == 3, sr_t = \"three\"; end; until sr_k > 4; [sr_t]",
       "sr_k = 0; do sr_k = sr_k + 0.5; until sr_k * sr_k > 20 || sr_k == 1e300 / 0; sr_k"},
      // The depth limit, reached in a body run in doubles and from a loop.
      {"global.sr_d = function (n) -> r, if n == 0, r = 0; else r = sr_d(n - 1) + 1; end; end;",
       "sr_d(100)", "sr_d(5000)", "[sr_d(2043), sr_d(2044)]", "sr_d(2045)", "sr_d(2046)", "sr_d(2047)",
       "sr_s = 0; for sr_i = 1:3, sr_s = sr_s + sr_d(sr_i * 1500); end", "[sr_s, sr_i]"},
  };
  expectBothRoutesAlike(cases, 9);
}

// Partial applications held in variables and called in loops: the bound inputs and the
// arguments land in the inputs the general route binds, whatever the holes; whatever the call
// cannot bind as real scalars, and whatever the callee cannot do in doubles, goes the general way.
TEST_F(ScalarRoutesTest, PartialApplicationsInLoopsPrintWhatTheGeneralRoutePrints) {
  const std::string defs =
      "global.sr_pa = function (a, b, x) -> y, y = a * x + b; end; "
      "global.sr_pw = function (a, b, c) -> y, y = a - b / c + a * c % 7; end; ";
  const std::vector<std::vector<std::string>> cases = {
      // The shape of the benchmark: two partial applications of one function in one loop.
      {defs + "sr_p3 = sr_pa(1, 3, .); sr_ph = sr_pa(0.5, 0.1, .); sr_s = 0; "
              "for sr_i = 1:2000, sr_s = sr_s + sr_p3(sr_i / 3) - sr_ph(sr_i); end; sprintf(\"%.17g\", sr_s)",
       "[sr_i, sr_p3(2), sr_ph(0.3)]"},
      // A hole first, in the middle, last; two holes; three; bound values read as they were bound.
      {defs + "sr_b = 0.3; sr_pf = sr_pw(., sr_b, 3); sr_pm = sr_pw(1.5, ., 3); sr_pl = sr_pw(1.5, sr_b, .); "
              "sr_p2 = sr_pw(., 0.25, .); sr_pt = sr_pw(., ., .); sr_b = 9; sr_s = 0; "
              "for sr_i = 1:50, sr_s = sr_s + sr_pf(sr_i) * 3 + sr_pm(sr_i) / 7 - sr_pl(sr_i + 0.5) "
              "+ sr_p2(sr_i, sr_i / 4) + sr_pt(sr_i, 2, sr_i - 0.5); end; sprintf(\"%.17g\", sr_s)"},
      // Bound inputs of other kinds, a hole on an input with a domain, a wrong argument count:
      // refused, and whatever the general route makes of them, errors included.
      {defs + "sr_pv = sr_pa([1, 2], 3, .); sr_s = 0; for sr_i = 1:3, sr_s = sr_s + sr_pv(sr_i); end; sr_s",
       "sr_pz = sr_pa(2Z, 3, .); sr_s = 0; for sr_i = 1:3, sr_s = sr_s + sr_pz(sr_i); end; sr_s",
       "sr_pk = sr_pa(\"ab\", 3, .); sr_s = 0; for sr_i = 1:3, sr_s = sr_s + sr_pk(sr_i); end",
       "sr_pdm = function (a in _Z, x) -> y, y = a * x; end; sr_pd1 = sr_pdm(., 2); sr_s = 0; "
       "for sr_i = 1:3, sr_s = sr_s + sr_pd1(sr_i / 2); end", "[sr_s, sr_i]",
       "sr_pl = sr_pa(1, 2, .); sr_s = 0; for sr_i = 1:3, sr_s = sr_s + sr_pl(sr_i, 1); end", "[sr_s, sr_i]",
       "sr_p2 = sr_pa(., 2, .); sr_s = 0; for sr_i = 1:3, sr_s = sr_s + sr_p2(sr_i); end", "[sr_s, sr_i]",
       "sr_pg = function (a, x = 4) -> y, y = a * x; end; sr_s = 0; for sr_i = 1:3, sr_s = sr_s + sr_pg(sr_i); end; "
       "[sr_s, sr_i]"},
      // A callee that stops part way: the depth limit, and a call in its body that cannot run in
      // doubles; a callee that writes its bound input leaves the bound value as it was.
      {"global.sr_pr = function (a, n) -> r, if n == 0, r = a; else r = sr_pr(a, n - 1) + 1; end; end; "
       "sr_prh = sr_pr(0.5, .); sr_s = 0; for sr_i = 1:3, sr_s = sr_s + sr_prh(sr_i * 1500); end",
       "[sr_s, sr_i]",
       "global.sr_pn = function () -> y, y = 1; end; global.sr_pe = function (a, x) -> y, if x > 3, y = sr_pn(x); else y = a * x; end; end; "
       "sr_peh = sr_pe(2, .); sr_s = 0; for sr_i = 1:6, sr_s = sr_s + sr_peh(sr_i); end", "[sr_s, sr_i]",
       "sr_pin = function (a, x) -> y, a = a + x; y = a * 2; end; sr_pq = sr_pin(10, .); sr_s = 0; "
       "for sr_i = 1:4, sr_s = sr_s + sr_pq(sr_i); end; [sr_s, sr_pq(0)]"},
      // The variable takes other values between runs of the same loop, and inside one.
      {defs + "sr_pu = function (x) -> y, y = x - 1; end; sr_pp = sr_pa(1, 3, .); sr_s = 0; "
              "for sr_o = 1:4, for sr_i = 1:3, sr_s = sr_s * 2 + sr_pp(sr_i); end; "
              "if sr_o == 1, sr_pp = sr_pa(2, 0.5, .); elseif sr_o == 2, sr_pp = sr_pu; "
              "else sr_pp = 7; end; end; [sr_s, sr_o, sr_i]",
       "sr_pp = sr_pa(1, 3, .); sr_s = 0; for sr_i = 1:4, sr_s = sr_s + sr_pp(sr_i); "
       "if sr_i == 2, sr_pp = [1, 2, 3, 4]; end; end; [sr_s, sr_i]"},
  };
  expectBothRoutesAlike(cases, 4);
}

// Random loop nests (fixed seed) over a few numbers and a vector of names their own: branches on &&, || and !,
// break and continue, while and do loops, element stores by computed positions (some outside,
// which stop the run part way) and calls of global functions; each printed both ways.
class RandomProgram {
 public:
  explicit RandomProgram(uint32_t seed) : rng_(seed) {}
  std::string make() {
    std::string s = "sr_qv1 = 1; sr_qv2 = 2; sr_qv3 = 0.5; sr_qv4 = -3; sr_qg = 0; sr_qa = zeros(1, 8); ";
    if (pick(8) == 0) s += "sr_qv4 = 5Z; ";
    counters_ = 0;
    s += block(0, false, 4);
    return s;
  }

 private:
  std::mt19937 rng_;
  int counters_ = 0;  // counting loops around the statement: sr_qc1 .. sr_c<counters_>
  uint32_t pick(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
  std::string var() { return "sr_qv" + std::to_string(1 + pick(4)); }
  std::string read() {
    if (counters_ > 0 && pick(3) == 0) return "sr_qc" + std::to_string(1 + pick(static_cast<uint32_t>(counters_)));
    return var();
  }
  std::string expr(int depth) {
    switch (depth > 2 ? pick(3) : pick(9)) {
      case 0: return read();
      case 1: { static const char* k[] = {"0", "1", "2", "0.5", "3", "7"}; return k[pick(6)]; }
      case 2: return "sr_qa[" + index() + "]";
      case 3: return "sr_qf1(" + expr(depth + 1) + ")";
      case 4: return "sr_qf2(" + expr(depth + 1) + ", " + expr(depth + 1) + ")";
      default: {
        static const char* op[] = {" + ", " - ", " * ", " / ", " % "};
        return "(" + expr(depth + 1) + op[pick(5)] + expr(depth + 1) + ")";
      }
    }
  }
  // Mostly a position inside (fractions are truncated), now and then one outside or NaN.
  std::string index() {
    std::string inside = "(" + read() + " % 8 + 8) % 8";
    return pick(6) ? inside + " + 1" : inside + " - " + std::to_string(pick(3)) + " + " + std::to_string(pick(12));
  }
  std::string cond(int depth) {
    switch (depth > 1 ? 0 : pick(6)) {
      case 0: case 1: {
        static const char* op[] = {" < ", " > ", " <= ", " >= ", " == ", " != "};
        return expr(2) + op[pick(6)] + expr(2);
      }
      case 2: return cond(depth + 1) + " && " + cond(depth + 1);
      case 3: return cond(depth + 1) + " || " + cond(depth + 1);
      case 4: return "!(" + cond(depth + 1) + ")";
      default: return expr(2);
    }
  }
  std::string block(int depth, bool inLoop, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += statement(depth, inLoop);
    return s;
  }
  std::string statement(int depth, bool inLoop) {
    uint32_t k = depth > 2 ? pick(3) : pick(10);
    switch (k) {
      case 0: return var() + " = " + expr(0) + "; ";
      case 1: return var() + " += " + expr(1) + "; ";
      case 2: return "sr_qa[" + index() + "] = " + expr(1) + "; ";
      case 3: return "if " + cond(0) + ", " + block(depth + 1, inLoop, 2) +
                     (pick(2) ? "elseif " + cond(0) + ", " + block(depth + 1, inLoop, 1) : "") + "else " +
                     block(depth + 1, inLoop, 1) + "end; ";
      case 4: return inLoop ? "if " + cond(0) + ", break; end; " : "++sr_qg; ";
      case 5: return inLoop ? "if " + cond(0) + ", continue; end; " : "sr_qg = sr_qg + 1; ";
      case 6: case 7: {
        std::string c = "sr_qc" + std::to_string(++counters_);
        static const char* steps[] = {"", "2:", "-1:", "0.5:", "-0.75:", "0.3:"};
        uint32_t step = pick(9);
        std::string range = step < 6 && step > 0 && steps[step][0] == '-'
                                ? std::to_string(1 + pick(6)) + ":" + steps[step] + std::to_string(pick(3))
                                : std::to_string(pick(3)) + ":" + (step < 6 ? steps[step] : "") + std::to_string(1 + pick(6));
        std::string s = "for " + c + " = " + range + ", " + block(depth + 1, true, 2) + "end; ";
        --counters_;
        return s;
      }
      case 8: return "while (" + cond(0) + ") && sr_qg < 40, sr_qg = sr_qg + 1; " + block(depth + 1, true, 2) + "end; ";
      default: return "do sr_qg = sr_qg + 1; " + block(depth + 1, true, 2) + "until " + cond(0) + " || sr_qg > 40; ";
    }
  }
};

TEST_F(ScalarRoutesTest, RandomLoopNestsPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::string> setup = {
      "global.sr_qf1 = function (x) -> y, if x > 2 || x < -2, y = x / 3; else y = x * 2 - 1; end; end;",
      "global.sr_qf2 = function (x, z) -> y, y = 0; k = 0; while k < 3 && !(x > z + 10), y = y + x % 5; "
      "k = k + 1; x = x + 1; end; end;"};
  for (const std::string& c : setup) runConsole(c + "\n");
  RandomProgram gen(20261213);
  ProgramsCompared done = compareProgramsBothWays(200, [&gen] { return gen.make(); }, [](const std::string& path) {
    return std::vector<std::string>{"run(\"" + path + "\")",
                                    "sprintf(\"%.17g %.17g %.17g %.17g %.17g\", sr_qv1, sr_qv2, sr_qv3, sr_qv4, sr_qg)",
                                    "sr_qv4", "size(sr_qa)", everyDigit("sr_qa")};
  });
  // Most programs run a loop in doubles, at least for a while.
  EXPECT_GT(done.quickRuns, uint64_t(checkedRows(100)));
}

// The runner hands the last result straight to the operation after it: where paths meet with
// different last results (if / else, break, continue, a loop's end), comparisons turned round
// to read it first (NaN included), element positions and stored values taken from it. Also
// variables with domains, and a stepped loop's limits when a run stops in its first pass.
TEST_F(ScalarRoutesTest, OperandsTakenFromTheLastResultPrintWhatTheGeneralRoutePrints) {
  runConsole("sr_du = 2 in 0:100;\n");  // once: declaring it again would be an error of its own
  const std::vector<std::vector<std::string>> cases = {
      {"sr_la = 0; sr_lb = 0; sr_lc = 0; for sr_i = 1:6, if sr_i % 2, sr_la = sr_i * 3; else sr_lb = sr_i + 100; end; "
       "sr_lc = sr_lc + sr_la - sr_lb; end; [sr_la, sr_lb, sr_lc]",
       "sr_lu = 0; for sr_i = 1:3, for sr_j = 1:5, sr_lt = sr_j * 2 + sr_i; if sr_lt > 6, break; end; end; "
       "sr_lu = sr_lu * 10 + sr_j; end; [sr_lu, sr_lt, sr_j]",
       "sr_lu = 0; for sr_i = 1:7, sr_lt = sr_i * 5; if sr_lt % 3 == 0, continue; end; sr_lu = sr_lu + sr_i; end; "
       "[sr_lu, sr_lt]",
       "sr_lu = 0; sr_i = 0; while sr_i < 9, sr_i = sr_i + 1; sr_lt = sr_i * 0.5; sr_lu = sr_lu + (sr_lt > 2) + "
       "(sr_i < sr_lt); end; [sr_lu, sr_i]"},
      {"sr_lt = 0; for sr_i = 1:8, sr_x = sr_i / (sr_i - 4) * 0 + sr_i % 3; if 1 < sr_x, sr_lt += 1; end; "
       "if 1 >= sr_x, sr_lt += 10; end; sr_x = sr_x * 1; if 2 != sr_x, sr_lt += 100; end; sr_x = sr_x + 0; "
       "if 0 <= sr_x, sr_lt += 1000; end; sr_x = -sr_x; if sr_x, sr_lt += 10000; end; end; sr_lt",
       "sr_lm = [1, 2; 3, 4; 5, 6]; sr_lv = zeros(1, 4) + 1; sr_lt = 0; for sr_i = 1:9, "
       "sr_lt = sr_lt + sr_lm[sr_i % 3 + 1, sr_i % 2 + 1] * sr_lm[(sr_i + 1) % 3 + 1, 1]; "
       "sr_lv[sr_i % 4 + 1] = sr_lv[(sr_i + 2) % 4 + 1] * 2 - sr_i; sr_lm[sr_i % 3 + 1, 2] = sr_lt / 7; end; "
       "[sr_lt, sr_lv]",
       "sr_lm", "sr_lt = 5; for sr_i = 1:4, sr_lt = sr_lt - sr_i; sr_lt = 100 / sr_lt; sr_lt = 7 % sr_lt; end; sr_lt"},
      // Variables with a domain: a loop's counter kept as a plain variable afterwards (every
      // double is a real scalar), and a range of whole numbers, which refuses part way.
      {"for sr_dk = 1:2, end; sr_dt = 0; for sr_i = 1:5, sr_dk = floor(sr_i * 1.5) + 1; sr_dt = sr_dt + sr_dk; "
       "sr_dk += 0.5; end; [sr_dt, sr_dk]",
       "sr_du = 2", "for sr_i = 1:5, sr_du = sr_i * 30; end", "[sr_du, sr_i]",
       "for sr_i = 1:5, sr_du += 0.5; end", "[sr_du, sr_i]"},
      // A stepped loop first met inside a run, which stops in its first pass at a call the run
      // cannot make: its step and end go back for the general route to go on with.
      {"global.sr_ls = function (x) -> y, y = x * 2; z = \"a\"; end; sr_lt = 0; for sr_i = 1:2, "
       "for sr_j = 1:0.5:3, sr_lt = sr_lt + sr_ls(sr_j); end; end; [sr_lt, sr_i, sr_j]",
       "sr_lt = 0; for sr_i = 1:2, for sr_j = 4:-1.5:0, sr_lt = sr_lt * 2 + sr_ls(sr_j); end; end; [sr_lt, sr_i, sr_j]"},
  };
  expectBothRoutesAlike(cases, 4);
}

// The builtins of one real number that run in doubles (floor, ceil, fix, round, abs, sqrt): their
// values at halves, signed zeros, NaN and infinities; a square root that is complex part way,
// in a loop and in a body; a global rebound to another builtin between two runs.
TEST_F(ScalarRoutesTest, BuiltinsOfOneNumberPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      {"sr_fx = [2.5, -2.5, 3.5, -0.5, 0.49999999999999994, -0, 1e300, -7.25, nan, inf, -inf]; sr_fy = zeros(6, 11); "
       "for sr_i = 1:11, sr_fv = sr_fx[sr_i]; sr_fy[1, sr_i] = 1 / floor(sr_fv); sr_fy[2, sr_i] = 1 / ceil(sr_fv); "
       "sr_fy[3, sr_i] = 1 / fix(sr_fv); sr_fy[4, sr_i] = 1 / round(sr_fv); sr_fy[5, sr_i] = 1 / abs(sr_fv); "
       "sr_fy[6, sr_i] = floor(sr_fv / 2) + round(abs(sr_fv) * 3); end; sr_fy",
       "sr_ft = 0; for sr_i = -3:3, sr_ft = sr_ft + sqrt(sr_i + 1.5) * 2; end; sr_ft",
       "sr_ft = 0; for sr_i = 1:6, sr_ft = sr_ft * 1.5 + sqrt(sr_ft - 3 + floor(length(sr_fx) / 4)); end; sr_ft",
       // Near 2^52, where the whole numbers begin, and quotients by powers of two (taken as
       // products), down to the smallest numbers; every bit printed.
       "sr_fx = [4503599627370495.5, -4503599627370495.5, 9007199254740993, -1.5, 5e-324, -2.5e-310, 1e308, -0]; "
       "sr_fy = zeros(7, 8); for sr_i = 1:8, sr_fv = sr_fx[sr_i]; sr_fy[1, sr_i] = floor(sr_fv); "
       "sr_fy[2, sr_i] = ceil(sr_fv); sr_fy[3, sr_i] = fix(sr_fv); sr_fy[4, sr_i] = sr_fv / 2; "
       "sr_fy[5, sr_i] = sr_fv / -0.5; sr_fy[6, sr_i] = sr_fv / 1024; sr_fy[7, sr_i] = sr_fv / 0.125; end; "
       "sr_fs = \"\"; for sr_k = 1:56, sr_fs = sr_fs + sprintf(\"%.17g \", sr_fy[sr_k]); end; sr_fs"},
      {"sr_fg = function (x) -> y, y = floor(x / 2) + sqrt(x) - ceil(-abs(x) * 0.3); end;",
       "sr_ft = 0; for sr_i = 1:5, sr_ft = sr_ft + sr_fg(sr_i * 1.7); end; [sr_ft, sr_fg(9)]",
       "sr_ft = 0; for sr_i = 3:-1:-2, sr_ft = sr_ft + sr_fg(sr_i); end; sr_ft",
       "sr_fk = floor; sr_ft = 0; for sr_r = 1:2, for sr_i = 1:3, sr_ft = sr_ft * 10 + floor(sr_i * 0.6) + sr_fg(sr_i); "
       "end; global.floor = ceil; end; global.floor = sr_fk; [sr_ft, floor(2.5)]",
       "sr_lo = 1; sr_hi = 1000; sr_fn = 0; while sr_lo <= sr_hi, sr_fm = floor((sr_lo + sr_hi) / 2); ++sr_fn; "
       "if sr_fm * sr_fm == 361, break; elseif sr_fm * sr_fm < 361, sr_lo = sr_fm + 1; else sr_hi = sr_fm - 1; end; end; "
       "[sr_fm, sr_fn, sr_lo, sr_hi]"},
  };
  expectBothRoutesAlike(cases, 2);
}

// Loops that measure their matrices ($, length, nrows, ncols) and append to vectors: the
// measures' integers where the general route keeps them integers, measures of other kinds,
// stores a little or far past the end, a matrix that is not a vector, a vector held twice,
// a kind changed mid-loop, a read past the end after growth.
TEST_F(ScalarRoutesTest, MeasuresAndGrowingStoresPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      {"sr_c = [3, -2, 0.5, 1]; sr_t = 0; for sr_k = 1:5, sr_p = 0; for sr_i = 1:length(sr_c), "
       "sr_p = sr_p * sr_k + sr_c[sr_i]; end; sr_t = sr_t + sr_p; end; [sr_t, sr_p, sr_i]",
       "sr_m = zeros(3, 4); for sr_i = 1:nrows(sr_m), for sr_j = 1:ncols(sr_m), "
       "sr_m[sr_i, sr_j] = sr_i * 10 + sr_j + sr_m[sr_i, $] + nrows(sr_m) * 0.5; end; end; sr_m",
       "sr_s = 0; for sr_i = 1:3, sr_s = sr_s + sr_m[$, sr_i] - sr_m[sr_i, $] + sr_c[$ - sr_i]; end; sr_s",
       "for sr_i = 1:5, sr_s = sr_c[$ - sr_i]; end", "[sr_s, sr_i]",
       "sr_t = 0; for sr_i = 1:3, sr_n = length(sr_c); sr_t = sr_t + length(sr_c) - nrows(sr_c) * ncols(sr_c) + sr_n; end",
       "[sr_t, sr_n]", "sr_n",
       "sr_t = 0; for sr_i = 1:6, if length(sr_c) > sr_i && !(ncols(sr_c) == 0), sr_t = sr_t + (length(sr_c)) / 2; end; "
       "if nrows(sr_c), sr_t += 1; end; end; sr_t",
       "sr_t = 0; for sr_i = 1:3, sr_t = sr_t + -length(sr_c) + sr_c[length(sr_c)]; end; sr_t",
       "sr_t = 0; for sr_i = length(sr_c):-1:1, sr_t = sr_t * 2 + sr_c[sr_i] + sr_i; end; [sr_t, sr_i]",
       "sr_c = \"text\"; sr_t = 0; for sr_i = 1:length(sr_c), sr_t = sr_t + length(sr_c) * 0.5 + ncols(sr_c); end; sr_t",
       "sr_c = (1, 2, 3); sr_t = 0; for sr_i = 1:3, sr_t = sr_t + length(sr_c) * 0.5; end; sr_t",
       "sr_c = []; sr_t = 0; for sr_i = 1:3, sr_t = sr_t + length(sr_c) * 0.5 + sr_i; end; sr_t",
       "sr_c = 7; sr_t = 0; for sr_i = 1:3, sr_t = sr_t + length(sr_c) + sr_c[$] + nrows(sr_c); end; sr_t"},
      // A measure inside an expression whose step was made while length held its builtin: the
      // global given another builtin, a user function, a number, then its builtin back.
      {"sr_lm = function (s, x) -> r, r = x + length(s) * 2; end; sr_keep = length;",
       "[sr_lm(\"abc\", 1), sr_lm([1; 2], 0), sr_lm((1, 2, 3), 0), sr_lm([], 0)]", "sr_lm(sr_lm, 0)",
       "global.length = nrows;", "[sr_lm(\"abc\", 1), sr_lm([1; 2], 0)]",
       "global.length = function (x) -> r, r = 5; end;", "sr_lm(\"abc\", 1)", "global.length = 7;",
       "sr_lm(\"abc\", 1)", "global.length = sr_keep;", "[sr_lm(\"abc\", 1), sr_lm([1; 2], 0)]"},
      {"sr_v = [1, 1]; for sr_k = 3:20, sr_v[sr_k] = sr_v[sr_k - 1] + sr_v[sr_k - 2]; end; sr_v",
       "sr_v = [1; 2]; for sr_k = 1:4, sr_v[$ + 1] = sr_k * 3; end; sr_v",
       "sr_v = [1, 2]; for sr_k = 1:3, sr_v[length(sr_v) + 2.5] = sr_k; end; sr_v",
       "sr_v = [1, 2]; for sr_k = 1:3, sr_v[$ + 5000] = sr_k; end; [length(sr_v), sr_v[$], sr_v[5002]]",
       "sr_m = [1, 2; 3, 4]; for sr_k = 1:2, sr_m[$ + 1] = sr_k; end; sr_m",
       "sr_v = [1, 2]; sr_w = sr_v; for sr_k = 1:3, sr_v[$ + 1] = sr_k; end; [sr_w, length(sr_v)]",
       "sr_v = [1, 2]; for sr_k = 1:4, sr_v[$ + 1] = sr_v[$] * 2; if sr_k == 2, sr_v = sr_v * 1Z; end; end; sr_v",
       "sr_v = [1, 2]; for sr_k = 1:4, sr_v[sr_k + 2] = sr_v[sr_k + 3]; end", "[sr_v, sr_k]",
       "sr_v = zeros(1, 0); for sr_k = 1:3, sr_v[sr_k] = sr_k; end; sr_v",
       "sr_v = [5]; sr_k = 0; while sr_v[$] > 0.01, sr_v[$ + 1] = sr_v[$] / 3; ++sr_k; end; [length(sr_v), sr_k]",
       "sr_g = function (n) -> v, v = [0]; for k = 1:n, v[$ + 1] = v[$] + k; end; end; sr_g(5)",
       "sr_v = [1, 2]; for sr_k = 1:3, sr_v[$ + 1] = sr_v[$ + 1]; end", "sr_v",
       // Appends in the records' room and past it, for a row and a column, then the grown
       // vectors shared and changed.
       "sr_v = 1:3; sr_w = [1; 2; 3]; for sr_k = 1:700, sr_v[sr_k + 3] = sr_k; sr_w[$ + 1] = -sr_v[$]; end; "
       "[size(sr_v), size(sr_w), sum(sr_v), sum(sr_w), sr_w[$]]",
       "sr_u = sr_v; sr_u[2] = 99; sr_w[704] = 5; [sr_v[2], sr_u[2], length(sr_w), sr_w[$]]"},
      // The empty value and a real scalar grown by a loop's stores: the first store's shape (a
      // row from position 1, a column from further on), far stores, reads of the empty value,
      // no store at all, a second holder, two indices, measures of the empty value.
      {"sr_v = []; for sr_k = 1:5, sr_v[sr_k] = sr_k * 2; end; [size(sr_v), sr_v]",
       "sr_v = []; for sr_k = 1:3, sr_v[$ + 2] = sr_k; end; [size(sr_v), sr_v']",
       "sr_v = []; for sr_k = 1:2, sr_v[2000] = sr_k; end; [size(sr_v), sr_v[$]]",
       "sr_v = []; for sr_k = 1:3, sr_t = sr_v[1]; end", "[sr_k, size(sr_v)]",
       "sr_v = []; for sr_k = 1:3, if sr_k > 5, sr_v[sr_k] = 1; end; end; sr_v",
       "sr_v = []; sr_w = sr_v; for sr_k = 1:3, sr_v[sr_k] = sr_k; end; sr_w", "sr_v",
       "sr_v = []; for sr_k = 1:3, sr_v[sr_k, 1] = sr_k; end; sr_v",
       "sr_v = []; sr_t = 0; for sr_k = 1:3, sr_t = sr_t + nrows(sr_v) * 10 + ncols(sr_v) + length(sr_v); "
       "sr_v[$ + 1] = sr_k + 0.5; end; [sr_t, size(sr_v), sr_v]",
       "sr_w = []; for sr_k = 1:9, if sr_k % 2, sr_w[$ + 1] = sr_k - sr_w[max([1, length(sr_w)])]; end; end; sr_w",
       "sr_p = 3; for sr_k = 2:4, sr_p[sr_k] = sr_p[1] * sr_k; end; sr_p",
       "sr_p = 3; for sr_k = 1:3, sr_p[1] = sr_p[1] + sr_k; end; sr_p",
       "sr_p = 3; sr_q = sr_p; for sr_k = 1:2, sr_p[sr_k + 1] = sr_k; end; [sr_q, sr_p]",
       "sr_p = 3; for sr_k = 1:2, sr_p[1, sr_k + 1] = sr_k; end; sr_p",
       "sr_p = 2; for sr_k = 1:3, sr_p[sr_k + 3] = sr_k; end; sr_p",
       "sr_p = -1; sr_q = nan; for sr_k = 1:2, sr_p[sr_k] = sr_k; sr_q[1] = sr_k; end; [sr_p, sr_q, -1, nan]"},
      // Ranges (zeros and ones give them) read and stored into: filled, grown, held twice, never
      // stored into, stopped before the first store, read only.
      {"sr_rz = zeros(1, 5); for sr_i = 1:5, sr_rz[sr_i] = sr_i * 2 + sr_rz[6 - sr_i]; end; sr_rz",
       "sr_rz = ones(2, 3); for sr_i = 1:2, for sr_j = 1:3, sr_rz[sr_i, sr_j] = sr_rz[sr_i, $] + sr_i * sr_j; end; end; sr_rz",
       "sr_rz = zeros(1, 2); sr_rw = sr_rz; for sr_i = 1:5, sr_rz[sr_i] = sr_i; end; [sr_rz, sr_rw]", "sr_rw",
       "sr_rz = 0.5:0.125:1.25; for sr_i = 1:3, if sr_i > 5, sr_rz[sr_i] = 1; end; end; sr_rz",
       "sr_rz = ones(1, 3); for sr_i = 0:2, sr_rz[sr_i] = 5; end", "sr_rz",
       "sr_rz = ones(1, 3); for sr_i = 1:3, sr_rz[sr_i] = sr_rz[sr_i + 1]; end", "sr_rz",
       "sr_rr = 1:0.1:4; sr_t = 0; for sr_i = 1:length(sr_rr), sr_t = sr_t + sr_rr[sr_i] * sr_i; end; [sr_t, sr_rr[$]]",
       "sr_rr"},
      // Measures inside arithmetic with real numbers on the general route (a loop that holds a
      // text, a command, a compound assignment): values of every kind, two measures together,
      // the result divided afterwards, the builtin's global given another value.
      {"sr_s = \"abcd\"; sr_t = 0.5; for sr_i = 1:3, sr_w = \"x\"; sr_t = sr_t + length(sr_s); "
       "sr_t = sr_t * 1 - nrows(sr_s) / 4 + ncols(sr_s) % 3; sr_t += length(sr_w); end; sr_t",
       "sr_y = length(sr_s) + 1; [sr_y / 8, (length(sr_s) + length(sr_s)) / 3, (length(sr_s) * 1) / 3]",
       "length(sr_s) + length(sr_s)", "sr_y = nrows(sr_s) * length(sr_s); sr_y", "(length(sr_s) - ncols(sr_s)) + 0.5",
       "sr_z = [1Z, 2Z, 3Z]; sr_l = (1, 2); sr_h = {\"a\" => 1}; sr_e = []; sr_c = [1 + 2i, 3];",
       "(1.5 + length(sr_z), 1.5 + length(sr_l), 1.5 + length(sr_h), 1.5 + length(sr_e), 1.5 + length(sr_c), "
       "nrows(sr_z) * 0.5, ncols(sr_l) - 0.5, ncols(sr_h) - 0.5, ncols(sr_e) - 0.5)",
       "sr_t = 2; sr_t += length(sr_s); sr_t -= nrows(sr_s); sr_t *= ncols(sr_s); sr_t /= length(sr_s); sr_t",
       "sr_t = 2Z; sr_t += length(sr_s); sr_t", "sr_t = 2; sr_u = sr_t; sr_t += length(sr_z); [sr_t, sr_u]",
       "sr_t = 2; sr_t += length(sr_l); sr_t += length(sr_e); sr_t",
       "sr_f = function (s) -> r, r = 0.5 + length(s); r += ncols(s); end;", "sr_f(\"abc\")",
       "sr_keep = length; global.length = nrows;", "sr_f(\"abc\")", "0.5 + length(sr_s)",
       "global.length = function (x) -> r, r = 100; end;", "sr_f(\"abc\")", "sr_t = 1; sr_t += length(sr_s); sr_t",
       "global.length = sr_keep;", "sr_f(\"abc\")"},
      // The global of a measuring builtin given another one between two runs of a loop.
      {"sr_keep = length; sr_c = [1, 2, 3]; sr_t = 0; for sr_k = 1:2, for sr_i = 1:3, sr_t = sr_t + length(sr_c) * 1.5; "
       "end; global.length = nrows; end; global.length = sr_keep; sr_t",
       "length(sr_c)"},
  };
  expectBothRoutesAlike(cases, 6);
}

// A loop met before its statements first set its variables (a script's first run in a fresh
// session, where every one of them still holds the empty value) runs in doubles as on the runs
// after; so does one that sets, before moving it, a variable that held a text. Each group runs on
// a fresh session both ways, prints the same, and makes exactly its count of runs in doubles: the
// outermost loop's one run for a region that compiles, none for a variable read before the loop
// sets it (the general route reads it as it stands). A variable the loop never sets stays unset.
TEST_F(ScalarRoutesTest, LoopsMetBeforeTheirVariablesAreSetRunInDoublesAtOnce) {
  struct Case {
    std::vector<std::string> commands;
    uint64_t runs;
  };
  const std::vector<Case> cases = {
      // A nest of loops whose innermost sets a variable and moves it to another.
      {{"fs_s = 0; for fs_i = 1:3, for fs_j = 1:4, fs_x = 0; fs_k = 0; while fs_k < 5 && fs_x < 100, "
        "fs_xt = fs_x * 1.5 + fs_j - fs_i; fs_x = fs_xt; fs_k = fs_k + 1; end; fs_s = fs_s + fs_x + fs_k; end; end; "
        "[fs_s, fs_xt, fs_x, fs_k, fs_j, fs_i]"},
       1},
      // A variable moved to another on some passes only.
      {{"fs_lo = 1; fs_hi = 0; for fs_k = 1:20, fs_x = (fs_k * 37) % 11 / 11; if fs_x < fs_lo, fs_lo = fs_x; end; "
        "if fs_x > fs_hi, fs_hi = fs_x; end; end; [fs_lo, fs_hi, fs_x]"},
       1},
      // A variable that held a text, set as a number before it is moved.
      {{"fs_x = \"text\"; fs_y = 0; for fs_k = 1:5, fs_x = fs_k / 4; fs_y = fs_x; end; [fs_x, fs_y]"}, 1},
      // Read before the loop sets it: the general route reads the empty value.
      {{"for fs_k = 1:3, fs_y = fs_n; fs_n = fs_k; end", "fs_y", "fs_n"}, 0},
      // Never set, as no pass reaches its statement: still unset after the loop.
      {{"fs_s = 0; for fs_k = 1:3, fs_y = fs_s; if fs_k > 5, fs_z = fs_y; end; fs_s = fs_s + fs_k; end; [fs_s, fs_y]",
        "fs_z", "fs_z + 1"},
       1},
  };
  for (const Case& c : cases) {
    uint64_t quickRuns = 0, generalRuns = 0;
    resetToCommandStart();
    std::vector<std::string> quick = printed(c.commands, true, &quickRuns);
    resetToCommandStart();
    std::vector<std::string> general = printed(c.commands, false, &generalRuns);
    EXPECT_EQ(quick, general) << c.commands.front();
    EXPECT_FALSE(quick.empty()) << c.commands.front();
    EXPECT_EQ(quickRuns, c.runs) << c.commands.front();
  }
}

// Value lists whose items loops take and put (pop, left_pop, append, prepend, #): what ans keeps
// at the command line, a list held twice, items that are no real numbers, an empty list, growth
// past a record's room, a domain, a statement that would stop after its change, ans itself the
// list, and the same in a function's body.
TEST_F(ScalarRoutesTest, ListsInLoopsPrintWhatTheGeneralRoutePrints) {
  // Declared once: declaring the domain again would be an error of its own.
  runConsole("lr_any = function (o) -> r, r = 1; end; lr_dl = newlist(0) in lr_any;\n");
  const std::vector<std::vector<std::string>> cases = {
      {"lr_s = newlist(0); lr_s.append(6); lr_n = 0; lr_d = 0; while #lr_s > 0, lr_k = lr_s.pop(); lr_n = lr_n + lr_k; "
       "if lr_k > 1, lr_s.append(lr_k - 1); lr_s.append(lr_k - 2); if #lr_s > lr_d, lr_d = #lr_s; end; end; end; "
       "[lr_n, lr_d, #lr_s]",
       "ans", "lr_s",
       "lr_s = newlist(0); for lr_i = 1:5, lr_s.append(lr_i); lr_k = lr_s.pop(); lr_s.append(lr_k * 2); "
       "lr_k = lr_s.pop(); end", "ans", "[lr_k, #lr_s]",
       "for lr_i = 1:3, lr_s.pop(); end", "ans", "lr_s"},
      {"lr_q = newlist(0); for lr_i = 1:6, lr_q.append(lr_i * 1.5); end; lr_t = 0; while #lr_q > 1, "
       "lr_a = lr_q.left_pop(); lr_b = lr_q.left_pop(); lr_q.append(lr_a + lr_b); lr_q.prepend(-lr_t); lr_t += 1; "
       "if lr_t > 4, lr_q.left_pop(); end; end; lr_t",
       "lr_q", "ans",
       "for lr_i = 1:6, lr_q.append(lr_i * 1.5); end; lr_t = 0; while #lr_q > 1, lr_a = lr_q.left_pop(); "
       "lr_b = lr_q.left_pop(); lr_q.append(lr_a + lr_b); lr_q.prepend(-lr_t); lr_t += 1; if lr_t > 4, "
       "lr_z = lr_q.left_pop(); end; end; [lr_t, lr_z]",
       "lr_q", "ans"},
      // ans keeps a list as the last put left it, whatever is taken from it after: from the
      // front and the back, of two lists, up to a stop for an item of another kind or an index
      // outside.
      {"lr_q = newlist(0); lr_q.append(9); lr_q.append(8); for lr_i = 1:3, lr_q.append(lr_i); lr_q.append(lr_i + 10); "
       "lr_x = lr_q.left_pop(); lr_q.prepend(lr_x * 2); lr_y = lr_q.pop(); lr_z = lr_q.left_pop(); end",
       "ans", "lr_q",
       "lr_a = newlist(0); lr_b = newlist(0); for lr_i = 1:3, lr_a.append(lr_i); lr_b.append(-lr_i); "
       "lr_x = lr_b.left_pop(); lr_y = lr_a.pop(); end", "ans", "[#lr_a, #lr_b]",
       "lr_q = newlist(0); lr_q.append(\"s\"); lr_q.append(1); for lr_i = 1:3, lr_q.append(lr_i); lr_x = lr_q.pop(); "
       "lr_y = lr_q.left_pop(); end", "ans", "lr_q", "lr_y",
       "lr_v = [1, 2]; lr_q = newlist(0); for lr_i = 1:3, lr_q.append(lr_i); lr_q.prepend(-lr_i); "
       "lr_x = lr_q.left_pop(); lr_t = lr_v[lr_i]; end", "ans", "lr_q"},
      // Items read by position: in and out of range, at positions that are no whole numbers, of
      // other kinds, of a list the loop puts into, of a list of lists.
      {"lr_L = newlist(0); for lr_i = 1:10, lr_L.append(lr_i * 1.5); end; lr_s = 0; "
       "for lr_i = 1:#lr_L, lr_s = lr_s + lr_L#lr_i * (lr_i % 3); end; lr_s",
       "lr_P = (1, 2.5, \"x\", 4); lr_s = 0; for lr_i = 1:4, lr_s = lr_s + lr_P#lr_i; end", "[lr_s, lr_i]",
       "lr_s = 0; for lr_i = 0:3, lr_s = lr_s + lr_P#lr_i; end", "[lr_s, lr_i]",
       "lr_s = 0; for lr_i = 1:3, lr_s = lr_s + lr_P#(lr_i + 0.5); end", "[lr_s, lr_i]",
       "lr_s = 0; for lr_i = 1:6, lr_s = lr_s + lr_L#(lr_i * 2); end", "[lr_s, lr_i]",
       "lr_M = newlist(0); lr_M.append(1); for lr_i = 1:5, lr_M.append(lr_M#lr_i + lr_M#(#lr_M)); end; lr_M",
       "lr_N = ((1, 2), 3); lr_s = 0; for lr_i = 1:2, lr_s = lr_s + length(lr_N#lr_i); end; lr_s",
       "lr_R = newlist(0); for lr_i = 1:4, lr_R.append(lr_i); end; lr_R.pop(); lr_s = 0; "
       "for lr_i = 1:2, lr_s = lr_s + lr_R#(2 + lr_i); end", "[lr_s, lr_i]"},
      // Items of other kinds, and none: the general route takes those.
      {"lr_s = newlist(0); lr_s.append(1); lr_s.append(\"ab\"); lr_s.append(2); lr_s.append(3 + 1i); lr_t = 0; "
       "while #lr_s > 0, lr_k = lr_s.pop(); lr_t = lr_t + length(lr_k) * 2; end; lr_t",
       "lr_k", "lr_s = newlist(0); lr_s.append(1); lr_s.append(\"ab\"); lr_s.append(2 - 1i); lr_s.append(3); "
       "lr_r = newlist(0); while #lr_s > 0, lr_r.prepend(lr_s.pop()); end; lr_r",
       "lr_s = newlist(0); lr_k = 5; for lr_i = 1:3, lr_k = lr_s.pop(); end", "[lr_i, #lr_s]", "lr_k",
       "lr_s = newlist(2); lr_s.append(4); for lr_i = 1:3, lr_k = lr_s.pop(); end; lr_k",
       "lr_s = newlist(0); lr_s.append(4); lr_t = 0; for lr_i = 1:4, lr_s.append(lr_s.pop() + lr_i); end; lr_s"},
      // Held twice, with a domain, grown far past its record's room.
      {"lr_s = newlist(0); lr_s.append(1); lr_s.append(2); lr_w = lr_s; for lr_i = 1:3, lr_s.append(lr_i); "
       "lr_k = lr_s.pop(); lr_k = lr_k + lr_s.pop(); end; [#lr_s, #lr_w, lr_k]",
       "lr_w", "lr_s",
       "for lr_i = 1:5, lr_s.append(lr_i); end; lr_k = lr_s.pop(); lr_w = lr_s; for lr_i = 1:2, lr_s.append(-lr_i); end; "
       "lr_u = lr_s; for lr_i = 1:2, lr_k = lr_s.pop(); end", "lr_w", "lr_u", "lr_s",
       "lr_dl = newlist(0); for lr_i = 1:4, lr_dl.append(lr_i); end; lr_dl",
       "lr_s = newlist(0); for lr_i = 1:3000, lr_s.append(lr_i / 8); if lr_i % 7 == 0, lr_s.prepend(-lr_i); end; end; "
       "lr_t = 0; while #lr_s > 2, lr_t = lr_t + lr_s.pop() * 0.5 - lr_s.left_pop(); end; [lr_t, #lr_s]",
       "lr_s"},
      // A statement that could stop after its change runs the general way; an error part way.
      {"lr_s = newlist(0); lr_v = [10, 20]; for lr_i = 1:4, lr_s.append(lr_i); end; lr_t = 0; "
       "for lr_i = 1:3, lr_t = lr_t + lr_s.pop() + lr_v[lr_i]; end", "[lr_t, #lr_s, lr_i]",
       "lr_s = newlist(0); for lr_i = 1:4, lr_s.append(lr_v[lr_i]); end", "[#lr_s, lr_i]", "ans",
       "lr_s = newlist(0); for lr_i = 1:3, lr_s.append(lr_i); lr_s.append([1, 2] * lr_i); end", "ans"},
      // ans as the list itself, and a list kept in ans part way through.
      // ans read as a matrix or an object by a loop whose statements keep a list there: the
      // second pass reads the list.
      {"[10, 20, 30]", "lr_s = newlist(0); for lr_i = 1:3, lr_t = ans[2]; lr_s.append(lr_i); end", "[lr_t, lr_i]",
       "{ax = 4}", "lr_s = newlist(0); for lr_i = 1:3, lr_t = ans.ax + 1; lr_s.append(lr_i); end", "[lr_t, lr_i]"},
      {"newlist(0);", "for lr_i = 1:3, ans.append(lr_i); end", "ans",
       "lr_s = newlist(0); lr_s.append(7); for lr_i = 1:2, lr_x = ans; lr_s.append(lr_i); end; lr_x"},
      // In a function's body, where nothing is kept in ans.
      {"lr_f = function (n) -> r, s = newlist(0); for i = 1:n, s.append(i); s.prepend(i / 2); end; r = 0; "
       "while #s > 0, r = r * 0.5 + s.pop(); r = r - s.left_pop(); end; end; lr_f(10)",
       // Two items taken in one statement: a stop at the second would take the first again.
       "lr_h = function (n) -> r, s = newlist(0); for i = 1:n, s.append(i); end; r = 0; "
       "while #s > 0, r = r * 0.5 + s.pop() - s.left_pop(); end; end; [lr_h(10), lr_h(5)]",
       "lr_g = function (s) -> r, r = 0; while #s > 0, r = r + s.pop(); end; end; lr_s = newlist(0); "
       "lr_s.append(1); lr_s.append(2.5); [lr_g(lr_s), #lr_s]",
       "lr_s.append(\"x\"); lr_g(lr_s)"},
  };
  expectBothRoutesAlike(cases, 8);
}

// Hash tables whose entries under numbers loops read and write (T@k, T@k = e): absent keys and
// the default, keys of other kinds that equal a number, entries that are no real numbers, a table
// held twice or with a domain, a table replaced part way, NaN and signed zero keys.
TEST_F(ScalarRoutesTest, TableEntriesInLoopsPrintWhatTheGeneralRoutePrints) {
  runConsole("tr_any = function (o) -> r, r = 1; end; tr_d = {1 => 1} in tr_any;\n");
  const std::vector<std::vector<std::string>> cases = {
      {"tr_m = {1 => 1}; tr_m@default = 0; tr_b = 0; for tr_n = 2:300, tr_k = tr_n; tr_s = 0; "
       "while tr_m@tr_k == 0, if tr_k % 2 == 0, tr_k = tr_k / 2; else tr_k = 3 * tr_k + 1; end; tr_s += 1; end; "
       "tr_m@tr_n = tr_s + tr_m@tr_k; if tr_m@tr_n > tr_b, tr_b = tr_m@tr_n; end; end; [tr_b, tr_m@27, tr_m@299]",
       "tr_t = {1 => 5}; tr_x = 0; for tr_i = 1:4, tr_x = tr_x + tr_t@tr_i; end", "tr_x",
       "tr_t@default = 2; for tr_i = 1:4, tr_x = tr_x + tr_t@tr_i; end; tr_x"},
      {"tr_t = {2 => 10, 3Z => 20, \"a\" => 30, 5 => \"text\"}; tr_t@default = -1; tr_x = 0; "
       "for tr_i = 1:6, tr_x = tr_x * 10 + tr_t@tr_i; end", "tr_x", "tr_i",
       "tr_t = {2 => 10, 3Z => 20}; for tr_i = 1:3, tr_t@tr_i = tr_i * 1.5; end; [tr_t@1, tr_t@2, tr_t@3, tr_t@3Z]",
       "tr_t = {0 => 1}; tr_t@default = 0; for tr_i = 1:2, tr_t@(-0 * tr_i) = tr_t@0 + 1; tr_t@(0 / 0) = tr_i; end; "
       "[tr_t@0, tr_t@(0 / 0), tr_t@(-0)]"},
      {"tr_t = {1 => 1}; tr_t@default = 0; tr_u = tr_t; for tr_i = 1:5, tr_t@tr_i = tr_t@(tr_i - 1) + tr_i; end; "
       "[tr_t@5, tr_u@5]",
       "[tr_u@1, tr_u@2]", "tr_t@3 = [1, 2]; tr_s = 0; for tr_i = 1:5, tr_s = tr_s + tr_t@tr_i; end", "[tr_s, tr_i]",
       "tr_d = {1 => 1}; for tr_i = 2:4, tr_d@tr_i = tr_d@(tr_i - 1) * 2; end; [tr_d@4, tr_d@3]",
       "tr_t = {1 => 1}; for tr_i = 2:4, tr_t@tr_i = tr_i; if tr_i == 3, tr_t = 7; end; end", "[tr_t, tr_i]"},
      // Entries a loop stored, then copied, walked, read, changed and replaced by the general
      // route, and read by a loop again; keys in chains and in the number part.
      {"tr_w = {0 => 0}; for tr_i = 1:6, tr_w@(tr_i * 16 + 3) = tr_i / 4; tr_w@tr_i = -tr_i; end; tr_v = tr_w; "
       "for tr_i = 1:6, tr_w@(tr_i * 16 + 3) = tr_w@(tr_i * 16 + 3) * 2; tr_w@tr_i = tr_w@tr_i - 1; end; "
       "[tr_v@35, tr_w@35, tr_v@2, tr_w@2, length(tr_w)]",
       "(tr_w[2], tr_w[3], tr_v[13])",
       "tr_w@35 += 1; tr_w@51 = \"x\"; tr_c = tr_w@67; tr_w@67 = tr_w@67 + 1; tr_w@4 *= 3; [tr_w@35, tr_c, tr_w@67, tr_w@4]",
       "tr_w@83[3] = 9; tr_w@83",
       "tr_s = 0; for tr_i = 1:4, tr_s = tr_s + tr_w@(tr_i * 16 + 3) + tr_w@tr_i; end", "[tr_s, tr_i]",
       "tr_s = 0; for tr_i = 1:6, tr_s = tr_s + tr_w@(tr_i * 16 + 3); end", "[tr_s, tr_i, tr_w@99 + tr_v@99]"},
  };
  expectBothRoutesAlike(cases, 4);
}

// Members S[i] of sets read as numbers inside arithmetic, in loops and in commands: members of
// every kind (a signed zero, an integer, texts, a NaN, a matrix), positions that are not whole,
// outside or NaN, and sets thinned by removals and walked again after their display made records
// of the members.
TEST_F(ScalarRoutesTest, SetMembersReadInArithmeticPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      {"ss_s = {3, -0, 2.5, 4Z, \"a\", \"text\", 1e300, [1, 2]}; ss_t = 0; "
       "for ss_i = 1:3, ss_t = ss_t * 10 + ss_s[ss_i]; end; [ss_t, 1 / ss_s[2]]",
       "ss_x = 0; for ss_i = 1:8, ss_x = ss_x + ss_s[ss_i] * 2; end", "[ss_x, ss_i]",
       "ss_i = 1; ss_s[ss_i + 3] + 1", "ss_s[ss_i + 4] + 1", "ss_s[ss_i + 5] + 1", "ss_s[ss_i + 6] * 2",
       "ss_s[ss_i + 7] + 1", "ss_s[ss_i + 0.5] + 1", "ss_s[ss_i - 1] + 1", "ss_s[ss_i + 8] + 1",
       "ss_s[ss_i * nan] + 1", "ss_s[ss_i, 1] + 1", "ss_n = {-(0 / 0), 7}; [ss_n[ss_i] + 1, ss_n[ss_i + 1] * 2]"},
      {"ss_w = {-1}; for ss_i = 1:50, ss_w.add((ss_i * 7) % 53); end; for ss_i = 1:2:50, ss_w.remove((ss_i * 7) % 53); end; "
       "ss_t = 0; for ss_i = 1:length(ss_w), ss_t = ss_t * 1.5 + ss_w[ss_i]; end; [ss_t, length(ss_w)]",
       "ss_w", "ss_t = 0; for ss_i = 1:length(ss_w), ss_t = ss_t * 1.5 + ss_w[ss_i]; end; ss_t",
       "ss_w.add(\"z\"); ss_t = 0; for ss_i = 1:length(ss_w), ss_t = ss_t + ss_w[ss_i]; end", "[ss_t, ss_i]"},
  };
  expectBothRoutesAlike(cases);
}

// x in S for numbers x computed in doubles and sets S held in variables, in conditions and in
// arithmetic: members of other kinds equal to a number (an integer, a one-character text), a NaN,
// signed zeros, numbers past the number part of the set, a set changed between tests, and a
// variable that holds no set.
TEST_F(ScalarRoutesTest, NumbersInSetsPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      {"sm_s = {3Z, \"a\", 0 / 0, -0, 2.5, 1e300, \"text\", [1, 2]}; sm_h = 0; "
       "for sm_i = -2:100, if sm_i * 1 in sm_s, sm_h = sm_h * 2 + sm_i; end; end; sm_h",
       "sm_x = 0.5; [(sm_x * 5 in sm_s) + 1, sm_x * 0 in sm_s, -sm_x * 0 in sm_s, sm_x / 0 * 0 in sm_s, "
       "sm_x * 2e300 in sm_s, sm_x * 2 in sm_s]",
       "sm_s.remove(3); sm_s.add(4); [sm_x * 6 in sm_s, sm_x * 8 in sm_s, sm_x * 194 in sm_s]",
       "sm_t = [1, 2]; sm_x * 2 in sm_t", "sm_x * 2 in sm_undefined"},
      {"sm_w = {-1}; for sm_i = 1:300, sm_w.add((sm_i * 7) % 307); end; for sm_i = 1:3:300, sm_w.remove((sm_i * 7) % 307); end; "
       "sm_c = 0; for sm_i = -5:400, if sm_i + 0 in sm_w, sm_c = sm_c + sm_i; end; end; [sm_c, length(sm_w)]",
       "sm_c = 0; for sm_i = 1:300, sm_c = sm_c * 2 % 1000003 + (sm_i - 0.5 + 0.5 in sm_w); end; sm_c"},
  };
  expectBothRoutesAlike(cases);
}

// Entries read inside arithmetic and conditions, and stored, outside loops in doubles (commands,
// a loop that holds texts): the entry changed where it lies, or not when its record is held
// elsewhere too, the table is held twice or has a domain, the entry or the key is of another
// kind, the key is absent, undefined, a one-character text equal to a number, or computed.
TEST_F(ScalarRoutesTest, TableEntriesOnTheGeneralRoutePrintWhatItPrints) {
  runConsole("te_small = function (o) -> r, r = o@\"a\" < 3; end; te_d = {\"a\" => 1} in te_small;\n");
  const std::vector<std::vector<std::string>> cases = {
      {"te_h = {\"a\" => 1}; te_h@default = 0; te_w = \"a\"; te_h@te_w = te_h@te_w + 1; te_h@te_w += 2.5; "
       "te_h@\"b\" = te_h@\"b\" * 3 + 1; ++te_h@te_w; te_h@te_w++; te_h@te_w -= 0.25; te_h@te_w /= 2; "
       "[te_h@\"a\", te_h@\"b\", te_h@\"q\" + 1]",
       "te_h@te_w = te_h@te_w * 2", "te_h@\"b\" = 7", "te_x = 0.5; te_h@te_w = te_x; te_x = 3; [te_h@te_w, te_x]",
       "te_c = te_h@\"a\"; te_h@\"a\" = te_h@\"a\" - 1; [te_c, te_h@\"a\"]",
       "te_g = te_h; te_h@\"a\" = te_h@\"a\" + 100; [te_g@\"a\", te_h@\"a\"]",
       "if te_h@\"a\" > 3 && te_h@\"b\" < 8, te_r = 1; else te_r = 2; end; te_r"},
      {"te_h = {\"s\" => \"text\", \"z\" => 2Z, \"m\" => [1, 2]}; te_h@\"s\" = te_h@\"s\" + 1; te_h@\"s\"",
       "te_h@\"z\" = te_h@\"z\" + 1; te_h@\"z\"", "te_h@\"m\" = te_h@\"m\" * 2; te_h@\"m\"",
       "te_h@\"q\" = te_h@\"q\" + 1", "te_h@\"q\" = 5; te_h@te_undefined = 1", "te_h@\"q\" = te_h@te_undefined + 1",
       "te_h@(\"a\" + \"b\") = 3; te_h@(\"a\" + \"b\") = te_h@(\"a\" + \"b\") + 1; te_h@\"ab\"",
       "te_n = {97 => 1}; te_k = \"a\"; te_n@te_k = te_n@te_k + 1; te_n@97",
       "te_nan = 0 / 0; te_n@te_nan = 1; te_n@te_nan = te_n@te_nan + 1; te_i = 2Z; te_n@te_i = 4; "
       "te_n@te_i = te_n@te_i + 1; [te_n@te_nan, te_n@2]"},
      {"te_d@\"a\" = 1;", "te_y = 1; te_d@\"a\" = te_y + 0.5;", "te_d@\"a\" = te_d@\"a\" + 5", "te_d@\"a\"",
       "te_y = 0.5; te_u = {\"a\" => 1}; te_u@default = te_y * 2; te_u@\"new\" = te_u@\"new\" + 1; "
       "[te_u@\"new\", te_u@\"other\"]",
       "te_x = 5; te_x@\"a\" = te_x@\"a\" + 1", "te_e = []; te_e@\"a\" = 2; te_e@\"a\" = te_e@\"a\" * 3; te_e@\"a\"",
       "te_c = {\"x\" => 0}; te_c@default = 0; te_s = \"xyzzy\"; for te_i = 1:length(te_s), te_ch = te_s[te_i]; "
       "te_c@te_ch = te_c@te_ch + 1; te_c@te_ch *= 1; end; [te_c@\"x\", te_c@\"z\", te_c@\"q\", length(te_c)]"},
      // A measure of an entry added up (s += length(t@k)), measured where it lies: every kind
      // of entry, a number key, an absent key with and without a default, a table that is none,
      // entries and the table replaced between passes, in a body.
      {"te_m = {\"s\" => \"text\", \"n\" => 2.5, \"i\" => 7Z, \"m\" => [1, 2, 3; 4, 5, 6], 3 => \"abc\", "
       "\"e\" => \"\", \"l\" => (1, 2)}; te_s = 0; te_k = 3; for te_i = 1:2, te_s += length(te_m@\"s\"); "
       "te_s += length(te_m@\"n\") + nrows(te_m@\"m\"); te_s = te_s + ncols(te_m@\"m\") + length(te_m@\"i\"); "
       "te_s += length(te_m@te_k) * 10 + length(te_m@\"e\") + length(te_m@3); end; te_s",
       "te_s += length(te_m@\"l\"); te_s", "te_s += length(te_m@\"absent\")",
       "te_m@default = [1, 2]; te_s += length(te_m@\"absent\"); te_s", "te_x = 4; te_s += length(te_x@\"s\")",
       "te_s = 0; for te_i = 1:4, te_s += length(te_m@\"s\"); te_m@\"s\" = te_m@\"s\" + \"x\"; "
       "if te_i == 2, te_m = {\"s\" => 12}; end; end; te_s",
       "te_f = function (t, n) -> s, s = 0; for i = 1:n, s += length(t@\"s\"); end; end; "
       "te_a = {\"s\" => \"ab\"}; te_b = {\"s\" => [1, 2, 3, 4, 5]}; [te_f(te_a, 3), te_f(te_b, 2)]", "te_f({\"s\" => newlist(3)}, 2)",
       "te_f({\"t\" => 1}, 2)",
       // The same measures inside arithmetic (x = length(t@k) + 1), read in doubles where the
       // loop around them is not: a key in a variable, a text built each pass, the builtin
       // rebound to a number part way.
       "te_m = {\"s\" => \"text\", 4 => [1, 2; 3, 4], \"n\" => 2.5}; te_q = \"\"; te_k = 4; "
       "for te_i = 1:3, te_x = length(te_m@\"s\") + 1; te_y = 2 * nrows(te_m@te_k) - length(te_m@\"n\"); "
       "te_q = te_q + \"q\"; te_z = ncols(te_m@\"absent\") + te_i; end; [te_x, te_y, te_z]",
       "te_x = length(te_m@\"s\") * 0.5; te_x", "te_x = length(te_m@4) / 3; te_x", "te_x = 1 + length(5@\"s\")",
       "te_keep = length; global.length = 3; te_x = length(te_m@\"s\") + 1", "global.length = te_keep; te_x"},
  };
  expectBothRoutesAlike(cases);
}

// The interrupt stops nested loops and recursion run in doubles as it stops the general route:
// no frame left behind, the variables as the finished passes left them.
TEST_F(ScalarRoutesTest, AnInterruptStopsNestedLoopsAndRecursion) {
  expectInterruptedBothWays(
      "sr_n = 0; sr_m = 0;",
      "for sr_i = 1:1e15, for sr_j = 1:3, if sr_j == 2, continue; end; sr_n = sr_n + 1; end; sr_m = sr_m + 2; end",
      kLoopStops, [](const Stopped&) {
        double i = topNumber("sr_i"), n = topNumber("sr_n"), m = topNumber("sr_m");
        EXPECT_GT(i, 1);
        // Stopped in pass i or at its end: the passes before it added 2 to each, pass i some of its own.
        EXPECT_TRUE((m == 2 * (i - 1) || m == 2 * i) && n >= m && n <= m + 2) << i << " " << n << " " << m;
      });
  expectInterruptedBothWays(
      "",
      "global.sr_fib = function (n) -> r, if n < 2, r = n; else r = sr_fib(n - 1) + sr_fib(n - 2); end; end; "
      "sr_fib(60)",
      1000, [](const Stopped& stopped) {
        for (const std::string& l : stopped.lines) EXPECT_EQ(l.find("1548008755920"), std::string::npos);
        // The function still runs on the route that was stopped in it.
        printed({"sr_f10 = sr_fib(10);"}, stopped.quick);
        EXPECT_EQ(topNumber("sr_f10"), 55);
      });
}

// Stopped by the interrupt, a counting or while loop of element stores leaves its variables as
// the passes it finished left them, whichever route it took.
TEST_F(ScalarRoutesTest, AnInterruptedLoopOfElementStoresLeavesItsVariablesConsistent) {
  const char* loops[] = {
      "for sr_i = 1:1e15, sr_v[sr_i % 5 + 1] = sr_v[sr_i % 5 + 1] + 1; sr_n = sr_n + 1; end",
      "sr_i = 0; while sr_i < 1e15 && !(sr_n < 0), sr_i = sr_i + 1; sr_v[sr_i % 5 + 1] = sr_v[sr_i % 5 + 1] + 1; "
      "sr_n = sr_n + 1; end",
      "sr_i = 0; for sr_k = 1e15:-0.5:1, sr_i = sr_i + 1; sr_v[sr_i % 5 + 1] = sr_v[sr_i % 5 + 1] + 1; "
      "sr_n = sr_n + 1; end",
      "sr_i = 0; do sr_i = sr_i + 1; sr_v[sr_i % 5 + 1] = sr_v[sr_i % 5 + 1] + 1; sr_n = sr_n + 1; "
      "until sr_i >= 1e15 || sr_n < 0;"};
  for (const char* loop : loops)
    expectInterruptedBothWays("sr_v = zeros(1, 5); sr_n = 0;", loop, kLoopStops, [](const Stopped&) {
      runConsole("sr_total = sum(sr_v);\n");
      double n = topNumber("sr_n");
      EXPECT_GT(n, 0);
      EXPECT_EQ(topNumber("sr_total"), n);
      EXPECT_EQ(topNumber("sr_i"), n);
    });
}

// A loop that grows a vector by every pass, stopped by the interrupt: the vector holds what the
// finished passes stored (the general route may stop inside a growth, after the counter stepped).
TEST_F(ScalarRoutesTest, AnInterruptedLoopThatGrowsAVectorLeavesItWhole) {
  expectInterruptedBothWays(
      "sr_v = zeros(1, 5); sr_n = 0;", "for sr_i = 1:1e15, sr_v[$ + 1] = sr_i; sr_n = sr_n + 1; end", kLoopStops,
      [](const Stopped&) {
        runConsole("sr_len = length(sr_v); sr_last = sr_v[$];\n");
        double n = topNumber("sr_n"), i = topNumber("sr_i");
        EXPECT_GT(n, 0);
        EXPECT_EQ(topNumber("sr_len"), n + 5);
        EXPECT_EQ(topNumber("sr_last"), n);
        EXPECT_TRUE(i == n || i == n + 1) << i << " " << n;
      });
}

}  // namespace
