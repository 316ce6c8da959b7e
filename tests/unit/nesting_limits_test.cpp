// Commands nested past the limit are refused with a message; long flat commands parse whole.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "frontend/funcdef.h"
#include "frontend/parser.h"
#include "frontend/token.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "support/recent_lines.h"

namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
std::string nested(const std::string& open, const std::string& core, const std::string& close, int n) {
  return repeat(open, n) + core + repeat(close, n);
}
// "t1 op t2 op ... op tn".
std::string flat(const std::string& term, const std::string& op, int n) {
  std::string out = term;
  out.reserve((term.size() + op.size()) * static_cast<size_t>(n));
  for (int i = 1; i < n; ++i) out += op + term;
  return out;
}

// Commands run with the one-line functions of the language and the console of the tests.
class NestingLimitTest : public LiteralStandInSuite {
 protected:
  void SetUp() override {
    saved_ = parseServices;
    registerFunctionDefinitions();
    resetConsole();
  }
  void TearDown() override {
    resetParseState();
    cleanTempMats();
    parseServices = saved_;  // the readers as the test found them
  }

 private:
  ParseServices saved_{};
};

TEST_F(NestingLimitTest, EachFormPastTheLimitIsRefused) {
  ASSERT_EQ(commandError("nlx = 2"), "");
  ASSERT_EQ(commandError("nlg = (v) -> v"), "");
  const int deep = 20000;
  struct Case {
    const char* form;
    std::string text;
  } cases[] = {
      {"parentheses", nested("(", "1", ")", deep)},
      {"brackets", nested("[", "1", "]", deep)},
      {"braces", nested("{", "1", "}", 50000)},
      {"lists in brackets", nested("[1, ", "1", "]", deep)},
      {"lists in braces", nested("{1, ", "1", "}", deep)},
      {"calls", nested("nlg(", "1", ")", deep)},
      {"negations", repeat("!", deep) + "1"},
      {"minus signs", repeat("- ", deep) + "nlx"},
      {"transposes", "nlx" + repeat("'", deep)},
      {"powers", flat("nlx", "^", deep)},
      {"a flat sum of variables", flat("nlx", "+", deep)},
      {"a flat product", flat("nlx", "*", deep)},
      {"comparisons", flat("nlx", "<", deep)},
  };
  for (const Case& c : cases) {
    std::string e = commandError(c.text);
    EXPECT_NE(e.find(NESTED_TOO_DEEPLY), std::string::npos) << c.form << ": " << e.substr(0, 200);
  }
}

// At the console: what was defined stays, a refused command leaves nothing of itself behind,
// and depths within the limit still run.
TEST_F(NestingLimitTest, TheConsoleRefusesAndGoesOn) {
  using Lines = std::vector<std::string>;
  commandOutput("nlk = 41; nlh = (v) -> v + 1;");
  const int past = MAX_NESTING_DEPTH + 10;
  // One refused while it is read, one refused by the parser.
  for (const std::string& text : {nested("{", "1", "}", past), repeat("!", past) + "1"}) {
    Lines lines = commandOutput(text);
    ASSERT_EQ(lines.size(), 1u) << text.substr(0, 40) << "\n" << lines[0] << "\n" << lines.back();
    EXPECT_NE(lines[0].find(NESTED_TOO_DEEPLY), std::string::npos) << lines[0];
  }
  EXPECT_EQ(commandOutput("nlk + 1"), (Lines{"42"}));
  const int fine = MAX_NESTING_DEPTH / 4;
  EXPECT_EQ(commandOutput(nested("(", "nlk", ")", fine)), (Lines{"41"}));
  EXPECT_EQ(commandOutput(nested("[", "nlk", "]", fine)), (Lines{"41"}));
  EXPECT_EQ(commandOutput(nested("nlh(", "1", ")", fine)), (Lines{std::to_string(fine + 1)}));
  EXPECT_EQ(commandOutput(repeat("!", fine) + "1"), (Lines{"1"}));
  EXPECT_EQ(commandOutput(flat("nlk", "+", fine)), (Lines{std::to_string(41 * fine)}));
  EXPECT_EQ(commandOutput(flat("nlk", "-", fine)), (Lines{std::to_string(41 * (2 - fine))}));
}

// A flat sum of literals folds to one value however long it is, and a flat difference keeps
// its order. How the time to read one grows with its length is the scaling bench's row "parse
// terms of numbers" (bench/scaling.py), not a test's: a test's clock is the machine's load.
TEST_F(NestingLimitTest, LongFlatCommandsParseWhole) {
  EXPECT_EQ(commandError("nlsum = " + flat("1", "+", 160000) + ";"), "");
  resetConsole();
  EXPECT_EQ(commandOutput("nlsum"), (std::vector<std::string>{"160000"}));
  EXPECT_EQ(commandError("nlsub = " + flat("1", "-", 20001) + ";"), "");
  EXPECT_EQ(commandOutput("nlsub"), (std::vector<std::string>{"-19999"}));
}

}  // namespace

namespace {
// A definition whose parameter block was read but whose outputs fail frees the parameter
// table (the sanitizers' leak check covers it).
TEST_F(NestingLimitTest, FailedDefinitionsReleaseTheirParameterTable) {
  for (int i = 0; i < 3; ++i) {
    std::string e = commandError("nlfn = function [p = 1] (x, y = 2) -> r = 0 in nl_no_such_domain\nend");
    EXPECT_NE(e, "") << i;
    e = commandError("nlfo = [p = 1, q = 2] (x in nl_no_such_domain) -> x + p");
    EXPECT_NE(e, "") << i;
  }
}
}  // namespace
