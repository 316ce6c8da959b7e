// Conditions that compare the characters of strings, s[i] against literals, variables and other
// characters, and positions against length(s), read where they lie, print what the general route
// prints, which makes each character's record and the length's integer: positions inside, outside,
// fractional and NaN, empty strings, strings beside numbers. Each command runs both ways and the
// texts are compared.
#include <random>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

class TextConditionRoutesTest : public RouteComparisonTest {};

TEST_F(TextConditionRoutesTest, CharactersAndLengthsInConditionsPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      // A scan of digits, as a reader of numbers does it; positions past the end, fractional and
      // NaN ones, an empty string, a character against a character of another string.
      {"tc_s = \"12+3*(45-6)\"; tc_n = 0; tc_j = 1; while tc_j <= length(tc_s) && tc_s[tc_j] >= \"0\" && tc_s[tc_j] <= \"9\", "
       "tc_n = tc_n * 10 + convert(tc_s[tc_j], \"D\"); tc_j = tc_j + 1; end; [tc_n, tc_j]",
       "tc_c = 0; for tc_i = 1:length(tc_s), if tc_s[tc_i] == \"(\" || tc_s[tc_i] == \")\", tc_c = tc_c + 1; "
       "elseif tc_s[tc_i] != \"+\", tc_c = tc_c + 10; end; end; tc_c",
       "if tc_s[12] == \"a\", 1; else 2; end", "if tc_s[0] == \"1\", 1; else 2; end", "if tc_s[2.7] == \"2\", 1; else 2; end",
       "tc_k = nan; if tc_s[tc_k] == \"1\", 1; else 2; end", "tc_e = \"\"; if tc_e[1] == \"1\", 1; else 2; end",
       "tc_t = \"x2\"; if tc_s[2] == tc_t[2] && tc_t[1] > tc_s[1], 1; else 2; end",
       "tc_d = \"2\"; if tc_s[1] < tc_d && !(tc_s[3] >= tc_d), 1; else 2; end"},
      // Lengths against numbers: of strings, matrices and lists (the general route alone), a
      // length rebound to another builtin, a variable holding a number where a string was.
      {"tc_s = \"abc\"; tc_m = [1, 2, 3, 4]; tc_l = (1, 2); [tc_s[1] < \"b\", 3 == length(tc_s), length(tc_m) > 3.5, "
       "length(tc_l) >= 2, length(tc_s) != length(tc_m)]",
       "tc_c = 0; for tc_i = 0:5, if tc_i < length(tc_s), tc_c = tc_c + 1; end; if length(tc_m) <= tc_i, tc_c = tc_c + 10; end; end; tc_c",
       "tc_s = 5; if tc_s[1] == \"5\", 1; else 2; end", "if tc_s[1] == 5, 1; else 2; end"},
      // Characters read at computed positions and kept: inside, past the end, fractional.
      {"tc_s = \"hello\"; tc_r = \"\"; for tc_i = 0:2:8, tc_c = tc_s[tc_i / 2 + 1]; tc_r = tc_r + tc_c; end; [tc_r]",
       "tc_c = tc_s[2 * 3]", "tc_c = tc_s[1.5 + 1]; [tc_c, tc_s[length(tc_s) - 0.25]]", "tc_c = tc_s[0 * 2]"},
  };
  expectBothRoutesAlike(cases);
}

// Random conditions (fixed seed) over characters of two strings at computed positions, literals
// of one character and of several, and lengths.
TEST_F(TextConditionRoutesTest, RandomTextConditionsPrintWhatTheGeneralRoutePrints) {
  std::mt19937 rng(20260416);
  auto pick = [&rng](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  auto position = [&]() -> std::string {
    static const char* p[] = {"tc_i", "tc_i + 1", "tc_i - 1", "tc_i * 0.5", "length(tc_a)", "3"};
    return p[pick(6)];
  };
  auto side = [&]() -> std::string {
    switch (pick(5)) {
      case 0: return "tc_a[" + position() + "]";
      case 1: return "tc_b[" + position() + "]";
      case 2: { static const char* k[] = {"\"a\"", "\"m\"", "\"z\"", "\"A\"", "\"ab\"", "\"\""}; return k[pick(6)]; }
      case 3: return "tc_v";
      default: return "tc_a[" + position() + "]";
    }
  };
  static const char* ops[] = {" == ", " != ", " < ", " > ", " <= ", " >= "};
  runConsole("tc_a = \"banana\"; tc_b = \"Mango\"; tc_v = \"n\";\n");
  for (int i = 0; i < 80; ++i) {
    std::string cond = side() + ops[pick(6)] + side();
    if (pick(2)) cond += (pick(2) ? " && " : " || ") + std::string("tc_i < length(tc_") + (pick(2) ? "a)" : "b)");
    std::vector<std::string> commands = {"tc_c = 0; for tc_i = 0:7, if " + cond + ", tc_c = tc_c * 2 + 1; else tc_c = tc_c * 2; end; end; [tc_c, tc_i]"};
    EXPECT_EQ(printed(commands, true), printed(commands, false)) << cond;
  }
}

}  // namespace
