// Arithmetic over small real values (a 1 x 3 position, a 2 x 2 block) computed on the stack:
// x = e, x += e, x -= e and L#k = e writing into the record the target alone holds, d * d' and
// sum(d .* d) fused, quotients by a number and square roots. Each command runs both ways and the texts are compared, every element at
// 17 digits, with the kinds and shapes the general route meets there.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "support/route_comparison.h"

namespace {

class SmallRealRoutesTest : public RouteComparisonTest {};

// What a variable holds after a program: its display, every element at 17 digits where it is a
// real scalar or matrix (a NaN, an infinity or a -0 as printf shows it), then which of the two
// it is and its shape.
std::vector<std::string> shown(const std::string& name) {
  return {name, "if " + name + " in _D || " + name + " in _Dmn, sr_m = " + name +
                    "; for sr_k = 1:nrows(sr_m) * ncols(sr_m), printf(\"%.17g\\n\", sr_m[sr_k]); end; end; [" + name +
                    " in _D, " + name + " in _Dmn, nrows(" + name + "), ncols(" + name + ")]"};
}

std::vector<std::string> with(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// Every kind reaching each operation, in a function body and at the prompt: real rows, columns
// and blocks, scalars, the values of NaN, infinities and -0, values of more elements than the
// route takes, integers, complex values, truth values, texts, ranges, the empty value, a
// triangular matrix, a list; and shapes the element-wise rules refuse.
TEST_F(SmallRealRoutesTest, EveryKindGivesWhatTheGeneralRouteGives) {
  const std::vector<std::string> kinds = {
      "sr_p = [1.5, 2.25, -3]; sr_q = [0.5, -1, 2];",
      "sr_p = [1.5; 2.25; -3]; sr_q = [0.1; -1; 2];",
      "sr_p = [1.5, 2; -3, 0.7]; sr_q = [0.5, -1; 2, 1e-300];",
      "sr_p = [1, 2, 3, 4, 5, 6, 7, 8] / 7; sr_q = [8, 7, 6, 5, 4, 3, 2, 1] * 1e16;",
      "sr_p = 1:9; sr_p = sr_p / 3; sr_q = sr_p * 2;",
      "sr_p = 2.5; sr_q = [1, -2, 3];",
      "sr_p = [1, -2, 3]; sr_q = -0.25;",
      "sr_p = [nan, inf, -0]; sr_q = [1, -inf, -0];",
      "sr_p = [-0, -0]; sr_q = [1, 2];",
      "sr_p = [1e308, -1e308, 3]; sr_q = [1e308, 1e308, -0];",
      "sr_p = convert([1, 2, 3], \"Z\"); sr_q = [0.5, -1, 2];",
      "sr_p = [1 + 2i, 3, 4]; sr_q = [0.5, -1, 2];",
      "sr_p = [1, -2, 3] > 0; sr_q = [0.5, -1, 2];",
      "sr_p = \"abc\"; sr_q = [0.5, -1, 2];",
      "sr_p = 1:3; sr_q = [0.5, -1, 2];",
      "sr_p = []; sr_q = [];",
      "sr_p = upper(2); sr_p[1, 2] = 5; sr_q = [0.5, -1; 2, 1];",
      "sr_p = (1, 2, 3); sr_q = [0.5, -1, 2];",
      "sr_p = [1, 2, 3]; sr_q = [1; 2; 3];",
      "sr_p = [1, 2, 3]; sr_q = [1, 2];",
  };
  const std::vector<std::string> forms = {
      "sr_r = sr_p - sr_q",
      "sr_r = 0.5 + sr_p + sr_q * (0.5 * 3) - sr_p * sr_p'",
      "sr_r = -sr_p .* sr_q",
      "sr_r = sr_p * sr_q'",
      "sr_r = sum(sr_p .* sr_q)",
      "sr_r = sr_p; sr_r -= sr_q; sr_r += sr_q * 2",
      "sr_r = newlist(0); sr_r.append(sr_p + 0); sr_r#1 = sr_r#1 - sr_q; sr_r#1 = sr_r#1 + sr_q * 2; sr_r = sr_r#1",
      // L#k = e of two variables, e reading that item, once and twice, turned, beside another.
      "sr_r = newlist(0); sr_r.append(sr_p + 0); sr_r.append(sr_q); sr_k = 1; sr_r#sr_k = sr_r#sr_k - sr_r#2 * (0.5 * "
      "sr_k); sr_r#sr_k = sr_r#sr_k * (sr_r#sr_k * (sr_r#sr_k)') + sr_r#sr_k; sr_r = sr_r#sr_k",
      // Quotients by a number and by a vector (a system), square roots of negative, NaN and -0
      // elements, sum(x .* y) fused beside a sum of one product.
      "sr_r = sr_p / (sr_q * sr_q') - sqrt(sr_q .* sr_q) / 3 + sqrt(sr_p)",
      "sr_r = 2 / sr_p + sqrt(sum(sr_p .* sr_q)) - sum(sr_q .* 3) / sqrt(sum(sr_p .* sr_p))",
      // The target among the operands, its last step written into it: a product by a number, a
      // negation, a root, then a value of the target's turned shape.
      "sr_r = sr_p + 0; sr_r = sr_q - sr_r * 2; sr_r = -sr_r; sr_r = sqrt(sr_r .* sr_r) - sr_r; sr_r = sr_r' * 0.5 + sr_q'",
  };
  // Each pair at the prompt, and every third one in a function body as well.
  for (size_t i = 0; i < kinds.size(); ++i)
    for (size_t j = 0; j < forms.size(); ++j) {
      const std::string& k = kinds[i];
      const std::string& f = forms[j];
      const std::string body = "global.sr_f = function (sr_p, sr_q) -> sr_r, " + f + "; end;";
      expectBothRoutesAlike({with({k + " " + f + ";"}, shown("sr_r"))});
      if ((i + j) % 3 == 0) expectBothRoutesAlike({with({k + " " + body + " sr_t = sr_f(sr_p, sr_q);"}, shown("sr_t"))});
    }
}

// A name's value changing mid-loop: the operand turning integer, complex, text or larger, the
// target taking another shape or kind between passes, sum given another function as a variable
// and as the global.
TEST_F(SmallRealRoutesTest, ValuesChangingMidLoopAreReadAsTheyStand) {
  expectBothRoutesAlike({
      with({"sr_p = [1, 2, 3]; sr_q = [3, 1, 2]; for i = 1:5, sr_r = sr_p - sr_q; if i == 2, sr_p = convert(sr_p, \"Z\"); "
            "elseif i == 3, sr_p = [1, 2, 3] + 1i; elseif i == 4, sr_p = \"xyz\"; end; end"},
           shown("sr_r")),
      with({"sr_p = [1, 2, 3]; for i = 1:4, sr_r = sr_p * 2; sr_r -= sr_p / 4; if i == 2, sr_p = 1:9; end; end"},
           shown("sr_r")),
      with({"sr_p = [1, 2, 3]; sr_r = 0; for i = 1:4, sr_r = sr_r + sr_p; if i == 2, sr_r = [1; 2; 3]; elseif i == 3, "
            "sr_r = \"ab\"; end; end"},
           shown("sr_r")),
      // The number inside, m * g, run by its steps once it gave a number, then an integer, a
      // vector (the product refused), a complex number and a number again.
      // L#k of two variables read and stored into while k turns fractional, 0, past the end, an
      // integer, a position holding a number, and L a matrix.
      with({"sr_L = newlist(0); sr_L.append([1, 2, 3] + 0); sr_L.append([4, 5, 6] + 0); sr_L.append(7); sr_k = 1; "
            "sr_s = \"\"; for i = 1:10\ntry\nsr_r = sr_L#sr_k - sr_L#2 * 0.5; sr_L#sr_k = sr_L#sr_k + sr_r;\n"
            "sr_s = [sr_s, \"o\"];\ncatch anything\nsr_s = [sr_s, \"x\"];\nend\nif i == 2, sr_k = 1.5; elseif i == 3, "
            "sr_k = 0; elseif i == 4, sr_k = 4; elseif i == 5, sr_k = convert(2, \"Z\"); elseif i == 6, sr_k = 3; "
            "elseif i == 7, sr_k = 2; elseif i == 8, sr_L = [1, 2, 3]; end\nend; sr_s"},
           with(shown("sr_r"), shown("sr_L"))),
      with({"sr_p = [1, 2, 3]; sr_m = 0.5; sr_g = 3; sr_s = \"\"; for i = 1:6\ntry\nsr_r = sr_p - sr_p * (sr_m * sr_g);\n"
            "catch anything\nsr_s = [sr_s, \"x\"];\nend\nif i == 2, sr_m = convert(2, \"Z\"); elseif i == 3, "
            "sr_m = [1, 2, 3]; elseif i == 4, sr_m = 1i; elseif i == 5, sr_m = -0.25; end\nend; sr_s"},
           shown("sr_r")),
  });
  // sum given another function, as a variable at the prompt and as the global a body calls:
  // each route from the reset, where sum is the builtin again.
  const std::vector<std::vector<std::string>> redefined = {
      with({"sr_p = [1, 2, 3]; sr_g = function (x) -> y, y = 42; end; for i = 1:3, sr_r = sum(sr_p .* sr_p); "
            "if i == 2, sum = sr_g; end; end"},
           shown("sr_r")),
      {"global.sr_p = [1, 2, 3]; global.sr_h = function (n) -> r, for i = 1:n, r = sum(sr_p .* sr_p); end; end; "
       "sr_a = sr_h(2); global.sum = function (x) -> y, y = 7; end; sr_h(2)",
       "sr_a"},
      with({"sr_p = [1, 4, 9]; sr_g = function (x) -> y, y = -x; end; for i = 1:3, sr_r = sqrt(sr_p) / 2; "
            "if i == 2, sqrt = sr_g; end; end"},
           shown("sr_r")),
  };
  for (const auto& commands : redefined) {
    resetToCommandStart();
    std::vector<std::string> quick = printed(commands, true);
    resetToCommandStart();
    EXPECT_EQ(quick, printed(commands, false)) << commands.front();
  }
}

// sum(x .* y) of one shape summed as the products are made: a row, a column and a block of values
// whose sum needs the exact sum (cancelling terms), overflows, underflows to subnormals or to
// zero, holds signed zeros, infinities or a NaN; each in a function body, whose steps are
// compiled at the first pass and run from the second, and at the prompt.
TEST_F(SmallRealRoutesTest, FusedSumsOfProductsGiveTheProductsSummedApart) {
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"[1e16, 1, -1e16]", "[1, 1, 1]"},
      // The errors' own sum rounds to 1 where the exact sum is 1 + 2^-52.
      {"[2^53, 1, 2^-53, 2^-60, -2^53]", "[1, 1, 1, 1, 1]"},
      {"[1, 1e-16, -1, 3e-17]", "[1, 1, 1, 1]"},
      {"[0.1, 0.2, 0.3; 0.4, 0.5, 0.6]", "[3, -7, 11; -13, 17, -19]"},
      {"[1e308; 1e308; -1e308]", "[10; 1; 1]"},
      {"[1e200, 3, 1e-200]", "[1e200, -2, 1e-200]"},
      {"[5e-324, 1e-310, -3e-310]", "[0.5, 3, 1]"},
      {"[1e-200, 2e-200]", "[1e-200, -1e-200]"},
      {"[-0, -0, -0]", "[1, 2, 3]"},
      {"[-0, 2, -2]", "[1, 1.5, 1.5]"},
      {"[inf, 1, 2]", "[1, -1, 0.5]"},
      {"[inf, -inf]", "[1, 1]"},
      {"[0, 1, 2]", "[inf, 1, 1]"},
      {"[nan, 1, 2]", "[1, 1, 1]"},
      {"[1, 2, 3, 4, 5, 6, 7, 8] / 3", "[8, -7, 6, -5, 4, -3, 2, -1] * 1e15"},
      {"[1 + 2^-52, -1, 2^-60]", "[1 + 2^-52, 1, 1]"},
  };
  std::vector<std::vector<std::string>> cases;
  for (const auto& [p, q] : pairs)
    cases.push_back(with({"global.sr_f = function (p, q) -> r, for i = 1:2, r = sum(p .* q); end; end; sr_p = " + p +
                          "; sr_q = " + q + "; sr_t = sr_f(sr_p, sr_q); sr_u = sum(sr_p .* sr_q);"},
                         with(shown("sr_t"), shown("sr_u"))));
  expectBothRoutesAlike(cases);
}

// x -= e and x += e whose steps read x itself: x turning a column, a number, an integer, complex,
// text, a longer row, the empty value, a list, held by another name, and a row again between
// passes; e reading x too. Each pass's value is shown.
TEST_F(SmallRealRoutesTest, AnUpdatedVariableTakingOtherKindsMidLoopIsReadAsItStands) {
  const std::string loop =
      "sr_d = [0.5, -1, 2]; sr_v = [1, 2, 3] + 0; sr_s = \"\"; for i = 1:22\ntry\nsr_v -= sr_d * 0.5; "
      "sr_v += sr_v * 0.25; sr_v = sr_v - sr_d / 4; disp(sr_v);\ncatch anything\nsr_s = [sr_s, \"x\"];\nend\n"
      "if i == 2, sr_v = [1; 2; 3] + 0; sr_d = [0.5; -1; 2]; elseif i == 4, sr_v = 2.5; elseif i == 6, "
      "sr_v = convert([4, 5, 6], \"Z\"); sr_d = [0.5, -1, 2]; elseif i == 8, sr_v = [1, 2, 3] + 2i; "
      "elseif i == 10, sr_v = \"abc\"; elseif i == 12, sr_v = 1:9; elseif i == 14, sr_v = []; "
      "elseif i == 16, sr_v = (1, 2, 3); elseif i == 18, sr_v = [1, 2, 3] + 0; sr_w = sr_v; "
      "elseif i == 19, sr_x = sr_w; sr_w = 0; end\nend; sr_s";
  expectBothRoutesAlike({with({loop}, with(shown("sr_v"), shown("sr_x")))});
}

// A statement's steps, compiled for the shapes its operands held at its first run, meeting other
// shapes and kinds mid-loop: rows, then columns long enough for the steps to be made again, a
// number, a complex row and an integer factor, then rows again; every pass's value the general
// route's.
TEST_F(SmallRealRoutesTest, CompiledStepsMeetingOtherShapesGiveTheGeneralRoutesValues) {
  expectBothRoutesAlike({with(
      {"sr_P = newlist(0); sr_P.append([1, 2, 3] + 0); sr_P.append([0.5, -1, 4] + 0); sr_v = [0, 0, 0] + 0; "
       "sr_m = 0.25; sr_s = 0; sr_e = 0; for i = 1:64\ntry\nsr_d = sr_P#1 - sr_P#2; sr_v = sr_v - sr_d * (sr_m * i); "
       "sr_P#1 = sr_P#1 + sr_v / 7; sr_v -= sr_d; sr_s = sr_s + sqrt(sum(sr_d .* sr_d)) + sr_d' * sr_d;\n"
       "catch anything\nsr_e = sr_e + 1;\nend\nif i == 12, sr_P#1 = [1; 2; 3] + 0; sr_P#2 = [3; 1; 2] + 0; "
       "sr_v = [0; 0; 0] + 0; elseif i == 40, sr_P#2 = 2; elseif i == 44, sr_P#2 = [1; 2; 3] + 1i; "
       "elseif i == 48, sr_P#1 = [4, 5, 6] + 0; sr_P#2 = [1, 1, 1] + 0; sr_v = [1, 0, 0] + 0; "
       "sr_m = convert(3, \"Z\"); elseif i == 56, sr_m = 0.5; end\nend; sr_e"},
      with(shown("sr_v"), with(shown("sr_s"), shown("sr_P#1"))))});
}

// L#k = e of two variables, e reading L#k: the item turning a column, an integer, complex, truth
// values, the empty value, a number, a longer row, text, held by another name or in a list held
// twice, and k moving to the other item, between passes; errors caught and the loop run on.
TEST_F(SmallRealRoutesTest, AnItemStoredIntoTakingOtherKindsMidLoopIsReadAsItStands) {
  const std::string loop =
      "sr_L = newlist(0); sr_L.append([1, 2, 3] + 0); sr_L.append([0.5, -1, 2] + 0); sr_j = 1; sr_k = 2; sr_m = 0.25; "
      "sr_s = \"\"; for i = 1:26\ntry\nsr_d = sr_L#sr_j - sr_L#sr_k; sr_L#sr_j = sr_L#sr_j - sr_d * (sr_m * i); "
      "sr_L#sr_k = sr_L#sr_k + sr_d * (sr_L#sr_j * (sr_L#sr_j)'); disp(sr_L#sr_j); disp(sr_L#sr_k);\n"
      "catch anything\nsr_s = [sr_s, \"x\"];\nend\nif i == 2, sr_L#1 = [1; 2; 3] + 0; sr_L#2 = [3; 1; 2] + 0; "
      "elseif i == 4, sr_L#1 = convert([4, 5, 6], \"Z\"); elseif i == 6, sr_L#1 = [1, 2, 3] + 2i; "
      "elseif i == 8, sr_L#1 = [1, -2, 3] > 0; elseif i == 10, sr_L#1 = []; sr_L#2 = []; elseif i == 12, "
      "sr_L#1 = 2.5; sr_L#2 = 0.5; elseif i == 14, sr_L#1 = [1, 2, 3] + 0; sr_L#2 = [1, 1, 1] + 0; sr_M = sr_L; "
      "elseif i == 16, sr_a = sr_L#1; elseif i == 18, sr_j = 2; sr_k = 1; elseif i == 20, sr_L#2 = \"abc\"; "
      "elseif i == 22, sr_L#2 = 1:9; elseif i == 24, sr_L#2 = [1, 2, 3] + 0; end\nend; sr_s";
  expectBothRoutesAlike({with({loop}, with(shown("sr_L#1"), with(shown("sr_L#2"), with(shown("sr_M#1"), shown("sr_a")))))});
}

// A value held in two places before the store: the other keeps its elements, whether the
// variable, the list or the item is shared, and a list holding the list as an item.
TEST_F(SmallRealRoutesTest, AValueSharedBeforeItsStoreIsCopied) {
  const std::string d = "sr_d = [0.25, -1, 3];";
  expectBothRoutesAlike({
      with({d + " sr_v = [1, 2, 3]; sr_w = sr_v; sr_v = sr_v - sr_d; sr_v -= sr_d; sr_u = sr_v; sr_v += sr_d;"},
           with(shown("sr_v"), with(shown("sr_w"), shown("sr_u")))),
      with({d + " sr_L = newlist(0); sr_L.append([1, 2, 3]); sr_M = sr_L; sr_N = newlist(0); sr_N.append(sr_L); "
                "for i = 1:2, sr_L#1 = sr_L#1 - sr_d; end; sr_a = sr_M#1; sr_b = (sr_N#1)#1; sr_c = sr_L#1;"},
           with(shown("sr_a"), with(shown("sr_b"), shown("sr_c")))),
      with({d + " sr_L = newlist(0); sr_L.append([1, 2, 3] + 0); sr_a = sr_L#1; sr_L#1 = sr_L#1 - sr_d; "
                "sr_b = sr_L#1; sr_L#1 = sr_L#1 - sr_d; sr_c = sr_L#1;"},
           with(shown("sr_a"), with(shown("sr_b"), shown("sr_c")))),
      // The same by a position in a variable, the item read in e where the store found it.
      with({d + " sr_L = newlist(0); sr_L.append([1, 2, 3] + 0); sr_k = 1; sr_M = sr_L; for i = 1:2, sr_L#sr_k = "
                "sr_L#sr_k - sr_d; end; sr_a = sr_L#sr_k; sr_L#sr_k = sr_L#sr_k - sr_d * 2; sr_b = sr_L#1; "
                "sr_c = sr_M#1;"},
           with(shown("sr_a"), with(shown("sr_b"), shown("sr_c")))),
      with({d + " sr_f = function (v) -> w, w = v; for i = 1:3, w = w - sr_d * i; end; end; sr_v = [1, 2, 3] + 0; "
                "sr_w = sr_f(sr_v);"},
           with(shown("sr_v"), shown("sr_w"))),
  });
}

// Stopped by the interrupt in loops writing small values in place: every element holds the same
// pass's value, as on the general route.
TEST_F(SmallRealRoutesTest, AnInterruptLeavesTheValuesWhole) {
  const uint64_t polls[] = {1, 3, 200};
  const std::string check =
      "sr_ok = sr_v[1] == sr_v[2] && sr_v[2] == sr_v[3] && (sr_L#1)[1] == (sr_L#1)[3] && (sr_L#1)[2] == (sr_L#1)[3] && "
      "sr_v[1] <= 0; sr_ok";
  for (const std::string& loop : {std::string("for sr_i = 1:1e12, sr_v = sr_v - sr_d; sr_L#1 = sr_L#1 - sr_d; end;"),
                                  std::string("for sr_i = 1:1e12, sr_v -= sr_d; sr_L#1 = sr_L#1 + -sr_d; end;"),
                                  std::string("for sr_i = 1:1e12, sr_v = sr_v - sr_d / sqrt(sum(sr_d .* sr_d)); "
                                              "sr_L#1 = sr_L#1 - sr_d / 2; end;"),
                                  std::string("for sr_i = 1:1e12, sr_L#sr_j = sr_L#sr_j - sr_d / sqrt(sr_d * sr_d'); "
                                              "sr_v = sr_v - sr_d; end;")})
    expectInterruptedBothWays("sr_d = [1, 1, 1]; sr_v = [0, 0, 0] + 0; sr_L = newlist(0); sr_L.append(sr_v + 0); sr_j = 1;",
                              loop,
                              polls, [&check](const Stopped& stopped) {
                                EXPECT_EQ(printed({check}, stopped.quick), std::vector<std::string>({"1"}));
                              });
}

}  // namespace
