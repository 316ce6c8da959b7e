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
