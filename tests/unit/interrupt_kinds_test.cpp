// Ctrl-C over the kind rows of the scaling bench: each row's command, interrupted at a counted
// poll half-way through its first pass over the elements, assigns nothing, leaves its inputs as
// they were, and the console takes the next command. The rows are written by
// tools/interrupt_kinds.py.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/interrupt_rows.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"

namespace {

const ReachRow kKindInterruptRows[] = {
#include "interrupt_kinds_rows.inc"
};

class KindRowsInterruptTest : public InterruptedConsoleTest {
 protected:
  void TearDown() override {
    g_interruptPending = 0;
    runConsole("ir_K = 0; ir_K2 = 0; ir_E = 0; ir_x = 0; ir_r = 0; ir_t = 0;\n");
    InterruptedConsoleTest::TearDown();
  }
};

TEST_F(KindRowsInterruptTest, EachRowStopsAndLeavesItsInputs) {
  for (const ReachRow& row : kKindInterruptRows) {
    expectStopsWithInputsIntact(row);
    runConsole("ir_K = 0; ir_K2 = 0; ir_x = 0;\n");
  }
}

}  // namespace
