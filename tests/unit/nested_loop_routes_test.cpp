// Counting loops of fractional and negative steps nested in counting, while and do loops, with
// break and continue: random programs (fixed seed) print the same in doubles and on the general
// route, and an interrupt stops such nests on both.
#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include "support/interrupt_polls.h"
#include "support/route_comparison.h"

namespace {

class NestedLoopRoutesTest : public RouteComparisonTest {};

// The ranges are typed as a user types them: the end is start + n * step written in twelve
// digits (0.3, not 0.30000000000000004), so that a counter adding the step drifts past it or
// stays short of it; now and then the end lies between two elements, or the range is empty, or
// a bound is an outer counter or a variable. Loop bodies count their passes (sr_nn), add up
// the counters (sr_ns) and leave by break and continue on conditions over them. Every while
// and do loop is bounded by sr_ng, counting loops by their ranges, long ones only outermost.
class NestedLoopProgram {
 public:
  static constexpr int kCounters = 4;  // sr_nc1 .. sr_nc4, by depth
  explicit NestedLoopProgram(uint32_t seed) : rng_(seed) {}
  std::string make() {
    counters_ = 0;
    std::string s = "sr_nv = 0.5; sr_nw = 3; sr_nn = 0; sr_ns = 0; sr_ng = 0; ";
    if (pick(4) == 0) s += "sr_nc2 = 9; ";  // a counter that holds a number before its loop
    s += loop(0);
    if (pick(3) == 0) s += loop(0);
    return s;
  }

 private:
  std::mt19937 rng_;
  int counters_ = 0;  // counting loops around the statement
  uint32_t pick(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
  static std::string number(double x) {
    char buf[32];
    snprintf(buf, sizeof buf, "%.12g", x);
    return buf;
  }
  std::string counter() { return "sr_nc" + std::to_string(1 + pick(static_cast<uint32_t>(counters_))); }
  std::string read() {
    if (counters_ > 0 && pick(4) != 0) return counter();
    return pick(2) ? "sr_nv" : "sr_nw";
  }
  std::string range(int depth) {
    static const double starts[] = {0, 1, -1, 0.5, 0.1, 2.2, -0.3};
    static const double steps[] = {0.1, 0.2, 0.3, 0.7, 0.05, 0.25, -0.1, -0.2, -0.3, -0.25, -0.7, 1, -1, 2, -0.5};
    double a = starts[pick(7)], s = steps[pick(15)];
    uint32_t n = depth == 0 && pick(4) == 0 ? 10 + pick(25) : pick(depth < 2 ? 8 : 5);
    double b = a + n * s;
    switch (pick(8)) {
      case 0: b += 0.4 * s; break;
      case 1: b -= 0.4 * s; break;
      case 2: b = a - s; break;  // empty
      default: break;
    }
    std::string from = number(a), to = number(b);
    if (counters_ > 0 && pick(5) == 0) from = counter();
    if (pick(10) == 0) to = pick(2) ? "sr_nw" : "sr_nv * " + number(n);
    if (s == 1 && pick(2)) return from + ":" + to;
    return from + ":" + number(s) + ":" + to;
  }
  std::string cond() {
    static const char* op[] = {" < ", " > ", " <= ", " >= ", " == ", " != "};
    static const char* k[] = {"0", "0.3", "0.5", "1", "-0.2", "2.1", "0.7"};
    std::string c = read() + op[pick(6)] + (pick(3) ? k[pick(7)] : read());
    switch (pick(5)) {
      case 0: return c + " && " + read() + op[pick(6)] + k[pick(7)];
      case 1: return c + " || !(" + read() + op[pick(6)] + k[pick(7)] + ")";
      default: return c;
    }
  }
  std::string body(int depth) {
    std::string s = "++sr_nn; ";
    for (uint32_t i = 0, n = 1 + pick(3); i < n; ++i) s += statement(depth);
    return s;
  }
  std::string statement(int depth) {
    switch (depth >= 3 ? pick(4) : pick(9)) {
      case 0: return "sr_ns = sr_ns + " + read() + "; ";
      case 1: return "if " + cond() + ", break; end; ";
      case 2: return "if " + cond() + ", continue; end; ";
      case 3: return "sr_ns = sr_ns * 0.5 - " + read() + "; ";
      case 4: case 5: case 6: return counting(depth);
      case 7: return loop(depth);
      default: return "if " + cond() + ", " + counting(depth) + "else sr_ns = sr_ns - 1; end; ";
    }
  }
  std::string counting(int depth) {
    std::string r = range(depth);  // its bounds may read the counters around it, not its own
    std::string c = "sr_nc" + std::to_string(++counters_);
    std::string s = "for " + c + " = " + r + ", " + body(depth + 1) + "end; ";
    --counters_;
    return s;
  }
  // A loop of any kind: mostly a counting one, else a while or a do loop around one.
  std::string loop(int depth) {
    switch (pick(4)) {
      case 0: return "while sr_ng < " + std::to_string(3 + pick(4) * 20) + ", sr_ng = sr_ng + 1; " + body(depth + 1) +
                     counting(depth + 1) + "end; ";
      case 1: return "do sr_ng = sr_ng + 1; " + counting(depth + 1) + body(depth + 1) + "until sr_ng >= " +
                     std::to_string(2 + pick(4) * 20) + "; ";
      default: return counting(depth);
    }
  }
};

TEST_F(NestedLoopRoutesTest, RandomNestsOfSteppedLoopsPrintWhatTheGeneralRoutePrints) {
  NestedLoopProgram gen(20261215);
  // Each route starts from the reset: a counter the program never sets is undefined on both.
  ProgramsCompared done = compareProgramsBothWays(
      600, [&gen] { return gen.make(); },
      [](const std::string& path) {
        std::vector<std::string> commands = {"run(\"" + path + "\")", "printf(\"%.17g %.17g %.17g\", sr_nn, sr_ns, sr_ng)"};
        for (int c = 1; c <= NestedLoopProgram::kCounters; ++c)
          commands.push_back("printf(\"%.17g\", sr_nc" + std::to_string(c) + ")");
        return commands;
      },
      true);
  EXPECT_EQ(done.compared, checkedRows(600));
  // Nearly every program runs its loops in doubles.
  EXPECT_GT(done.quickRuns, uint64_t(checkedRows(500)));
}

// Stopped by the interrupt, a nest with a stepped loop inside ends on both routes with no frame
// left, its passes counted as the loops finished them: `per` inner passes to each outer pass.
TEST_F(NestedLoopRoutesTest, AnInterruptStopsNestsOfSteppedLoops) {
  struct Nest {
    const char* loop;
    double per;  // inner passes to one outer pass; 0: the inner loop alone outlasts the polls
  };
  const Nest nests[] = {
      {"for sr_i = 1:1e15, for sr_j = 0:0.1:0.3, sr_n = sr_n + 1; end; sr_m = sr_m + 1; end", 4},
      {"sr_k = 0; while sr_k >= 0, sr_k = sr_k + 1; for sr_j = 1:-0.25:0, if sr_j == 0.5, continue; end; "
       "sr_n = sr_n + 1; end; sr_m = sr_m + 1; end", 4},
      {"do for sr_j = 2:-0.3:0, sr_n = sr_n + 1; if sr_j < 0, break; end; end; sr_m = sr_m + 1; until sr_m < 0;", 7},
      {"for sr_i = 1e15:-0.5:1, for sr_j = -1:0.7:1, sr_n = sr_n + 1; end; sr_m = sr_m + 1; end", 3},
      {"for sr_i = 1:3, for sr_j = 0:0.1:1e14, sr_n = sr_n + 1; end; sr_m = sr_m + 1; end", 0},
  };
  for (const Nest& nest : nests)
    expectInterruptedBothWays("sr_n = 0; sr_m = 0;", nest.loop, kLoopStops, [&nest](const Stopped&) {
      double n = topNumber("sr_n"), m = topNumber("sr_m");
      EXPECT_GT(n, 0);
      if (nest.per == 0) {
        EXPECT_EQ(m, 0);
      } else {
        EXPECT_TRUE(n >= nest.per * m && n <= nest.per * (m + 1)) << n << " " << m;
      }
    });
}

// Inner loops the doubles refuse (their bodies add rows of three), started at every pass of an
// outer one: bounds of every kind (numbers the doubles read, integers, complex numbers, texts,
// ranges, NaN, infinities, list items, elements, globals), bounds and globals changed between
// starts, counters the body assigns or hands to another variable, stepped loops and their
// errors. Each program prints what the passes saw, every number at 17 digits.
TEST_F(NestedLoopRoutesTest, InnerLoopsStartedAgainAndAgainReadTheirBoundsAsTheGeneralRouteDoes) {
  const std::string start = "nb_v = [0, 0, 0] + 0; nb_d = [0.5, -0.25, 1]; nb_s = \"\"; nb_e = 3; ";
  const std::string seen = "nb_s = [nb_s, sprintf(\" %.17g\", nb_j)]; nb_v = nb_v + nb_d * nb_j;";
  const std::string shown = "sprintf(\"%s | %.17g %.17g %.17g\", nb_s, nb_v[1], nb_v[2], nb_v[3])";
  auto nest = [&](const std::string& bounds, const std::string& between = "") {
    return start + "for nb_i = 1:4\ntry\nfor nb_j = " + bounds + ", " + seen + " end;\ncatch anything\n" +
           "nb_s = [nb_s, \" x\"];\nend\n" + between + "\nend; " + shown;
  };
  const std::vector<std::string> bounds = {
      "nb_i + 1:5", "nb_i:nb_e", "1:nb_i * 0.5", "nb_i - 0.5:nb_e + 0.25", "-nb_i:-1",
      "convert(nb_i, \"Z\"):4", "1:convert(3, \"Z\")", "1 + 0i:3", "1:nb_i + 1i", "\"a\":3", "1:[2, 3]",
      "1:[]", "nan:3", "1:nan", "-inf:1", "1:inf", "nb_d[3]:3", "nb_L#2:nb_L#3", "1:#nb_L", "nb_G:nb_i",
      "nb_i:0.5:3", "3:-0.75:nb_i", "nb_i:-1:nb_e", "1:nb_z:3", "1:nan:3", "nb_i:inf:3", "0.1:0.1:nb_i * 0.1",
      // Counts of what variables hold, lists or not.
      "#nb_L:4", "1:#nb_C", "nb_i:#nb_N", "1:#nb_T", "1:#nb_H", "1:#nb_P", "1:#nb_M", "1:#nb_x", "1:#nb_undefined",
  };
  const std::string prelude = "nb_L = newlist(0); nb_L.append(1); nb_L.append(2.5); nb_L.append(4); "
                              "global.nb_G = 2; nb_z = 0; nb_C = (1, 2); nb_N = newlist(0); nb_T = \"abc\"; "
                              "nb_H = {1 => 2, 3 => 4}; nb_P = {5, 6, 7}; nb_M = [1, 2; 3, 4]; nb_x = 3; ";
  std::vector<std::vector<std::string>> cases;
  for (const std::string& b : bounds) cases.push_back({prelude + nest(b)});
  // Between starts: the end and a global bound given other values and kinds, a list item turned
  // to text; the counter assigned in the body, handed to another variable, or made a matrix.
  cases.push_back({prelude + nest("nb_i:nb_e", "nb_e = nb_e + 0.5; if nb_i == 2, nb_e = convert(5, \"Z\"); end")});
  cases.push_back({prelude + nest("1:nb_e", "if nb_i == 2, nb_e = \"zz\"; elseif nb_i == 3, nb_e = 2; end")});
  cases.push_back({prelude + nest("nb_G:3", "if nb_i == 2, global.nb_G = 1i; elseif nb_i == 3, global.nb_G = 0.5; end")});
  cases.push_back({prelude + nest("1:#nb_L", "if nb_i == 1, nb_K = nb_L; nb_L.append(7); elseif nb_i == 2, nb_L = \"abcde\"; "
                                            "elseif nb_i == 3, nb_L = {1, 2}; end") + ", #nb_K"});
  cases.push_back({prelude + nest("nb_L#1:nb_L#3", "if nb_i == 2, nb_L#3 = \"q\"; elseif nb_i == 3, nb_L#3 = 6; end")});
  cases.push_back({prelude + start +
                   "nb_k = 0; for nb_i = 1:4, for nb_j = nb_i:4, nb_v = nb_v + nb_d; nb_k = nb_j; end; "
                   "nb_s = [nb_s, sprintf(\" %.17g\", nb_k)]; end; " + shown});
  cases.push_back({prelude + start +
                   "nb_A = newlist(0); for nb_i = 1:3, for nb_j = 1:nb_i, nb_v = nb_v + nb_d; nb_A.append(nb_j); "
                   "end; nb_t = nb_j; end; nb_j = 7; " + shown + ", [nb_A#1, nb_A#2, nb_A#4, nb_A#6, nb_t]"});
  cases.push_back({prelude + start +
                   "for nb_i = 1:3, for nb_j = 1:3, nb_v = nb_v + nb_d * nb_j; if nb_j == 2, nb_j = \"w\"; "
                   "elseif nb_i == 3, nb_j = [1, 2]; end; end; nb_s = [nb_s, sprintf(\" %d\", nb_j in _D)]; end; " +
                   shown});
  cases.push_back({prelude + start +
                   "for nb_i = 1:3, nb_j = nb_i * 10; for nb_j = nb_j:nb_j + 1, nb_v = nb_v + nb_d * nb_j; end; "
                   "for nb_j = 0.5:0.25:nb_i, nb_v = nb_v - nb_d; end; end; " + shown + ", nb_j"});
  expectBothRoutesAlike(cases);
}

// Stopped by the interrupt, a nest whose inner loop starts at every outer pass and adds a row of
// three: the row holds one pass's sum in every element, the counts agree with it, and the counter
// is one the loop gave it (0 between its start and its first pass).
TEST_F(NestedLoopRoutesTest, AnInterruptStopsNestsOfInnerLoopsStartedAgain) {
  const uint64_t polls[] = {1, 3, 200, 1001};
  expectInterruptedBothWays(
      "nb_v = [0, 0, 0] + 0; nb_n = 0; nb_e = 4; nb_j = 1;",
      "for nb_i = 1:1e12, for nb_j = nb_i - nb_i + 1:nb_e, nb_v = nb_v + [1, 1, 1]; nb_n = nb_n + 1; end; end",
      polls, [](const Stopped& stopped) {
        EXPECT_EQ(printed({"nb_v[1] == nb_v[3] && (nb_v[1] == nb_n || nb_v[1] == nb_n + 1) && nb_j >= 0 && nb_j <= 5"},
                          stopped.quick),
                  std::vector<std::string>({"1"}));
      });
}

// Inner loops the doubles run, started at every pass of an outer loop or at every call of a
// function: what their variables hold changed between starts and inside the body (a number
// held by another variable too, made an integer, text or a matrix, given a domain; the counter
// handed on; the list walked grown, emptied, an item made text; a function the body calls
// rebound; a global it writes made text; a builtin it measures with rebound by a called
// function; a bound made infinite or NaN), stepped loops and items held as records. Each
// program prints what the passes left, every number at 17 digits.
TEST_F(NestedLoopRoutesTest, InnerLoopsInDoublesStartedAgainReadWhatTheirVariablesHoldNow) {
  const std::string start =
      "nq_L = newlist(0); nq_L.append(1.5); nq_L.append(-2); nq_L.append(0.25); nq_s = 0.125; nq_w = 3; "
      "nq_r = \"\"; nq_f = (a) -> a * 2; global.nq_g = 0; ";
  // `inner` runs at each of four outer passes inside a try; `between` after it.
  auto nest = [&](const std::string& inner, const std::string& between) {
    return start + "for nq_i = 1:4\ntry\n" + inner + "\nnq_r = [nq_r, sprintf(\" %.17g\", nq_s)];\n" +
           "catch anything\nnq_r = [nq_r, \" x\"];\nend\n" + between + "\nend; nq_r";
  };
  const std::string sum = "for nq_k = 1:#nq_L, nq_s = nq_s + nq_L#nq_k * nq_w; end";
  const std::vector<std::pair<std::string, std::string>> nests = {
      {sum, "nq_t = nq_s; nq_w = nq_w - 0.5; nq_r = [nq_r, sprintf(\" %.17g\", nq_t)];"},
      {sum, "if nq_i == 1, nq_s = convert(7, \"Z\"); elseif nq_i == 2, nq_s = 0.5; end"},
      {sum, "if nq_i == 1, nq_w = [1, 2]; elseif nq_i == 2, nq_w = \"ab\"; nq_s = 0.5; else nq_w = 2; end"},
      {sum, "if nq_i == 1, nq_L.append(8); elseif nq_i == 2, nq_L = newlist(0); else nq_L = (1, 2.5); end"},
      {sum, "if nq_i == 2, nq_L#2 = \"q\"; elseif nq_i == 3, nq_L#2 = 6; end"},
      {"for nq_k = 1:#nq_L, nq_s = nq_s + nq_k; end",
       "nq_c = nq_k; nq_r = [nq_r, sprintf(\" %.17g\", nq_c)];"},
      {"for nq_k = 1:#nq_L, nq_s = nq_s + nq_L#nq_k; nq_t = nq_s; nq_s = nq_s * 0.5; end",
       "nq_r = [nq_r, sprintf(\" %.17g\", nq_t)]; nq_t = \"t\";"},
      {"for nq_k = 1:#nq_L, nq_s = nq_s + nq_L#nq_k; if nq_k == 1, nq_L.append(nq_s); end, end",
       "if nq_i == 2, nq_L = (1, 2); end"},
      {"for nq_k = #nq_L:-0.5:1, nq_s = nq_s + nq_k * nq_w; end", "nq_w = nq_w * -1;"},
      {"for nq_k = 1:#nq_L, nq_s = nq_s + nq_f(nq_L#nq_k); end",
       "if nq_i == 1, nq_f = (a) -> a + 1; elseif nq_i == 2, nq_f = sin; else nq_f = 3; end"},
      // A builtin the body measures with, its global given another builtin and a number by a
      // function called between starts, then given back; a loop measuring nothing beside it.
      {"for nq_k = 1:#nq_L, nq_s = nq_s + length(nq_v) * nq_k + nq_L#nq_k; end", "nq_rebind(nq_i);"},
      {"for nq_k = 1:#nq_L, nq_s = nq_s + nq_L#nq_k * nq_k; end", "nq_rebind(nq_i);"},
      // Bounds a finite number, infinite or NaN by turns.
      {"for nq_k = 1:nq_e, nq_s = nq_s + nq_k * nq_w; end",
       "if nq_i == 1, nq_e = inf; elseif nq_i == 2, nq_e = nan; else nq_e = 2; end"},
      {"for nq_k = nq_e:3, nq_s = nq_s + nq_k * nq_w; end",
       "if nq_i == 1, nq_e = -inf; elseif nq_i == 2, nq_e = nan; else nq_e = -2; end"},
  };
  const std::string rebind =
      "nq_e = 3; nq_v = [1, 2, 3]; global.nq_keep = length; nq_rebind = function (i) -> r, r = i; "
      "if i == 1, global.length = nrows; elseif i == 2, global.length = 7; else global.length = nq_keep; end, end; ";
  std::vector<std::vector<std::string>> cases;
  for (const auto& [inner, between] : nests) cases.push_back({rebind + nest(inner, between), "nq_s", "nq_w"});
  // A walk's inner loops in functions called for each block: a fresh counter at every call,
  // blocks of every kind of item, items held as records and tested for their kind, a global
  // counted in, and the walk rebound between the calls.
  const std::string walk =
      "global.nq_n = 0; global.nq_sum = 0; global.nq_sum = function (l) -> s, s = 0; for k = 1:#l, "
      "s = s + l#k; global.nq_n = nq_n + 1; end, end; "
      "global.nq_kinds = 0; global.nq_kinds = function (l) -> s, s = 0; for k = 1:#l, x = l#k; "
      "if x in _R, s = s + x; else s = s - 1; end, end, end; "
      "nq_prod = function (l) -> s, s = 1; for k = 1:#l, s = s * l#k; end, end; "
      "nq_B = ((1, 2.5), newlist(0), (3Z, 1), (0.5, \"a\"), (4, [1, 2]), (-0.0, 7), ({1 => 2}, 3)); nq_r = \"\"; ";
  for (const char* walked : {"nq_sum", "nq_kinds"})
    cases.push_back({walk + "for nq_i = 1:#nq_B\ntry\nnq_r = [nq_r, sprintf(\" %.17g\", " + walked + "(nq_B#nq_i))];\n"
                     "catch anything\nnq_r = [nq_r, \" x\"];\nend\n"
                     "if nq_i == 3, global.nq_n = \"t\"; elseif nq_i == 4, global.nq_n = 0; "
                     "global.nq_sum = nq_prod; end\n"
                     "end; nq_r", "nq_n"});
  expectBothRoutesAlike(cases, cases.size());
  // A number declared in the reals held by doubles runs on; one declared in the integers is
  // refused as the loop starts, and the general way tests each store.
  printed({"nq_d = 0.5 in _D; nq_z = 1 in _Z;"}, true);
  expectAlikeInDoubles({"nq_d = 0.5; nq_d = nq_d * 3",
                        "for nq_i = 1:3, for nq_k = 1:4, nq_d = nq_d + nq_k * 0.5; end; nq_d = nq_d - nq_i; end; nq_d"},
                       true);
  expectAlikeInDoubles({"nq_z = 1;", nest("for nq_k = 1:#nq_L, nq_z = nq_z + nq_L#nq_k; end", "nq_s = nq_z;"), "nq_z"},
                       false);
}

// Stopped by the interrupt, an outer loop starting an inner one that runs in doubles: the sum
// holds whole passes of the inner loop, and the count of its passes agrees.
TEST_F(NestedLoopRoutesTest, AnInterruptStopsInnerLoopsInDoublesStartedAgain) {
  const uint64_t polls[] = {1, 2, 5, 300, 1001};
  expectInterruptedBothWays(
      "nq_L = newlist(0); nq_L.append(1); nq_L.append(2); nq_L.append(3); nq_s = 0; nq_n = 0; nq_k = 1;",
      "for nq_i = 1:1e12, for nq_k = 1:#nq_L, nq_s = nq_s + nq_L#nq_k; nq_n = nq_n + 1; end; end", polls,
      [](const Stopped& stopped) {
        // The sum of nq_n passes (or of one more, stopped between the two statements).
        EXPECT_EQ(printed({"nq_p = [0, 1, 3]; nq_q = nq_n + 1; nq_a = 2 * (nq_n - nq_n % 3) + nq_p[nq_n % 3 + 1]; "
                           "nq_b = 2 * (nq_q - nq_q % 3) + nq_p[nq_q % 3 + 1]; "
                           "(nq_s == nq_a || nq_s == nq_b) && nq_k >= 0 && nq_k <= 4"},
                          stopped.quick),
                  std::vector<std::string>({"1"}))
            << printed({"[nq_s, nq_n, nq_k]"}, stopped.quick).back();
      });
}

}  // namespace
