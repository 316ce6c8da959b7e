// Walks down chains of pairs by the general route (bodies that build pairs): the test #p against a
// number that ends each level, read where p lies; conditions that call a function given as a
// value, whose real-scalar result the next such call takes back; and the rest p#2 handed on.
#include <cstdint>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

class ChainWalkRoutesTest : public RouteComparisonTest {};

// #x of every kind against numbers, by each comparison, as the arm of an if, of an if with an
// else and of an elseif, in a function (x its input) and at the console: the general route's
// counts (a list its items, the empty value none, anything else one) and its errors.
TEST_F(ChainWalkRoutesTest, CountTestsOfEveryKind) {
  const char* values[] = {"()",     "newlist(0)", "(1, ())", "(1, 2, 3)", "7",       "nan",   "[1, 2, 3]", "[]",
                          "\"ab\"", "\"\"",       "{1 => 2}", "{v = 1}",  "(a) -> a", "sin",  "0 to 1",    "1 + 2i"};
  const char* tests[] = {"#x == 0", "#x != 0", "#x < 1", "#x > 1", "#x <= 0.5", "#x >= 3", "#x == -1", "#x > nan"};
  std::vector<std::vector<std::string>> cases;
  for (const char* test : tests) {
    const std::string t = test;
    const std::string define =
        "cw_if = function (x) -> r, r = 5; if " + t + ", r = 1; end; end; "
        "cw_else = function (x) -> r, if " + t + ", r = 1; else r = 0; end; end; "
        "cw_elif = function (x) -> r, if #x == 2, r = 2; elseif " + t + ", r = 1; else r = 0; end; end;";
    std::vector<std::string> commands = {define};
    for (const char* value : values) {
      const std::string v = value;
      commands.push_back("[cw_if(" + v + "), cw_else(" + v + "), cw_elif(" + v + ")]");
      commands.push_back("x = " + v + "; if " + t + ", cw_r = 1; else cw_r = 0; end; cw_r");
    }
    commands.push_back("clear x; if " + t + ", cw_r = 1; else cw_r = 0; end; cw_r");
    cases.push_back(commands);
  }
  expectBothRoutesAlike(cases);
}

// The walks of a functional program, each handed its function as a value: maps, filters whose
// condition calls the function, an insertion sort by a comparison, counts; the functions of every
// kind that reaches a condition (a comparison, an arithmetic line, a body of statements, a
// builtin, a partial application, ones giving a text, a list, a matrix or nothing, and a number
// called as one), and the global walked redefined by the function mid-walk.
const std::string kCwDefine =
    "global.cw_upto = 0; global.cw_upto = function (a, b) -> p, if a > b, p = (); else p = (a, cw_upto(a + 1, b)); end; end; "
    "global.cw_only = 0; global.cw_only = function (f, p) -> q, if #p == 0, q = (); elseif f(p#1), "
    "q = (p#1, cw_only(f, p#2)); else q = cw_only(f, p#2); end; end; "
    "global.cw_ins = 0; global.cw_ins = function (lt, x, p) -> q, if #p == 0, q = (x, ()); elseif lt(x, p#1), "
    "q = (x, p); else q = (p#1, cw_ins(lt, x, p#2)); end; end; "
    "global.cw_sort = 0; global.cw_sort = function (lt, p) -> q, if #p == 0, q = (); "
    "else q = cw_ins(lt, p#1, cw_sort(lt, p#2)); end; end; "
    "global.cw_count = 0; global.cw_count = function (keep, p) -> n, if #p == 0, n = 0; elseif keep(p#1), "
    "n = 1 + cw_count(keep, p#2); else n = cw_count(keep, p#2); end; end; "
    "global.cw_show = 0; global.cw_show = function (p) -> s, if #p == 0, s = \"\"; "
    "else s = sprintf(\"%g \", p#1) + cw_show(p#2); end; end; "
    "cw_xs = (); for k = 1:30, cw_xs = ((k * 37 + 11) % 23 - 9, cw_xs); end;";

TEST_F(ChainWalkRoutesTest, WalksGivenFunctionsOfEveryKind) {
  const char* functions[] = {"x -> x > 2",
                             "x -> x % 2",
                             "function (x) -> t, t = 0; if x < 0, t = 1; end; end",
                             "abs",
                             "cw_gt(., 1)",
                             "x -> sprintf(\"%g\", x)",
                             "x -> (x, x)",
                             "x -> [x, 1]",
                             "x -> []",
                             "x -> x == 4",
                             "x -> nan",
                             "3"};
  std::vector<std::vector<std::string>> cases;
  for (const char* f : functions) {
    cases.push_back({kCwDefine + " cw_gt = (a, b) -> a > b;", std::string("cw_f = ") + f + ";",
                     "cw_show(cw_only(cw_f, cw_xs))", "cw_count(cw_f, cw_xs)", "cw_count(cw_f, cw_upto(-3, 3))"});
  }
  const char* orders[] = {"(a, b) -> a < b", "(a, b) -> a >= b", "(a, b) -> a - b < 0",
                          "function (a, b) -> t, t = abs(a) < abs(b); end", "cw_gt", "max", "(a, b) -> \"x\""};
  for (const char* lt : orders)
    cases.push_back({kCwDefine + " cw_gt = (a, b) -> a > b;", std::string("cw_lt = ") + lt + ";",
                     "cw_show(cw_sort(cw_lt, cw_xs))", "cw_show(cw_sort(cw_lt, cw_upto(1, 5)))"});
  const std::string redefine =
      "cw_rd = function (x) -> t, if x == 4, global.cw_count = function (keep, p) -> n, n = -100; end; end; "
      "t = x > 0; end;";
  cases.push_back({kCwDefine + " " + redefine, "cw_count(cw_rd, cw_upto(1, 8))", "cw_count(cw_rd, cw_upto(1, 8))"});
  expectBothRoutesAlike(cases);
}

// The rest handed on beside other arguments: read before an argument that changes the variable it
// comes from, it is the rest of the chain as it was.
TEST_F(ChainWalkRoutesTest, TheRestBesideArgumentsThatRunCode) {
  expectBothRoutesAlike({{"cw_pair = (a, b) -> [#a, #b];", "cw_p = (1, (2, (3, ())));", "cw_pair(cw_p#2, cw_p#2)",
                          "cw_pair(cw_p#2, cw_p = (9, ()))", "cw_p", "cw_pair(cw_p, cw_p#1)", "cw_pair(cw_p#1, cw_p#3)"}});
}

// An item of a variable's list handed on beside an argument of every kind, before and after it,
// down a recursion that gives that argument back as its result: the argument read first is not
// held meanwhile (reading the item runs no code), and each level's frame keeps both.
TEST_F(ChainWalkRoutesTest, ItemsBesideArgumentsOfEveryKind) {
  const char* values[] = {"7",        "nan",         "[1, 2; 3, 4]", "\"abc\"",    "\"\"",     "()",
                          "(1, (2, ()))", "newlist(0)", "{1 => 2}",   "{v = 1}",  "(a) -> a", "sin",
                          "0 to 1",   "1 + 2i",      "int32(5)",     "1:4",      "cw_p#1",  "cw_p"};
  std::vector<std::vector<std::string>> cases;
  for (const char* value : values) {
    const std::string v = value;
    cases.push_back({"cw_p = (1, (2, (3, ())));",
                     "global.cw_lead = 0; global.cw_lead = function (a, p) -> q, if #p == 0, q = a; else q = cw_lead(a, p#2); end; end;",
                     "global.cw_back = 0; global.cw_back = function (p, a) -> q, if #p == 0, q = a; else q = cw_back(p#2, a); end; end;",
                     "global.cw_mid = 0; global.cw_mid = function (p, a, r) -> q, if #r == 0, q = {a, #p}; else q = cw_mid(r#1, a, r#2); end; end;",
                     "cw_lead(" + v + ", cw_p)", "cw_back(cw_p, " + v + ")", "cw_mid(cw_p#2, " + v + ", cw_p)",
                     "cw_x = " + v + "; cw_y = cw_lead(cw_x, cw_p); [#cw_p, #cw_y]"});
  }
  expectBothRoutesAlike(cases);
}

// A callee that replaces the global its caller handed on, as a whole and by an item of it: the
// frame's inputs still hold what was given, and every record goes back once.
TEST_F(ChainWalkRoutesTest, ACalleeReplacingTheGlobalItWasGiven) {
  const std::string define =
      "global.cw_g = 0; global.cw_drop = 0; global.cw_drop = function (a, r) -> s, global.cw_g = 0; s = sprintf(\"%d %d %d\", #a, r#1, #r); end;";
  const std::vector<std::string> commands = {
      define, "cw_pass = function (x) -> s, s = cw_drop(x, x#2) + \" \" + cw_drop(x#2, x#2); end;",
      "global.cw_g = (1, (2, (3, ())));", "cw_drop(cw_g, cw_g#2)",
      "global.cw_g = (1, (2, (3, ())));", "cw_drop(cw_g#2, cw_g#2)",
      "global.cw_g = (1, (2, (3, ())));", "cw_pass(cw_g)", "cw_g"};
  for (bool quick : {true, false}) {
    const std::vector<std::string> lines = printed(commands, quick);
    EXPECT_EQ(lines, std::vector<std::string>({"2 2 2", "2 2 2", "2 2 2 2 2 2", "0"})) << quick;
    expectPoolsConsistent("cw_drop");
  }
}

// A condition that is a call giving a real number: true where the number is not 0, NaN included,
// in a body (its arms) and at the console, as the truth of any other value is read.
TEST_F(ChainWalkRoutesTest, ACallGivingANumberAsACondition) {
  const std::vector<std::string> commands = {
      "cw_truth = function (f, x) -> t, if f(x), t = 1; else t = 0; end; end;",
      "[cw_truth(x -> x, 0), cw_truth(x -> x, -0), cw_truth(x -> x, nan), cw_truth(x -> x, -inf)]",
      "[cw_truth(x -> x * 1e-300, 1e-20), cw_truth(x -> x, 3), cw_truth(x -> [x, 0], 0), cw_truth(x -> [x, 1], 1)]",
      "cw_f = x -> x - 2; cw_n = 0; for k = 1:4, if cw_f(k), cw_n = cw_n + 1; end; end; cw_n"};
  for (bool quick : {true, false})
    EXPECT_EQ(printed(commands, quick), std::vector<std::string>({"0 0 1 1", "1 1 0 1", "3"})) << quick;
}

// A condition calling a function of one to three inputs with as many arguments, through a local
// (in a body) and through a global (at the console): comparisons and arithmetic lines of the
// inputs, given arguments of every kind (a computed one among them), bodies giving no number,
// nothing or an error, one of many locals, and calls with fewer or more arguments than inputs.
// Each mark says what the condition decided, or that it failed; a failure at the console shows
// its message.
TEST_F(ChainWalkRoutesTest, ConditionCallsOfEveryShapeAndArgument) {
  const std::string program =
      "global.cw_vs = 0;\n"
      "global.cw_vs = (2, -1, 0, -0, nan, inf, 3Z, 1 + 2i, \"ab\", [1, 2], [], (), (1, 2), x -> x, 2 > 1);\n"
      "global.cw_marks = 0;\n"
      "global.cw_marks = function (f, shape) -> s\n"
      "  s = \"\";\n"
      "  for k = 1:#cw_vs\n"
      "    v = cw_vs#k;\n"
      "    try\n"
      "      if shape == 1\n"
      "        if f(v), s = s + \"1\"; else s = s + \"0\"; end\n"
      "      elseif shape == 2\n"
      "        if f(v, 1), s = s + \"1\"; else s = s + \"0\"; end\n"
      "      elseif shape == 3\n"
      "        if f(3, v, v), s = s + \"1\"; else s = s + \"0\"; end\n"
      "      elseif shape == 4\n"
      "        if f(v + 0.5, k), s = s + \"1\"; else s = s + \"0\"; end\n"
      "      elseif f()\n"
      "        s = s + \"1\";\n"
      "      else\n"
      "        s = s + \"0\";\n"
      "      end\n"
      "    catch anything\n"
      "      s = s + \"e\";\n"
      "    end\n"
      "  end\n"
      "end;\n";
  const char* functions[] = {"(a, b) -> a < b",       "(a, b) -> b >= a",          "(a, b) -> a == 2",
                             "(a, b) -> 1 != b",      "(a, b, c) -> c < a",        "a -> a > 0",
                             "a -> a % 2",            "(a, b) -> a - b",           "(a, b, c) -> a * b + c",
                             "(a, b) -> [a, b] < 1",  "(a, b) -> \"no\"",          "(a, b) -> []",
                             "(a, b) -> a * [1, 2]",  "function (a, b) -> r, r = a < b; end",
                             "function (a, b) -> r, q1 = a; q2 = q1; q3 = q2; q4 = q3; q5 = q4; q6 = q5; q7 = q6; "
                             "q8 = q7; q9 = q8; q10 = q9; q11 = q10; q12 = q11; q13 = q12; q14 = q13; q15 = q14; "
                             "q16 = q15; q17 = q16; r = q17 < b; end"};
  ProgramsCompared done = compareProgramsBothWays(1, [&program] { return program; }, [&functions](const std::string& path) {
    std::vector<std::string> commands = {"run(\"" + path + "\")"};
    for (const char* f : functions) {
      const std::string fn = f;
      commands.push_back("cw_f = " + fn + "; global.cw_gf = 0; global.cw_gf = " + fn + ";");
      commands.push_back("[cw_marks(cw_f, 1), \"|\", cw_marks(cw_f, 2), \"|\", cw_marks(cw_f, 3), \"|\", "
                         "cw_marks(cw_f, 4), \"|\", cw_marks(cw_f, 5)]");
      commands.push_back("cw_s = \"\"; for k = 1:#cw_vs, if cw_gf(k - 2, 1, k), cw_s = cw_s + \"1\"; "
                         "else cw_s = cw_s + \"0\"; end; end; cw_s");
      commands.push_back("cw_c = 0; if cw_gf([1, 2], [1, 2, 3]), cw_c = 1; end; cw_c");
      commands.push_back("cw_c = 0; if cw_gf(\"ab\", 2, 1), cw_c = 1; end; cw_c");
    }
    return commands;
  });
  EXPECT_EQ(done.compared, 1);
  // The marks of a comparison of each value with 1, as the kernels compare them.
  EXPECT_EQ(printed({"cw_f = (a, b) -> a < b;", "cw_marks(cw_f, 2)"}, true), std::vector<std::string>({"011100000000000"}));
}

// The comparison a walk's condition calls, a global, redefined by the walk a few levels down,
// and replaced by an argument of the very call that calls it: each call runs the function it
// read, and every record goes back once.
TEST_F(ChainWalkRoutesTest, AConditionsFunctionReplacedMidWalk) {
  const std::vector<std::string> commands = {
      "global.cw_less = 0; global.cw_less = (a, b) -> a < b;",
      "global.cw_walk = 0; global.cw_walk = function (p) -> n, if #p == 0, n = 0; "
      "elseif cw_less(p#1, 4), if p#1 == 2, global.cw_less = (a, b) -> a > b; end; n = 1 + cw_walk(p#2); "
      "else n = cw_walk(p#2); end; end;",
      "cw_swap = function (x) -> y, global.cw_less = (a, b) -> a == b; y = x; end;",
      "cw_p = (1, (5, (2, (3, (6, (7, ()))))));",
      "cw_walk(cw_p)", "cw_walk(cw_p)", "global.cw_less = (a, b) -> a < b;",
      "cw_c = 0; if cw_less(1, cw_swap(2)), cw_c = 1; end; cw_c", "cw_c = 0; if cw_less(3, 3), cw_c = 1; end; cw_c",
      "cw_walk(cw_p)"};
  for (bool quick : {true, false}) {
    EXPECT_EQ(printed(commands, quick), std::vector<std::string>({"4", "3", "1", "1", "0"})) << quick;
    expectPoolsConsistent("cw_walk");
  }
}

// Items read from a variable of every kind by positions of every kind: a list's items, the value
// itself where it is no list, and the general route's errors for positions naming none.
TEST_F(ChainWalkRoutesTest, ItemsOfEveryKindAtEveryPosition) {
  const char* values[] = {"(1, (2, ()))", "(\"a\", [1, 2], 3)", "newlist(0)", "()", "7", "[4, 5]", "\"ab\"", "{1 => 2}"};
  const char* positions[] = {"1", "2", "3", "0", "-1", "1.5", "nan", "cw_k", "cw_k + 1", "[1, 2]", "\"1\"", "4294967297"};
  std::vector<std::vector<std::string>> cases;
  for (const char* value : values) {
    std::vector<std::string> commands = {std::string("cw_v = ") + value + "; cw_k = 2;",
                                         "cw_it = function (v, k) -> r, r = v#k; end;"};
    for (const char* position : positions) {
      commands.push_back(std::string("cw_v#") + position);
      commands.push_back(std::string("cw_it(cw_v, ") + position + ")");
    }
    commands.push_back("for cw_i = 1:2, cw_w = cw_i#1; end; [cw_w, cw_i]");
    cases.push_back(commands);
  }
  expectBothRoutesAlike(cases);
}

// An error raised by the function deep in a walk, caught by try, and the walk run again; and a
// chain longer than the recursion may go, refused with the same message both ways.
TEST_F(ChainWalkRoutesTest, ErrorsDeepInAWalk) {
  const std::string program = kCwDefine +
                              "\ncw_bad = function (x) -> t, if x == 5, t = [1, 2] * [x, 1]; else t = x > 0; end; end;\n"
                              "cw_t = 0;\n"
                              "for cw_i = 1:3\n"
                              "  try\n"
                              "    cw_t = cw_t + cw_count(cw_bad, cw_upto(1, 40));\n"
                              "  catch anything\n"
                              "    cw_t = cw_t + 1000 + cw_count(x -> x > 20, cw_upto(1, 40));\n"
                              "  end\n"
                              "end\n";
  ProgramsCompared done = compareProgramsBothWays(1, [&program] { return program; }, [](const std::string& path) {
    return std::vector<std::string>{"run(\"" + path + "\")", "cw_t",
                                                             "cw_count(x -> x > 20, cw_upto(1, 40))"};
  });
  EXPECT_EQ(done.compared, 1);
  const std::vector<std::string> deep = {kCwDefine, "cw_d = (); for k = 1:2100, cw_d = (k, cw_d); end;",
                                         "cw_count(x -> x > 0, cw_d)", "cw_show(cw_only(x -> x > 0, cw_d))",
                                         "cw_count(x -> x > 0, cw_xs)"};
  const std::vector<std::string> quick = printed(deep, true);
  EXPECT_EQ(quick, printed(deep, false));
  int refused = 0;
  for (const std::string& line : quick) refused += line.find("recursion depth is too deep") != std::string::npos;
  EXPECT_EQ(refused, 2);
}

// A comparison failing deep in an insertion sort (the sizes of two items differ), caught by try,
// and sorts by the same comparison run again: as on the general route, and every record back.
TEST_F(ChainWalkRoutesTest, AComparisonFailingDeepInASort) {
  const std::string program = kCwDefine +
                              "\ncw_lt = (a, b) -> a < b;\n"
                              "cw_t = 0;\n"
                              "for cw_i = 1:3\n"
                              "  try\n"
                              "    cw_t = cw_t + cw_count(x -> x > 1, cw_sort(cw_lt, (3, ([1, 2], ([4, 5, 6], (2, ()))))));\n"
                              "  catch anything\n"
                              "    cw_t = cw_t + 1000 + cw_count(x -> x > 1, cw_sort(cw_lt, cw_upto(1, 9)));\n"
                              "  end\n"
                              "end\n";
  ProgramsCompared done = compareProgramsBothWays(1, [&program] { return program; }, [](const std::string& path) {
    return std::vector<std::string>{"run(\"" + path + "\")", "cw_t", "cw_show(cw_sort(cw_lt, cw_xs))",
                                    "cw_sort(cw_lt, ([1, 2], ([4, 5, 6], ())))"};
  });
  EXPECT_EQ(done.compared, 1);
  EXPECT_EQ(printed({"cw_t"}, true), std::vector<std::string>({"3024"}));
}

// Stopped by the interrupt deep in an insertion sort whose condition calls the comparison: the
// total holds whole counts alone and the chain is as it was.
TEST_F(ChainWalkRoutesTest, AnInterruptMidSortLeavesWholeCounts) {
  const uint64_t polls[] = {1, 7, 2000};
  expectInterruptedBothWays(kCwDefine + " cw_t = 0;",
                            "for cw_i = 1:1e12, cw_t = cw_t + cw_count(x -> x > 0, cw_sort((a, b) -> a < b, cw_xs)); end;",
                            polls, [](const Stopped& stopped) {
                              std::vector<std::string> after = printed(
                                  {"[cw_t % 17, cw_count(x -> x > 0, cw_sort((a, b) -> a > b, cw_xs)), #cw_xs, cw_xs#2#1]"},
                                  stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"0 17 2 -6"})) << stopped.polls;
                            });
}

// Stopped by the interrupt deep in a walk or between walks: the total holds whole counts alone and
// the chain is as it was.
TEST_F(ChainWalkRoutesTest, AnInterruptLeavesWholeCounts) {
  const uint64_t polls[] = {1, 7, 2000};
  expectInterruptedBothWays(kCwDefine + " cw_t = 0;", "for cw_i = 1:1e12, cw_t = cw_t + cw_count(x -> x > 0, cw_xs); end;",
                            polls, [](const Stopped& stopped) {
                              std::vector<std::string> after =
                                  printed({"[cw_t % 17, cw_count(x -> x > 0, cw_xs), #cw_xs, cw_xs#2#1]"}, stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"0 17 2 -6"})) << stopped.polls;
                            });
}

}  // namespace
