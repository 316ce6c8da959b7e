// Work on big integers and sparse matrices that the user can make huge either stops on an
// interrupt or is refused before it starts, and the console keeps its variables either way.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "core/exits.h"
#include "core/symbols.h"
#include "frontend/scopes.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "support/console_harness.h"
#include "support/interrupt_polls.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"
#include "values/extract.h"

namespace {

double longNumber(const char* name) {
  int slot = findVarIndex(findSymbolIndex(name));
  if (slot == NO_INDEX) return NAN;
  auto* v = static_cast<Variable*>(persistent().funcvec[0]->vars->slots[slot]);
  double x = NAN;
  if (!v || !extract_RS(v->value, &x)) ADD_FAILURE() << name << " holds no number";
  return x;
}

bool anyLineHas(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

class LongNumbersStallTest : public InterruptedConsoleTest {
 protected:
  void SetUp() override {
    InterruptedConsoleTest::SetUp();
    runConsole("ln_keep = 17; ln_r = -1;\n");
  }
  void TearDown() override {
    g_interruptPending = 0;
    runConsole("ln_x = 0; ln_v = 0; ln_c = 0; ln_s = 0;\n");  // the big values go
    InterruptedConsoleTest::TearDown();
  }
  // The command meets the interrupt at the poll after `polls` from its start, past the few that
  // starting it makes and short of those its work makes: it ends without an error, ln_r keeps
  // -1 and the console takes the next command.
  void expectInterrupted(const std::string& command, uint64_t polls) {
    std::vector<std::string> lines;
    {
      InterruptAfterLastKey interrupt(polls);
      lines = runConsole(command + "\n");
      EXPECT_TRUE(interrupt.taken()) << command << ": the command ended before the interrupt";
    }
    EXPECT_FALSE(anyLineHas(lines, "Error")) << command;
    expectConsoleIntact(command);
  }
  // The command is refused at once with the allocator's message.
  void expectRefused(const std::string& command, const std::string& bytes) {
    std::vector<std::string> lines = runConsole(command + "\n");
    EXPECT_TRUE(anyLineHas(lines, "Attempt to allocate " + bytes + " bytes memory failed")) << command;
    expectConsoleIntact(command);
  }
  void expectConsoleIntact(const std::string& command) {
    EXPECT_EQ(getStackDepth(), 0u) << command;
    EXPECT_EQ(longNumber("ln_r"), -1) << command;
    runConsole("ln_after = ln_keep + 1;\n");
    EXPECT_EQ(longNumber("ln_after"), 18) << command;
  }
};

}  // namespace

// 3^20000000 has 31.7 million bits, just under the largest big integer: its power, the
// products of numbers half that size, the factorials of a million and the text of the power
// take seconds all together, and poll between the library's calls: the power once a bit of its
// exponent (25), the products once an element (40), the factorials once a number (12, after
// the 12 literals and their row), the text once a piece (some ninety, then the display's lines).
TEST_F(LongNumbersStallTest, BigIntegerWorkStopsOnAnInterrupt) {
  expectInterrupted("ln_r = 3L^20000000z;", 12);
  runConsole("ln_x = 3L^10000000z; ln_v = [ln_x, ln_x, ln_x, ln_x, ln_x, ln_x, ln_x, ln_x]; "
             "ln_v = [ln_v, ln_v, ln_v, ln_v, ln_v];\n");
  expectInterrupted("ln_r = ln_x * ln_v;", 20);
  expectInterrupted("ln_r = ln_v .* ln_v;", 20);
  expectInterrupted("ln_r = factorial([1000000L, 999999L, 999998L, 999997L, 999996L, 999995L, 999994L, 999993L, "
                    "999992L, 999991L, 999990L, 999989L]);",
                    20);
  runConsole("ln_x = 3L^20000000z;\n");
  expectInterrupted("ln_x", 50);
  expectInterrupted("ln_r = convert(ln_x, \"T\");", 50);
  // Left alone, text in pieces is the number's: 7^500000 has 422550 digits, runs of zeros
  // among them, and reads back as itself.
  std::vector<std::string> lines = runConsole(
      "ln_x = 7L^500000; ln_s = convert(ln_x, \"T\"); ln_c = (length(ln_s) == 422550) + (convert(ln_s, \"L\") == ln_x);\n");
  EXPECT_FALSE(anyLineHas(lines, "Error"));
  EXPECT_EQ(longNumber("ln_c"), 2);
}

// Results sized past the largest big integer, whatever would make them, are refused at once.
TEST_F(LongNumbersStallTest, HugeBigIntegersAreRefusedBeforeTheyAreComputed) {
  expectRefused("ln_r = 2L^2147483647z;", "268435457");
  expectRefused("ln_r = (-3L)^100000000z;", "19812032");
  runConsole("ln_x = 3L^20000000z;\n");
  expectRefused("ln_r = ln_x * ln_x;", "7924813");
  expectRefused("ln_r = [ln_x, 1L] * [ln_x; 1L];", "7924813");
  expectRefused("ln_r = convert(2M^1000000000, \"L\");", "125000001");
  // A greatest common divisor of long numbers takes the library a minute: they are outside
  // the domain of gcd and lcm.
  for (const char* command : {"ln_r = gcd(3L^400000, 5L);", "ln_r = lcm(7L, 3L^400000);"}) {
    EXPECT_TRUE(anyLineHas(runConsole(std::string(command) + "\n"), "argument not in domain")) << command;
    expectConsoleIntact(command);
  }
}

// The sparse product of a 4 x 2 and a 2 x 2147483647 matrix has four empty rows: it is made at
// once, whichever side is the wide one; rows of a billion columns sum their few entries.
TEST_F(LongNumbersStallTest, SparseProductsOfHugeDimensionsAreSizedByTheirEntries) {
  runConsole("ln_a = zeros(4, 2, _sparse); ln_b = zeros(2, intmax, _sparse); ln_c = ln_a * ln_b; "
             "ln_s = size(ln_c); ln_n = ln_s[2];\n");
  EXPECT_EQ(longNumber("ln_n"), 2147483647.0);
  runConsole("ln_c = ln_b' * ln_a'; ln_s = size(ln_c); ln_n = ln_s[1];\n");
  EXPECT_EQ(longNumber("ln_n"), 2147483647.0);
  runConsole("ln_b = zeros(2, 1e9, _sparse); ln_a[3, 2] = 5; ln_a[3, 1] = 2; ln_b[2, 1e9] = 7; "
             "ln_b[1, 1e9] = 3; ln_c = ln_a * ln_b; ln_n = ln_c[3, 1e9];\n");
  EXPECT_EQ(longNumber("ln_n"), 41);
  runConsole("ln_a = 0; ln_b = 0;\n");
}

// The outer product of sparse vectors of every other entry set: a hundred million entries take
// seconds and stop on an interrupt; ten billion are refused before the first.
TEST_F(LongNumbersStallTest, SparseOuterProductsStopOrAreRefused) {
  runConsole("ln_c = convert((1:20000)' % 2, \"S\"); ln_s = ln_c';\n");
  expectInterrupted("ln_r = ln_c * ln_s;", 100);  // a poll every few thousand entries
  runConsole("ln_c = convert((1:200000)' % 2, \"S\"); ln_s = ln_c';\n");
  expectRefused("ln_r = ln_c * ln_s;", "120000000000");
}
