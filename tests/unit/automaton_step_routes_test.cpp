// An automaton's states and a function's parameters read as numbers where they stand print what
// the general route prints, whatever kind a state holds from run to run; and an automaton's
// steps (put and output on its ports, yield, an error or Ctrl-C inside a run) leave the same
// values on both routes.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

// A counter whose step is a state: the state is read by compound assignment, by arithmetic and
// by a comparison, in a loop the run stops in.
const char* const kStepCounter =
    "asr_c = automaton [asr_st = 3]\n"
    "  asr_k = 0;\n"
    "  while 1 == 1\n"
    "    asr_k += asr_st;\n"
    "    asr_k = asr_k * asr_st - 1;\n"
    "    if asr_st > 2, asr_k = asr_k - asr_st; end\n"
    "    this.put(asr_k);\n"
    "    stop\n"
    "  end\n"
    "end;";

class AutomatonStepRoutesTest : public RouteComparisonTest {};

TEST_F(AutomatonStepRoutesTest, StatesAndParametersReadAsNumbersPrintWhatTheGeneralRoutePrints) {
  // Every digit of the outputs: a difference in the last bits would pass the display unseen.
  const std::string run3 = "asr_c.run(); asr_c.run(); asr_c.run(); "
                           "printf(\"%.17g %.17g %.17g\\n\", asr_c.output(), asr_c.output(), asr_c.output())";
  expectBothRoutesAlike({
      {kStepCounter, run3},
      // A state changed from outside between runs: other numbers, other kinds (the general
      // route's arithmetic and its errors), and back to a number.
      {kStepCounter, "asr_c.run();", "asr_c.asr_st = 0.1; asr_c.run(); printf(\"%.17g\\n\", asr_c.output())",
       "printf(\"%.17g\\n\", asr_c.output())"},
      {kStepCounter, "asr_c.asr_st = -1e308; asr_c.run(); asr_c.run(); asr_c.output()", "asr_c.output()"},
      {kStepCounter, "asr_c.asr_st = [1, 2]; asr_c.run()", "asr_c.output()"},
      {kStepCounter, "asr_c.asr_st = 2 + 3i; asr_c.run(); asr_c.output()"},
      {kStepCounter, "asr_c.asr_st = \"ab\"; asr_c.run()", "asr_c.asr_st = 2; asr_c.run(); asr_c.output()"},
      {kStepCounter, "asr_c.asr_st = convert(5, \"Z\"); asr_c.run(); asr_c.output()"},
      {kStepCounter, "asr_c.asr_st = 0 / 0; asr_c.run(); asr_c.output()"},
      // A function's parameter read the same ways.
      {"asr_f = function [asr_p = 2] (x) -> y\n  y = x * asr_p;\n  y += asr_p;\n  if asr_p < 0, y = -y; end\nend;",
       "asr_f(3)", "asr_f.asr_p = 0.1; printf(\"%.17g\\n\", asr_f(3))", "asr_g = asr_f[-4]; asr_g(3)", "asr_f.asr_p = [1, 2]; asr_f(3)",
       "asr_f.asr_p = \"z\"; asr_f(3)"},
  });
}

TEST_F(AutomatonStepRoutesTest, PortsYieldsErrorsAndInterruptsLeaveTheSameValuesOnBothRoutes) {
  expectBothRoutesAlike({
      // Two puts a run and one output a step: the queue grows, then drains past its end.
      {"asr_two = automaton\n  asr_i = 0;\n  while asr_i < 3\n    asr_i += 1;\n    this.put(asr_i);\n"
       "    this.put(-asr_i);\n    stop\n  end\nend;",
       "asr_two.run(); asr_two.output()", "asr_two.run(); [asr_two.output(), asr_two.output()]",
       "asr_two.run(); asr_two.run(); [asr_two.output(), asr_two.output(), asr_two.output()]",
       "asr_two.output()", "asr_two.output()"},
      // Ports 1 and 3 and a connection: what one puts the other gets, in order.
      {"asr_src = automaton\n  asr_n = 0;\n  while 1 == 1\n    asr_n += 1;\n    this.put(asr_n * 10);\n"
       "    this.put(asr_n, 3);\n    stop\n  end\nend;",
       "asr_dst = automaton\n  while 1 == 1\n    this.put(this.get() + 1);\n    stop\n  end\nend;",
       "asr_src >-> asr_dst; asr_src.run(); asr_src.run(); asr_dst.run(); asr_dst.run(); asr_dst.run();",
       "[asr_dst.output(), asr_dst.output(), asr_dst.output(), asr_src.output(3), asr_src.output(3)]",
       "asr_src >-> null; asr_src.run(); [asr_src.output(), asr_dst.output()]"},
      // A queue value taking and giving one item at a time, and all at once.
      {"asr_q = queue(); asr_t = 0; for asr_j = 1:50, asr_q.enqueue(asr_j); asr_t += asr_q.dequeue(); end; asr_t",
       "for asr_j = 1:5, asr_q.enqueue(asr_j * asr_j); end; asr_r = asr_q; asr_q.dequeue(); "
       "[asr_q.dequeue(), asr_r.dequeue(), asr_q.dequeue(), asr_r.dequeue()]"},
      // Yield hands the run over; an error inside a run is shown and the run retried.
      {"global.asr_yb = automaton\n  asr_m = 0;\n  while 1 == 1\n    asr_m += 2;\n    this.put(asr_m);\n    stop\n"
       "  end\nend;",
       "asr_ya = automaton\n  while 1 == 1\n    yield asr_yb\n    this.put(1);\n    stop\n  end\nend;",
       "asr_ya.run(); asr_ya.run(); asr_ya.run(); [asr_ya.output(), asr_yb.output(), asr_yb.output()]",
       "asr_e = automaton [asr_s = 1]\n  while 1 == 1\n    asr_v = asr_s + [1, 2] * [3, 4];\n    stop\n  end\nend;",
       "asr_e.run()", "asr_e.asr_s = 5; asr_e.run()"},
      // Never started: its output is taken before any run, then after the first.
      {"asr_ns = automaton\n  this.put(7);\n  stop\n  this.put(8);\nend;", "asr_ns.output()",
       "asr_ns.run(); [asr_ns.output(), asr_ns.output()]", "asr_ns.run(); asr_ns.output()"},
      // The global holding the automaton is redefined by its own run, which goes on to its end
      // (and fails there in the second): the frame lives until the run is over.
      {"global.asr_self = automaton\n  global.asr_self = 5;\n  this.put(1);\n  stop\n  this.put(2);\nend;",
       "asr_h = asr_self; asr_h.run(); [asr_self, asr_h.output()]",
       "global.asr_self = automaton\n  global.asr_self = 6;\n  asr_x = [1, 2] * [3, 4];\nend;",
       "asr_self.run()", "asr_self"},
  });
  // Ctrl-C inside a run that loops: the automaton keeps what it had and runs on afterwards.
  const char* const spinner =
      "asr_sp = automaton [asr_d = 1]\n  asr_z = 0;\n  while asr_z >= 0\n    asr_z += asr_d;\n"
      "    if asr_z > 1e6, this.put(asr_z); stop; end\n  end\nend;";
  for (uint64_t polls : {1u, 3u})
    expectInterruptedBothWays(spinner, "asr_sp.run()", polls, [](const Stopped& s) {
      std::vector<std::string> after = printed({"asr_sp.asr_d = 1e6; asr_sp.run(); asr_sp.output() > 1e6"}, s.quick);
      ASSERT_FALSE(after.empty());
      EXPECT_EQ(after.back(), "1");
    });
}

// A run after one that failed inside a block statement starts the failed group again, whatever
// the tests that led there would decide now, and goes on from there: in loops the doubles may run
// (a counting loop and a while loop over numbers, the failing statement in an if), and in an if
// with arms, a switch, a loop inside a try and nested blocks, the states changed between runs so
// that a test would lead the same way or elsewhere.
TEST_F(AutomatonStepRoutesTest, ARunAfterAFailureStartsTheFailedGroupOnBothRoutes) {
  const std::string fails = "asr_ff.asr_f = [1, 2]; asr_ff.run()";
  const std::string passes = "asr_ff.asr_f = 1; asr_ff.run(); printf(\"%.17g %.17g\\n\", asr_ff.output(), asr_ff.output())";
  // Fails in the pass of i = 500 (the sum of 1..500 so far); the next run adds the 3 it failed
  // to add, though g = 1.5 no longer leads there, and then i * g for the rest.
  const std::string counting =
      "asr_ff = automaton [asr_g = 1, asr_f = 1]\n  asr_s = 0;\n  for asr_i = 1:1000\n"
      "    asr_s = asr_s + asr_i * asr_g;\n    if asr_i == 500 * asr_g, asr_s = asr_s + sum(asr_f * [1, 2]); end\n"
      "  end\n  this.put(asr_s);\n  this.put(asr_i);\nend;";
  // Fails in the pass of i = 600; the next run adds its 3 and the loop goes on while i < lim.
  const std::string whileLoop =
      "asr_ff = automaton [asr_lim = 1000, asr_f = 1]\n  asr_s = 0; asr_i = 0;\n  while asr_i < asr_lim\n"
      "    asr_i += 1;\n    asr_s = asr_s + 1 / asr_i;\n    if asr_i == 600, asr_s = asr_s + sum(asr_f * [1, 2]); end\n"
      "  end\n  this.put(asr_s);\n  this.put(asr_i);\nend;";
  const std::string blocks =
      "asr_ff = automaton [asr_g = 1, asr_f = 1]\n  asr_k = 0;\n  while asr_k < 6\n    asr_k += 1;\n"
      "    try\n      for asr_j = 1:2\n        if asr_g == 1\n          this.put(asr_k + asr_j / 4); asr_y = asr_f * [1, 2];\n"
      "        elseif asr_g == 2\n          switch asr_k\n          cases (1, 3, 5)\n            this.put(-asr_k); "
      "asr_y = asr_f * [1, 2];\n          default\n            this.put(asr_k * 10); throw asr_odd\n          end\n"
      "        else\n          this.put(0.5); asr_y = asr_f * [1, 2];\n        end\n      end\n    catch asr_odd\n"
      "      this.put(99);\n    end\n    stop\n  end\nend;";
  const std::string drain = "asr_o = \"\"; asr_v = asr_ff.output(); while length(asr_v) > 0, "
                            "asr_o = [asr_o, sprintf(\"%g \", asr_v)]; asr_v = asr_ff.output(); end; asr_o";
  const struct {
    std::vector<std::string> commands;
    const char* last;  // what the quick route prints last
  } rows[] = {
      {{counting, fails, passes}, "500503 1001\n"},
      {{counting, fails, "asr_ff.asr_g = 1.5;", passes}, "688131 1001\n"},
      {{whileLoop, fails, "asr_ff.asr_lim = 2000;", passes}, "11.17836810361031 2000\n"},
      {{whileLoop, fails, "asr_ff.asr_lim = 500;", passes}, "9.9749784219695972 600\n"},
      {{blocks, fails, "asr_ff.asr_g = 2;", fails, "asr_ff.asr_g = 3;", fails, passes, "asr_ff.asr_g = 2;", fails,
        fails, passes, passes, "asr_ff.asr_g = 1;", passes, passes, drain},
       "40 99 5.25 5.5 6.25 6.5"},
  };
  // Failures inside a pass of a counting loop: an index past the end (where the doubles ran the
  // group's first statement and stopped before it), one the state k moves back, and a function's
  // error; the next run starts the failed group again, in the same pass, which fails again until
  // k lets it pass.
  const std::string inPass[] = {"asr_t = asr_v[asr_i];", "asr_t = asr_v[asr_i - asr_k];",
                                "asr_t = asr_fn(asr_i - asr_k);"};
  for (const std::string& failing : inPass) {
    const std::string def =
        "asr_ff = automaton [asr_k = 0, asr_n = 5]\n  asr_v = 1:asr_n;\n  asr_s = 0;\n  for asr_i = 1:8\n    asr_s = asr_s + asr_i;\n    " +
        failing + "\n    asr_s = asr_s + asr_t;\n  end\n  this.put(asr_s);\nend;";
    expectBothRoutesAlike({{"global.asr_lim = 5;",
                            "global.asr_fn = function (x) -> y\n  if x > global.asr_lim, y = [1, 2] * [3, 4]; "
                            "else y = x; end\nend;",
                            def, "asr_ff.run()", "asr_ff.run()", "asr_ff.output()",
                            "asr_ff.asr_k = 3; asr_ff.run(); asr_ff.output()"}});
  }
  for (const auto& row : rows) {
    expectBothRoutesAlike({row.commands});
    std::vector<std::string> quick = printed(row.commands, true);
    ASSERT_FALSE(quick.empty());
    EXPECT_EQ(quick.back(), row.last) << row.commands[0];
  }
}

// A total taking each step's output, t = t + a.output() and t -= a.output(), over automata in a
// list whose outputs are numbers, an integer, a complex number, a text, a 1 x 9 row, a 3 x 1
// column and the empty value; the total turning a row and a text mid-loop and held by another
// name before its stores, an automaton replaced by another mid-loop and one failing in its run.
TEST_F(AutomatonStepRoutesTest, TotalsOfStepOutputsPrintWhatTheGeneralRoutePrints) {
  const std::string outputs[] = {"0.1", "0.7", "convert(3, \"Z\")", "2 - 1i", "\"ab\"", "1:9", "[1; 2; 3]", "[]"};
  std::string defs = "asr_L = newlist(0);";
  for (const std::string& v : outputs)
    defs += " asr_L.append(automaton\n  while 1 == 1\n    this.put(" + v + ");\n    stop\n  end\nend);";
  // The replacements: one whose outputs grow by threes, one failing in every run.
  defs += " asr_B = automaton\n  asr_k = 0.25;\n  while 1 == 1\n    this.put(asr_k);\n    asr_k = asr_k * 3;\n"
          "    stop\n  end\nend; asr_C = automaton\n  while 1 == 1\n    this.put(1 + [1, 2] * [3, 4]);\n    stop\n  end\nend;";
  const std::string loop =
      "asr_t = 0; asr_u = 1; asr_s = \"\"; for asr_r = 1:4\nfor asr_j = 1:length(asr_L)\ntry\nasr_a = asr_L#asr_j; "
      "asr_a.run(); asr_t = asr_t + asr_a.output(); asr_a.run(); asr_u -= asr_a.output(); disp(asr_t); disp(asr_u);\n"
      "if asr_j == 1, asr_w = asr_t; end\n"
      "catch anything\nasr_s = [asr_s, sprintf(\"%d \", asr_j)]; asr_t = 0; asr_u = 1;\nend\nend\n"
      "if asr_r == 1, asr_L#1 = asr_B; elseif asr_r == 2, asr_t = [1, 2]; asr_L#2 = asr_C; "
      "elseif asr_r == 3, asr_t = \"t\"; end\nend; asr_s";
  expectBothRoutesAlike({{defs, loop, "printf(\"%.17g\\n\", asr_w)", "asr_t", "asr_u"}});
}

// Steps taken as a loop over a list of automata takes them (a = L#j; a.run(); ... a.output()),
// the output of each kind a put can give, shown before the first run, after each run and once the
// port is drained, with ans after every run; then automata that replace themselves in the list
// from their own run, fail in it, end their code or are never run.
TEST_F(AutomatonStepRoutesTest, StepsOfAListOfAutomataShowWhatTheGeneralRouteShows) {
  const std::string kinds[] = {"0.5", "convert(-3, \"Z\")", "2 - 1i", "\"ab\"", "1:4", "[1, 2; 3, 4]", "[]", "1 == 1",
                               "newlist(2)", "{v = 2}", "{\"a\" => 1}", "{3}", "stack()", "newpointer(4)", "sin"};
  std::string defs = "global.asr_GL = newlist(0);";
  for (const std::string& v : kinds)
    defs += " asr_GL.append(automaton\n  while 1 == 1\n    this.put(" + v + ");\n    stop\n  end\nend);";
  const std::string loop =
      "for asr_r = 1:2\nfor asr_j = 1:length(asr_GL)\nasr_a = asr_GL#asr_j; disp(asr_a.output()); asr_a.run(); "
      "asr_a.run();\ndisp(ans); disp(asr_a.output()); asr_a.output()\nasr_a.output()\nend\nend; ans";
  // An automaton that replaces itself in the list from its run (the step goes on in the one the
  // loop holds; the next pass finds a number there), one that ends its code, one failing in its
  // run, and one never run.
  const std::string others =
      "global.asr_GL = newlist(0); asr_GL.append(automaton\n  asr_n = 0;\n  while 1 == 1\n    asr_n += 1;\n"
      "    global.asr_GL#1 = asr_n;\n    this.put(asr_n);\n    stop\n  end\nend); asr_GL.append(automaton\n"
      "  this.put(2);\nend); asr_GL.append(automaton [asr_s = 1]\n  while 1 == 1\n    this.put(asr_s);\n"
      "    asr_s += 1;\n    if asr_s > 2, asr_s = asr_s + [1, 2] * [3, 4]; end\n    stop\n  end\nend);"
      " asr_idle = automaton\n  this.put(9);\nend; asr_t = 0;";
  const std::string failing =
      "for asr_j = 1:3, asr_a = asr_GL#asr_j; asr_a.run(); asr_t = asr_t + asr_a.output(); end";
  expectBothRoutesAlike({{defs, loop},
                         {others, failing, failing, "[asr_j, asr_t]", "asr_GL", failing, "[asr_j, asr_t]",
                          "asr_a.run(); asr_a.output()", "asr_idle.output()"}});
}

// Ctrl-C in a loop over a list of three automata, each counting its runs and putting the count:
// the outputs taken and any left on a port add up to the counts' sums, on both routes (one more
// run of each tells its count).
TEST_F(AutomatonStepRoutesTest, AnInterruptInALoopOverAListLeavesEveryOutputOnceTakenOrQueued) {
  // Every automaton literal is one automaton (and none stands inside a loop): three written out.
  std::string setup = "asr_IL = newlist(0);";
  for (int i = 0; i < 3; ++i)
    setup += " asr_IL.append(automaton\n  asr_c = 0;\n  while 1 == 1\n    asr_c += 1;\n    this.put(asr_c);\n"
             "    stop\n  end\nend);";
  setup += " asr_t = 0;";
  const std::string loop =
      "for asr_r = 1:1e12\nfor asr_j = 1:3\nasr_a = asr_IL#asr_j; asr_a.run(); asr_t = asr_t + asr_a.output();\nend\nend";
  for (uint64_t polls : {1u, 4u, 60u})
    expectInterruptedBothWays(setup, loop, polls, [](const Stopped& s) {
      std::vector<std::string> after = printed(
          {"asr_w = 0; for asr_j = 1:3, asr_x = asr_IL#asr_j; asr_q = asr_x.output(); "
           "if length(asr_q) > 0, asr_t = asr_t + asr_q; end; asr_x.run(); asr_n = asr_x.output() - 1; "
           "asr_w += asr_n * (asr_n + 1) / 2; end; [asr_w == asr_t, asr_t > 0]"},
          s.quick);
      ASSERT_FALSE(after.empty());
      EXPECT_EQ(after.back(), s.polls < 60 ? "1 0" : "1 1") << after.back();
    });
}

// Ctrl-C in a loop of steps adding up their outputs 1, 2, 3...: the total holds every output
// taken, each once (a sum of the first n).
TEST_F(AutomatonStepRoutesTest, AnInterruptLeavesTheTotalOfTheOutputsTaken) {
  const std::string setup =
      "asr_one = automaton\n  asr_k = 0;\n  while 1 == 1\n    asr_k += 1;\n    this.put(asr_k);\n    stop\n  end\n"
      "end; asr_t = 0;";
  for (uint64_t polls : {1u, 3u, 50u})
    expectInterruptedBothWays(setup, "for asr_i = 1:1e12, asr_one.run(); asr_t = asr_t + asr_one.output(); end",
                              polls, [](const Stopped& s) {
                                std::vector<std::string> after =
                                    printed({"asr_n = round((sqrt(8 * asr_t + 1) - 1) / 2); "
                                             "[asr_t > 0, asr_n * (asr_n + 1) / 2 == asr_t]"},
                                            s.quick);
                                ASSERT_FALSE(after.empty());
                                // Past the first polls some steps were taken.
                                EXPECT_EQ(after.back(), s.polls < 50 ? "0 1" : "1 1") << after.back();
                              });
}

}  // namespace

// x.run() and x.output() of a variable whose value changes kind from pass to pass: automata, objects
// of a class with methods of those names, the class defined again between loops (the objects made
// before keep the methods they had, a new one takes the new ones), a state that makes a run fail, a
// number and a list, which have no such method; and a loop calling an object's method of that name
// still runs in doubles.
TEST_F(AutomatonStepRoutesTest, RunAndOutputOfAVariableHoldingOtherKindsFindWhatTheGeneralRouteFinds) {
  auto classOf = [](const char* run, const char* output) {
    return std::string("asr_K = class\n  n = 0\n  common run = function () -> y, parent.n = parent.n + ") + run +
           "; y = parent.n; end\n  common output = function () -> y, y = " + output + "; end\nend;";
  };
  // The third automaton's factor is a global: a row makes its second run and those after fail.
  const std::string defs =
      classOf("1", "parent.n * 10") +
      " asr_M = newlist(0); asr_M.append(automaton\n  asr_k = 0;\n  while 1 == 1\n    asr_k += 0.5;\n"
      "    this.put(asr_k);\n    stop\n  end\nend); asr_M.append(asr_K.new()); global.asr_g = 2; asr_M.append(automaton\n"
      "  asr_k = 1;\n  while 1 == 1\n    asr_k = asr_k * asr_g;\n    this.put(asr_k);\n    stop\n  end\nend);"
      " asr_M.append(asr_K.new()); asr_t = 0; asr_e = \"\";";
  const std::string loop =
      "for asr_r = 1:2\nfor asr_j = 1:length(asr_M)\ntry\nasr_x = asr_M#asr_j; asr_x.run(); "
      "asr_t = asr_t + asr_x.output();\ncatch anything\nasr_e = [asr_e, sprintf(\"%d \", asr_j)];\n"
      "end\nend\nend; asr_t\nasr_e";
  expectBothRoutesAlike({{defs, loop, classOf("100", "-parent.n") + " asr_M#2 = asr_K.new();", loop,
                          "global.asr_g = [1, 2]; asr_M#4 = 7;", loop, "global.asr_g = 3; asr_M#4 = newlist(1);", loop,
                          "asr_y = asr_M#1; asr_y.output()", "asr_y = asr_M#3; asr_y.output()"}});
  uint64_t runs = 0;
  std::vector<std::string> sums =
      printed({classOf("1", "parent.n * 10"), "asr_o = asr_K.new(); asr_t = 0;",
               "for asr_i = 1:40, asr_t = asr_t + asr_o.run() + asr_o.output(); end; asr_t"},
              true, &runs);
  EXPECT_GT(runs, 0u);
  ASSERT_FALSE(sums.empty());
  EXPECT_EQ(sums.back(), "9020");
}

// Automata written from one text, which share its code: states public, private and with a
// domain, holding values of each kind a step adds; one automaton run inside another's run and
// one yielded to from another; one failing, one replaced in the list by an object of a class
// with methods named run and output, and one whose header gives a state no domain.
TEST_F(AutomatonStepRoutesTest, AutomataOfOneTextStepAsOnesOfTextsApart) {
  const auto oneText = [](const std::string& target, const std::string& step) {
    return " asr_sh = automaton [asr_st = " + step +
           ", private asr_sp = 1, asr_sd = 0 in 0:3, asr_sq = 0]\n  asr_k = 0;\n  while 1 == 1\n"
           "    asr_k = asr_k + asr_st + this.asr_sp;\n"
           "    if asr_sd == 1, asr_o = asr_sq; asr_o.run(); asr_k = asr_k + asr_o.output(); end\n"
           "    if asr_sd == 2, yield asr_sq; end\n    this.put(asr_k);\n    stop\n  end\nend; " +
           target + " = asr_sh;";
  };
  const std::string steps[] = {"0.5", "convert(3, \"Z\")", "2 - 1i", "\"ab\"", "[1, 2; 3, 4]", "1 == 1"};
  std::string defs = "asr_SL = newlist(0);";
  for (const std::string& s : steps) defs += oneText("asr_nx", s) + " asr_SL.append(asr_nx);";
  // The same body under a header whose state has no domain.
  defs += " asr_ap = automaton [asr_st = 7, private asr_sp = 1, asr_sd = 0, asr_sq = 0]\n  asr_k = 0;\n"
          "  while 1 == 1\n    asr_k = asr_k + asr_st + this.asr_sp;\n"
          "    if asr_sd == 1, asr_o = asr_sq; asr_o.run(); asr_k = asr_k + asr_o.output(); end\n"
          "    if asr_sd == 2, yield asr_sq; end\n    this.put(asr_k);\n    stop\n  end\nend; asr_SL.append(asr_ap);";
  const std::string loop =
      "asr_res = newlist(0); for asr_r = 1:3\nfor asr_j = 1:length(asr_SL)\ntry\nasr_a = asr_SL#asr_j; asr_a.run(); "
      "asr_res.append(asr_a.output());\ncatch anything\nasr_res.append(-asr_j);\nend\nend\nend; asr_res";
  const std::string classK =
      "asr_SK = class\n  n = 0\n  common run = function () -> y, parent.n = parent.n + 1; y = parent.n; end\n"
      "  common output = function () -> y, y = parent.n * 10; end\nend;";
  expectBothRoutesAlike({{defs, loop,
                          "asr_u = asr_SL#1; asr_u.asr_sd = 1; asr_u.asr_sq = asr_SL#5; asr_v = asr_SL#3; "
                          "asr_v.asr_sd = 2; asr_v.asr_sq = asr_SL#7;",
                          loop, "asr_w = asr_SL#2; asr_w.asr_st = [1, 2, 3]; asr_w.asr_sd = 4", loop,
                          classK + " asr_SL#4 = asr_SK.new(); asr_SL#6 = 5;", loop,
                          "asr_w.asr_st = newlist(1);", loop, "[asr_u.asr_sd, asr_v.asr_sd, asr_w.asr_sd]"}});
  // Ctrl-C in a run of one of two spinners written from one text: both run on afterwards.
  std::string spinners;
  for (const char* d : {"1", "2"})
    spinners += std::string(" asr_sn = automaton [asr_d = ") + d +
                "]\n  asr_z = 0;\n  while asr_z >= 0\n    asr_z += asr_d;\n"
                "    if asr_z > 1e6, this.put(asr_z); stop; end\n  end\nend; asr_s" + d + " = asr_sn;";
  for (uint64_t polls : {1u, 3u})
    expectInterruptedBothWays(spinners, "asr_s2.run()", polls, [](const Stopped& s) {
      std::vector<std::string> after = printed(
          {"asr_s1.asr_d = 1e6; asr_s2.asr_d = 1e6; asr_s1.run(); asr_s2.run(); "
           "[asr_s1.output() > 1e6, asr_s2.output() > 1e6]"},
          s.quick);
      ASSERT_FALSE(after.empty());
      EXPECT_EQ(after.back(), "1 1");
    });
}
