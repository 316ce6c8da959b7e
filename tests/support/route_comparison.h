// A fixture for tests that run commands both ways, by the quick routes (doubles, the shortcuts of
// strings) and by the general route that frameState().g_doublesOff sends them to, and compare
// the text the console prints.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/frames/frame_state.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

class RouteComparisonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetToCommandStart();
    resetConsole();
  }
  void TearDown() override {
    frameState().g_doublesOff = false;
    resetToCommandStart();
  }

  // The lines the commands print, with the console's line numbers in error messages left out.
  static std::vector<std::string> printed(const std::vector<std::string>& commands, bool quick) {
    frameState().g_doublesOff = !quick;
    std::vector<std::string> all = outputsWithoutLineNumbers(commands);
    frameState().g_doublesOff = false;
    return all;
  }

  // Each group of commands prints the same both ways, and prints something.
  static void expectBothRoutesAlike(const std::vector<std::vector<std::string>>& cases) {
    for (const auto& commands : cases) {
      std::vector<std::string> quick = printed(commands, true);
      std::vector<std::string> general = printed(commands, false);
      EXPECT_EQ(quick, general) << commands.front();
      EXPECT_FALSE(quick.empty()) << commands.front();
    }
  }
};
