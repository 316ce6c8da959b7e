// Control flow typed at the console and read from scripts: branches, loops, switch, groups,
// errors inside loops and the interrupt.
#include <gtest/gtest.h>
#include <sys/time.h>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>
#include "runtime/exec/exec.h"
#include "core/exits.h"
#include "runtime/frames/funcstack.h"
#include "runtime/exec/routine_table.h"
#include "runtime/frames/variables.h"
#include "frontend/input.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "support/interrupt_polls.h"
#include "support/console_harness.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/extract.h"
#include "values/pools.h"

namespace {

// The command-line variable of that name, or null when the front end never met it.
Variable* loopVariable(const char* name) {
  // The lookup takes two steps, from name to symbol index and from symbol index to a slot in the
  // variables of funcvec[0]. A symbol that is known but has no variable slot gives NO_INDEX, which
  // must be caught before it is used to index the slots.
  int slot = findVarIndex(findSymbolIndex(name));
  if (slot == NO_INDEX) return nullptr;
  return static_cast<Variable*>(persistent().funcvec[0]->vars->slots[slot]);
}

// Reads the current number of a command-line variable. ADD_FAILURE records the problem without
// stopping the test, so the function still has to return something.
double loopNumber(const char* name) {
  Variable* v = loopVariable(name);
  // NaN compares false with everything, so when the variable is missing or not numeric the
  // caller's EXPECT_EQ or EXPECT_GT fails as well, instead of passing on a leftover value.
  double x = NAN;
  if (!v || !extract_RS(v->value, &x)) ADD_FAILURE() << name << " holds no number";
  return x;
}

// Runs the text as the script `name` through the command loop, then returns to the console.
void runScript(const std::string& text, const char* name = "loops.vm") {
  // A real stream is needed because the front end reads scripts from a FILE. Writing leaves the
  // position at the end, so without the rewind the reader would meet end of file at once.
  FILE* f = tmpfile();
  fwrite(text.data(), 1, text.size(), f);
  rewind(f);
  // The name given here is the one that error prefixes show, which is why a test can pass a path
  // such as dir/loops.vm and look for it in the output.
  updateCurrentFile(newStrMatCopy(name), f);
  runQueuedKeys();
}

// Matches a substring of any one line, so callers can leave out the line mark and prefix. Text
// split over two lines is not found.
bool anyLineContains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

class ExecControlTest : public ::testing::Test {
 protected:
  // Parse state is reset both here and in TearDown, so a command left half read by a failing test
  // cannot swallow the first keys of the next one.
  void SetUp() override {
    initVelmoForTests();
    resetParseState();
    resetConsole();
  }
  void TearDown() override { resetParseState(); }
};

}  // namespace

TEST_F(ExecControlTest, TheOperationTableHasAnEntryForEveryOpcodeThatRuns) {
  for (uint32_t op = 0; op < N_OPCODES; ++op) {
    // Up to OP_YIELD every opcode but OP_REV_MEMBER must have a handler. Above it just the four
    // opcodes listed here may have one. A new opcode past OP_YIELD that runs has to be added to
    // this condition.
    bool parserOnly = op == OP_REV_MEMBER || (op > OP_YIELD && op != OP_DCOLON && op != OP_IMPLIES &&
                                              op != OP_FORMAL_ARG && op != OP_OPERAND);
    EXPECT_EQ(pcOprn[op] == nullptr, parserOnly) << "opcode " << op;
  }
  // The loop above proves only that entries exist. This list pins the control and variable opcodes
  // to their exact functions, so two swapped entries are caught too.
  const std::pair<uint32_t, PcOprn> control[] = {
      {OP_CMDLIST_1, execCmdList_1}, {OP_CMDLIST_8, execCmdList_8}, {OP_CMDLIST_N, execCmdList_N},
      {OP_TGOTO, execTGoto},         {OP_FGOTO, execFGoto},         {OP_UGOTO, execUGoto},
      {OP_PREP_FOR_1A, prepFor1aBlock}, {OP_PREP_FOR_1B, prepFor1bBlock}, {OP_PREP_FOR_3, prepFor3Block},
      {OP_FOR_1A, execFor1aBlock},   {OP_FOR_1B, execFor1bBlock},   {OP_FOR_3, execFor3Block},
      {OP_SWITCH, execSwitchBlock},  {OP_TRY, execTryBlock},        {OP_THROW, throwXex},
      {OP_VAR, getTreeVariable},     {OP_COPY_VAR, copyTreeVariable}, {OP_TAKE_ADDR, takeVarAddr},
      {OP_DEREF, derefVarAddr},      {OP_PARAM, getTreeParameter},  {OP_PARENT, getParent},
  };
  for (const auto& [op, fn] : control) EXPECT_EQ(pcOprn[op], fn) << "opcode " << op;
}

TEST_F(ExecControlTest, IfElseifElseAndUnlessPickOneArm) {
  struct Case { int x; double y; };
  // 3 and -4 both fail the two tests and must reach the else arm, the negative one showing that no
  // arm is picked by sign.
  for (Case c : {Case{1, 10}, Case{2, 20}, Case{3, 30}, Case{-4, 30}}) {
    runConsole("x = " + std::to_string(c.x) + "; y = 0\n");
    runConsole("if x == 1, y = 10, elseif x == 2, y = 20, else, y = 30, end\n");
    EXPECT_EQ(loopNumber("y"), c.y) << "x = " << c.x;
  }
  // The last case left y at 30, so y is set to 0 again; finding 0 afterwards means that no arm
  // ran.
  runConsole("y = 0; if 0, y = 1, end\n");
  EXPECT_EQ(loopNumber("y"), 0);
  runConsole("y = 0; if 0, y = 1, elseif 0, y = 2, end\n");
  EXPECT_EQ(loopNumber("y"), 0);
  runConsole("y = 0; unless 0, y = 5, end\n");
  EXPECT_EQ(loopNumber("y"), 5);
  runConsole("y = 0; unless 1, y = 5, end\n");
  EXPECT_EQ(loopNumber("y"), 0);
}

TEST_F(ExecControlTest, WhileUntilAndDoLoops) {
  runConsole("k = 0; while k < 5, k = k + 1, end\n");
  EXPECT_EQ(loopNumber("k"), 5);
  // The test is false at the start, so the body must not run and k keeps its 7.
  runConsole("k = 7; while k < 5, k = k + 1, end\n");
  EXPECT_EQ(loopNumber("k"), 7);
  // An until loop runs while its condition is false: k goes 1, 2, 3 and the test k >= 3 then ends
  // it.
  runConsole("k = 0; until k >= 3, k = k + 1, end\n");
  EXPECT_EQ(loopNumber("k"), 3);
  // The body of a do loop runs once before the first test.
  runConsole("k = 10\ndo\n k = k + 1\nuntil k > 5;\n");
  // 10 already satisfies k > 5, so a loop that tested first would leave 10; the one pass makes it
  // 11.
  EXPECT_EQ(loopNumber("k"), 11);
  runConsole("k = 0\ndo\n k = k + 1\nwhile k < 4;\n");
  EXPECT_EQ(loopNumber("k"), 4);
}

TEST_F(ExecControlTest, CountingLoopsVisitTheirRangeAndLeaveTheCounterPastIt) {
  // counterAfter is the first value that failed the range test. For 1:0.5:2 the visits are 1, 1.5
  // and 2, summing to 4.5, and the counter stops at 2.5. An empty range such as 1:0 still assigns
  // the start value, so lc is 1 with no pass made.
  struct Case { const char* head; double sum, count, counterAfter; };
  const Case cases[] = {
      {"lc = 1:3", 6, 3, 4},      {"lc = 1:0", 0, 0, 1},   {"lc = 3:-1:1", 6, 3, 0},
      {"lc = 1:0.5:2", 4.5, 3, 2.5}, {"lc = 2:2", 2, 1, 3}, {"lc = 1:-1:2", 0, 0, 1},
  };
  for (const Case& c : cases) {
    runConsole(std::string("s = 0; n = 0; for ") + c.head + ", s = s + lc; n = n + 1; end\n");
    EXPECT_EQ(loopNumber("s"), c.sum) << c.head;
    EXPECT_EQ(loopNumber("n"), c.count) << c.head;
    EXPECT_EQ(loopNumber("lc"), c.counterAfter) << c.head;
  }
  // The order of the visits.
  runConsole("s = 0; for lc = 3:-1:1, s = s .* 10 + lc, end\n");
  // Each visit appends a digit: 3, then 32, then 321. The sum alone could not tell this from an
  // ascending walk, which would give 123.
  EXPECT_EQ(loopNumber("s"), 321);
}

TEST_F(ExecControlTest, RepeatLoopsRunTheTruncatedCount) {
  struct Case { const char* count; double runs; };
  // A fraction is cut, not rounded: 2.9 gives two passes.
  for (Case c : {Case{"3", 3}, Case{"2.9", 2}, Case{"1", 1}, Case{"4Z", 4}}) {
    runConsole(std::string("n = 0; for ") + c.count + ", n = n + 1, end\n");
    EXPECT_EQ(loopNumber("n"), c.runs) << c.count;
  }
  // Each of the 2 outer passes must start a fresh inner count of 3, giving 6. A count left used up
  // by the first inner loop would give 3.
  runConsole("n = 0; for 2, for 3, n = n + 1, end, end\n");
  EXPECT_EQ(loopNumber("n"), 6);
}

TEST_F(ExecControlTest, BadLoopHeadsRaiseBeforeAnythingRuns) {
  struct Case { const char* command; const char* message; };
  const Case cases[] = {
      {"for lc = 1:0:5, n = 1, end", "\"1:0:5\": invalid range step value 0"},
      {"for lc = 1:1e999, n = 1, end", "\"1:inf\": invalid range ending value inf"},
      {"for lc = 1e999 - 1e999:2, n = 1, end", "nan:2\": invalid range starting value -nan"},
      {"for lc = 1:2:1e999, n = 1, end", "\"1:2:inf\": iniiiiiivalid range ending value inf"},
      {"for 0, n = 1, end", "\"0\": loop counter is not a positive number"},
      {"for (-2.5), n = 1, end", "\"-2.5\": loop counter is not a positive number"},
      {"for \"ab\", n = 1, end", "\"ab\": loop counter is supposed to be a number, but a string given"},
  };
  for (const Case& c : cases) {
    // Both sentinels are set again for each head. If n stays 0 the body never ran, and if lc stays
    // 42 the head was rejected before the counter was assigned.
    runConsole("n = 0; lc = 42\n");
    std::vector<std::string> out = runConsole(std::string(c.command) + "\n");
    EXPECT_TRUE(anyLineContains(out, c.message)) << c.command;
    EXPECT_EQ(loopNumber("n"), 0) << c.command;
    EXPECT_EQ(loopNumber("lc"), 42) << c.command;
  }
}

TEST_F(ExecControlTest, LoopCounterKeepsItsDomainAndCopiesDoNotFollowIt) {
  runConsole("for lc = 1:3, c = lc, end\n");
  // The last pass copies 3 into c, and the step then moves lc on to 4. If c shared storage that
  // the step changes in place, it would read 4 as well.
  EXPECT_EQ(loopNumber("c"), 3);
  EXPECT_EQ(loopNumber("lc"), 4);
  EXPECT_EQ(loopVariable("lc")->domain, loopCounterDomain());
}

TEST_F(ExecControlTest, TheStepNeverChangesAValueTheCounterShares) {
  // Parsing alone is enough to give x a variable slot, which the next line needs; the command
  // itself is not run.
  ASSERT_EQ(parseCommand("x = 0").error, "");
  int xslot = findVarIndex(findSymbolIndex("x"));
  // The same check runs with a plain assignment as body and with a branch inside it, since the two
  // bodies give the loop different nodes to run.
  for (const char* loop : {"for lc = 1:11, x = 1, end", "for lc = 1:11, if x, x = 1, end, end"}) {
    ParseResult r = parseCommand(loop);
    ASSERT_EQ(r.error, "");
    PcNode* head = r.head;
    ASSERT_EQ(head->opcode, OP_PREP_FOR_1A);
    // The preparing node is run by hand first, so that the counter is set up before its value is
    // replaced below.
    head->fn(head);
    PcNode* test = head->next;
    // The counter now holds the value x holds, as a store through an address could make it.
    Value* x = linkMat(newRealScalarMat(10));
    updVar(static_cast<uint32_t>(xslot), x);
    updVar(head->value, x);
    test->fn(test);  // every pass
    EXPECT_EQ(x->rdata[0], 10) << loop;
    // The bound is 11, so stepping from 10 ends at 12. That 12 must sit in another value, because
    // the shared one is still expected to hold 10.
    EXPECT_EQ(getVarMat(head->value)->rdata[0], 12) << loop;
    EXPECT_EQ(loopNumber("x"), 1) << loop;
    EXPECT_EQ(persistent().top->pc, test->next) << loop;
    ucReleaseMat(x);
    // The node was called outside the dispatch loop, so the pc it left behind is cleared before
    // the next round parses and runs another command.
    persistent().top->pc = nullptr;
  }
}

TEST_F(ExecControlTest, BreakAndContinueLeaveTheInnermostLoop) {
  runConsole("s = 0; for lc = 1:10, if lc > 4, break, end, if lc == 2, continue, end, s = s + lc, end\n");
  // The visits that add are 1, 3 and 4, which makes 8. The continue at 2 must still step the
  // counter, and the break at 5 must leave it unstepped.
  EXPECT_EQ(loopNumber("s"), 8);
  EXPECT_EQ(loopNumber("lc"), 5);
  runConsole("s = 0; for lc = 1:3, for jc = 1:5, if jc > 2, break, end, s = s + 1, end, end\n");
  EXPECT_EQ(loopNumber("s"), 6);
  // 3 is skipped and 7 breaks, leaving 1 + 2 + 4 + 5 + 6 = 18.
  runConsole("k = 0; s = 0; while 1, k = k + 1, if k > 6, break, end, if k == 3, continue, end, s = s + k, end\n");
  EXPECT_EQ(loopNumber("s"), 18);
  runConsole("n = 0; for 5, n = n + 1, break, end\n");
  EXPECT_EQ(loopNumber("n"), 1);
}

// A counting loop runs its passes inside its own node; every way out of the body must still
// land where the dispatch loop would have gone.
TEST_F(ExecControlTest, EveryWayOutOfACountingLoopLandsWhereItShould) {
  runConsole("lf = function (n) -> y, y = 0; for lk = 1:n, y = y + lk; if y > 10, return; end; end; "
             "y = -1; end; lr = lf(3)\n");
  // 1 + 2 + 3 never passes 10, so the loop ends normally and the statement after it sets -1. With
  // 10 the sum reaches 15 at lk = 5 and the return skips that statement.
  EXPECT_EQ(loopNumber("lr"), -1);
  runConsole("lr = lf(10)\n");
  EXPECT_EQ(loopNumber("lr"), 15);
  runConsole("lg = function (n) -> y, y = 0; for lk = 1:10, if lk > n, break; end; "
             "y = y + this(lk - 1) + 1; end; end; lr = lg(4)\n");
  // The function calls itself from inside its own loop, so each frame needs its own counter. The
  // results for n = 0 to 4 are 0, 1, 3, 7 and 15.
  EXPECT_EQ(loopNumber("lr"), 15);
  runConsole("lt = 0\ntry\n for lk = 1:5, lt = lt + lk; if lk == 3, lk + [1,2] + [1;2;3]; end; end\n"
             "catch anything\n lt = -lt\nend\n");
  // The third pass adds before it fails, so lt is 6 when the catch body negates it.
  EXPECT_EQ(loopNumber("lt"), -6);
  EXPECT_EQ(getXex(0)->trydepth, 0);
  runConsole("lt = 0\nfor lk = 1:4\n try\n  if lk == 2, lk + [1,2] + [1;2;3]; end; lt = lt + lk\n"
             " catch anything\n  lt = lt * 10\n end\nend\n");
  EXPECT_EQ(loopNumber("lt"), 17);  // 1, then 10, 13, 17
  runConsole("lt = 0; lk2 = 1; while lk2 < 5, for lk = 1:lk2, lt = lt + 1; end; lk2 = lk2 + 1; end\n");
  // The inner loop is prepared anew on each outer pass and makes 1 + 2 + 3 + 4 passes.
  EXPECT_EQ(loopNumber("lt"), 10);
  runConsole("lt = 0; lk2 = 0; until lk2 >= 6, lk2 = lk2 + 1; if lk2 == 2, continue; end; "
             "if lk2 == 5, break; end; lt = lt + lk2; end\n");
  // 2 is skipped and 5 breaks before adding, which leaves 1 + 3 + 4.
  EXPECT_EQ(loopNumber("lt"), 8);
  EXPECT_EQ(loopNumber("lk2"), 5);
  runConsole("lw = function (n) -> y, y = 0; while 1, y = y + 1; if y >= n, return; end; end; end; "
             "lr = lw(3) + lw(1)\n");
  EXPECT_EQ(loopNumber("lr"), 4);
  // Returns, breaks and errors must all have popped their frames by now.
  EXPECT_EQ(getStackDepth(), 0u);
}

TEST_F(ExecControlTest, SwitchRunsTheFirstMatchingCaseOrTheDefault) {
  const std::string sw =
      "switch x\ncase 1\n y = 10\ncases [2, 3]\n y = 20\ncase 2\n y = 30\ndefault\n y = 40\nend\n";
  struct Case { int x; double y; };
  // 2 fits both the cases list and the later case 2. The result 20 shows that the first match wins
  // and that control does not fall into the next arm.
  for (Case c : {Case{1, 10}, Case{2, 20}, Case{3, 20}, Case{9, 40}}) {
    runConsole("x = " + std::to_string(c.x) + "; y = 0\n");
    runConsole(sw);
    EXPECT_EQ(loopNumber("y"), c.y) << "x = " << c.x;
  }
  runConsole("x = 5; y = 0\n");
  runConsole("switch x\ncase 1\n y = 10\nend\ny = y + 1\n");
  // With no match and no default the switch does nothing, and the statement after it must still
  // run, taking y from 0 to 1.
  EXPECT_EQ(loopNumber("y"), 1);
}

TEST_F(ExecControlTest, AGroupOfNineStatementsRunsInOrder) {
  runConsole("s = 0; s = s .* 10 + 1; s = s .* 10 + 2; s = s .* 10 + 3; s = s .* 10 + 4; "
             "s = s .* 10 + 5; s = s .* 10 + 6; s = s .* 10 + 7; s = s .* 10 + 8\n");
  // Each statement appends its own digit, so one that is skipped, repeated or run out of order
  // changes the number.
  EXPECT_EQ(loopNumber("s"), 12345678);
  runConsole("if 1, s = 1; s = s + 1; s = s + 1; s = s + 1; s = s + 1; s = s + 1; s = s + 1; "
             "s = s + 1; s = s + 1; s = s + 1, end\n");
  EXPECT_EQ(loopNumber("s"), 10);
}

TEST_F(ExecControlTest, AnErrorInsideAScriptLoopNamesTheScriptAndLineAndTheScriptGoesOn) {
  runScript("s = 0\nfor lc = 1:3\n  s = s + lc\n  for jc = 1:1e999\n  end\nend\nt = 7\n", "dir/loops.vm");
  EXPECT_TRUE(recentLinesContain("Error dir/loops.vm 4 \"1:inf\": invalid range ending value inf"));
  // The error comes in the first outer pass, after s became 1. It abandons the whole outer loop,
  // yet the script goes on at its last line, which sets t.
  EXPECT_EQ(loopNumber("s"), 1);
  EXPECT_EQ(loopNumber("t"), 7);
  EXPECT_EQ(getStackDepth(), 0u);
}

namespace {
}  // namespace

TEST_F(ExecControlTest, InterruptStopsALongLoopAndTheNextCommandRuns) {
  // The interrupt is tried after several numbers of polls, so that it lands at different points of
  // the loop.
  for (uint64_t polls : kLoopStops) {
    {
      InterruptAfterLastKey interrupt(polls);
      runConsole("k = 0; while 1, k = k + 1, end\n");
      EXPECT_TRUE(interrupt.taken()) << polls;
    }
    // A positive k shows that the loop was really running when it was stopped, not refused at the
    // start.
    EXPECT_GT(loopNumber("k"), 0) << polls;
  }
  EXPECT_EQ(getStackDepth(), 0u);
  runConsole("k = 5\n");
  EXPECT_EQ(loopNumber("k"), 5);
  // Counting loops whose body is plain statements run their passes without the dispatch loop.
  for (const char* loop : {"for lc = 1:1e15, k = k + 1, end\n", "for lc = 1:2:1e15, k = k + 1, end\n"}) {
    {
      InterruptAfterLastKey interrupt(1000);
      runConsole(loop);
      EXPECT_TRUE(interrupt.taken()) << loop;
    }
    // k starts from the 5 set above and is not reset between the two loops, so more than 5 means
    // that passes were made.
    EXPECT_GT(loopNumber("k"), 5) << loop;
    EXPECT_EQ(getStackDepth(), 0u);
  }
  // Inside a try body the interrupt ends the command; the catch body does not run.
  {
    InterruptAfterLastKey interrupt(1000);
    runConsole("c = 0\ntry\n for 2000000000, c = c, end\ncatch anything\n c = 1\nend\n");
    EXPECT_TRUE(interrupt.taken());
  }
  // The catch body would have set c to 1.
  EXPECT_EQ(loopNumber("c"), 0);
  // The try raised this depth on entry. It must be back at 0 even though the command ended in the
  // middle of the body, or a later error would still look protected.
  EXPECT_EQ(getXex(0)->trydepth, 0);
}
