// A suite fixture for tests that define and call user functions at the console.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "frontend/funcdef.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

// For the whole suite: the system is up and function definitions are read, even after a test
// that took the readers away; each test starts on an empty console prompt.
class FunctionDefinitionsSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    initVelmoForTests();
    registerFunctionDefinitions();
  }
  void SetUp() override { resetConsole(); }
};

// Typed commands checked by what they print.
class FunctionConsoleTest : public FunctionDefinitionsSuite {
 protected:
  using Lines = std::vector<std::string>;
  // The output lines of one typed command without the input lines; blanks squeezed.
  static Lines output(const std::string& command) { return commandOutput(command, true); }
  static bool contains(const Lines& lines, const std::string& text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  struct Case {
    const char* command;
    Lines expected;
  };
  void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(output(c.command), c.expected) << c.command;
  }
};
