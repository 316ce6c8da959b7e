// The interpreter's reset: whatever a session changed, the console then answers as a fresh start.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "console/editor.h"
#include "console/terminal.h"
#include "console/window_rows.h"
#include "startup/session.h"
#include "support/console_harness.h"
#include "support/session_reset.h"
#include "support/test_directory.h"
#include "support/velmo_env.h"

namespace {

// What a fresh start shows: draws of both generators, the display and multiprecision settings,
// a builtin, the path list, names never assigned, and a name free to take any value.
const std::vector<std::string> kResetProbes = {
    "rand(1, 3)",
    "gauss(2)",
    "[1/3, 2500]",
    "2/3",
    "(global.disp_format, global.disp_ndigits_scalar, global.mpf_ndigits)",
    "sin(1)",
    "max([1, nan])",
    "length(libpaths)",
    "rst_v",
    "global.rst_g",
    "rst_k = \"text\"",
    "RstC",
};

// Every kind of change a session makes to what the probes read.
const char* const kResetChanges =
    "rst_v = 5; global.rst_g = 7; for rst_k = 1:2, end; RstC = class\n x = 1\nend;\n"
    "global.disp_format = \"e\"; global.disp_ndigits_scalar = 12; global.mpf_ndigits = 256;\n"
    "global.sin = cos; global.max.skipnan = 1; global.libpaths = (\"a\", \"b\", \"c\");\n"
    "rand(5); gauss(3);\n";

// The lines each probe prints, probe by probe.
std::vector<std::vector<std::string>> resetProbeOutputs() {
  std::vector<std::vector<std::string>> all;
  for (const std::string& probe : kResetProbes) all.push_back(outputsWithoutLineNumbers({probe}));
  return all;
}

TEST(InterpreterReset, TheConsoleAnswersAsAFreshStartWhateverTheSessionChanged) {
  initVelmoForTests();
  resetToCommandStart();
  auto fresh = resetProbeOutputs();
  resetToCommandStart();
  runConsole(kResetChanges);
  auto changed = resetProbeOutputs();
  resetToCommandStart();
  // The buffer holds the new prompt alone.
  EXPECT_LE(bufferLines().size(), 2u);
  auto again = resetProbeOutputs();
  for (size_t i = 0; i < kResetProbes.size(); ++i) {
    EXPECT_EQ(again[i], fresh[i]) << kResetProbes[i];
    // Each probe sees the session's change, so each part of the reset is checked above.
    EXPECT_NE(changed[i], fresh[i]) << kResetProbes[i];
  }
}

// with runs a file only when it changed since it last ran; a reset forgets what ran, so an
// unchanged file runs again as in a fresh session.
TEST(InterpreterReset, WithRunsAgainAFileTheSessionRan) {
  initVelmoForTests();
  resetToCommandStart();
  std::ofstream(testDir() + "/rst_with.vm") << "disp(\"rst ran\");\n";
  const std::string with = "with(\"" + testDir() + "/rst_with.vm\")";
  EXPECT_EQ(commandOutput(with, true), (std::vector<std::string>{"rst ran"}));
  EXPECT_EQ(commandOutput(with, true), (std::vector<std::string>{}));
  resetToCommandStart();
  EXPECT_EQ(commandOutput(with, true), (std::vector<std::string>{"rst ran"}));
}

// The rows last drawn showed lines a reset empties or lets go; were they still taken for the
// window's rows, a redraw of the current line alone would leave the session's rows on the
// terminal. After a reset the first drawing is whole, even when the buffer's last line stayed
// where the window last had it.
TEST(InterpreterReset, TheFirstDrawingAfterAResetIsWhole) {
  initVelmoForTests();
  resetToCommandStart();
  runConsole("rst_rows = 1:3\n");
  resetConsole();
  ASSERT_FALSE(windowMoved());
  resetInterpreter();
  EXPECT_TRUE(windowMoved());
  resetConsole();
  EXPECT_FALSE(windowMoved());
}

// A fresh session has typed nothing: Up at the first prompt after a reset recalls none of the
// commands typed before it, and the commands typed after it are recalled as usual.
TEST(InterpreterReset, TheHistoryStartsEmpty) {
  initVelmoForTests();
  resetToCommandStart();
  runConsole("rst_h = 1\n");
  EXPECT_EQ(runKeyLoop(KeySeq().key(KEY_CODE_UP)), (std::vector<std::string>{">> rst_h = 1"}));
  resetToCommandStart();
  EXPECT_EQ(runKeyLoop(KeySeq().key(KEY_CODE_UP)), (std::vector<std::string>{">> "}));
  resetToCommandStart();
  runConsole("rst_h = 2\n");
  EXPECT_EQ(runKeyLoop(KeySeq().key(KEY_CODE_UP)), (std::vector<std::string>{">> rst_h = 2"}));
  resetToCommandStart();
}

}  // namespace
