// A method that changes its receiver prints the same and leaves the same fields whether the
// receiver is a local held alone (changed where it stands) or goes through the protocol that
// copies a shared receiver and re-tests a domain afterwards: errors inside the method, fields
// changing kind, recursion, the recursion limit, a method that replaces its receiver's place
// and an interrupt included.
#include <gtest/gtest.h>
#include <cmath>
#include <regex>
#include <string>
#include <vector>
#include "core/symbols.h"
#include "frontend/scopes.h"
#include "runtime/frames/frame_state.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "support/console_harness.h"
#include "support/interrupt_timer.h"
#include "support/velmo_env.h"
#include "values/extract.h"
#include "values/matrix.h"

namespace {

const char* const kClass =
    "McC = class\n"
    "  x = 0\n"
    "  n = 0\n"
    "  common bump = function (d) -> r\n"
    "    parent.x = parent.x + d;\n"
    "    parent.n = parent.n + 1;\n"
    "    r = parent.x;\n"
    "  end\n"
    "  common fail = function () -> r\n"
    "    parent.x = parent.x + 1;\n"
    "    r = parent.x + [1, 2] + [1, 2, 3];\n"
    "  end\n"
    "  common kind = function (v) -> r\n"
    "    parent.x = v;\n"
    "    r = parent.x;\n"
    "  end\n"
    "  common down = function (k) -> r\n"
    "    parent.n = parent.n + 1;\n"
    "    if k > 0\n"
    "      r = parent.down(k - 1) + k;\n"
    "    else\n"
    "      r = parent.n;\n"
    "    end\n"
    "  end\n"
    "  common deep = function () -> r\n"
    "    parent.n = parent.n + 1;\n"
    "    r = parent.deep();\n"
    "  end\n"
    "  common swap = function (a) -> r\n"
    "    a>> = 0;\n"
    "    parent.x = 5;\n"
    "    r = parent.x;\n"
    "  end\n"
    "  common spin = function () -> r\n"
    "    while 1\n"
    "      parent.n = parent.n + 1;\n"
    "    end\n"
    "    r = 0;\n"
    "  end\n"
    "end;\n";

// The three ways a receiver is held: alone in a local, in a local with a domain, in a local
// beside a second holder. P names the receiver and Q a second object or that second holder.
struct Receivers {
  const char* declare;
  const char* p;
  const char* q;
};
const Receivers kReceivers[] = {
    {"mc_a = McC.new(); mc_a2 = McC.new();\n", "mc_a", "mc_a2"},
    {"mc_any = function (o) -> r, r = 1; end; mc_d = McC.new() in mc_any; mc_d2 = McC.new();\n", "mc_d",
     "mc_d2"},
    {"mc_s = McC.new(); mc_s2 = mc_s;\n", "mc_s", "mc_s2"},
};

// The command with P and Q replaced by the receiver's names.
std::string named(std::string command, const Receivers& r) {
  for (size_t i = 0; i < command.size(); ++i) {
    if (command[i] == 'P') command.replace(i, 1, r.p);
    else if (command[i] == 'Q') command.replace(i, 1, r.q);
  }
  return command;
}

class MemberCallRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetToCommandStart();
    resetConsole();
    runConsole(kClass);
  }
  void TearDown() override { resetToCommandStart(); }

  // The lines the commands print, with the console's line numbers in error messages left out.
  static std::vector<std::string> printed(const std::vector<std::string>& commands, const Receivers& r) {
    std::vector<std::string> typed;
    for (const std::string& c : commands) typed.push_back(named(c, r));
    return outputsWithoutLineNumbers(typed, true);
  }
};

TEST_F(MemberCallRoutesTest, EveryWayOfHoldingTheReceiverPrintsTheSame) {
  const std::vector<std::string> commands = {
      "P.bump(2)",
      "P.bump(0.5)",
      // An error inside the method keeps the change it made before the error.
      "P.fail()",
      "(P.x, P.n)",
      // A field changes kind, and the next change meets the new kind.
      "P.kind(\"text\")",
      "P.bump(1)",
      "P.kind([1, 2; 3, 4])",
      "P.bump(1)",
      "P.kind(1:3)",
      "P.bump(1)",
      "P.x",
      // Recursion through the receiver, then to the recursion limit.
      "P.down(4)",
      "P.n",
      "P.deep()",
      "P.n > 100",
      "P.x",
      // The method replaces the receiver's place through an address, and goes on with the
      // record it was called on.
      "mc_ad =>> P; P.swap(mc_ad)",
      "P",
      "(Q.x, Q.n)",
  };
  std::vector<std::string> reference;
  for (const Receivers& r : kReceivers) {
    runConsole(r.declare);
    std::vector<std::string> got = printed(commands, r);
    EXPECT_EQ(getStackDepth(), 0u);
    if (reference.empty()) reference = got;
    EXPECT_EQ(got, reference) << r.declare;
  }
  // The reference itself: the change before the error stayed, the recursion limit was met, the
  // method went on with its record after its place was replaced, and a second holder of the
  // receiver shares nothing the method changed.
  std::string text;
  for (const std::string& line : reference) text += line + "\n";
  EXPECT_NE(text.find("(3.5, 2)"), std::string::npos) << text;
  EXPECT_NE(text.find("recursion"), std::string::npos) << text;
  EXPECT_NE(text.find("\n5\n0\n(0, 0)\n"), std::string::npos) << text;
}

// Stopped by the interrupt inside the method, the receiver keeps the changes made so far and
// its second holder none of them.
TEST_F(MemberCallRoutesTest, AnInterruptedMethodLeavesItsReceiverChangedSoFar) {
  for (const Receivers& r : kReceivers) {
    runConsole(r.declare);
    {
      InterruptTimer timer(50000);
      runConsole(named("P.spin();\n", r));
    }
    EXPECT_EQ(getStackDepth(), 0u);
    runConsole(named("mc_pn = P.n; mc_qn = Q.n;\n", r));
    EXPECT_GT(topNumber("mc_pn"), 0) << r.declare;
    EXPECT_EQ(topNumber("mc_qn"), 0) << r.declare;
  }
}

}  // namespace
