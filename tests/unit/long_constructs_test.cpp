// Long constructs read in one pass: a switch of thousands of cases, an elseif chain of
// thousands of arms, a structure literal of thousands of fields, chains of literal texts and a
// chain of classes each inheriting the last give what their short forms give.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/interrupt_polls.h"
#include "support/script_files.h"
#include "support/velmo_env.h"

namespace {

class LongConstructsTest : public InterruptedConsoleTest {
 protected:
  // Runs the text as a script file of the test's own.
  std::vector<std::string> runFile(const std::string& text) {
    const std::string path = testDir() + "/lc_script.vm";
    writeFile(path, text);
    return runConsole("run(\"" + path + "\")\n");
  }
};

constexpr int kArms = 3000;

std::string switchText() {
  std::string t = "lc_f = function (x) -> y\n  switch x\n";
  for (int k = 1; k <= kArms; ++k) t += "  case " + std::to_string(k) + "\n    y = " + std::to_string(2 * k) + ";\n";
  return t + "  default\n    y = -1;\n  end\nend\n";
}

std::string elseifText() {
  std::string t = "lc_g = function (x) -> y\n  if x == 1\n    y = 2;\n";
  for (int k = 2; k <= kArms; ++k)
    t += "  elseif x == " + std::to_string(k) + "\n    y = " + std::to_string(2 * k) + ";\n";
  return t + "  else\n    y = -1;\n  end\nend\n";
}

// Each arm, the first, one inside, the last and none of them, picks its own statement.
TEST_F(LongConstructsTest, SwitchAndElseifOfThousandsOfArmsPickTheirArm) {
  runFile(switchText() + elseifText());
  struct Pick {
    int subject;
    double expected;
  };
  for (const Pick& p : {Pick{1, 2}, Pick{1500, 3000}, Pick{kArms, 2 * kArms}, Pick{kArms + 1, -1}}) {
    const std::string x = std::to_string(p.subject);
    runConsole("lc_s = lc_f(" + x + "); lc_e = lc_g(" + x + ");\n");
    EXPECT_EQ(topNumber("lc_s"), p.expected) << "switch on " << x;
    EXPECT_EQ(topNumber("lc_e"), p.expected) << "elseif on " << x;
  }
}

TEST_F(LongConstructsTest, StructureLiteralOfThousandsOfFields) {
  std::string fields;
  for (int k = 1; k <= 5000; ++k) fields += (k > 1 ? ", f" : "f") + std::to_string(k) + " = " + std::to_string(k);
  runFile("lc_s = {" + fields + "};\nlc_r = lc_s.f1 + lc_s.f2500 + lc_s.f5000;\n");
  EXPECT_EQ(topNumber("lc_r"), 7501);
  // A name given twice, however far apart, is refused and assigns nothing.
  std::vector<std::string> lines = runFile("lc_s = {" + fields + ", f1 = 0};\n");
  bool refused = false;
  for (const std::string& line : lines) refused |= line.find("duplicate field 'f1'") != std::string::npos;
  EXPECT_TRUE(refused);
  runConsole("lc_r = lc_s.f1;\n");
  EXPECT_EQ(topNumber("lc_r"), 1);
}

// A chain written with literal texts shows what the same chain of variables holding them
// shows, where the sums run one pair at a time: runs of texts among numbers, empty texts,
// differences at the same priority and groups included.
TEST_F(LongConstructsTest, ChainsOfLiteralTextsSumAsPairsDo) {
  runConsole("lc_ab = \"ab\"; lc_cd = \"cd\"; lc_ef = \"ef\"; lc_0 = \"\"; lc_c = \"c\"; lc_n = 2;\n");
  struct Chain {
    const char* literal;
    const char* variables;
  };
  const Chain kChains[] = {
      {"\"ab\" + \"cd\" + \"ef\"", "lc_ab + lc_cd + lc_ef"},
      {"\"ab\" + \"\" + \"cd\" + \"\"", "lc_ab + lc_0 + lc_cd + lc_0"},
      {"\"ab\" + \"cd\" + 2 + \"ef\" + \"ab\"", "lc_ab + lc_cd + lc_n + lc_ef + lc_ab"},
      {"2 + \"ab\" + \"cd\"", "lc_n + lc_ab + lc_cd"},
      {"\"ab\" + \"cd\" - \"c\" + \"ef\"", "lc_ab + lc_cd - lc_c + lc_ef"},
      {"(\"ab\" + \"cd\") + \"ef\" + \"c\"", "(lc_ab + lc_cd) + lc_ef + lc_c"},
  };
  for (const Chain& c : kChains) {
    runConsole(std::string("lc_x = ") + c.literal + "; lc_y = " + c.variables + ";\n");
    EXPECT_EQ(commandOutput("lc_x"), commandOutput("lc_y")) << c.literal;
  }
  std::string longChain = "\"ab\"";
  for (int k = 1; k < 20000; ++k) longChain += " + \"ab\"";
  runFile("lc_x = " + longChain + ";\nlc_r = length(lc_x);\n");
  EXPECT_EQ(topNumber("lc_r"), 40000);
  EXPECT_EQ(commandOutput("lc_x[39997:40000]"), commandOutput("\"abab\""));
}

// Each class of the chain holds its ancestors' fields with their own defaults.
TEST_F(LongConstructsTest, ChainOfClassesEachInheritingTheLast) {
  std::string t = "lc_c0 = class\n  a0 = 0\nend;\n";
  const int n = 60;
  for (int k = 1; k < n; ++k) {
    const std::string s = std::to_string(k);
    t += "lc_c" + s + " = class\n  base = lc_c" + std::to_string(k - 1) + "\n  a" + s + " = " + s + "\nend;\n";
  }
  runFile(t + "lc_o = lc_c59.new();\nlc_r = lc_o.a0 + lc_o.a1 + lc_o.a30 + lc_o.a59;\n"
              "lc_p = lc_c30.new();\nlc_q = lc_p.a30 + lc_p.a29;\n");
  EXPECT_EQ(topNumber("lc_r"), 90);
  EXPECT_EQ(topNumber("lc_q"), 59);
}

}  // namespace
