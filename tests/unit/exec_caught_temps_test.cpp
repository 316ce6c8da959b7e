// A caught error frees the temporaries of the statement it ended: loops that catch an error each
// pass, with values made earlier in the failing statement still pending, run their catches and
// leave the pools as the sweep after a command expects (the checked build sees a record freed
// twice or used after its catch freed it); a value made before the try, which the statement
// around the try still holds, is never freed: a loop of more passes leaves no more records in use
// as its command ends, before the sweep after it would free what the catches kept. The memory of
// many passes is measured by bench/memory.py.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "runtime/exec/repl.h"
#include "runtime/frames/funcstack.h"
#include "support/console_harness.h"
#include "support/fake_terminal.h"
#include "support/velmo_env.h"
#include "values/pools.h"

namespace {

// Runs a loop's command and the sweep after it; the loop's catches report nothing.
void runCaughtLoop(const std::string& loopText) {
  std::vector<std::string> lines = runConsole(loopText + "\n");
  for (const std::string& l : lines) EXPECT_EQ(l.find("Error"), std::string::npos) << loopText << l;
  dumpFuncStack();
  cleanTempMats();
}

// What a statement computes before the failing part: a value of each kind the pools make.
const char* const kPending[] = {"sprintf(\"%d\", k)", "[k, k + 1] * 2", "(k, {k, 1})", "ctF(k)", "ctO.m(k)"};
// The part that fails: an operator, a builtin's refusal, an error deep in a user function, a throw.
const char* const kFailing[] = {"[1, 2] * [3, 4]", "zeros(-1, [2])", "ctE(k)", "ctT(k)"};
// The statements that hold the pending value while the failing part runs (P pending, F failing).
const char* const kStatements[] = {
    "y = {P, F};",                       // set literal
    "y = (P, F);",                       // list literal
    "y = [P, F];",                       // matrix literal
    "y = ctG(P, F);",                    // a call's arguments
    "y = sprintf(\"%s\", \"a\" + P + F);",  // text joined
    "ctO.n = {P, F};",                   // field store
    "ctH@(P) = F;",                      // table store keyed by the pending value
    "ctL.append({P, F});",               // method call's argument
    "y = P + ctG(F, P);",                // operator whose right side fails in a call
};

std::string bodyOf(const std::string& statement, const std::string& pending, const std::string& failing) {
  std::string s;
  for (char c : statement) s += c == 'P' ? pending : c == 'F' ? failing : std::string(1, c);
  return s;
}

std::string loopOf(const std::string& body, int passes) {
  return "for k = 1:" + std::to_string(passes) + "\ntry\n" + body + "\ncatch anything\nctZ = 1;\nend\nend";
}

constexpr int kPasses = 5;

// Records in use in the three pools: the values held, and temporaries not yet swept.
uint64_t caughtTestRecordsInUse() {
  uint64_t used = 0;
  auto add = [&used](PoolBucketStat s) { used += s.total - s.freeInAll; };
  for (int b = 0; b < REAL_BUCKETS; ++b) add(realPoolStat(b));
  for (int b = 0; b < GMAT_BUCKETS; ++b) add(gmatPoolStat(b));
  add(barePoolStat());
  return used;
}

// The records in use as a command ends: one step of the command loop reads and runs it, and the
// sweep that the next step begins with has not run yet.
uint64_t recordsInUseAfter(const std::string& command) {
  testTerminal().type(command + "\n");
  serviceStep();
  const uint64_t used = caughtTestRecordsInUse();
  runQueuedKeys();
  dumpFuncStack();
  cleanTempMats();
  return used;
}

// A run of the loop checks its catches, and more passes must leave no more records in use (the
// command is the loop of `passes` passes).
template <class Command>
void checkCaughtLoop(Command command) {
  runCaughtLoop(command(kPasses));
  EXPECT_EQ(recordsInUseAfter(command(3 + kPasses)), recordsInUseAfter(command(3))) << command(1);
}


const char* const kSetup =
    "ctF = function (x) -> y, y = [x, x, x]; end; ctG = function (a, b) -> y, y = {a, b}; end; "
    "ctE = function (x) -> y, t = {x, [x, 2]}; y = t#2 * [1, 2]; end; "
    "ctT = function (x) -> y, t = sprintf(\"%d\", x); throw anything; end; "
    "ctC = class\n  n = 0\n  common m = function (x) -> y, y = {x, parent.n}; end\nend; "
    "ctO = ctC.new(); ctH = {\"0\" => 0}; ctL = newlist(0); ctZ = 0\n";

TEST(CaughtErrorTemps, GeneratedLoopBodiesCatchWithValuesPending) {
  initVelmoForTests();
  resetConsole();
  runConsole(kSetup);
  for (const char* statement : kStatements)
    for (const char* pending : kPending)
      for (const char* failing : kFailing) {
        const std::string body = bodyOf(statement, pending, failing);
        checkCaughtLoop([&body](int passes) { return loopOf(body, passes); });
      }
}

// The same loop in a function body and in a try nested in another: the inner catch frees what
// its statement left, the outer try's body goes on.
TEST(CaughtErrorTemps, ALoopInAFunctionOrANestedTryCatches) {
  initVelmoForTests();
  resetConsole();
  runConsole(kSetup);
  runConsole(
      "ctR = function (n) -> y, y = 0; for k = 1:n\ntry\ny = {sprintf(\"%d\", k), [1, 2] * [3, 4]};\n"
      "catch anything\ny = y;\nend\nend\ny = k; end\n");
  const char* const kLoops[] = {
      "ctS = ctR(N)",
      "try\nfor k = 1:N\ntry\nctS = {[k, 1], ctE(k)};\ncatch anything\nctZ = 2;\nend\nend\ncatch anything\nctZ = 3;\nend",
  };
  for (const std::string shape : kLoops)
    checkCaughtLoop([&shape](int passes) {
      std::string text = shape;
      return text.replace(text.find('N'), 1, std::to_string(passes));
    });
}

// Values made before the try and pending around it survive its catch: the left side of an
// operator whose right side calls a function that catches, a loop's range, a list being built,
// an argument whose local is overwritten inside the try.
TEST(CaughtErrorTemps, AValueMadeBeforeTheTryIsNotFreedByItsCatch) {
  initVelmoForTests();
  resetConsole();
  runConsole(
      "ctK = function (x) -> y, y = 0; try\nx = 5;\ny = [x, 1] * [1, 2];\ncatch anything\ny = x + 1;\nend\nend\n");
  struct Case {
    const char* command;
    const char* shows;
  };
  const Case kCases[] = {
      {"[1, 2] + ctK([3, 4])", "    7            8"},
      {"ctA = 0; for v = 1:2, ctA = ctA + v + ctK(v * [1, 1])(1); end; ctA", "    15"},
      {"ctY = ([1, 2] * 3, ctK(0), [7, 8]); [ctY#1, ctY#2, ctY#3]", "    3            6            6            7            8"},
      {"ctK([1, 2, 3] * 2) + sum([1, 2, 3] * 2)", "    18"},
  };

  for (const Case& c : kCases) {
    std::vector<std::string> lines = runConsole(std::string(c.command) + "\n");
    for (std::string& l : lines) l.erase(l.find_last_not_of(' ') + 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.shows), lines.end()) << c.command << "\n" << testing::PrintToString(lines);
    dumpFuncStack();
    cleanTempMats();
  }
}

}  // namespace
