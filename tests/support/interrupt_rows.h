// One long command interrupted at the console: the row that names it and the check that it
// stopped, assigned nothing and left its inputs as they were. Shared by the hand-written rows and
// those the scaling bench writes.
#pragma once
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include "frontend/input.h"
#include "runtime/frames/funcstack.h"
#include "support/console_harness.h"
#include "support/interrupt_timer.h"

// One class of long work: what makes its input (fast), the command that would take many
// seconds, and a test that its input is still as it was (an expression that is 1 then).
struct ReachRow {
  const char* what;
  const char* setup;
  const char* command;
  const char* intact;
  long afterUsec = 5000;  // when the interrupt comes
};

// The interrupt comes 5 ms into the command (or as the row says), well before its work could end.
inline void expectStopsWithInputsIntact(const ReachRow& row) {
  runConsole(std::string(row.setup) + " ir_r = -1; ir_keep = 17;\n");
  runConsole(std::string("ir_ok = ") + row.intact + ";\n");
  ASSERT_EQ(topNumber("ir_ok"), 1) << row.what << ": the check fails before the command";
  // The clock starts as the command's last key is read: the sweep before a command and the
  // reading of its keys take no part of the time (the checked build sweeps every record then,
  // and a Ctrl-C while a key is read takes that key).
  std::vector<std::string> lines;
  {
    std::optional<InterruptTimer> timer;
    testTerminal().onLastKey = [&] { timer.emplace(row.afterUsec); };
    lines = runConsole(std::string(row.command) + "\n");
    testTerminal().onLastKey = nullptr;
  }
  for (const std::string& line : lines) EXPECT_EQ(line.find("Error"), std::string::npos) << row.what << ": " << line;
  EXPECT_EQ(getStackDepth(), 0u) << row.what;
  EXPECT_TRUE(readingConsole()) << row.what;
  EXPECT_EQ(topNumber("ir_r"), -1) << row.what << ": the interrupted assignment assigned";
  runConsole(std::string("ir_ok = ") + row.intact + "; ir_after = ir_keep + 1;\n");
  EXPECT_EQ(topNumber("ir_ok"), 1) << row.what << ": the input changed";
  EXPECT_EQ(topNumber("ir_after"), 18) << row.what;
}
