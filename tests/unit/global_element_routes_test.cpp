// Elements of matrices that globals hold, read and written by bodies and loops: found at each use
// (a call may replace the global), the run stopping where the global holds another kind, the
// position is outside or the global has a domain; a body's writes are taken back should it give
// up. Each command runs both ways and the texts are compared, and the quick route is seen to run
// in doubles where it should.
#include <cstdint>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

class GlobalElementRoutesTest : public RouteComparisonTest {};

// Reads: every kind the global may hold (a real row, a matrix by one and by two positions, a
// real scalar, a range no store has made a matrix, text, a list), a position outside, and a
// global given another value or kind part way by a function the body calls.
TEST_F(GlobalElementRoutesTest, ElementsOfGlobalsAreReadWhereTheyLie) {
  const std::string count =
      "ge_f = function (n) -> s, s = 0; for i = 1:n, for k = 1:6, if !ge_a[k] && ge_b[k] < 2, s = s + ge_b[k]; end; "
      "end; end; end; ";
  const std::vector<std::string> kinds = {
      "global.ge_a = [0, 1, 0, 0, 1, 0]; global.ge_b = [0.5, 1, 2, 3, -1, 1.25];",
      "global.ge_a = zeros(1, 6); global.ge_b = 1:6;",
      "global.ge_a = [0, 0, 1; 1, 0, 0]; global.ge_b = [1, 2, 3; 4, 5, 6] / 4;",
      "global.ge_a = 0; global.ge_b = 1:6;",
      "global.ge_a = zeros(1, 6); global.ge_b = \"abcdef\";",
      "global.ge_a = zeros(1, 6); global.ge_b = (1, 2, 3, 4, 5, 6);",
      "global.ge_a = zeros(1, 4); global.ge_b = 1:6;",
  };
  for (const std::string& k : kinds) expectAlikeInDoubles({k + count + "sprintf(\"%.17g\", ge_f(3))"}, true);
  expectAlikeInDoubles({"global.ge_m = [1, 2; 3, 4]; ge_g = function (n) -> s, s = 0; for i = 1:n, "
                        "s = s + ge_m[1 + i % 2, 2] * ge_m[2, 1]; end; end; ge_g(5)"},
                       true);
  // Replaced, by another row and by text, between two runs of the inner loop by a function the
  // outer loop calls the general way.
  expectAlikeInDoubles({"global.ge_a = [1, 2, 3]; ge_set = function (v) -> r, global.ge_a = v; r = 0; end; "
                        "ge_s = 0; for ge_i = 1:6, for ge_j = 1:3, ge_s = ge_s * 2 + ge_a[ge_j]; end; "
                        "if ge_i == 2, ge_set([5, 7, 9]); end; if ge_i == 4, ge_set(\"xyz\"); end; end",
                        "sprintf(\"%.17g\", ge_s)"},
                       true);
}

// Writes: a body filling a global row and reading it back, a store outside the row, a global of
// a domain, one holding a range or text, and a row held by a variable too before the store (the
// variable keeps what it held).
TEST_F(GlobalElementRoutesTest, ElementsOfGlobalsAreWrittenAsTheGeneralStoreWritesThem) {
  const std::string fill =
      "ge_w = function (n) -> s, for i = 1:n, for k = 1:4, global.ge_v[k] = i * k + ge_v[5 - k]; end; end; "
      "s = ge_v[4]; end; ";
  const std::vector<std::string> kinds = {
      "global.ge_v = [1, 2, 3, 4];",
      "global.ge_v = [1, 2; 3, 4];",
      "global.ge_v = 1:4;",
      "global.ge_v = [1, 2, 3];",
      "global.ge_v = \"abcd\";",
  };
  for (const std::string& k : kinds)
    expectAlikeInDoubles({k + fill + "ge_r = ge_w(3)", "ge_v", everyDigit("ge_v")}, true);
  expectAlikeInDoubles({"global.ge_v = [1, 2, 3, 4]; ge_keep = ge_v; " + fill + "ge_w(2)", "ge_keep", "ge_v"}, true);
  // A global of a domain: each route makes its own, the general store testing the domain.
  for (const char* d : {"ge_dq", "ge_dg"})
    expectAlikeInDoubles({"global." + std::string(d) + " = [1, 2, 3] in _D; ge_wd = function (n) -> s, for k = 1:3, global." +
                              d + "[k] = n / k; end; s = " + d + "[3]; end; sprintf(\"%.17g\", ge_wd(7))",
                          d},
                         true);
  // A loop at the command line writing a global's row through global.
  expectAlikeInDoubles({"global.ge_v = zeros(1, 5); for ge_i = 1:5, global.ge_v[ge_i] = ge_i / 3; end", everyDigit("ge_v")},
                       true);
}

// A body that wrote elements and then gives up (a read outside its row) is run again the general
// way from its start: the numbers it wrote first are taken back, and the general route's error
// and what it left are the same; a big row written past the numbers kept whole, and a recursion
// marking and clearing cells as a search does.
TEST_F(GlobalElementRoutesTest, WritesOfABodyThatGivesUpAreTakenBack) {
  expectAlikeInDoubles({"global.ge_v = [1, 2, 3, 4]; ge_u = function (n) -> s, global.ge_v[1] = ge_v[1] + 10; "
                        "s = ge_v[n]; end; ge_u(2)",
                        "ge_u(7)", "ge_v"},
                       true);
  expectAlikeInDoubles({"global.ge_v = zeros(1, 3000); ge_u = function (n) -> s, for k = 1:3000, "
                        "global.ge_v[k] = ge_v[k] + k; end; s = ge_v[n]; end; ge_u(3000)",
                        "ge_u(3001)", "[ge_v[1], ge_v[3000], sum(ge_v)]"},
                       true);
  expectAlikeInDoubles({"global.ge_col = zeros(1, 6); global.ge_q = 0; global.ge_q = function (r) -> s, s = 0; "
                        "if r > 6, s = 1; else for c = 1:6, if !ge_col[c], global.ge_col[c] = 1; s = s + ge_q(r + 1); "
                        "global.ge_col[c] = 0; end; end; end; end; ge_q(1)",
                        "ge_col"},
                       true);
}

// A row made by zeros(1, n) or 1:n is an even-spaced value until its first write makes it a
// real matrix: written by an inner loop, the outer loop runs in doubles to its end (one run, not
// one per pass), at the command line and in a body, the row shared, replaced by a callee or given
// text between passes; a body that made it a matrix and then gives up gives the range back to
// the general route.
TEST_F(GlobalElementRoutesTest, ARangeGlobalWrittenByAnInnerLoopBecomesAMatrixOnce) {
  for (const char* made : {"zeros(1, 5)", "1:5", "[1, 2, 3, 4, 5]"}) {
    const std::string fill = "global.ge_v = " + std::string(made) + "; ";
    uint64_t runs = 0;
    std::vector<std::string> quick =
        printed({fill + "for ge_i = 1:40, for ge_k = 1:5, global.ge_v[ge_k] = ge_v[ge_k] + ge_i / ge_k; end; end",
                 everyDigit("ge_v")},
                true, &runs);
    EXPECT_EQ(runs, 1u) << made;
    EXPECT_EQ(quick, printed({fill + "for ge_i = 1:40, for ge_k = 1:5, global.ge_v[ge_k] = ge_v[ge_k] + ge_i / ge_k; "
                                     "end; end",
                              everyDigit("ge_v")},
                             false));
    expectAlikeInDoubles({fill + "ge_keep = ge_v; ge_n = function (n) -> s, for i = 1:n, for k = 1:5, "
                                 "global.ge_v[k] = i * k; end; end; s = ge_v[5]; end; ge_n(7)",
                          "ge_keep", everyDigit("ge_v"), "ge_n(3)", "ge_v"},
                         true);
    expectAlikeInDoubles({fill + "ge_g = function (n) -> s, for k = 1:5, global.ge_v[k] = n + k; end; s = ge_v[n]; end; "
                                 "ge_g(9)",
                          "ge_v", "ge_g(2)", "ge_v"},
                         true);
  }
  expectAlikeInDoubles({"global.ge_v = zeros(1, 3); ge_set = function (v) -> r, global.ge_v = v; r = 0; end; "
                        "for ge_i = 1:6, for ge_k = 1:3, global.ge_v[ge_k] = ge_i; end; if ge_i == 2, ge_set(1:3); end; "
                        "if ge_i == 4, ge_set(\"xyz\"); end; end",
                        "ge_v"},
                       true);
}

// A body given a row as its argument while it writes the global holding the same row: the
// argument keeps the numbers it was given.
TEST_F(GlobalElementRoutesTest, AnArgumentHoldingTheGlobalsRowKeepsItsNumbers) {
  expectAlikeInDoubles({"global.ge_v = [1, 2, 3]; ge_h = function (m) -> s, global.ge_v[1] = 50; s = m[1] + ge_v[1]; end; "
                        "ge_h(ge_v)",
                        "ge_v"},
                       true);
}

// Stopped by the interrupt in a loop calling a body that writes a global's row: the row holds
// one pass's number, or the next pass's in its first elements, as on the general route.
TEST_F(GlobalElementRoutesTest, AnInterruptLeavesTheRowWhole) {
  const uint64_t polls[] = {1, 3, 2000};
  expectInterruptedBothWays("global.ge_v = zeros(1, 8); ge_w = function (i) -> s, for k = 1:8, global.ge_v[k] = i; end; "
                            "s = ge_v[8]; end;",
                            "for ge_i = 1:1e12, ge_w(ge_i); end;", polls, [](const Stopped& stopped) {
                              std::vector<std::string> after =
                                  printed({"ge_ok = 1; for k = 2:8, if ge_v[k] > ge_v[k - 1] || ge_v[1] - ge_v[k] > 1, "
                                           "ge_ok = 0; end; end; ge_ok"},
                                          stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"1"})) << stopped.polls;
                            });
  // The same row filled by a loop at the command line, made a matrix by its first write.
  expectInterruptedBothWays("global.ge_v = zeros(1, 8);",
                            "for ge_i = 1:1e12, for k = 1:8, global.ge_v[k] = ge_i; end; end;", polls,
                            [](const Stopped& stopped) {
                              std::vector<std::string> after =
                                  printed({"ge_ok = 1; for k = 2:8, if ge_v[k] > ge_v[k - 1] || ge_v[1] - ge_v[k] > 1, "
                                           "ge_ok = 0; end; end; ge_ok"},
                                          stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"1"})) << stopped.polls;
                            });
}

}  // namespace
