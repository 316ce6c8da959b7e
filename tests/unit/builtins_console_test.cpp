// Builtins typed at the console: calls by name, constants, errors naming the call, and scripts
// run along libpaths whose errors name the file and line.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "frontend/globals.h"
#include "support/console_harness.h"
#include "support/script_files.h"
#include "support/recent_lines.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

class BuiltinsConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetConsole();
  }
};

// The lines a command printed after its own echo, without the next prompt.
std::vector<std::string> output(const std::string& command) {
  std::vector<std::string> lines = runConsole(command + "\n");
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(">> ", 0) != 0 && l != ">> ") out.push_back(l);
  return out;
}

bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

std::string tempDir() { return makeTempDir("velmo-bfcon"); }

TEST_F(BuiltinsConsoleTest, BuiltinsAndConstantsAnswerByName) {
  struct Case { const char* command; const char* shows; };
  const Case cases[] = {
      {"trivial()", "1"},           {"trivial(1, 2, 3)", "1"},   {"clock(2)", "2e+06"},
      {"type(\"a\")", "string"},    {"type(1:5)", "numeric"},    {"exist(3)", "1"},
      {"pi", "3.14159"},            {"eps", "2.22045e-16"},      {"intmin", "-2147483648"},
      {"J", "0 + 1i"},              {"builtin.sleep", "sleep"},  {"type(stack())", "stack"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> out = output(c.command);
    EXPECT_TRUE(anyContains(out, c.shows)) << c.command << " showed " << (out.empty() ? "nothing" : out[0]);
  }
}

TEST_F(BuiltinsConsoleTest, ErrorsNameTheCallAndStopTheCommand) {
  EXPECT_TRUE(anyContains(output("etime(1, \"x\")"), "\"etime(1,x)\": calling 'etime', invalid value for argument No. 1 "));
  EXPECT_TRUE(anyContains(output("etime()"), "calling 'etime' with 0 arguments, should be between 1 and 2"));
  EXPECT_TRUE(anyContains(output("sleep(1:2)"), "while calling 'sleep' argument not in domain"));
  EXPECT_TRUE(anyContains(output("run(3)"), "file name 'real scalar' not a string"));

  EXPECT_EQ(output("panic(\"stop\")"), (std::vector<std::string>{"   stop", "   panicked"}));
}

TEST_F(BuiltinsConsoleTest, ScriptsRunAlongLibpathsAndTheirErrorsNameFileAndLine) {
  std::string dir = tempDir();
  writeFile(dir + "/s1.vm", "disp(\"in script\");\netime(1, \"x\");\ndisp(\"after\");\n");
  writeFile(dir + "/outer.vm", "disp(\"outer start\");\nrun(\"inner.vm\");\ndisp(\"outer end\");\n");
  writeFile(dir + "/inner.vm", "disp(\"inner\");\n");
  Libpaths paths(dir);

  // An error in a script names it and its line, and reading goes on with the next statement.
  std::vector<std::string> out = output("run(\"s1.vm\")");
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[0], "   in script");
  // The source is named as the call named it.
  EXPECT_NE(out[1].find("Error s1.vm "), std::string::npos) << out[1];
  EXPECT_NE(out[1].find("calling 'etime', invalid value for argument No. 1"), std::string::npos);
  EXPECT_EQ(out.back(), "   after");

  // A script run from a script is read first, then the caller goes on.
  out = output("run(\"outer.vm\")");
  EXPECT_EQ(out, (std::vector<std::string>{"   outer start", "   inner", "   outer end"}));

  // with runs a file only when it changed since it last ran.
  EXPECT_EQ(output("with(\"inner.vm\")"), (std::vector<std::string>{"   inner"}));
  EXPECT_TRUE(output("with(\"inner.vm\")").empty());
  EXPECT_TRUE(output("with(4)").empty());
  EXPECT_TRUE(anyContains(output("run(\"nosuch.vm\")"), "opening file 'nosuch.vm' failed"));
}

}  // namespace
