// A method that changes its receiver prints the same and leaves the same fields whether the
// receiver is a local held alone (changed where it stands) or goes through the protocol that
// copies a shared receiver and re-tests a domain afterwards: errors inside the method, fields
// changing kind, recursion, the recursion limit, a method that replaces its receiver's place
// and an interrupt included; and methods called in loops print the same whether the loop runs
// in doubles or node by node.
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
#include "support/interrupt_polls.h"
#include "support/route_comparison.h"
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
    "  common bump2 = function (d) -> (r, m)\n"
    "    parent.x = parent.x + d;\n"
    "    parent.n = parent.n + 1;\n"
    "    r = parent.x;\n"
    "    m = parent.n;\n"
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
    {"mcr_s = McC.new(); mc_s2 = mcr_s;\n", "mcr_s", "mc_s2"},
};

// The command with P and Q replaced by the receiver's names.
std::string named(std::string command, const Receivers& r) {
  for (size_t i = 0; i < command.size(); ++i) {
    if (command[i] == 'P') command.replace(i, 1, r.p);
    else if (command[i] == 'Q') command.replace(i, 1, r.q);
  }
  return command;
}

class MemberCallRoutesTest : public RouteComparisonTest {
 protected:
  void SetUp() override {
    RouteComparisonTest::SetUp();
    runConsole(kClass);
  }

  using RouteComparisonTest::printed;
  // The lines the commands print, with the receiver's names put in and the console's line
  // numbers in error messages left out.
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
    interruptedOn(true, named("P.spin();", r), 1000);
    runConsole(named("mc_pn = P.n; mc_qn = Q.n;\n", r));
    EXPECT_GT(topNumber("mc_pn"), 0) << r.declare;
    EXPECT_EQ(topNumber("mc_qn"), 0) << r.declare;
  }
}

// Classes whose methods loops call: fields of every access, a domain, a validator, a subclass
// that overrides a method and a field, methods that call a global (defined first: the class
// reads its name) or cannot run in doubles.
const char* const kLoopClasses =
    "global.mc_gf = function (a) -> y, y = a * 2; end;\n"
    "McL = class\n"
    "  x = 0\n"
    "  v = 1\n"
    "  hits = 0\n"
    "  private p = 2\n"
    "  readonly r = 3\n"
    "  common step = function (dt) -> r\n"
    "    parent.x = parent.x + parent.v * dt;\n"
    "    if parent.x > 10 || parent.x < 0\n"
    "      parent.v = -parent.v;\n"
    "      parent.hits = parent.hits + 1;\n"
    "    end\n"
    "    r = parent.x;\n"
    "  end\n"
    "  common energy = function () -> e\n"
    "    e = 0.5 * parent.v * parent.v;\n"
    "  end\n"
    "  common hidden = function (k) -> y\n"
    "    parent.p = parent.p * k + parent.r;\n"
    "    y = parent.p;\n"
    "  end\n"
    "  common both = function (a, b, c) -> y\n"
    "    y = a * parent.x + b * parent.v - c;\n"
    "  end\n"
    "  common viaGlobal = function (a) -> y\n"
    "    y = mc_gf(a) + parent.v;\n"
    "  end\n"
    "  common extra = function () -> y\n"
    "    y = parent.more + 1;\n"
    "  end\n"
    "  common rec = function (n) -> y\n"
    "    if n > 0\n"
    "      y = this(n - 1) + parent.v;\n"
    "    else\n"
    "      y = parent.v;\n"
    "    end\n"
    "  end\n"
    "  common tag = function (k) -> y\n"
    "    if k == 3\n"
    "      parent.x = \"text\";\n"
    "    end\n"
    "    y = k;\n"
    "  end\n"
    "  common pair = function (d) -> (a, b)\n"
    "    parent.x = parent.x + d;\n"
    "    a = parent.x;\n"
    "    b = parent.x * parent.v - d;\n"
    "  end\n"
    "  common half = function (d) -> (a, b)\n"
    "    a = d / 2;\n"
    "    if d > 2\n"
    "      b = parent.v;\n"
    "    end\n"
    "  end\n"
    "end;\n"
    "McS = class\n"
    "  base = McL\n"
    "  private p = 7\n"
    "  y = 5\n"
    "  common energy = function () -> e\n"
    "    e = parent.y * parent.v;\n"
    "  end\n"
    "end;\n"
    "McD = class\n"
    "  d = 0 in (0 to 10)\n"
    "  common push = function (k) -> y\n"
    "    parent.d = parent.d + k;\n"
    "    y = parent.d;\n"
    "  end\n"
    "end;\n"
    "McV = class\n"
    "  x = 0\n"
    "  common validate = function () -> ok, ok = parent.x < 7; end\n"
    "  common grow = function (k) -> y\n"
    "    parent.x = parent.x + k;\n"
    "    y = parent.x;\n"
    "  end\n"
    "end;\n"
    "mc_anyl = function (o) -> r, r = 1; end; mc_dl = McL.new() in mc_anyl;\n";

// Methods called in loops print the same and leave the same receivers, fields and variables
// whether the loop runs in doubles or node by node: fields of every access, receivers shared,
// with a domain or of another kind, fields of another kind, a domain or a validator to test,
// a stop after a method wrote its receiver, a method that gives up, the depth limit.
TEST_F(MemberCallRoutesTest, MethodsCalledInLoopsPrintWhatTheGeneralRoutePrints) {
  runConsole(kLoopClasses);
  const std::vector<std::vector<std::string>> cases = {
      // The particle: fields read and written, a bounce, a call of no arguments, private and
      // readonly fields; the class's defaults and a literal stored in a field stay as they were.
      {"mc_set = function (o) -> r, r = o; r.v = 0.7; end; mc_p = mc_set(McL.new()); mc_acc = 0; "
       "for mc_i = 1:300, mc_acc = mc_acc + mc_p.step(0.1) + mc_p.energy(); end; [mc_acc, mc_p.x, mc_p.v, mc_p.hits, mc_i]",
       "mcr_q = mc_set(McL.new()); mc_z = McL.new(); (mcr_q.x, mcr_q.v, mcr_q.hits, mc_z.x, mc_z.v)",
       "mcr_s = 0; for mc_i = 1:5, mcr_s = mcr_s + mc_p.hidden(mc_i) + mc_p.both(mc_i, 2, 0.5); end; [mcr_s, mc_p.hidden(1)]",
       "mc_p.p", "mc_p.r",
       // Methods called for what they change: the value goes to ans at the command line and
       // nowhere inside a function; a receiver held by ans too.
       "mc_p = McL.new(); for mc_i = 1:25, mc_p.step(1); end; (mc_p.x, mc_p.hits, ans)",
       "mc_mv = function (o, n) -> r, for k = 1:n, o.step(1); end; r = o.x; end; mc_mv(McL.new(), 25)",
       "mc_p = McL.new(); [mc_mv(mc_p, 25), mc_p.x]",
       "mc_p; for mc_i = 1:3, mc_p.step(1); end; (mc_p.x, ans)"},
      // Receivers held twice: the method that writes goes the general way and the second
      // holder keeps its value; a field's record held elsewhere keeps its value too.
      {"mc_p = McL.new(); mc_p2 = mc_p; mc_y = mc_p.x; for mc_i = 1:50, mcr_s = mc_p.step(0.5); end; (mc_p.x, mc_p2.x, mc_y, mcr_s)",
       "mc_p = McL.new(); mc_y = mc_p.x; mc_p3 = mc_p; mc_p3.v = 2; for mc_i = 1:50, "
       "mcr_s = mc_p.step(0.5) + mc_p3.step(0.25); end; (mc_p.x, mc_p3.x, mc_y, mc_p.hits, mc_p3.hits)", "mc_z = McL.new(); mc_z.x",
       "mc_p2 = mc_p; mcr_s = 0; for mc_i = 1:4, mcr_s = mcr_s + mc_p.energy() + mc_p2.energy(); end; mcr_s",
       "mc_dl.x = 0; mc_dl.v = 1; mc_dl.hits = 0; for mc_i = 1:3, mcr_s = mc_dl.step(4); end; (mc_dl.x, mc_dl.hits)",
       "mcr_s = 0; for mc_i = 1:3, mcr_s = mcr_s + mc_p.energy(); mc_p = 5; end", "[mcr_s, mc_i]",
       // Shared or replaced part way through the loop.
       "mc_p = McL.new(); for mc_i = 1:5, mcr_s = mc_p.step(1); if mc_i == 3, mcr_q = mc_p; end; end; (mc_p.x, mcr_q.x)",
       "for mc_i = 1:4, mcr_s = mc_p.step(1); if mc_i == 2, mc_p = McS.new(); end; end; (mc_p.x, mcr_s)"},
      // Fields and receivers of other kinds, a field the class does not have, a method that
      // sets a field to text part way, arguments the method does not take, a method that calls
      // `this`, which runs without the receiver.
      {"mc_p = McL.new(); mc_p.x = 1Z; for mc_i = 1:3, mcr_s = mc_p.step(1); end; (mc_p.x, mcr_s)",
       "mc_p.x = 0; for mc_i = 1:5, mcr_s = mc_p.step(1); mcr_t = mc_p.tag(mc_i); end", "(mc_p.x, mc_i, mcr_s)",
       "mc_p = McL.new(); for mc_i = 1:2, mcr_s = mc_p.extra(); end", "mc_p.more = 4; for mc_i = 1:2, mcr_s = mc_p.extra(); end; mcr_s",
       "for mc_i = 1:2, mcr_s = mc_p.energy(1); end", "for mc_i = 1:2, mcr_s = mc_p.step(); end",
       "for mc_i = 1:2, mcr_s = mc_p.rec(mc_i - 1); end; mcr_s", "mc_i",
       "mc_n = 3; for mc_i = 1:2, mcr_s = mc_n.step(1); end", "mc_l = (1, 2); for mc_i = 1:2, mcr_s = mc_l.step(1); end"},
      // A subclass: its own energy, a private field of its own that the inherited method may not
      // reach, inherited fields; a domain and a validator met part way.
      {"mc_b = McS.new(); mcr_s = 0; for mc_i = 1:20, mcr_s = mcr_s + mc_b.step(1) + mc_b.energy(); end; [mcr_s, mc_b.x, mc_b.hits]",
       "for mc_i = 1:2, mcr_s = mc_b.hidden(2); end", "mc_i",
       "mc_e = McD.new(); for mc_i = 1:5, mcr_s = mc_e.push(3); end", "(mc_e.d, mc_i)",
       "mc_w = McV.new(); for mc_i = 1:5, mcr_s = mc_w.grow(2); end; (mc_w.x, mcr_s, mc_i)"},
      // A stop after a method wrote its receiver runs that statement once, not twice; a stop
      // before it, and a method that calls a global that no longer runs in doubles.
      {"mc_p = McL.new(); mc_u = [1, 2, 3]; mcr_s = 0; for mc_i = 1:5, mcr_s = mcr_s + mc_p.step(1) + mc_u[mc_i]; end",
       "[mcr_s, mc_i, mc_p.x]",
       "mcr_s = 0; for mc_i = 1:5, mcr_s = mcr_s + mc_u[mc_i] + mc_p.step(1); end", "[mcr_s, mc_i, mc_p.x]",
       "mcr_s = 0; for mc_i = 1:4, mcr_s = mcr_s + mc_p.step(1) + mc_p.viaGlobal(mc_i); end; [mcr_s, mc_p.x]",
       "global.mc_gf = function (a) -> y, y = [a, a]; end; mcr_s = 0; for mc_i = 1:4, mcr_s = mc_p.step(1) + mc_p.viaGlobal(mc_i); end",
       "[mc_i, mc_p.x]",
       "global.mc_gf = function (a) -> y, y = a * 2; end; for mc_i = 1:4, mcr_s = mc_p.viaGlobal(mc_i) + mc_p.step(1); end; "
       "[mcr_s, mc_i, mc_p.x]",
       // A call of four arguments whose body gives up, after the method wrote its receiver.
       "global.mc_g4 = function (a, b, c, d) -> r, r = a + b + c + d; z = \"s\"; end; mc_p = McL.new(); mcr_s = 0; "
       "for mc_i = 1:3, mcr_s = mcr_s + mc_p.step(1) + mc_g4(1, 2, 3, mc_i); end; [mcr_s, mc_i, mc_p.x, mc_p.hits]"},
      // Methods of two outputs taken by [a, b] = x.f(...): one that writes its receiver, held
      // alone or twice; an output left unset part way; more targets than outputs and the other way
      // round; a target whose domain refuses part way; a subclass's receiver.
      {"mc_p = McL.new(); mcr_s = 0; for mc_i = 1:40, [mc_a1, mc_a2] = mc_p.pair(0.5); mcr_s = mcr_s + mc_a1 - mc_a2; end; "
       "[mcr_s, mc_a1, mc_a2, mc_p.x, mc_i]",
       "mc_p2 = mc_p; for mc_i = 1:3, [mc_a1, mc_a2] = mc_p.pair(1); end; (mc_p.x, mc_p2.x, mc_a1, mc_a2)",
       "for mc_i = 1:4, [mc_a1, mc_a2] = mc_p.half(mc_i + 1); end; [mc_a1, mc_a2, mc_i]",
       "for mc_i = 1:3, [mc_a1, mc_a2] = mc_p.half(5 - mc_i); end", "[mc_a1, mc_a2, mc_i]",
       "for mc_i = 1:2, [mc_a1, mc_a2, mc_a3] = mc_p.pair(1); end", "[mc_i, mc_p.x]",
       "for mc_i = 1:2, [mc_a1, mc_a2] = mc_p.energy(); end", "mc_i",
       "mc_dm = function (o) -> r, e = 0 in (0 to 5); f = 0; for i = 1:10, [e, f] = o.pair(1); end; r = (e, f); end; "
       "mc_dm(McL.new())",
       "mc_b = McS.new(); for mc_i = 1:30, [mc_a1, mc_a2] = mc_b.pair(1); end; [mc_a1, mc_a2, mc_b.x, mc_b.v]"},
      // One loop, compiled once, run with receivers of other classes and kinds; the depth limit
      // met in a loop of member calls.
      {"mc_run = function (o, n) -> s, s = 0; for k = 1:n, s = s + o.energy() + o.both(k, 2, 1); end; end;",
       "mc_p = McL.new(); [mc_run(mc_p, 5), mc_run(McS.new(), 5)]", "mc_run(McD.new(), 2)", "mc_run(4, 2)",
       "mc_run(mc_p, 5)",
       "global.mc_deep = function (o, n) -> r, if n == 0, r = 0; for k = 1:3, r = r + o.energy(); end; "
       "else r = mc_deep(o, n - 1); end; end;",
       "[mc_deep(mc_p, 100), mc_deep(mc_p, 2043)]", "mc_deep(mc_p, 2044)", "mc_deep(mc_p, 2045)", "mc_deep(mc_p, 2046)"},
  };
  for (const auto& commands : cases) {
    frameState().g_doublesOff = false;
    std::vector<std::string> doubles = outputsWithoutLineNumbers(commands, true);
    frameState().g_doublesOff = true;
    std::vector<std::string> general = outputsWithoutLineNumbers(commands, true);
    frameState().g_doublesOff = false;
    EXPECT_EQ(doubles, general) << commands.front();
    EXPECT_FALSE(doubles.empty()) << commands.front();
  }
}

// Stopped by the interrupt inside a method a loop runs in doubles, or between its calls, the
// receiver keeps every change made so far and nothing else changed.
TEST_F(MemberCallRoutesTest, AnInterruptedLoopOfMethodCallsLeavesItsReceiverConsistent) {
  expectInterruptedBothWays(
      "mc_a = McC.new(); mc_b = McC.new(); mcr_s = 0;", "for mc_i = 1:1e15, mcr_s = mc_a.bump(1); end", kLoopStops,
      [](const Stopped& stopped) {
        printed({"mc_ax = mc_a.x; mc_an = mc_a.n;"}, stopped.quick);
        double s = topNumber("mcr_s"), i = topNumber("mc_i"), x = topNumber("mc_ax"), n = topNumber("mc_an");
        EXPECT_GT(i, 1);
        // Each pass adds 1 to both fields; the interrupt may come after the last call, before its
        // value is stored.
        EXPECT_TRUE(x == n && (s == x || s == x - 1) && (i == n || i == n + 1))
            << i << " " << s << " " << x << " " << n;
        // Then a method that never ends, on the same route, changes its own receiver alone.
        interruptedOn(stopped.quick, "for mc_i = 1:1e15, mcr_s = mc_b.spin(); end", stopped.polls);
        runConsole("mc_bn = mc_b.n; mc_bx = mc_b.x; mc_an2 = mc_a.n;\n");
        EXPECT_GT(topNumber("mc_bn"), 0);
        EXPECT_EQ(topNumber("mc_bx"), 0);
        EXPECT_EQ(topNumber("mc_an2"), n);
        EXPECT_EQ(topNumber("mcr_s"), s);
      });
}

// The same with a method of two outputs taken by [a, b] = x.f(...): the targets hold the
// outputs of one call, and the receiver every change so far.
TEST_F(MemberCallRoutesTest, AnInterruptedLoopOfTwoOutputMethodCallsLeavesItsTargetsConsistent) {
  expectInterruptedBothWays(
      "mc_a = McC.new(); mcr_s = 0; mc_m = 0;", "for mc_i = 1:1e15, [mcr_s, mc_m] = mc_a.bump2(1); end", kLoopStops,
      [](const Stopped& stopped) {
        printed({"mc_ax = mc_a.x; mc_an = mc_a.n;"}, stopped.quick);
        double s = topNumber("mcr_s"), m = topNumber("mc_m"), x = topNumber("mc_ax"), n = topNumber("mc_an");
        EXPECT_GT(topNumber("mc_i"), 1);
        EXPECT_TRUE(x == n && s == m && (s == x || s == x - 1)) << s << " " << m << " " << x << " " << n;
      });
}

}  // namespace
