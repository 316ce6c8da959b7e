// Calls whose bodies run frame by frame (a text argument refuses the doubles), their outputs taken
// by [a, b] = f(...) or one at a time, and builtin calls in loops: the quick route reuses the real
// scalars a frame keeps between calls for the doubles its assignments store, where the general
// route takes new ones; each command runs both ways and the texts are compared.
#include <cstdint>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

class CallPathRoutesTest : public RouteComparisonTest {};

// Outputs and locals stored as doubles call after call: a value read elsewhere before the next
// store (a target, a local copy, a list, a closure's capture) keeps its number; an output that
// changes kind part way, is left unset, or fails part way; recursion, where each depth keeps its
// own scalars; more outputs than targets and the other way round; a target's domain refusing.
TEST_F(CallPathRoutesTest, FramesReusingTheirScalarsPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      {"cp_g = function (s, i) -> (v, j), v = i + 1; j = i + 2; end; cp_t = 0; "
       "for cp_i = 1:50, [cp_v, cp_j] = cp_g(\"abc\", cp_i); cp_t = cp_t * 0.5 + cp_v - cp_j; end; "
       "sprintf(\"%.17g %.17g %.17g\", cp_t, cp_v, cp_j)",
       // The previous outputs held by other variables and a list while the next calls store.
       "cp_l = []; for cp_i = 1:6, [cp_v, cp_j] = cp_g(\"x\", cp_i); cp_w = cp_v; cp_l = [cp_l, cp_j]; end; "
       "(cp_w, cp_l)",
       "cp_h = function (s, i) -> v, v = i * 3; w = v; v = v + 1; x = w - v; v = v + x; end; cp_t = 0; "
       "for cp_i = 1:20, cp_t = cp_t + cp_h(\"s\", cp_i); end; cp_t",
       // A local that is a text on one call and a number on the next, an output unset on a path.
       "cp_k = function (s, i) -> (a, b), t = s; if i % 2, t = i / 4; end; a = t; "
       "if i % 3, b = i - 0.5; end; end; for cp_i = 1:4, [cp_a, cp_b] = cp_k(\"q\", cp_i); end; (cp_a, cp_b)",
       "[cp_a, cp_b] = cp_k(\"q\", 3)", "(cp_a, cp_b)", "[cp_a, cp_b] = cp_k(\"q\", 5); (cp_a, cp_b)",
       // A partial application made in the body holds a stored double; later calls store again.
       "global.cp_add = function (x, y) -> r, r = x + y; end; "
       "cp_c = function (s, i) -> (f, v), v = i + 0.25; f = cp_add(v, .); end; "
       "[cp_f1, cp_v] = cp_c(\"c\", 1); [cp_f2, cp_v] = cp_c(\"c\", 2); [cp_f3, cp_v] = cp_c(\"c\", 3); "
       "(cp_f1(0), cp_f2(0), cp_f3(0), cp_v)"},
      // Recursion: every depth stores its doubles while the deeper ones hold theirs.
      {"global.cp_r = 0; global.cp_r = function (s, n) -> (a, b), if n <= 1, a = n + 0.5; b = 1; "
       "else [x, y] = cp_r(s, n - 1); [p, q] = cp_r(s, n - 2); a = x + p; b = y + q + 1; end; end;",
       "cp_t = 0; for cp_i = 1:12, [cp_a, cp_b] = cp_r(\"r\", cp_i); cp_t = cp_t * 2 + cp_a - cp_b; end; "
       "sprintf(\"%.17g %.17g %.17g\", cp_t, cp_a, cp_b)",
       "global.cp_s = 0; global.cp_s = function (s, n) -> v, if n == 0, v = 0; else v = n + cp_s(s, n - 1); "
       "w = v * 2; v = w / 2; end; end; cp_s(\"s\", 40)"},
      // Errors part way through the body and in the targets; try; counts that differ.
      {"cp_e = function (s, i) -> (a, b), a = i + 1; if i == 3, b = [1, 2] * [i, 4]; end; b = i * 2; end;",
       "cp_a = 9; cp_b = 8; for cp_i = 1:5, [cp_a, cp_b] = cp_e(\"e\", cp_i); end", "(cp_a, cp_b, cp_i)",
       "for cp_i = 4:6, [cp_a, cp_b] = cp_e(\"e\", cp_i); end; (cp_a, cp_b)",
       "[cp_a, cp_b, cp_c] = cp_g(\"n\", 1)", "[cp_a] = cp_g(\"n\", 2); cp_a",
       "global.cp_g2 = function (s, i) -> (v, j), v = i + 1; j = i + 2; end; "
       "cp_dm = function (k) -> r, e = 0 in (0 to 10); f = 0; for i = 1:k, [e, f] = cp_g2(\"d\", i * 2); end; r = (e, f); end; "
       "cp_dm(3)",
       "cp_dm(6)"},
  };
  expectBothRoutesAlike(cases);
}

// An error caught by try inside the body, between the stores of its outputs, call after call
// (a try block is written over lines, so the program is a file).
TEST_F(CallPathRoutesTest, ABodyCatchingAnErrorBetweenItsStoresPrintsWhatTheGeneralRoutePrints) {
  const std::string program =
      "cp_y = function (s, i) -> (a, b)\n"
      "  a = i / 2;\n"
      "  try\n"
      "    b = [1, 2] * [i, 4];\n"
      "  catch anything\n"
      "    b = a + 1;\n"
      "  end\n"
      "  c = a * b; a = c;\n"
      "end\n"
      "cp_t = 0; for cp_i = 1:4, [cp_a, cp_b] = cp_y(\"t\", cp_i); cp_t = cp_t * 3 + cp_a + cp_b; end;\n";
  ProgramsCompared done = compareProgramsBothWays(1, [&program] { return program; }, [](const std::string& path) {
    return std::vector<std::string>{"run(\"" + path + "\")", "sprintf(\"%.17g %.17g %.17g\", cp_a, cp_b, cp_t)"};
  });
  EXPECT_EQ(done.compared, 1);
  EXPECT_EQ(printed({"sprintf(\"%.17g %.17g %.17g\", cp_a, cp_b, cp_t)"}, true), std::vector<std::string>({"6 3 124.5"}));
}

// A body of one expression reading elements of its inputs runs without its frame for real
// matrices and scalars; anything its reads miss (an element outside, another kind, a fractional,
// NaN or zero position, a read of the matrix as a number) runs the frame and prints what the general
// route prints, errors and their call stacks included; a matrix sum falls back whole.
TEST_F(CallPathRoutesTest, OneExpressionBodiesReadingElementsPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      {"cp_d3 = function (a, b) -> r, r = a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; end; "
       "cp_el = function (v, i, k) -> r, r = v[i] * k + v[2] - i; end; cp_u = [1, 2, 3]; cp_w = [0.5; 0.25; 0.125];",
       "cp_t = 0; for cp_i = 1:20, cp_t = cp_t + cp_d3(cp_u, cp_w) * cp_i; end; sprintf(\"%.17g\", cp_t)",
       "[cp_d3(cp_u, cp_u), cp_d3(1:3, [1, 2, 3, 4]), cp_d3(ones(3, 3), cp_u), cp_d3(cp_u * 1e308, cp_u)]",
       "[cp_el(cp_u, 3, 2), cp_el(cp_u, 1.75, 2), cp_el([4, 5], 2, -1), cp_el(cp_u, 1, nan)]",
       "cp_d3(cp_u, [1, 2])", "cp_el(cp_u, 4, 1)", "cp_el(cp_u, 0, 1)", "cp_el(cp_u, nan, 1)", "cp_el(cp_u, -1, 1)",
       "cp_el(cp_u, 0.5, 1)", "cp_d3(7, cp_u)", "cp_d3([1, 2, 3] * 1Z, cp_u)", "cp_d3([1 + 2i, 2, 3], cp_u)",
       "cp_d3(\"abc\", cp_u)", "cp_d3((1, 2, 3), cp_u)", "cp_el(cp_u, [1, 2], 1)", "cp_el(cp_u, 2, [1, 2])",
       "cp_el(cp_u, 2, \"k\")", "cp_t = cp_d3(cp_u, cp_w); cp_s = cp_t; cp_t = cp_d3(cp_w, cp_w); [cp_s, cp_t]"},
      {"cp_sum = function (a, b) -> r, r = a + b * 2; end;",
       "[cp_sum(1, 2), cp_sum([1, 2], 3)]", "cp_sum([1, 2], [3; 4])", "cp_sum(\"ab\", 1)", "cp_sum([1, 2], [3, 4, 5])",
       "cp_f = function (x) -> r, r = x[2] - x[1]; end; cp_l = []; for cp_i = 1:5, cp_l = [cp_l, cp_f([cp_i, cp_i ^ 2])]; end; cp_l"},
  };
  expectBothRoutesAlike(cases);
}

// Bodies run in doubles given real matrices and lists, whose elements, measures, items and item
// counts they read where they lie: vectors, a matrix read by one index and by two, two matrix
// inputs, lists of numbers; every other kind, a position outside, an item that is no number, a
// computed argument, and bodies the doubles refuse (a store into the input, the input read as a
// number, a call) run the frame and print what it prints.
TEST_F(CallPathRoutesTest, BodiesReadingMatrixInputsPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      {"cp_n2 = function (v) -> r, r = 0; for k = 1:length(v), r = r + v[k] * v[k]; end; end; "
       "cp_dot = function (a, b, n) -> r, r = 0; k = 1; while k <= n, r = r + a[k] * b[$ - k + 1]; k = k + 1; end; end; "
       "cp_tr = function (m) -> (t, c), t = 0; c = 0; for i = 1:nrows(m), t = t + m[i, i]; "
       "for j = 1:ncols(m), if m[i, j] < 0, c = c + 1; end; end; end; end; cp_v = [3, -4, 12];",
       "cp_t = 0; for cp_i = 1:30, cp_v[1] = cp_i % 7 - 2.5; cp_t = cp_t + cp_n2(cp_v); end; sprintf(\"%.17g\", cp_t)",
       "[cp_n2([1; 2; 3]), cp_n2([1, 2; 3, 4]), cp_n2(zeros(1, 0)), cp_n2(1e200 * cp_v), cp_n2([nan, 1])]",
       "[cp_dot(cp_v, [1, 2, 3], 3), cp_dot([1, 2; 3, 4], [5, 6, 7, 8], 4), cp_dot(cp_v, cp_v, 0)]",
       "[cp_t, cp_c] = cp_tr([1, -2, 3; -4, 5, -6]); [cp_t, cp_c]", "[cp_t, cp_c] = cp_tr(magic(4) - 8); [cp_t, cp_c]",
       "cp_dot(cp_v, [1, 2], 3)", "cp_dot(cp_v, cp_v, 4)", "cp_dot(cp_v, cp_v, 1.5)", "cp_dot(cp_v, cp_v, nan)",
       "cp_n2(7)", "cp_n2([])", "cp_n2(1:4)", "cp_n2([1, 2] * 1Z)", "cp_n2([1 + 2i, 3])", "cp_n2(\"ab\")",
       "cp_n2((1, 2))", "cp_n2(cp_v + 1)", "cp_dot(cp_v, \"abc\", 2)", "cp_dot(cp_v, cp_v, [1, 2])"},
      {"cp_ls = function (L) -> r, r = 0; for k = 1:#L, r = r * 0.5 + L#k; end; end; "
       "cp_li = function (L, i, w) -> r, r = L#i * w[2] + #L; end; cp_L = newlist(0); cp_L.append(1.5); cp_L.append(-2); cp_L.append(8);",
       "cp_t = 0; for cp_i = 1:25, cp_t = cp_t + cp_ls(cp_L) + cp_li(cp_L, cp_i % 3 + 1, [0, cp_i]); end; sprintf(\"%.17g\", cp_t)",
       "[cp_ls((1, 2, 3)), cp_ls(newlist(0)), cp_li((4, 5), 2, [1, 2])]",
       "cp_ls((1, \"a\", 3))", "cp_ls((1, [2, 3]))", "cp_ls((1, (2, 3)))", "cp_li(cp_L, 4, [1, 2])", "cp_li(cp_L, 1.5, [1, 2])",
       "cp_li(cp_L, 0, [1, 2])", "cp_li(cp_L, 1, 7)", "cp_ls([1, 2, 3])", "cp_ls(\"abc\")", "cp_ls(5)", "cp_li([1, 2], 1, [1, 2])",
       "cp_M = cp_L; cp_M#2 = 10; [cp_ls(cp_M), cp_ls(cp_L)]"},
      {"cp_st = function (v) -> r, v[1] = 10; r = v[1] + v[2]; end; cp_num = function (v) -> r, r = v[1] + v; end; "
       "global.cp_rec = 0; global.cp_rec = function (v, n) -> r, if n == 0, r = v[1]; else r = v[n] + cp_rec(v, n - 1); "
       "end; end; cp_w = [1, 2, 3];",
       "[cp_st(cp_w), cp_w]", "cp_num(cp_w)", "cp_num(5)", "cp_rec(cp_w, 3)",
       "cp_l = []; for cp_i = 1:4, cp_l = [cp_l, cp_rec(cp_w * cp_i, 2)]; end; cp_l"},
  };
  expectBothRoutesAlike(cases, 2);
}

// Loops run in doubles pass a matrix or list a variable holds to such a body: sums, one-line
// reads, several outputs; then a position outside, an item that is no number, the variable
// holding a number or changing kind in the loop, a callee reading the record as a number, and
// loops the doubles refuse (a store into another matrix, the matrix also read by the loop).
TEST_F(CallPathRoutesTest, LoopsPassingMatricesAndListsToBodiesPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      {"cp_n2 = function (v) -> r, r = 0; for k = 1:length(v), r = r + v[k] * v[k]; end; end; "
       "cp_at = function (v, i) -> r, r = v[i] * 2; end; cp_ls = function (L) -> r, r = 0; for k = 1:#L, r = r + L#k; end; end; "
       "cp_mm = function (v) -> (lo, hi), lo = v[1]; hi = v[1]; for k = 2:length(v), "
       "if v[k] < lo, lo = v[k]; end; if v[k] > hi, hi = v[k]; end; end; end; "
       "cp_sq = function (x) -> r, r = x * x; end; cp_v = [3, -1.5, 7]; cp_L = (0.5, 2, -4);",
       "cp_t = 0; for cp_i = 1:40, cp_t = cp_t + cp_n2(cp_v) * cp_i + cp_at(cp_v, cp_i % 3 + 1) + cp_ls(cp_L); end; "
       "sprintf(\"%.17g\", cp_t)",
       "cp_t = 0; for cp_i = 1:5, [cp_lo, cp_hi] = cp_mm(cp_v); cp_t = cp_t * 2 + cp_lo - cp_hi + cp_i; end; [cp_t, cp_lo, cp_hi]",
       "cp_t = 0; for cp_i = 1:5, cp_t = cp_t + cp_at(cp_v, cp_i); end", "[cp_t, cp_i]",
       "cp_L2 = (1, \"a\"); cp_t = 0; for cp_i = 1:3, cp_t = cp_t + cp_ls(cp_L2); end; cp_t",
       "cp_y = [3]; cp_t = 0; for cp_i = 1:3, cp_t = cp_t + cp_n2(cp_y); end; cp_t",
       "cp_x = cp_v; cp_t = 0; for cp_i = 1:6, cp_t = cp_t + cp_n2(cp_x); if cp_i == 3, cp_x = [1, 1]; end; end; cp_t",
       "cp_t = 0; for cp_i = 1:3, cp_t = cp_t + cp_sq(cp_v); end", "cp_t",
       "cp_out = zeros(1, 4); for cp_i = 1:4, cp_out[cp_i] = cp_n2(cp_v) + cp_i; end; cp_out",
       "cp_t = 0; for cp_i = 1:3, cp_t = cp_t + cp_v[cp_i] + cp_n2(cp_v); end; cp_t",
       "cp_t = 0; cp_w = cp_v; for cp_i = 1:3, cp_t = cp_t + cp_n2(cp_w) + cp_ls(cp_L) * cp_at(cp_w, 1); end; [cp_t, cp_w]",
       // One loop, compiled once, whose callee is rebound between its runs.
       "global.cp_g = cp_n2; cp_run = function (v) -> t, t = 0; for i = 1:3, t = t + cp_g(v) * i; end; end; cp_run(cp_v)",
       "global.cp_g = cp_sq;", "cp_run(cp_v)", "cp_run(2)", "global.cp_g = cp_ls;", "cp_run(cp_L)", "cp_run(cp_v)"},
  };
  expectBothRoutesAlike(cases, 1);
}

// For the interrupt tests of bodies reading a matrix input: one that never ends, one that does.
const char* const kMatrixBodies =
    "cp_spinm = function (v) -> r, r = 0; k = 1; while r >= 0, r = r + v[k] * 0; k = k % length(v) + 1; end; end; "
    "cp_n2b = function (v) -> r, r = 0; for k = 1:length(v), r = r + v[k] * v[k]; end; end; cp_r = 7; cp_u = [1, 2, 3];";
constexpr uint64_t kMatrixBodyPolls[] = {1, 9, 300};

// A loop calling a body that reads a matrix without end is stopped by the interrupt.
TEST_F(CallPathRoutesTest, AnInterruptStopsALoopCallingABodyReadingAMatrix) {
  expectInterruptedBothWays(
      kMatrixBodies, "for cp_i = 1:3, cp_r = cp_spinm(cp_u) + cp_i; end;", kMatrixBodyPolls,
      [](const Stopped& stopped) {
        EXPECT_EQ(topNumber("cp_r"), 7);
        EXPECT_EQ(printed({"cp_t = 0; for cp_i = 1:2, cp_t = cp_t + cp_n2b(cp_u); end; cp_t"}, stopped.quick),
                  std::vector<std::string>({"28"}));
      });
}

// A body reading a matrix input without end is stopped by the interrupt, and the next call runs.
TEST_F(CallPathRoutesTest, AnInterruptStopsABodyReadingAMatrixInput) {
  expectInterruptedBothWays(kMatrixBodies, "cp_r = cp_spinm([1, 2, 3]);", kMatrixBodyPolls, [](const Stopped& stopped) {
    EXPECT_EQ(topNumber("cp_r"), 7);
    EXPECT_EQ(printed({"cp_n2b([1, 2, 3])"}, stopped.quick), std::vector<std::string>({"14"}));
  });
}

// A body storing doubles without end is stopped by the interrupt: the targets keep their values,
// no frame is left behind, and the next calls store as before.
TEST_F(CallPathRoutesTest, AnInterruptStopsABodyStoringDoubles) {
  const uint64_t polls[] = {1, 7, 400};
  expectInterruptedBothWays(
      "cp_spin = function (s, i) -> (a, b), a = i; b = 0; while b < 1, c = a + 1; a = c - 1; b = b * 0.5; end; end; "
      "cp_two = function (s, i) -> (v, j), v = i + 1; j = i + 2; end; cp_a = 1; cp_b = 2;",
      "for cp_i = 1:3, [cp_a, cp_b] = cp_spin(\"s\", cp_i); end;", polls, [](const Stopped& stopped) {
        EXPECT_EQ(topNumber("cp_a"), 1);
        EXPECT_EQ(topNumber("cp_b"), 2);
        EXPECT_EQ(printed({"for cp_i = 1:4, [cp_a, cp_b] = cp_two(\"s\", cp_i); end; [cp_a, cp_b]"}, stopped.quick),
                  printed({"[cp_a, cp_b] = (5, 6); [cp_a, cp_b]"}, stopped.quick));
      });
}

// A comparison given as a function value, `(a, b) -> a < b`, called frame by frame from a body
// that builds cons cells (an insertion sort) and from a loop that conses: real scalars compared
// without entering the body; -0, NaN and infinities; an integer, a text, a complex number, a
// matrix or a list reaching it, which send the call into its body (and its errors, with their
// text and place); the comparison replaced mid-loop by arithmetic, a builtin, a number and a
// function whose output has a domain.
TEST_F(CallPathRoutesTest, ComparisonsGivenAsValuesPrintWhatTheGeneralRoutePrints) {
  const std::string sorts =
      "global.cq_ins = 0; global.cq_ins = function (lt, x, p) -> q, if #p == 0, q = (x, ()); "
      "elseif lt(x, p#1), q = (x, p); else q = (p#1, cq_ins(lt, x, p#2)); end; end; "
      "global.cq_sort = 0; global.cq_sort = function (lt, p) -> q, if #p == 0, q = (); "
      "else q = cq_ins(lt, p#1, cq_sort(lt, p#2)); end; end; "
      "global.cq_flat = 0; global.cq_flat = function (p) -> s, if #p == 0, s = \"\"; "
      "else s = sprintf(\"%g %s\", p#1, cq_flat(p#2)); end; end; "
      "cq_xs = (3, (-0, (1/0, (0/0, (-2.5, (0, (-1/0, (3, ()))))))));";
  const std::vector<std::vector<std::string>> cases = {
      {sorts, "cq_flat(cq_sort((a, b) -> a < b, cq_xs))", "cq_flat(cq_sort((a, b) -> b >= a, cq_xs))",
       "cq_flat(cq_sort((a, b) -> a == b, cq_xs))", "cq_flat(cq_sort((a, b) -> a != 3, cq_xs))",
       "cq_flat(cq_sort((a, b) -> 0 > a, cq_xs))", "cq_flat(cq_sort((a, b, c) -> a <= b, cq_xs))",
       "cq_flat(cq_sort(function (a, b) -> r, r = a > b; end, cq_xs))"},
      // Other kinds reaching the comparison: its body runs, as it did, and raises what it raises.
      {sorts, "cq_flat(cq_sort((a, b) -> a < b, (2, (7Z, (1, ())))))",
       "cq_flat(cq_sort((a, b) -> a < b, (2 + 1i, (1, ()))))", "cq_sort((a, b) -> a < b, (\"b\", (\"a\", ())))",
       "cq_sort((a, b) -> a < b, ([1, 2], ([1, 2, 3], ())))", "cq_sort((a, b) -> a < b, ((1, 2), (3, ())))",
       "cq_flat(cq_sort(function (a, b) -> r in 0:0, r = a < b; end, (1, (2, ()))))"},
      // Replaced mid-loop: by arithmetic, a builtin, a number (which multiplies) and back.
      {"cq_lt = (a, b) -> a < b; cq_l = (); for cq_i = 1:8, if cq_i == 3, cq_lt = (a, b) -> a + b; end; "
       "if cq_i == 5, cq_lt = max; end; if cq_i == 6, cq_lt = 2; end; if cq_i == 7, cq_lt = (a, b) -> b < a; end; "
       "cq_l = (cq_lt(cq_i, 4), cq_l); end; cq_l"},
  };
  expectBothRoutesAlike(cases);
}

// A loop calling a comparison given as a value is stopped by the interrupt: the count it keeps
// is a whole number, and the next calls compare as before.
TEST_F(CallPathRoutesTest, AnInterruptStopsALoopCallingAComparison) {
  const uint64_t polls[] = {1, 5, 300};
  expectInterruptedBothWays("cq_lt = (a, b) -> a < b; cq_n = 0; cq_l = ();",
                            "for cq_i = 1:1e12, if cq_lt(cq_i % 7, 3), cq_n = cq_n + 1; end; cq_l = (cq_i, ()); end;",
                            polls, [](const Stopped& stopped) {
                              EXPECT_EQ(printed({"cq_n >= 0 && cq_n == floor(cq_n)", "cq_lt(2, 3) + cq_lt(3, 2)"},
                                                stopped.quick),
                                        std::vector<std::string>({"1", "1"}));
                            });
}

}  // namespace
