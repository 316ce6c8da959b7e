// Bodies that only hand an input on to their calls take any value there: a call site passing
// numbers, lists, matrices, texts, functions, partial applications, tables, objects and complex
// numbers down a recursion prints what the general route prints, and so do the records that
// reach a callee reading them, errors at depth and the recursion limit.
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/route_comparison.h"

namespace {

const char* const kPassedClass =
    "PaC = class\n"
    "  x = 4\n"
    "  common get = function () -> r\n"
    "    r = parent.x;\n"
    "  end\n"
    "end;\n";

// The recursions the cases call: pa_r passes its first input down unread; pa_b hands it at the
// bottom to pa_id, which reads it; pa_sw swaps two inputs it passes on; pa_m1 and pa_m2 pass one
// between them; pa_w overwrites its passed input with a number part way; pa_e fails at the bottom.
const char* const kRecursions =
    "global.pa_r = 0; global.pa_r = function (c, n) -> r, if n == 0, r = 0; else r = 1 + pa_r(c, n - 1); end; end; "
    "global.pa_id = function (x) -> r, r = x; end; "
    "global.pa_b = 0; global.pa_b = function (c, n) -> r, if n == 0, r = pa_id(c); else r = pa_b(c, n - 1); end; end; "
    "global.pa_sw = 0; global.pa_sw = function (a, b, n) -> r, if n == 0, r = pa_id(a); "
    "else r = pa_sw(b, a, n - 1); end; end; "
    "global.pa_m1 = 0; global.pa_m2 = 0; "
    "global.pa_m1 = function (c, n) -> r, if n <= 0, r = 7; else r = pa_m2(c, n - 1) * 2 - 1; end; end; "
    "global.pa_m2 = function (c, n) -> r, if n <= 0, r = 3; else r = pa_m1(c, n - 2) + n; end; end; "
    "global.pa_w = 0; global.pa_w = function (c, n) -> r, if n == 0, r = pa_id(c); "
    "else if n == 3, c = n * 10; end; r = pa_w(c, n - 1); end; end; "
    "global.pa_e = 0; global.pa_e = function (c, n) -> r, if n == 0, r = [1, 2] + [1, 2, 3]; "
    "else r = pa_e(c, n - 1); end; end; "
    "global.pa_add = function (x, y) -> r, r = x + y; end; "
    "pa_f = function (x) -> r, r = x * 2; end; "
    "pa_k = (5, (1, 2), [1, 2; 3, 4], \"text\", pa_f, pa_add(1, .), {1 => 2}, PaC.new(), 3 + 4i, 1 == 1, [], (), 2.5)";

class PassedArgumentRoutesTest : public RouteComparisonTest {
 protected:
  void SetUp() override {
    RouteComparisonTest::SetUp();
    runConsole(kPassedClass);
  }
};

// One call site sees every kind of argument; the records reach a reader at the bottom, before
// and after that reader has turned records back to the general route; inputs swap places or are
// overwritten on the way down; a recursion of two functions; a loop passing a list it holds.
TEST_F(PassedArgumentRoutesTest, EveryKindPassedDownPrintsWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      {kRecursions, "pa_s = 0; for pa_i = 1:#pa_k, pa_s = pa_s * 3 + pa_r(pa_k#pa_i, 20 + pa_i); end; pa_s",
       "pa_o = newlist(0); for pa_i = 1:#pa_k, pa_o.append(pa_b(pa_k#pa_i, pa_i)); end; pa_o",
       "pa_o = newlist(0); for pa_i = 1:#pa_k, pa_o.append(pa_b(pa_k#pa_i, 9)); end; pa_o",
       "(pa_r(pa_f, 40), pa_r(\"t\", 40), pa_r(pa_k, 40), pa_r(2 * 3, 40), (pa_k#5)(3))"},
      {kRecursions,
       "pa_o = newlist(0); for pa_i = 1:#pa_k, for pa_n = 4:5, "
       "pa_o.append(pa_sw(pa_k#pa_i, pa_k#(#pa_k + 1 - pa_i), pa_n)); end; end; pa_o",
       "(pa_sw(1.5, (2, 3), 6), pa_sw((2, 3), 1.5, 6), pa_sw(pa_f, 4, 7))"},
      {kRecursions,
       "pa_o = newlist(0); for pa_i = 1:#pa_k, pa_o.append(pa_m1(pa_k#pa_i, 15 + pa_i)); end; pa_o",
       "pa_o = newlist(0); for pa_i = 1:#pa_k, pa_o.append(pa_w(pa_k#pa_i, 2 + pa_i % 4)); end; pa_o"},
      {kRecursions, "pa_L = (1, (2, 3)); pa_s = 0; for pa_i = 1:30, pa_s = pa_s + pa_r(pa_L, pa_i); end; pa_s",
       "pa_M = [1, 2, 3]; pa_s = 0; for pa_i = 1:30, pa_s = pa_s + pa_r(pa_M, pa_i) + pa_r(pa_i, 2); end; pa_s",
       "pa_q = pa_r(., 12); pa_s = 0; for pa_i = 1:5, pa_s = pa_s + pa_q(pa_L) + pa_q(pa_i); end; pa_s"},
  };
  expectBothRoutesAlike(cases);
}

// A list or a function passed down runs in doubles, as a number does; numbers still do after a
// list reached a callee that reads it and went the general way.
TEST_F(PassedArgumentRoutesTest, ListsAndFunctionsPassedDownRunInDoubles) {
  printed({kRecursions}, true);
  for (const char* arg : {"(1, 2, 3)", "pa_f", "[1, 2; 3, 4]", "\"abc\"", "7"})
    expectAlikeInDoubles({std::string("pa_c = ") + arg + "; pa_r(pa_c, 60) + pa_m1(pa_c, 30)"}, true, kRecursions);
  expectAlikeInDoubles({"pa_b(5, 30) + pa_b(2.5, 3)"}, true, std::string(kRecursions) + "; pa_b((1, 2), 5);");
}

// An error at the bottom of a recursion given a list, and a recursion with no bottom, given a
// list and a function: the same message and the same state afterwards.
TEST_F(PassedArgumentRoutesTest, ErrorsAtDepthPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      {kRecursions, "pa_e((1, 2), 30)", "pa_e(pa_f, 5)", "pa_e(5, 5)", "pa_r((1, 2), 10)"},
      {kRecursions, "global.pa_inf = 0; global.pa_inf = function (c, n) -> r, r = pa_inf(c, n + 1) + 1; end;",
       "pa_inf((1, 2), 0)", "pa_inf(pa_f, 0)", "pa_r(pa_f, 3)"},
  };
  expectBothRoutesAlike(cases);
}

// Calls of four or more arguments pass on what their inputs hold as calls of fewer do: records
// swapped between places of the row, handed at the bottom to a reader (the general way from
// there), and a recursion of five inputs given every kind, which runs in doubles.
TEST_F(PassedArgumentRoutesTest, CallsOfFourOrMoreArgumentsPassRecordsOn) {
  const std::string rows =
      std::string(kRecursions) +
      "; global.pa_r5 = 0; global.pa_r5 = function (c, d, n, a, b) -> r, if n == 0, r = a * 2 + b; "
      "else r = pa_r5(d, c, n - 1, b, a + 1); end; end; "
      "global.pa_b4 = 0; global.pa_b4 = function (c, n, d, e) -> r, if n == 0, r = pa_id(d); "
      "else r = pa_b4(e, n - 1, c, d) + 1; end; end;";
  expectBothRoutesAlike({
      {rows, "pa_s = 0; for pa_i = 1:#pa_k, pa_s = pa_s * 3 + pa_r5(pa_k#pa_i, pa_k#(14 - pa_i), 20 + pa_i, 1, 2); end; pa_s",
       "pa_o = newlist(0); for pa_i = 1:#pa_k, for pa_n = 3:5, "
       "pa_o.append(pa_b4(pa_k#pa_i, pa_n, pa_k#(14 - pa_i), pa_i)); end; end; pa_o",
       "(pa_r5(pa_f, (1, 2), 30, 1, 1), pa_b4(1, 6, 2, 3), pa_b4((1, 2), 4, pa_f, 3))"},
  });
  for (const char* arg : {"(1, 2, 3)", "pa_f", "[1, 2; 3, 4]", "7"}) {
    const std::string twice = std::string("pa_c = ") + arg + "; pa_r5(pa_c, pa_c, 60, 1, 2) + pa_r5(1, pa_c, 9, 2, 1)";
    expectAlikeInDoubles({twice}, true, rows);
    // Each call runs its whole recursion in one run, none of its levels the general way.
    uint64_t runs = 0;
    printed({twice}, true, &runs);
    EXPECT_EQ(runs, 2u) << arg;
  }
}

// A body that calls its input and calls itself with a number in that input's place calls the
// number at the bottom, as the general route does (the doubles called the number's bits).
TEST_F(PassedArgumentRoutesTest, ASelfCallGivingANumberForACalledInputPrintsWhatTheGeneralRoutePrints) {
  expectBothRoutesAlike({{std::string(kRecursions) +
                              "; pa_h = function (f, n) -> r, if n == 0, r = f(3); else r = this(n + 1, n - 1); end; end;",
                          "(pa_h(pa_f, 0), pa_h(pa_f, 1), pa_h(pa_f, 4))"}});
}

// A body that calls the functions it is given and hands them down to itself, by name or as
// `this`, runs in doubles; handed to another function, to other places, or given what is no
// function of doubles, it prints what the general route prints, errors at depth included.
TEST_F(PassedArgumentRoutesTest, FunctionsCalledAndHandedDownPrintWhatTheGeneralRoutePrints) {
  const std::string bodies =
      std::string(kRecursions) +
      "; global.pa_ap = 0; global.pa_ap = function (f, x, n) -> r, if n == 0, r = x; "
      "else r = f(pa_ap(f, x, n - 1)) + 1; end; end; "
      "pa_this = function (f, x, n) -> r, if n == 0, r = f(x); else r = this(f, x + 1, n - 1) * 0.5; end; end; "
      "global.pa_two = 0; global.pa_two = function (f, g, n) -> r, if n == 0, r = f(1) - g(2); "
      "else r = pa_two(g, f, n - 1) + 1; end; end; "
      "global.pa_other = function (f, x, n) -> r, r = f(x) + n; end; "
      "global.pa_to = 0; global.pa_to = function (f, x, n) -> r, if n == 0, r = f(x); "
      "else r = pa_other(f, x, n - 1) * 2; end; end; "
      "global.pa_mix = 0; global.pa_mix = function (f, x, n) -> r, if n == 0, r = f(x); "
      "else r = pa_mix(x, f, n - 1); end; end; "
      "pa_h2 = function (x) -> y, y = x * 0.5 + 1; end; pa_h3 = function (x) -> y, y = x * 3; end;";
  // Each top call runs its whole recursion in one run.
  const std::pair<const char*, uint64_t> calls[] = {{"pa_ap(pa_h2, 3, 40) + pa_ap(pa_f, 1, 20)", 2},
                                                    {"pa_this(pa_h2, 2, 40)", 1},
                                                    {"pa_two(pa_h2, pa_h3, 5) + pa_two(pa_h2, pa_h3, 6)", 2}};
  for (const auto& [call, tops] : calls) {
    expectAlikeInDoubles({call}, true, bodies);
    uint64_t runs = 0;
    printed({call}, true, &runs);
    EXPECT_EQ(runs, tops) << call;
  }
  expectBothRoutesAlike({
      {bodies, "(pa_to(pa_h2, 3, 1), pa_to(pa_h2, 3, 0), pa_mix(pa_h2, 3, 2))", "pa_mix(pa_h2, 3, 1)",
       "(pa_ap(sin, 1, 5), pa_ap(3, 1, 2), pa_ap(pa_add(1, .), 2, 3), pa_this(4, 1, 2))",
       "pa_ap(pa_h2, 1, 3000)", "pa_s = 0; for pa_i = 1:20, pa_s = pa_s + pa_ap(pa_h3, pa_i, pa_i % 4); end; pa_s"},
  });
}

}  // namespace
