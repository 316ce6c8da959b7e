// A suite fixture for tests that define and call user functions at the console.
#pragma once
#include <gtest/gtest.h>
#include "frontend/funcdef.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

// For the whole suite: the system is up and function definitions are read; each test starts
// on an empty console prompt.
class FunctionDefinitionsSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    initVelmoForTests();
    registerFunctionDefinitions();
  }
  static void TearDownTestSuite() { unregisterFunctionDefinitions(); }
  void SetUp() override { resetConsole(); }
};
