// Commands whose work the user sized stop on an interrupt, and leave the console and its
// variables as they were: displays, integrators, and the growth of values by assignment.
#include <gtest/gtest.h>
#include <csignal>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "runtime/assign/growth.h"
#include "core/exits.h"
#include "core/symbols.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/input.h"
#include "frontend/scopes.h"
#include "support/interrupt_polls.h"
#include "support/console_harness.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/extract.h"
#include "values/pools.h"

namespace {

Variable* stallVariable(const char* name) {
  int slot = findVarIndex(findSymbolIndex(name));
  if (slot == NO_INDEX) return nullptr;
  return static_cast<Variable*>(persistent().funcvec[0]->vars->slots[slot]);
}

double stallNumber(const char* name) {
  Variable* v = stallVariable(name);
  double x = NAN;
  if (!v || !extract_RS(v->value, &x)) ADD_FAILURE() << name << " holds no number";
  return x;
}

// The polls an interrupt lets by before it stops a command: past the typing of the command,
// far short of the end of any of the commands below.
constexpr uint64_t kStallPolls = 1000;

class HostileStallTest : public InterruptedConsoleTest {
 protected:
  // The command runs until the interrupt at a counted poll; the console then takes the next
  // command with the variables it had. A variable the command would set only at its end, when
  // named, keeps its value.
  void expectStoppedAndConsoleIntact(const std::string& command, const char* untouched = nullptr,
                                     uint64_t polls = kStallPolls) {
    runConsole("hs_keep = 17;\n");
    if (untouched) runConsole(std::string(untouched) + " = -1;\n");
    {
      InterruptAtPoll interrupt(polls);
      runConsole(command + "\n");
    }
    EXPECT_EQ(getStackDepth(), 0u) << command;
    if (untouched) {
      EXPECT_EQ(stallNumber(untouched), -1) << command;
    }
    runConsole("hs_after = hs_keep + 1;\n");
    EXPECT_EQ(stallNumber("hs_after"), 18) << command;
  }
};

}  // namespace

// Each of these would run for minutes (or hours) when not stopped.
TEST_F(HostileStallTest, InterruptStopsTheDisplayOfALongRow) {
  expectStoppedAndConsoleIntact("intmin:6:0");  // 358 million entries
  // A byte row grown to 2^31 - 1 entries by one store: shown in full as asked, until stopped.
  // The store asks for two gigabytes, which it refuses when the machine has not got them free.
  for (const std::string& line : runConsole("hs_y = [1B, 2B]; hs_y[1, intmax] = 6B; hs_n = size(hs_y)[2];\n"))
    if (line.find("Attempt to allocate") != std::string::npos) GTEST_SKIP() << "no room for the long byte row";
  EXPECT_EQ(stallNumber("hs_n"), 2147483647.0);
  expectStoppedAndConsoleIntact("hs_y");
  runConsole("hs_y = 0;\n");
}

TEST_F(HostileStallTest, InterruptStopsTheDisplayOfManyRows) {
  // The interrupt comes within the first pass of the loop.
  expectStoppedAndConsoleIntact("for hs_i = 3:0.5:7, H = normal(463410), end");
  EXPECT_EQ(stallNumber("hs_i"), 3);
}

TEST_F(HostileStallTest, InterruptStopsIntegrators) {
  expectStoppedAndConsoleIntact("hs_r = dsolve((t, y) -> [y[2]; -y[1]], [0, 1e6], [1, 2]);", "hs_r");
  expectStoppedAndConsoleIntact(
      "hs_r = dsolve((t, y) -> [y[2]; -y[1]], [0, 1e6], [1, 2], 1e-5, 1e-5, \"nonstiff\");", "hs_r");
  expectStoppedAndConsoleIntact(
      "hs_r = int1d((x) -> dsolve((t, y) -> -y, [0, 1], x, 1e-5, 1e-5, \"nonstiff\", \"final\"), pi, inf, 0.5);",
      "hs_r");
}

// Sets are built one lookup per member, and the lookups poll. Stopped half-way, the built part
// goes (the checked build's leak check sees it): the interrupt comes some twenty thousand
// lookups into operations of a hundred thousand and more.
TEST_F(HostileStallTest, InterruptStopsTheBuildOfASet) {
  constexpr uint64_t kHalfWay = 20000;
  expectStoppedAndConsoleIntact("hs_r = to_set(1:20000000);", "hs_r", kHalfWay);
  runConsole("hs_A = to_set(1:100000); hs_B = to_set(50001:150000); hs_r = -1;\n");
  for (const char* command : {"hs_r = hs_A \\/ hs_B;", "hs_r = hs_A /\\ hs_B;", "hs_r = hs_A \\ hs_B;"}) {
    {
      InterruptAtPoll interrupt(kHalfWay);
      runConsole(std::string(command) + "\n");
    }
    EXPECT_EQ(stallNumber("hs_r"), -1) << command;
  }
  // Left alone, each gives its whole answer.
  runConsole("hs_r = (150000 in hs_A \\/ hs_B) + (60000 in hs_A /\\ hs_B) + (50000 in hs_A \\ hs_B) + "
             "(50001 in hs_A \\ hs_B);\n");
  EXPECT_EQ(stallNumber("hs_r"), 3);
  runConsole("hs_A = 0; hs_B = 0;\n");
}

// Recursion over real numbers runs with its locals as doubles, outside the frames: it polls
// all the same, and the interrupted calls leave no frame behind.
TEST_F(HostileStallTest, InterruptStopsArithmeticRecursion) {
  runConsole("hs_fib = function (n) -> y, y = n; if n > 1, y = this(n - 1) + this(n - 2); end; end;\n");
  expectStoppedAndConsoleIntact("hs_r = hs_fib(90);", "hs_r");
  expectStoppedAndConsoleIntact("hs_r = 1 + hs_fib([90]);", "hs_r");
  runConsole("hs_r = hs_fib(20);\n");
  EXPECT_EQ(stallNumber("hs_r"), 6765);
}

// A counting loop over real numbers keeps its variables in doubles while it runs: stopped, it
// leaves them as the passes it finished left them.
TEST_F(HostileStallTest, InterruptedArithmeticLoopLeavesItsVariablesConsistent) {
  runConsole("hs_s = 0; hs_t = 0.5; hs_u = hs_t;\n");
  expectStoppedAndConsoleIntact("for hs_i = 1:1e15, hs_s = hs_s + 1; hs_t += 2; end");
  double passes = stallNumber("hs_s");
  EXPECT_GT(passes, 0);
  EXPECT_EQ(stallNumber("hs_i"), passes);
  EXPECT_EQ(stallNumber("hs_t"), 0.5 + 2 * passes);
  EXPECT_EQ(stallNumber("hs_u"), 0.5);
}

// Growth fills poll between blocks: with the interrupt already pending, a growth of more than
// one block stops and the value in the slot is the one it was, whatever its element kind.
TEST_F(HostileStallTest, AnInterruptedGrowthLeavesTheValueAsItWas) {
  // Past one block of a megabyte for every element size; the real records stay below the
  // sizes other tests expect the pool not to hold yet.
  constexpr uint32_t kBig = (1u << 20) + 4096;
  struct Case {
    const char* setup;
    Value* (*grow)(Value**, Value*, uint32_t);
  };
  const Case cases[] = {
      {"hs_g = \"ab\";", txmAddLen},
      {"hs_g = [1, 2];", rhvecGetNewCol},
      {"hs_g = [1; 2];", rvGetNewRow},
      {"hs_g = [1, 2];", rvGetNewCol},
      {"hs_g = [1i, 2];", chvecGetNewCol},
      {"hs_g = [1i; 2];", cvGetNewRow},
      {"hs_g = [1z, 2z];", ihvecGetNewCol},
      {"hs_g = [1L, 2L];", bintmGetNewCol},
      {"hs_g = [1L; 2L];", bintmGetNewRow},
      // Two rows: the numbers move into a new record, its own made first.
      {"hs_g = [1L; 2L];", bintmGetNewCol},
      {"hs_g = [1M, 2M; 3M, 4M];", mpfmGetNewCol},
      {"hs_g = newlist(2);", vlGetNewLen},
      // Shared: the items are cloned first, and the clones go again.
      {"hs_g = newlist(1); hs_g.append([1, 2]); hs_h = hs_g;", vlGetNewLen},
  };
  for (const Case& c : cases) {
    for (const std::string& line : runConsole(std::string(c.setup) + "\n"))
      EXPECT_EQ(line.find("Error"), std::string::npos) << c.setup << ": " << line;
    const std::vector<std::string> before = runConsole("hs_g\n");
    Variable* v = stallVariable("hs_g");
    ASSERT_NE(v, nullptr) << c.setup;
    const uint32_t len = v->value->len, kind = v->value->l2type;
    g_interruptPending = 1;
    bool stopped = false;
    try {
      c.grow(&v->value, v->value, kBig);
    } catch (const CommandLoopJump& j) {
      stopped = j.interrupted;
    }
    g_interruptPending = 0;
    cleanTempMats();
    EXPECT_TRUE(stopped) << c.setup;
    EXPECT_EQ(v->value->len, len) << c.setup;
    EXPECT_EQ(v->value->l2type, kind) << c.setup;
    EXPECT_EQ(runConsole("hs_g\n"), before) << c.setup;
  }
}
