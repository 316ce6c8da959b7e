// An automaton's ports come into being with every port before them: a port number past what
// the machine can hold is the allocation error at once, and a large one stops on an interrupt;
// either way the console, its variables and the automaton go on working.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/exits.h"
#include "frontend/input.h"
#include "runtime/frames/funcstack.h"
#include "support/console_harness.h"
#include "support/interrupt_polls.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"

namespace {

class AutomatonPortLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetParseState();
    resetConsole();
    runConsole("ap_keep = 17;\nap_A = automaton\nwhile 1\nthis.put(this.get() + 1)\nstop\nend\nend;\n");
  }
  void TearDown() override {
    g_interruptPending = 0;
    runConsole("ap_A = 0;\n");
    resetParseState();
  }
  // The automaton still takes input on port 1, runs a round, and answers on it.
  void expectAutomatonAndConsoleIntact(const std::string& after) {
    EXPECT_EQ(getStackDepth(), 0u) << after;
    EXPECT_EQ(commandOutput("ap_A.input(41); ap_A.run(); ap_A.output()", true), std::vector<std::string>{"42"})
        << after;
    EXPECT_EQ(commandOutput("ap_keep + 1", true), std::vector<std::string>{"18"}) << after;
  }
};

}  // namespace

TEST_F(AutomatonPortLimits, APortBeyondMemoryIsRefusedAtOnce) {
  for (const char* command : {"ap_A.input(intmin:-2, 1e9);", "ap_A.input(1, intmax);", "ap_A.output(2147483647)",
                              "ap_B = automaton\nthis.put(1, 2000000000)\nend; ap_B.run();"}) {
    runConsole(std::string(command) + "\n");
    EXPECT_TRUE(recentLinesContain("Attempt to allocate", 8)) << command;
    expectAutomatonAndConsoleIntact(command);
  }
}

TEST_F(AutomatonPortLimits, InterruptStopsTheMakingOfManyPorts) {
  {
    // A hundred polls in: the ports are made a few thousand to a poll, and starting the
    // command takes three polls.
    InterruptAfterLastKey interrupt(100);
    runConsole("ap_A.input(1, 200000000);\n");  // 14 GB of ports, made one by one
    EXPECT_TRUE(interrupt.taken());
  }
  expectAutomatonAndConsoleIntact("interrupted");
}
