// A std::bad_alloc that escapes a command (a library or container request that failed) is
// the allocation error at the command loop and in a try block, and the variables stay.
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>
#include "runtime/arith/kinds_past_numbers.h"
#include "core/exits.h"
#include "support/console_harness.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"

namespace {

Value* failingOperator(Value*, int, Value*, PcNode*) { throw std::bad_alloc(); }

size_t linesWith(const std::vector<std::string>& lines, const std::string& text) {
  size_t n = 0;
  for (const std::string& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

class ReplBadAllocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetParseState();
    resetConsole();
    registered_ = arithHooks;
    runConsole("baC = class\n v = 1\n common _sum = function (u) -> y, y = parent.v + u; end\nend\n");
    runConsole("bao = baC.new(); bak = [1, 2]; baq = 0\n");
    arithHooks.callObjOperator = failingOperator;
  }
  void TearDown() override {
    arithHooks = registered_;
    resetParseState();
    EXPECT_EQ(getXex(0)->trydepth, 0);
  }
  ArithHooks registered_{};
};

}  // namespace

TEST_F(ReplBadAllocTest, AtTheCommandLoopItIsTheAllocationErrorAndTheConsoleGoesOn) {
  std::vector<std::string> out = runConsole("bak = bao + 1\n");
  // The request's size is not known here: the message gives none (it once gave 2^63 - 1 bytes).
  EXPECT_EQ(linesWith(out, "Attempt to allocate memory failed"), 1u);
  EXPECT_EQ(linesWith(out, "bytes"), 0u);
  out = runConsole("bak\n");
  EXPECT_EQ(linesWith(out, "Error"), 0u);
  EXPECT_EQ(linesWith(out, "1            2"), 1u);
}

TEST_F(ReplBadAllocTest, ATryOfAnyErrorCatchesItSilently) {
  std::vector<std::string> out = runConsole("try\n bak = bao + 1\ncatch anything\n baq = 2\nend\n");
  EXPECT_EQ(linesWith(out, "Error"), 0u);
  out = runConsole("[baq, bak]\n");
  EXPECT_EQ(linesWith(out, "Error"), 0u);
  EXPECT_EQ(linesWith(out, "2            1            2"), 1u);
  // A try of another kind lets it through to the command loop.
  out = runConsole("try\n bak = bao + 1\ncatch oops\n baq = 3\nend\n");
  EXPECT_EQ(linesWith(out, "Attempt to allocate"), 1u);
}
