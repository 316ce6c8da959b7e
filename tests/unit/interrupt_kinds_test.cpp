// Ctrl-C over the kind rows of the scaling bench: each row's command at a size that runs well
// past its interrupt (half a second, or a twentieth of its time where the memory a test may take
// keeps it shorter) assigns nothing, leaves its inputs as they were, and the console takes the
// next command. The rows are written by bench/scaling.py --interrupt-test.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "frontend/input.h"
#include "runtime/frames/funcstack.h"
#include "support/console_harness.h"
#include "support/interrupt_timer.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"

namespace {

struct KindInterruptRow {
  const char* what;
  const char* setup;
  const char* command;
  const char* intact;  // an expression that is 1 while the inputs are as they were
  long afterUsec;
};

const KindInterruptRow kKindInterruptRows[] = {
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
  for (const KindInterruptRow& row : kKindInterruptRows) {
    runConsole(std::string(row.setup) + " ir_r = -1; ir_keep = 17;\n");
    runConsole(std::string("ir_ok = ") + row.intact + ";\n");
    ASSERT_EQ(topNumber("ir_ok"), 1) << row.what << ": the check fails before the command";
    std::vector<std::string> lines;
    {
      InterruptTimer timer(row.afterUsec);
      lines = runConsole(std::string(row.command) + "\n");
    }
    for (const std::string& line : lines) EXPECT_EQ(line.find("Error"), std::string::npos) << row.what << ": " << line;
    EXPECT_EQ(getStackDepth(), 0u) << row.what;
    EXPECT_TRUE(readingConsole()) << row.what;
    EXPECT_EQ(topNumber("ir_r"), -1) << row.what << ": the interrupted assignment assigned";
    runConsole(std::string("ir_ok = ") + row.intact + "; ir_after = ir_keep + 1;\n");
    EXPECT_EQ(topNumber("ir_ok"), 1) << row.what << ": the input changed";
    EXPECT_EQ(topNumber("ir_after"), 18) << row.what;
    runConsole("ir_K = 0; ir_K2 = 0; ir_x = 0;\n");
  }
}

}  // namespace
