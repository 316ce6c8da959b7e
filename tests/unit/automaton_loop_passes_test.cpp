// A loop the doubles refused whatever its variables hold, resumed at each step of an automaton
// (or entered at each call of a function), runs its passes without asking the doubles again, and
// a test comparing two real literals is not read again: the outputs of every kind, a stop inside
// nested loops, an error in a step and Ctrl-C during one leave what the general route leaves.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/compile/scalar_loop.h"
#include "support/route_comparison.h"

namespace {

class AutomatonLoopPassesTest : public RouteComparisonTest {};

// The same command typed n times.
std::vector<std::string> alpRepeated(const std::string& command, int n) { return std::vector<std::string>(n, command); }

// Commands run in order, then `tail` each typed `times` times.
std::vector<std::string> alpThen(std::vector<std::string> head, const std::string& tail, int times) {
  for (const std::string& c : alpRepeated(tail, times)) head.push_back(c);
  return head;
}

// Stops inside a counting loop inside a loop that always goes on, puts numbers, texts and lists,
// and reads a state that may be changed from outside between steps.
const char* const kAlpNested =
    "alp_a = automaton [alp_s = 2]\n"
    "  alp_k = 0;\n"
    "  while 1 == 1\n"
    "    for alp_i = 1:3\n"
    "      alp_k += alp_s * alp_i;\n"
    "      this.put(alp_k);\n"
    "      if alp_i == 2, this.put(\"two\"); this.put({alp_i, [alp_k, 1]}); end\n"
    "      stop\n"
    "    end\n"
    "    this.put(-alp_k);\n"
    "    stop\n"
    "  end\n"
    "end;";

TEST_F(AutomatonLoopPassesTest, StepsOfLoopsThatAlwaysGoOnAndLoopsThatEnd) {
  expectBothRoutesAlike({
      alpThen({kAlpNested, "for alp_j = 1:9, alp_a.run(); end"}, "alp_a.output()", 16),
      // A state given another kind from outside: the step's arithmetic is the general route's.
      alpThen({kAlpNested, "alp_a.run(); alp_a.alp_s = [1, 2]; alp_a.run(); alp_a.alp_s = \"a\"; alp_a.run();"},
              "alp_a.output()", 4),
      // until with a test that never holds goes on for ever too; a while or until loop whose test
      // reads a variable ends, the code after it runs once, and later runs do nothing.
      alpThen({"alp_u = automaton\n  alp_n = 0;\n  until 1 > 2\n    alp_n += 1;\n    this.put(alp_n * alp_n);\n"
               "    stop\n  end\nend;",
               "for alp_j = 1:5, alp_u.run(); end"},
              "alp_u.output()", 6),
      alpThen({"alp_w = automaton\n  alp_n = 0;\n  while alp_n < 3\n    alp_n += 1;\n    this.put(alp_n);\n    stop\n"
               "  end\n  until alp_n > 5\n    alp_n += 1;\n    this.put(-alp_n);\n    stop\n  end\n"
               "  this.put(\"done\");\nend;",
               "for alp_j = 1:10, alp_w.run(); end"},
              "alp_w.output()", 8),
      // Going on from a stop at such a loop's body: continue and break in the passes after it, a
      // stop in the middle of an inner loop, and one that goes on at an inner loop's head.
      alpThen({"alp_g = automaton\n  alp_n = 0;\n  while 1 == 1\n    alp_n += 1;\n"
               "    if alp_n % 3 == 0, continue; end\n    if alp_n > 7, break; end\n    this.put(alp_n);\n"
               "    stop\n  end\n  this.put(\"out\");\nend;",
               "for alp_j = 1:8, alp_g.run(); end"},
              "alp_g.output()", 7),
      alpThen({"alp_h = automaton\n  alp_m = 0;\n  while 1 == 1\n    until 0 > 1\n      alp_m += 1;\n"
               "      this.put(alp_m);\n      stop\n      if alp_m % 3 == 0, break; end\n    end\n"
               "    this.put(-alp_m);\n    stop\n  end\nend;",
               "for alp_j = 1:9, alp_h.run(); end"},
              "alp_h.output()", 10),
      // A stepped counting loop stopped in, started again by the loop around it.
      alpThen({"alp_b = automaton\n  while 2 > 1\n    for alp_i = 7:-3:0\n      this.put(alp_i);\n"
               "      this.put(\"x\");\n      stop\n    end\n    this.put([]);\n    stop\n  end\nend;",
               "for alp_j = 1:7, alp_b.run(); end"},
              "alp_b.output()", 15),
      // A test of two literals that fails at once: the loop never runs, at any step.
      {"alp_z = automaton\n  while 1 == 2\n    this.put(1);\n    stop\n  end\n  this.put(2);\nend;",
       "alp_z.run(); alp_z.run(); alp_z.output()", "alp_z.output()"},
      // A function's loop refused for good, entered again at each call.
      alpThen({"alp_f = function (x) -> y\n  y = \"\";\n  while 1 == 1\n    y = [y, \"ab\"];\n"
               "    if length(y) >= 2 * x, break; end\n  end\nend;"},
              "alp_f(3)", 3),
  });
}

TEST_F(AutomatonLoopPassesTest, AnErrorInAStepIsShownAndTheNextStepGoesOn) {
  expectBothRoutesAlike({
      {"alp_e = automaton [alp_m = [3; 4]]\n  alp_k = 0;\n  while 1 == 1\n    alp_k = alp_k + [1, 2] * alp_m;\n"
       "    this.put(alp_k);\n    stop\n  end\nend;",
       "alp_e.run(); alp_e.run(); alp_e.output()", "alp_e.alp_m = [3, 4]; alp_e.run()", "alp_e.output()",
       "alp_e.alp_m = [1; 1]; alp_e.run(); alp_e.run(); alp_e.output()", "alp_e.output()", "alp_e.output()"},
  });
}

// The automaton has stepped once, so its loop runs its passes alone; Ctrl-C in the long step
// after that leaves it able to step on.
TEST_F(AutomatonLoopPassesTest, CtrlCDuringAStepLeavesTheAutomatonSteppingOn) {
  const std::string spinner =
      "alp_sp = automaton [alp_d = 2e6]\n  alp_z = 0;\n  while 1 == 1\n    alp_z += alp_d;\n"
      "    if alp_z > 1e6, this.put(alp_z); alp_z = 0; stop; end\n  end\nend;\n"
      "alp_sp.run(); alp_sp.alp_d = 1;";
  for (uint64_t polls : {1u, 4u})
    expectInterruptedBothWays(spinner, "alp_sp.run()", polls, [](const Stopped& s) {
      std::vector<std::string> after = printed(
          {"alp_sp.alp_d = 3e6; alp_sp.run(); printf(\"%d %d\\n\", alp_sp.output() == 2e6, alp_sp.output() >= 3e6)"},
          s.quick);
      ASSERT_FALSE(after.empty());
      EXPECT_EQ(after.back(), "1 1\n");
    });
}

// Once refused for good, the loop is not offered to the doubles at later steps: the refusal last
// noted stays that of the loop the doubles ran in between.
TEST_F(AutomatonLoopPassesTest, ALoopRefusedForGoodIsNotOfferedAgain) {
  printed({kAlpNested, "alp_a.run();"}, true);
  EXPECT_STRNE(scalarLastRefusal(), "");
  uint64_t runs = 0;
  printed({"alp_t = 0; for alp_i = 1:3, alp_t += alp_i; end"}, true, &runs);
  EXPECT_GT(runs, 0u);
  std::vector<std::string> out = printed({"alp_a.run(); alp_a.run(); alp_a.output()"}, true);
  EXPECT_STREQ(scalarLastRefusal(), "");
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "2");
}

}  // namespace
