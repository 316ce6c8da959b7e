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
