// Code that runs in doubles (trees, element reads and stores, remainders, counting loops) prints
// what the general route prints, errors, growth, kind changes and interrupts included: each
// command runs both ways and the texts are compared.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>
#include "core/symbols.h"
#include "frontend/scopes.h"
#include "runtime/frames/frame_state.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "support/console_harness.h"
#include "support/interrupt_timer.h"
#include "support/velmo_env.h"
#include "values/extract.h"
#include "values/matrix.h"

namespace {

class ScalarRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetToCommandStart();
    resetConsole();
  }
  void TearDown() override {
    frameState().g_doublesOff = false;
    resetToCommandStart();
  }

  // The lines the commands print, with the console's line numbers in error messages left out.
  static std::vector<std::string> printed(const std::vector<std::string>& commands, bool doubles) {
    frameState().g_doublesOff = !doubles;
    std::vector<std::string> all;
    static const std::regex number("Error [0-9]+");
    for (const std::string& c : commands)
      for (const std::string& line : commandOutput(c)) all.push_back(std::regex_replace(line, number, "Error N"));
    frameState().g_doublesOff = false;
    return all;
  }
};

double topNumber(const char* name) {
  int slot = findVarIndex(findSymbolIndex(name));
  double x = NAN;
  if (slot == NO_INDEX ||
      !extract_RS(static_cast<Variable*>(frameState().funcvec[0]->vars->slots[slot])->value, &x))
    ADD_FAILURE() << name << " holds no number";
  return x;
}

const Matrix* topValue(const char* name) {
  int slot = findVarIndex(findSymbolIndex(name));
  if (slot == NO_INDEX) return nullptr;
  return static_cast<Variable*>(frameState().funcvec[0]->vars->slots[slot])->value;
}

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
    const Matrix* r = topValue(name);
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
  };
  for (const auto& commands : cases) {
    std::vector<std::string> doubles = printed(commands, true);
    std::vector<std::string> general = printed(commands, false);
    EXPECT_EQ(doubles, general) << commands.front();
    EXPECT_FALSE(doubles.empty()) << commands.front();
  }
}

// Stopped by the interrupt, a counting or while loop of element stores leaves its variables as
// the passes it finished left them, whichever route it took.
TEST_F(ScalarRoutesTest, AnInterruptedLoopOfElementStoresLeavesItsVariablesConsistent) {
  const char* loops[] = {
      "for sr_i = 1:1e15, sr_v[sr_i % 5 + 1] = sr_v[sr_i % 5 + 1] + 1; sr_n = sr_n + 1; end\n",
      "sr_i = 0; while sr_i < 1e15 && !(sr_n < 0), sr_i = sr_i + 1; sr_v[sr_i % 5 + 1] = sr_v[sr_i % 5 + 1] + 1; "
      "sr_n = sr_n + 1; end\n"};
  for (const char* loop : loops)
    for (bool doubles : {true, false}) {
      frameState().g_doublesOff = !doubles;
      runConsole("sr_v = zeros(1, 5); sr_n = 0;\n");
      {
        InterruptTimer timer(100000);
        runConsole(loop);
      }
      frameState().g_doublesOff = false;
      EXPECT_EQ(getStackDepth(), 0u);
      runConsole("sr_total = sum(sr_v);\n");
      double n = topNumber("sr_n");
      EXPECT_GT(n, 0) << doubles << loop;
      EXPECT_EQ(topNumber("sr_total"), n) << doubles << loop;
      EXPECT_EQ(topNumber("sr_i"), n) << doubles << loop;
    }
}

}  // namespace
