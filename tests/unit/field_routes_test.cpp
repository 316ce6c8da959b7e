// Fields read and written in place (arithmetic over x.f, x.f = such arithmetic) print what the
// general route prints: the script of those cases passes with the doubles turned off too.
#include <gtest/gtest.h>
#include <string>
#include "runtime/frames/frame_state.h"
#include "support/console_harness.h"
#include "support/script_runner.h"
#include "support/velmo_env.h"

namespace {

class FieldRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetConsole();
  }
  void TearDown() override { frameState().g_doublesOff = false; }
};

TEST_F(FieldRoutesTest, TheFieldArithmeticScriptPrintsTheSameTheGeneralWay) {
  frameState().g_doublesOff = true;
  for (const std::string& failure : runScriptTest(std::string(VELMO_SCRIPT_TEST_DIR) + "/classes/field_arith.vm"))
    ADD_FAILURE() << failure;
}

}  // namespace
