// One long command interrupted at the console: the row that names it and the check that it
// stopped, assigned nothing and left its inputs as they were. Shared by the hand-written rows and
// those the scaling bench writes.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "frontend/input.h"
#include "runtime/frames/funcstack.h"
#include "support/console_harness.h"
#include "support/interrupt_polls.h"

// One class of long work: what makes its input (fast), the command that would take many
// seconds, and a test that its input is still as it was (an expression that is 1 then).
struct ReachRow {
  const char* what;
  const char* setup;
  const char* command;
  const char* intact;
  // The polls the interrupt lets by, counted from the command's last key: more than reading,
  // starting and finishing the command make, and copying its inputs (a few tens), far fewer
  // than its work makes (thousands and more), so the stop comes from a poll inside the work.
  uint64_t afterPolls = 100;
};

// `inputsMade`: the inputs are there already, as the last row with the same set-up left them
// (checked intact after it), and are not made again.
inline void expectStopsWithInputsIntact(const ReachRow& row, bool inputsMade = false) {
  runConsole(std::string(inputsMade ? "" : row.setup) + " ir_r = -1; ir_keep = 17;\n");
  runConsole(std::string("ir_ok = ") + row.intact + ";\n");
  ASSERT_EQ(topNumber("ir_ok"), 1) << row.what << ": the check fails before the command";
  std::vector<std::string> lines;
  {
    InterruptAfterLastKey interrupt(row.afterPolls);
    lines = runConsole(std::string(row.command) + "\n");
    EXPECT_TRUE(interrupt.taken()) << row.what << ": the command ended before the interrupt";
  }
  for (const std::string& line : lines) EXPECT_EQ(line.find("Error"), std::string::npos) << row.what << ": " << line;
  EXPECT_EQ(getStackDepth(), 0u) << row.what;
  EXPECT_TRUE(readingConsole()) << row.what;
  EXPECT_EQ(topNumber("ir_r"), -1) << row.what << ": the interrupted assignment assigned";
  runConsole(std::string("ir_ok = ") + row.intact + "; ir_after = ir_keep + 1;\n");
  EXPECT_EQ(topNumber("ir_ok"), 1) << row.what << ": the input changed";
  EXPECT_EQ(topNumber("ir_after"), 18) << row.what;
}
