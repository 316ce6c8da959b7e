// Recursions down chains of pairs run in doubles: the rest of a pair, an item of the list input,
// handed to the function called by name as its record, and the empty value that ends a chain
// read as an empty list where the body only reads it.
#include <cstdint>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

// A sum down a chain, the rest handed on straight and through a local; a chain of 40 pairs.
const std::string kCcDefine =
    "global.cc_sum = 0; global.cc_sum = function (p) -> s, if #p == 0, s = 0; else s = p#1 + cc_sum(p#2); end; end; "
    "global.cc_via = 0; global.cc_via = function (p) -> s, if #p == 0, s = 0; else r = p#2; s = p#1 + cc_via(r); end; end; "
    "cc_q = (); for k = 1:40, cc_q = (k / 4, cc_q); end;";

class ConsChainBodyRoutesTest : public RouteComparisonTest {};

// Both bodies compile whole (the rest read as a record) and run in doubles down to the empty
// value, from the console and from a loop.
TEST_F(ConsChainBodyRoutesTest, TheRecursionRunsInDoubles) {
  std::string text = compiledProgramsOf({kCcDefine, "cc_sum(cc_q)", "cc_via(cc_q)"});
  EXPECT_NE(text.find("LVAL"), std::string::npos) << text;
  EXPECT_EQ(text.find("body refused"), std::string::npos) << text;
  expectAlikeInDoubles({"cc_sum(cc_q)", "cc_via(cc_q)", "cc_sum(())", "cc_via((2.5, ()))",
                        "cc_t = 0; for cc_i = 1:3, cc_t = cc_t + cc_sum(cc_q) - cc_via(cc_q#2); end; cc_t", "cc_q#1"},
                       true, kCcDefine);
}

// The rest of every kind, and the head of every kind read as a number by a callee that takes one:
// the general route's sums and errors.
TEST_F(ConsChainBodyRoutesTest, ItemsOfEveryKind) {
  const char* items[] = {"()",      "newlist(0)", "(3, ())",  "7",        "-0.0",      "nan",        "3Z",
                         "[1, 2]",  "[]",         "zeros(0, 2)", "\"\"",  "\"ab\"",    "1 + 2i",     "{v = 1}",
                         "{1 => 2}", "(a) -> a",  "sin",      "0 to 1",   "(4, 5, 6)", "cc_one"};
  const std::string define =
      kCcDefine + " cc_one = newlist(0); cc_one.append(9); "
                  "global.cc_num = function (x) -> y, y = x * 2; end; "
                  "global.cc_two = function (p) -> s, s = cc_num(p#1) + cc_num(p#2); end;";
  std::vector<std::vector<std::string>> cases;
  for (const char* item : items) {
    std::string chain = std::string("(1, (2, ") + item + "))";
    cases.push_back({define, "cc_sum(" + chain + ")", "cc_via(" + chain + ")", "cc_two((1, " + std::string(item) + "))"});
  }
  expectBothRoutesAlike(cases);
}

// The global called replaced mid-loop, by a function reading its input as a number and by one
// counting items; a body that appends to its input given the empty value or a list another
// variable holds, which stays as it was.
TEST_F(ConsChainBodyRoutesTest, ACalleeReplacedAndAListChanged) {
  expectAlikeInDoubles(
      {"cc_t = 0; for cc_i = 1:4, cc_t = cc_t + cc_sum(cc_q); if cc_i == 2, "
       "global.cc_sum = function (x) -> y, y = #x * 100; end; end; end; cc_t",
       "global.cc_sum = function (x) -> y, y = x + 1; end;", "cc_t = 0; for cc_i = 1:2, cc_t = cc_t + cc_via(cc_q); end; cc_t",
       "global.cc_via = function (x) -> y, y = x + 1; end;", "cc_via((1, (2, ())))"},
      true, kCcDefine);
  expectBothRoutesAlike({{"global.cc_grow = 0; global.cc_grow = function (p, d) -> n, if d == 0, p.append(5); n = #p; "
                          "else n = cc_grow(p#2, d - 1); end; end;",
                          "cc_l = newlist(0); cc_h = (1, cc_l); cc_grow(cc_h, 1)", "cc_h", "cc_l", "cc_grow((1, ()), 1)",
                          "cc_grow((), 0)"}});
}

// A level reads its own list again after the call below it has run on lists of its own, and a
// body walks two chains at once: the same chain twice, chains of unequal length (the shorter's
// end read for an item), a chain holding the list a lower level appends to, and an input that is
// no list at some depth.
TEST_F(ConsChainBodyRoutesTest, ListsReadAgainAfterTheCallBelow) {
  const std::string define =
      kCcDefine + " global.cc_after = 0; global.cc_after = function (p) -> s, if #p == 0, s = 0; "
                  "else s = cc_after(p#2) * 0.5 + p#1 * #p; end; end; "
                  "global.cc_zip = 0; global.cc_zip = function (p, q) -> s, if #p == 0, s = #q; "
                  "else s = p#1 * q#1 + cc_zip(p#2, q#2) - #q * p#1; end; end; "
                  "global.cc_add = 0; global.cc_add = function (p, q) -> s, if #p == 0, q.append(1); s = #q; "
                  "else s = cc_add(p#2, q) + #q * 10 + p#1; end; end; "
                  "cc_r = (); for k = 1:25, cc_r = (k * 3, cc_r); end;";
  expectAlikeInDoubles({"sprintf(\"%.17g\", cc_after(cc_q))", "sprintf(\"%.17g\", cc_zip(cc_q, cc_q))",
                        "cc_t = 0; for cc_i = 1:3, cc_t = cc_t + cc_zip(cc_r, cc_q) + cc_after(cc_r); end; cc_t",
                        "[cc_after(cc_q#2#2), cc_zip((), cc_q), cc_zip(cc_q#2, cc_r#2)]"},
                       true, define);
  expectBothRoutesAlike({{define, "cc_zip(cc_q, cc_r)", "cc_zip(cc_q, (1, (2, ())))"},
                         {define, "cc_zip((1, (2, [5, 6])), cc_q)", "cc_zip(cc_q, (1, (2, 7)))",
                          "cc_after((1, (2, {v = 1})))", "cc_after((1, (2, \"ab\")))"},
                         {define, "cc_l = newlist(0); cc_m = (1, (2, cc_l)); cc_add(cc_m, cc_l)", "cc_l",
                          "cc_add(cc_m#2, cc_l)", "#cc_l", "cc_add(cc_r, newlist(0))"}});
}

// A fold given its function as an input, the body run in doubles once per call from the console
// or a loop: two functions in turn, a function value rebound between calls, functions the doubles
// cannot run (a builtin, a partial application, one giving a text, one redefining the fold
// mid-recursion, a number), an error inside the function caught by try, and a chain deeper than
// the recursion may go, refused at the same depth both ways.
const std::string kCcFold =
    kCcDefine + " global.cc_fd = 0; global.cc_fd = function (f, a, p) -> r, if #p == 0, r = a; "
                "else r = cc_fd(f, f(a, p#1), p#2); end; end; "
                "cc_ad = function (a, b) -> c, c = a + b; end; cc_mu = function (a, b) -> c, c = a * 0.5 + b; end;";

TEST_F(ConsChainBodyRoutesTest, FunctionsGivenAsInputs) {
  expectAlikeInDoubles({"[cc_fd(cc_ad, 0, cc_q), cc_fd(cc_mu, 1, cc_q)]",
                        "cc_t = 0; for cc_i = 1:8, cc_t = cc_t * 0.5 + cc_fd(cc_ad, cc_i, cc_q) - cc_fd(cc_mu, cc_i, cc_q); "
                        "end; sprintf(\"%.17g\", cc_t)",
                        "cc_t = 0; cc_f = cc_ad; for cc_i = 1:6, cc_t = cc_t * 0.5 + cc_fd(cc_f, cc_i, cc_q); "
                        "if cc_i == 3, cc_f = (a, b) -> a - b / 2; end; end; sprintf(\"%.17g\", cc_t)",
                        "cc_fd(cc_f, 0, cc_q)"},
                       true, kCcFold);
  const std::string redefine =
      "cc_rd = function (a, b) -> c, if b == 5, global.cc_fd = function (f, a, p) -> r, r = -a; end; end; "
      "c = a + b; end;";
  expectBothRoutesAlike({{kCcFold, "cc_fd(max, 0, cc_q)", "cc_fd((a, b) -> sprintf(\"%g\", b), 0, cc_q)",
                          "cc_fd(cc_ad(., 1), 0, cc_q)", "cc_fd(7, 0, cc_q)"},
                         {kCcFold + " " + redefine, "cc_fd(cc_rd, 0, cc_q)", "cc_fd(cc_rd, 0, cc_q)"},
                         {kCcFold, "cc_d = (); for cc_k = 1:3000, cc_d = (cc_k, cc_d); end; cc_fd(cc_ad, 0, cc_d)",
                          "cc_e = (); for cc_k = 1:1000, cc_e = (cc_k, cc_e); end; cc_fd(cc_mu, 0, cc_e)"}});
  const std::string program = kCcFold +
                              "\ncc_bad = function (a, b) -> c, c = [1, 2] * [a, b]; end;\n"
                              "cc_t = 0;\n"
                              "for cc_i = 1:4\n"
                              "  try\n"
                              "    cc_t = cc_t + cc_fd(cc_bad, cc_i, cc_q);\n"
                              "  catch anything\n"
                              "    cc_t = cc_t + 1000 + cc_fd(cc_mu, cc_i, cc_q);\n"
                              "  end\n"
                              "end\n";
  ProgramsCompared done = compareProgramsBothWays(1, [&program] { return program; }, [](const std::string& path) {
    return std::vector<std::string>{"run(\"" + path + "\")", "sprintf(\"%.17g\", cc_t)"};
  });
  EXPECT_EQ(done.compared, 1);
  std::vector<std::string> deep = printed({kCcFold, "cc_d = (); for cc_k = 1:3000, cc_d = (cc_k, cc_d); end; "
                                                    "cc_fd(cc_ad, 0, cc_d)"}, true);
  EXPECT_NE(deep.empty() ? std::string::npos : deep.front().find("recursion depth is too deep"), std::string::npos)
      << (deep.empty() ? "" : deep.front());
}

// Stopped by the interrupt in a loop of sums, deep in a recursion or between calls: the total
// holds whole sums alone and the chain is as it was.
TEST_F(ConsChainBodyRoutesTest, AnInterruptLeavesWholeSums) {
  const uint64_t polls[] = {1, 5, 3000};
  expectInterruptedBothWays(kCcDefine + " cc_t = 0;", "for cc_i = 1:1e12, cc_t = cc_t + cc_sum(cc_q); end;", polls,
                            [](const Stopped& stopped) {
                              std::vector<std::string> after =
                                  printed({"[cc_t % 205, cc_sum(cc_q), #cc_q, cc_q#2#1]"}, stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"0 205 2 9.75"})) << stopped.polls;
                            });
}

}  // namespace
