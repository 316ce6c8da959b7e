// Each test starts where the command loop starts a command: reading the console, with no
// script pushed and no compile state left by the test before it, whatever the order.
#include <gtest/gtest.h>
#include "core/exits.h"
#include "executor/funcstack.h"
#include "frontend/input.h"
#include "frontend/scopes.h"
#include "support/velmo_env.h"

namespace {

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
  }
};

const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CommandStartForEachTest);
  return true;
}();

}  // namespace
