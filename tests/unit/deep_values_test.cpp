// Values and scripts nested far deeper than the C++ stack could follow: dropping, hashing,
// comparing and showing them, a Ctrl-C while one is built, and blocks nested past the limit;
// each ends in a result or a clear error, and the console goes on.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/interrupt_polls.h"
#include "support/velmo_env.h"
#include "frontend/statements.h"
#include "frontend/token.h"
#include "runtime/frames/funcstack.h"
#include "support/script_files.h"
#include "values/walk_depth.h"

namespace {

using Lines = std::vector<std::string>;

class DeepValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetConsole();
  }
  void TearDown() override { resetConsole(); }
  // The console still answers, and the variable dv_keep set before is as it was.
  static void expectConsoleGoesOn(const std::string& what) {
    EXPECT_EQ(commandOutput("dv_keep + 1", true), (Lines{"18"})) << what;
  }
};

std::string joined(const Lines& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// Dropping a chain of a million links, of each kind that holds another value, frees it in a
// loop: the console takes the next command and every other variable is kept.
TEST_F(DeepValuesTest, DroppingADeepChainOfEachKindGoesOn) {
  struct Case {
    const char* kind;
    const char* build;
  } cases[] = {
      {"pointers", "dv_x = newpointer(0); for dv_k = 1:1000000, dv_x = newpointer(dv_x); end;"},
      {"lists", "dv_x = (0, 0); for dv_k = 1:1000000, dv_x = (dv_x, dv_k); end;"},
      {"objects", "dv_x = {v = 0}; for dv_k = 1:1000000, dv_x = {v = dv_x}; end;"},
  };
  commandOutput("dv_keep = 17;");
  for (const Case& c : cases) {
    Lines built = commandOutput(std::string(c.build) + " 1", true);
    EXPECT_EQ(built, (Lines{"1"})) << c.kind << "\n" << joined(built);
    Lines dropped = commandOutput("dv_x = 0", true);
    EXPECT_EQ(dropped, (Lines{"0"})) << c.kind << "\n" << joined(dropped);
    expectConsoleGoesOn(c.kind);
  }
}

// Ten million links, in the release build: the drop takes a loop, not ten million frames.
#ifndef VELMO_CHECKED_BLOCKS
TEST_F(DeepValuesTest, DroppingATenMillionChainGoesOn) {
  commandOutput("dv_keep = 17;");
  EXPECT_EQ(commandOutput("dv_x = newpointer(0); for dv_k = 1:10000000, dv_x = newpointer(dv_x); end; 1", true),
            (Lines{"1"}));
  EXPECT_EQ(commandOutput("dv_x = 0", true), (Lines{"0"}));
  expectConsoleGoesOn("ten million pointers");
}
#endif

// A list nested a million deep (how a linked list is written) and another built apart by the
// same loop: hashing, comparing and showing them is refused with the walk's error, the console
// goes on and both are as they were; values within the limit answer.
TEST_F(DeepValuesTest, WalksOfADeepListAreRefusedAndLeaveItAsItWas) {
  commandOutput("dv_keep = 17; dv_nl = function (n) -> L\n L = (0, 0); for k = 1:n, L = (L, k); end\n end;");
  commandOutput("dv_L = dv_nl(1000000); dv_M = dv_nl(1000000); dv_S = dv_nl(100); dv_T = dv_nl(100);");
  const std::string refused = std::string("Error: ") + VALUE_NESTED_TOO_DEEPLY;
  for (const char* walk : {"hashcode(dv_L)", "dv_L == dv_M", "dv_L != dv_M", "dv_L", "dv_L + 1",
                           "-dv_L", "dv_L * dv_M", "to_set(dv_L)", "abs(dv_L)"}) {
    EXPECT_EQ(commandOutput(walk, true), (Lines{refused})) << walk;
    expectConsoleGoesOn(walk);
  }
  // The same value is equal to itself without a walk; the shallow ones compare and hash.
  EXPECT_EQ(commandOutput("dv_L == dv_L", true), (Lines{"1"}));
  EXPECT_EQ(commandOutput("dv_S == dv_T && hashcode(dv_S) == hashcode(dv_T)", true), (Lines{"1"}));
  EXPECT_EQ(commandOutput("dv_S == dv_nl(99)", true), (Lines{"0"}));
  // Both deep lists are whole: their innermost items are still where they were.
  commandOutput("dv_a = dv_L; dv_b = dv_M; for k = 1:1000000, dv_a = dv_a#1; dv_b = dv_b#1; end;");
  EXPECT_EQ(commandOutput("dv_a == (0, 0) && dv_b == (0, 0) && dv_L#2 == 1000000", true), (Lines{"1"}));
  EXPECT_EQ(commandOutput("dv_a = 0; dv_b = 0; dv_L = 0; dv_M = 0; 1", true), (Lines{"1"}));
}

// Ctrl-C while a function nests a list in its local: the local is freed as the call unwinds,
// and the variable the call was to set keeps its value, wherever the count stops it.
TEST_F(DeepValuesTest, InterruptWhileAFunctionBuildsADeepListKeepsTheTarget) {
  commandOutput("dv_keep = 17; dv_nl = function (n) -> L\n L = (0, 0); for k = 1:n, L = (L, k); end\n end;");
  for (uint64_t polls : {uint64_t{1000}, uint64_t{300000}, uint64_t{1000000}}) {
    commandOutput("dv_X = 5;");
    {
      InterruptAtPoll interrupt(polls);
      runConsole("dv_X = dv_nl(10000000);\n");
    }
    EXPECT_EQ(getStackDepth(), 0u) << polls;
    EXPECT_EQ(commandOutput("dv_X", true), (Lines{"5"})) << polls;
    expectConsoleGoesOn("interrupted at " + std::to_string(polls));
  }
}

// Blocks of each kind nested far past the limit are refused while the script is read, the rest
// of the script goes unread, and the console goes on; the same blocks nested within it run.
TEST_F(DeepValuesTest, BlocksNestedPastTheLimitAreRefused) {
  // Each opening line, with # standing for its level.
  struct Row {
    const char* kind;
    const char* open;
    const char* close;
  } rows[] = {
      {"if", "if 1\n", "end\n"},
      {"if else", "if 0\n else\n", "end\n"},
      {"for", "for dv_i# = 1:1\n", "end\n"},
      {"while", "while dv_w < 1\n", "dv_w = 1;\n end\n"},
      {"unless", "unless 0\n", "end\n"},
      {"do", "do\n", "until 1;\n"},
      {"switch", "switch 1\n case 1\n", "end\n"},
      {"try", "try\n", "catch dv_e\n dv_e = 0;\n end\n"},
  };
  std::string dir = makeTempDir("velmo-deepblocks");
  commandOutput("dv_keep = 17; dv_w = 0;");
  for (const Row& r : rows) {
    for (int depth : {100000, MAX_NESTING_DEPTH / 2}) {
      std::string text = "dv_x = 5; dv_w = 0;\n";
      for (int i = 0; i < depth; ++i) {
        std::string open = r.open;
        if (size_t at = open.find('#'); at != std::string::npos) open.replace(at, 1, std::to_string(i));
        text += open;
      }
      text += "dv_x = 7;\n";
      for (int i = 0; i < depth; ++i) text += r.close;
      writeFile(dir + "/deep.vm", text);
      Lines out = commandOutput("run(\"" + dir + "/deep.vm\");", true);
      bool refused = false;
      for (const std::string& l : out) refused |= l.find(BLOCKS_NESTED_TOO_DEEPLY) != std::string::npos;
      if (depth > MAX_NESTING_DEPTH) {
        EXPECT_TRUE(refused) << r.kind;
        EXPECT_EQ(commandOutput("dv_x", true), (Lines{"5"})) << r.kind;
      } else {
        EXPECT_FALSE(refused) << r.kind;
        EXPECT_EQ(commandOutput("dv_x", true), (Lines{"7"})) << r.kind << " " << (out.empty() ? "" : out[0]);
      }
      expectConsoleGoesOn(r.kind);
    }
  }
}

}  // namespace
