// A fixture for tests that run commands both ways, by the quick routes (doubles, the shortcuts of
// strings) and by the general route that frameState().g_doublesOff sends them to, and compare
// the text the console prints.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "runtime/compile/scalar_runner.h"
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

  // The lines the commands print, with the console's line numbers in error messages left out;
  // runs counts the loops and bodies run in doubles meanwhile.
  static std::vector<std::string> printed(const std::vector<std::string>& commands, bool quick,
                                          uint64_t* runs = nullptr) {
    frameState().g_doublesOff = !quick;
    uint64_t before = scalarRunsMade();
    std::vector<std::string> all = outputsWithoutLineNumbers(commands);
    if (runs) *runs = scalarRunsMade() - before;
    frameState().g_doublesOff = false;
    return all;
  }

  // Each group of commands prints the same both ways, and prints something.
  static void expectBothRoutesAlike(const std::vector<std::vector<std::string>>& cases) {
    for (const auto& commands : cases) {
      std::vector<std::string> quick = printed(commands, true);
      EXPECT_EQ(quick, printed(commands, false)) << commands.front();
      EXPECT_FALSE(quick.empty()) << commands.front();
    }
  }

  // As above, and the quick route ran loops or bodies in doubles in exactly `groupsInDoubles` of
  // the groups (the others are there to be refused), the general route in none.
  static void expectBothRoutesAlike(const std::vector<std::vector<std::string>>& cases, size_t groupsInDoubles) {
    size_t ran = 0;
    for (const auto& commands : cases) {
      uint64_t quickRuns = 0, generalRuns = 0;
      std::vector<std::string> quick = printed(commands, true, &quickRuns);
      std::vector<std::string> general = printed(commands, false, &generalRuns);
      EXPECT_EQ(quick, general) << commands.front();
      EXPECT_FALSE(quick.empty()) << commands.front();
      EXPECT_EQ(generalRuns, 0u) << commands.front();
      ran += quickRuns > 0;
    }
    EXPECT_EQ(ran, groupsInDoubles) << "groups that ran in doubles";
  }
};
