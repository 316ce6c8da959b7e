// x ^ 2, x ^ 3 and x ^ 0.5 with the exponent written as a literal (which the node may shortcut),
// in parentheses (no shortcut) and in a variable, over a table of kinds of base: the three give
// the same value or the same error, so a literal means what its value means.
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

struct PowerBase {
  const char* name;
  const char* setup;
};

// Numbers, one-element matrices, square and non-square matrices of every numeric kind, and
// values that are no numbers.
const PowerBase kPowerBases[] = {
    {"real", "plBase = 0.1;"},
    {"negative real", "plBase = -4;"},
    {"integer", "plBase = 3Z;"},
    {"complex", "plBase = 0.1 + 0.3i;"},
    {"multiprecision", "plBase = convert(0.1, \"M\");"},
    {"big integer", "plBase = convert(4, \"L\");"},
    {"one-element matrix", "plBase = [4];"},
    {"real matrix", "plBase = [2, 1; 1, 3];"},
    {"row", "plBase = [4, 9];"},
    {"integer matrix", "plBase = [1Z, -2Z; 3Z, 4Z];"},
    {"range", "plBase = 0.1:1.1;"},
    {"bytes", "plBase = ones(2, 2, _B); plBase[1, 2] = 7;"},
    {"binary", "plBase = binary(2, 2); plBase[1, 1] = 1; plBase[2, 1] = 1;"},
    {"upper", "plBase = upper(2); plBase[1, 1] = 0.1; plBase[1, 2] = 0.3; plBase[2, 2] = 0.7;"},
    {"lower", "plBase = lower(2); plBase[1, 1] = 0.1; plBase[2, 1] = 0.3; plBase[2, 2] = 0.7;"},
    {"symmetric", "plBase = symm(2); plBase[1, 1] = 2; plBase[1, 2] = 1; plBase[2, 2] = 3;"},
    {"band", "plBase = band(2, 0, 1); plBase[\\] = [0.1; 0.3]; plBase[\\, 1] = 0.7;"},
    {"sparse", "plBase = zeros(2, 2, _sparse); plBase[1, 1] = 0.1; plBase[2, 1] = 0.3; plBase[2, 2] = 0.7;"},
    {"factored", "plBase = [0.4, 0.1; 0.2, 0.3]; plLU = LU(plBase);"},
    {"big integer matrix", "plBase = convert([1, 2; 3, 4], \"L\");"},
    {"complex matrix", "plBase = [0.1 + 0.2i, 0.3; 0.7i, 1];"},
    {"text", "plBase = \"ab\";"},
    {"list", "plBase = (0.1, 2Z);"},
    {"array", "plBase = zeros(2, 1, 2); plBase[1, 1, 2] = 0.5;"},
    {"interval", "plBase = 1 to 2;"},
};

// The printed lines with the quoted expression of an error message left out: it spells the
// exponent as it was written.
std::vector<std::string> withoutExpression(std::vector<std::string> lines) {
  static const std::regex quoted("\"[^\"]*\"");
  for (std::string& line : lines) line = std::regex_replace(line, quoted, "\"\"");
  return lines;
}

class PowerLiteralExponent : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetToCommandStart();
  }
};

TEST_F(PowerLiteralExponent, LiteralParenthesisedAndVariableAgreeForEveryBase) {
  outputsWithoutLineNumbers({"global.disp_ndigits = 17;"});
  for (const PowerBase& base : kPowerBases) {
    outputsWithoutLineNumbers({base.setup});
    for (const char* exponent : {"2", "3", "0.5"}) {
      std::string e = exponent;
      std::vector<std::string> literal = withoutExpression(outputsWithoutLineNumbers({"plBase ^ " + e}, true));
      std::vector<std::string> paren = withoutExpression(outputsWithoutLineNumbers({"plBase ^ (" + e + ")"}, true));
      std::vector<std::string> variable =
          withoutExpression(outputsWithoutLineNumbers({"plE = " + e + "; plBase ^ plE"}, true));
      EXPECT_FALSE(literal.empty()) << base.name << " ^ " << e;
      EXPECT_EQ(literal, variable) << base.name << " ^ " << e << " written as a literal and held in a variable";
      EXPECT_EQ(paren, variable) << base.name << " ^ (" << e << ") and held in a variable";
    }
  }
}

}  // namespace
