// try/catch and throw: what a try catches, when its protection ends, and errors after it.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include "core/exits.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/input.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "support/console_harness.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/extract.h"

namespace {

double tryNumber(const char* name) {
  int slot = findVarIndex(findSymbolIndex(name));
  double x = NAN;
  if (slot == NO_INDEX || !extract_RS(static_cast<Variable*>(persistent().funcvec[0]->vars->slots[slot])->value, &x))
    ADD_FAILURE() << name << " holds no number";
  return x;
}

void runTryScript(const std::string& text, const char* name = "try.vm") {
  FILE* f = tmpfile();
  fwrite(text.data(), 1, text.size(), f);
  rewind(f);
  updateCurrentFile(newStrMatCopy(name), f);
  runQueuedKeys();
}

size_t errorLines(const std::vector<std::string>& lines) {
  size_t n = 0;
  for (const std::string& l : lines)
    if (l.rfind("   Error", 0) == 0) ++n;
  return n;
}

// A command that fails at run time with "loop counter is not a positive number".
const std::string kFail = "for 0, end";

class ExecTryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetParseState();
    resetConsole();
    runConsole("r = 0; q = 0\n");
  }
  void TearDown() override {
    resetParseState();
    EXPECT_EQ(getXex(0)->trydepth, 0);
  }
};

}  // namespace

TEST_F(ExecTryTest, ARunTimeErrorInTheBodyRunsTheCatchBodySilently) {
  std::vector<std::string> out = runConsole("try\n r = 1\n " + kFail + "\n r = 5\ncatch anything\n q = 2\nend\n");
  EXPECT_EQ(tryNumber("r"), 1);
  EXPECT_EQ(tryNumber("q"), 2);
  EXPECT_EQ(errorLines(out), 0u);
  // A body that completes skips the catch body.
  runConsole("q = 0\ntry\n r = 3\ncatch anything\n q = 9\nend\n");
  EXPECT_EQ(tryNumber("r"), 3);
  EXPECT_EQ(tryNumber("q"), 0);
}

TEST_F(ExecTryTest, ThrowReachesATryOfItsKindOnly) {
  runConsole("try\n throw oops\n r = 1\ncatch oops\n q = 1\nend\n");
  EXPECT_EQ(tryNumber("r"), 0);
  EXPECT_EQ(tryNumber("q"), 1);
  runConsole("q = 0\ntry\n throw anything\ncatch anything\n q = 2\nend\n");
  EXPECT_EQ(tryNumber("q"), 2);
  // A run-time error is of kind anything: a try of another kind lets it through.
  std::vector<std::string> out = runConsole("q = 0\ntry\n " + kFail + "\ncatch oops\n q = 3\nend\n");
  EXPECT_EQ(tryNumber("q"), 0);
  EXPECT_EQ(errorLines(out), 1u);
  // A throw that no try catches ends the command with no output at all.
  out = runConsole("r = 0\nif 1, throw nobody, r = 4, end\n");
  EXPECT_EQ(tryNumber("r"), 0);
  EXPECT_EQ(errorLines(out), 0u);
  // An inner try of another kind passes a throw on to the outer one.
  runConsole("q = 0\ntry\n try\n  throw outer\n catch inner\n  q = 1\n end\ncatch outer\n q = q + 10\nend\n");
  EXPECT_EQ(tryNumber("q"), 10);
}

TEST_F(ExecTryTest, AnErrorInTheCatchBodyGoesToTheEnclosingTry) {
  runConsole("try\n try\n  " + kFail + "\n catch anything\n  r = r + 1\n  " + kFail +
             "\n end\ncatch anything\n q = q + 1\nend\n");
  EXPECT_EQ(tryNumber("r"), 1);  // the inner catch body ran once
  EXPECT_EQ(tryNumber("q"), 1);
  // With no enclosing try the catch body's error reaches the command loop.
  std::vector<std::string> out = runConsole("r = 0\ntry\n " + kFail + "\ncatch anything\n r = 1\n " + kFail + "\nend\n");
  EXPECT_EQ(tryNumber("r"), 1);
  EXPECT_EQ(errorLines(out), 1u);
}

TEST_F(ExecTryTest, ProtectionEndsWithTheBodyInTheSameCommand) {
  // Statements after a completed try are not protected by it.
  std::vector<std::string> out =
      runConsole("if 1\n try\n  r = 1\n catch anything\n  q = 1\n end\n " + kFail + "\n r = 2\nend\n");
  EXPECT_EQ(tryNumber("q"), 0);
  EXPECT_EQ(tryNumber("r"), 1);
  EXPECT_EQ(errorLines(out), 1u);
  // Leaving the body by break ends its protection too.
  out = runConsole("q = 0\nif 1\n for ti = 1:2\n  try\n   break\n  catch anything\n   q = 1\n  end\n end\n " +
                   kFail + "\nend\n");
  EXPECT_EQ(tryNumber("q"), 0);
  EXPECT_EQ(errorLines(out), 1u);
  // Continue inside a loop inside the body stays in the body: the body's error is caught.
  runConsole("q = 0; r = 0\ntry\n for ti = 1:3\n  if ti < 3, continue, end\n  r = ti\n  " + kFail +
             "\n end\ncatch anything\n q = 1\nend\n");
  EXPECT_EQ(tryNumber("r"), 3);
  EXPECT_EQ(tryNumber("q"), 1);
  // A try in a loop body protects every round afresh.
  runConsole("q = 0\nfor ti = 1:3\n try\n  " + kFail + "\n catch anything\n  q = q + 1\n end\nend\n");
  EXPECT_EQ(tryNumber("q"), 3);
}

TEST_F(ExecTryTest, InAScriptAnErrorAfterACompletedTryIsReportedAndTheScriptGoesOn) {
  runTryScript("try\n r = 1\ncatch anything\n r = 2\nend\nfor 0, end\nq = 5\n", "after.vm");
  EXPECT_EQ(tryNumber("r"), 1);
  EXPECT_EQ(tryNumber("q"), 5);
  EXPECT_TRUE(recentLinesContain("Error after.vm 6 \"0\": loop counter is not a positive number"));
}

TEST_F(ExecTryTest, AfterAnUncaughtErrorNoProtectionRemains) {
  runConsole("try\n try\n  throw deep\n catch other\n end\ncatch other2\nend\n");
  for (const char* kind : {"anything", "deep", "other", "other2"})
    EXPECT_EQ(getXex(findXexId(findSymbolIndex(kind)))->trydepth, 0) << kind;
  std::vector<std::string> out = runConsole(kFail + "\n");
  EXPECT_EQ(errorLines(out), 1u);
}
