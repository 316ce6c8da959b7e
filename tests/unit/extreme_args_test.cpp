// Every builtin called with extreme arguments (sizes past any matrix, the largest 32-bit
// integer, a negative size, NaN, infinity, ten million numbers, a list, a set, a function, an
// object) with Ctrl-C raised some polls in: each call returns, refuses with its message, or stops,
// and in every case the console takes the next command, the inputs are as they were and a call
// that did not return assigned nothing. The rows are written by tools/extreme_args.py.
//
// CI runs every kStride-th row. VELMO_EXTREME_ROWS=i/n runs the i-th of n chunks of every row
// (=ci the rows CI runs) and prints one line per call (its time, the growth of the process's peak memory and how it ended),
// which bench/extreme_args.py runs chunk by chunk and sums up.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "frontend/input.h"
#include "runtime/frames/funcstack.h"
#include "support/console_harness.h"
#include "support/interrupt_polls.h"
#include "support/velmo_env.h"

namespace {

struct ExtremeCall {
  const char* builtin;
  const char* args;
};

const ExtremeCall kExtremeCalls[] = {
#include "extreme_args_rows.inc"
};

// The slice CI runs: a few hundred calls, spread over every builtin's rows.
constexpr size_t kStride = 23;
// Polls let by before Ctrl-C: past reading and starting the command, early in any long work.
constexpr uint64_t kPollsBeforeStop = 200;

// The peak resident memory of the process in kB, and its reset to what is resident now.
long peakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}
void resetPeak() {
  std::ofstream refs("/proc/self/clear_refs");
  refs << "5";
}

class ExtremeArgsTest : public InterruptedConsoleTest {
 protected:
  void SetUp() override {
    InterruptedConsoleTest::SetUp();
    runConsole(
        "ea_vec = rand(1, 10000000); ea_v7 = ea_vec[7]; ea_list = (1, 2, 3); ea_set = to_set([1, 2, 3]); "
        "ea_fn = x -> x + 1; ea_obj = {a = 1, b = 2};\n");
  }
  void TearDown() override {
    g_interruptPending = 0;
    runConsole("ea_vec = 0; ea_r = 0;\n");
    InterruptedConsoleTest::TearDown();
  }

  // One call: how it ended ("returned", "refused" or "stopped"), with the checks that hold for all.
  std::string runCall(const ExtremeCall& call, std::string* firstError) {
    const std::string command = std::string("ea_r = ") + call.builtin + "(" + call.args + ");";
    runConsole("ea_r = -1;\n");
    std::vector<std::string> lines;
    bool stopped;
    {
      InterruptAfterLastKey interrupt(kPollsBeforeStop);
      lines = runConsole(command + "\n");
      stopped = interrupt.taken();
    }
    bool refused = false;
    for (const std::string& line : lines)
      if (line.find("Error") != std::string::npos || line.find("Attempt to allocate") != std::string::npos) {
        if (!refused && firstError) *firstError = line;
        refused = true;
      }
    EXPECT_EQ(getStackDepth(), 0u) << command;
    EXPECT_TRUE(readingConsole()) << command;
    runConsole("ea_ok = length(ea_vec) == 10000000 && ea_vec[7] == ea_v7 && length(ea_list) == 3 && "
               "length(ea_set) == 3 && ea_fn(1) == 2 && ea_obj.b == 2;\n");
    EXPECT_EQ(topNumber("ea_ok"), 1) << command << ": an input changed";
    if (stopped || refused) {
      runConsole("ea_unset = ea_r == -1;\n");
      EXPECT_EQ(topNumber("ea_unset"), 1) << command << ": assigned though it " << (stopped ? "stopped" : "failed");
    }
    return stopped ? "stopped" : refused ? "refused" : "returned";
  }
};

// Which rows this run takes: a chunk of all of them, or CI's slice.
std::vector<size_t> chosenRows(bool* report) {
  const size_t total = sizeof kExtremeCalls / sizeof kExtremeCalls[0];
  std::vector<size_t> rows;
  size_t i = 0, n = 0;
  const char* chunk = std::getenv("VELMO_EXTREME_ROWS");
  const bool all = chunk && std::sscanf(chunk, "%zu/%zu", &i, &n) == 2 && n > 0 && i < n;
  *report = chunk != nullptr;  // "ci": CI's slice, reported
  for (size_t k = 0; k < total; ++k)
    if (all ? k * n / total == i : k % kStride == 0) rows.push_back(k);
  return rows;
}

TEST_F(ExtremeArgsTest, EveryCallReturnsRefusesOrStops) {
  bool report = false;
  for (size_t k : chosenRows(&report)) {
    const ExtremeCall& call = kExtremeCalls[k];
    std::string error;
    resetPeak();
    const long before = peakKb();
    const auto start = std::chrono::steady_clock::now();
    std::string outcome = runCall(call, &error);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (report)
      std::printf("extreme\t%zu\t%s(%s)\t%.1f ms\t%ld MB\t%s\t%s\n", k, call.builtin, call.args, ms,
                  (peakKb() - before) / 1024, outcome.c_str(), error.c_str());
    if (report) std::fflush(stdout);  // a chunk cut off by the bench's timeout shows how far it got
    // The next call starts from the screen and pools of a fresh command.
    runConsole("ea_r = 0;\n");
  }
}

}  // namespace
