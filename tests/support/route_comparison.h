// A fixture for tests that run commands both ways, by the quick routes (doubles, the shortcuts of
// strings) and by the general route that frameState().g_doublesOff sends them to, and compare
// the text the console prints, or stop them by the interrupt and read what they left.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>
#include "runtime/compile/scalar_print.h"
#include "runtime/compile/scalar_runner.h"
#include "runtime/frames/frame_state.h"
#include "runtime/frames/funcstack.h"
#include "values/pools.h"
#include "support/checked_share.h"
#include "support/console_harness.h"
#include "support/interrupt_polls.h"
#include "support/session_reset.h"
#include "support/test_directory.h"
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

  // The programs over doubles compiled while `commands` ran on the quick route, written out one
  // operation a line, refused ones with their reason.
  static std::string compiledProgramsOf(const std::vector<std::string>& commands) {
    std::string text;
    showCompiledPrograms(&text);
    printed(commands, true);
    showCompiledPrograms(nullptr);
    return text;
  }

  // Each group of commands prints the same both ways, and prints something.
  static void expectBothRoutesAlike(const std::vector<std::vector<std::string>>& cases) {
    for (const auto& commands : cases) {
      std::vector<std::string> quick = printed(commands, true);
      EXPECT_EQ(quick, printed(commands, false)) << commands.front();
      EXPECT_FALSE(quick.empty()) << commands.front();
    }
  }

  // One group of commands prints the same both ways, and prints something; the quick route ran
  // loops or bodies in doubles or not, as `inDoubles` says. `setup`, where given, is typed before
  // each route's run, so that both start from the same values.
  static void expectAlikeInDoubles(const std::vector<std::string>& commands, bool inDoubles,
                                   const std::string& setup = "") {
    if (!setup.empty()) printed({setup}, true);
    uint64_t runs = 0;
    std::vector<std::string> quick = printed(commands, true, &runs);
    if (!setup.empty()) printed({setup}, false);
    EXPECT_EQ(quick, printed(commands, false)) << commands.front();
    EXPECT_FALSE(quick.empty()) << commands.front();
    EXPECT_EQ(runs > 0, inDoubles) << commands.front();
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

  // A command that prints every element of the real matrix `expr` names (as it stands after a
  // program, of whatever size) at 17 significant digits: the console's display shows six, and a
  // difference in the last bits of a double would pass it unseen.
  static std::string everyDigit(const std::string& expr) {
    return "rc_m = " + expr + "; for rc_k = 1:nrows(rc_m) * ncols(rc_m), printf(\"%.17g\\n\", rc_m[rc_k]); end";
  }

  // Every record the pools count free is on their free stacks and no other: a route that lets go
  // of a record it still hands on (or twice) leaves one marked free that is not, or the other way.
  static void expectPoolsConsistent(const std::string& program) {
    auto agree = [&program](PoolBucketStat s, const char* pool, int bucket) {
      EXPECT_EQ(s.freeInAll, s.onStack) << pool << " bucket " << bucket << " after: " << program;
      EXPECT_EQ(s.nonFreeOnStack, 0u) << pool << " bucket " << bucket << " after: " << program;
    };
    for (int b = 0; b < REAL_BUCKETS; ++b) agree(realPoolStat(b), "real", b);
    for (int b = 0; b < GMAT_BUCKETS; ++b) agree(gmatPoolStat(b), "general", b);
    agree(barePoolStat(), "bare", 0);
  }

  // What compareProgramsBothWays counts.
  struct ProgramsCompared {
    uint64_t quickRuns = 0;  // loops and bodies the quick route ran in doubles, over every program
    int compared = 0;        // the programs compared: every one, unless one printed otherwise
  };

  // Writes `count` programs (checkedRows(count) of them in the checked build), each that make()
  // gives, to a file of the test's directory (typed at
  // the console, a long line costs more than it runs) and runs the commands that commands(path)
  // gives both ways, comparing the texts; stops at the first program printed otherwise, and checks the pools after each. With
  // `fromReset` each route starts from the interpreter's reset, so that a variable the program
  // never sets is undefined on both.
  template <class Make, class Commands>
  static ProgramsCompared compareProgramsBothWays(int count, Make make, Commands commands, bool fromReset = false) {
    const std::string path = testDir() + "/program.vm";
    ProgramsCompared done;
    count = checkedRows(count);
    for (int i = 0; i < count; ++i) {
      std::string program = make();
      FILE* f = fopen(path.c_str(), "w");
      if (!f) {
        ADD_FAILURE() << "cannot write " << path;
        break;
      }
      fputs(program.c_str(), f);
      fclose(f);
      const std::vector<std::string> typed = commands(path);
      if (fromReset) resetToCommandStart();
      uint64_t runs = 0;
      std::vector<std::string> quick = printed(typed, true, &runs);
      done.quickRuns += runs;
      if (fromReset) resetToCommandStart();
      std::vector<std::string> general = printed(typed, false);
      EXPECT_EQ(quick, general) << program;
      expectPoolsConsistent(program);
      ++done.compared;
      if (quick != general) break;
    }
    return done;
  }

  // What a command stopped by the interrupt left, for the checks that follow.
  struct Stopped {
    bool quick;                      // the route the command took
    uint64_t polls;                  // the poll after its last key that took the interrupt
    std::vector<std::string> lines;  // what it printed, as commandOutput gives it
  };

  // The route, the poll and the command of a stop, for the messages of its checks.
  static std::string stopNamed(bool quick, uint64_t polls, const std::string& command) {
    return std::string(quick ? "quick" : "general") + " route, " + std::to_string(polls) + " polls: " + command;
  }

  // `command` typed on the route `quick` names, stopped by the interrupt at the poll `polls`
  // after its last key: the interrupt is taken and no frame is left behind. The quick route is
  // on again after it; returns the lines the command printed.
  static std::vector<std::string> interruptedOn(bool quick, const std::string& command, uint64_t polls) {
    frameState().g_doublesOff = !quick;
    std::vector<std::string> lines;
    {
      InterruptAfterLastKey interrupt(polls);
      lines = commandOutput(command);
      EXPECT_TRUE(interrupt.taken()) << stopNamed(quick, polls, command);
    }
    frameState().g_doublesOff = false;
    EXPECT_EQ(getStackDepth(), 0u) << stopNamed(quick, polls, command);
    return lines;
  }

  // On each route, and on it at each count of polls: `setup` typed (where not empty), then
  // `command` stopped as interruptedOn stops it; check(stopped) then reads what the stop left, on
  // the quick route (a check meant for the stopped route types its commands through
  // printed(commands, stopped.quick)).
  template <class Check>
  static void expectInterruptedBothWays(const std::string& setup, const std::string& command,
                                        std::span<const uint64_t> polls, Check check) {
    for (bool quick : {true, false})
      for (uint64_t p : polls) {
        SCOPED_TRACE(stopNamed(quick, p, command));
        frameState().g_doublesOff = !quick;
        if (!setup.empty()) runConsole(setup + "\n");
        const Stopped stopped{quick, p, interruptedOn(quick, command, p)};
        check(stopped);
      }
  }
  template <class Check>
  static void expectInterruptedBothWays(const std::string& setup, const std::string& command, uint64_t polls,
                                        Check check) {
    expectInterruptedBothWays(setup, command, std::span<const uint64_t>(&polls, 1), check);
  }
};
