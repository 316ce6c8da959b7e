// Each test starts where the command loop starts a command: reading the console, with no
// script pushed and no compile state left by the test before it, whatever the order.
#include <gtest/gtest.h>
#include <cstdlib>
#include "runtime/executor/bftable.h"
#include "console/dispsettings.h"
#include "core/exits.h"
#include "runtime/executor/funcstack.h"
#include "frontend/globals.h"
#include "frontend/input.h"
#include "frontend/lexer.h"
#include "frontend/scopes.h"
#include "kernels/numeric/urand.h"
#include "platform/ranlib.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

// A script that sets a builtin's parameter by name (global.max.skipnan = 1) leaves a changed copy
// in the global; the next test calls the builtin as registered.
void restoreRegisteredBuiltins() {
  for (int k = 0; k < bf_index_pi; ++k)
    if (getGv(k) != getBf(k)) updGv(k, getBf(k));
}

// Start-up seeds the generators from the clock; each test gets the same draws whatever ran
// before it, so a script whose output depends on them passes or fails every time.
void seedGenerators() {
  srand(1);
  gaussnForget();
  setall(1, 2);
}

// The display settings as start-up leaves them: each pair of entry and scalar variables shares
// one value, so a format or digit count one test assigns is not in force in the next.
void restoreDisplaySettings() {
  Matrix* format = newStrMatCopy("g");
  updGv(findGvByStr("disp_format"), format);
  updGv(findGvByStr("disp_format_scalar"), format);
  Matrix* digits = newRealScalarMat(6.0);
  updGv(findGvByStr("disp_ndigits"), digits);
  updGv(findGvByStr("disp_ndigits_scalar"), digits);
  setDispFormat('g');
  setDispFormatScalar('g');
  setDispNdigits(6);
  setDispNdigitsScalar(6);
}

class CommandStartForEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    if (!velmoStarted()) return;
    // As the command loop recovers from a failed command: no source, compile state, frame,
    // try protection or interrupt is carried into the next test.
    resetFileList();
    throwVars();
    dumpFuncStack();
    endAllTryProtection();
    g_interruptPending = 0;
    // A command left half typed would stay below every line the next test prints.
    resetConsole();
    resetTokenCount();
    restoreRegisteredBuiltins();
    restoreDisplaySettings();
    seedGenerators();
  }
};

const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CommandStartForEachTest);
  return true;
}();

}  // namespace
