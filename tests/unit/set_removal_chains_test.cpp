// Removals from a set whose number part took in members that were first filed in chains: the
// first removal takes them out of their chains while the members of other kinds stay there, and
// every member is still found, in the set's own order (a removed member's place goes to the last).
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/session_reset.h"
#include "support/velmo_env.h"

namespace {

class SetRemovalChainsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetToCommandStart();
  }
  void TearDown() override { resetToCommandStart(); }
};

// The members 1..1008 added in the scattered order (i * 389) % 1009 fall past the part at first
// and are filed in chains beside -1, 0.5, "ab" and 2.5e9; the part then grows over them.
const char* const kSrcBuild =
    "src_S = {-1, 0.5, \"ab\", 2.5e9}; for src_i = 1:1008, src_S.add((src_i * 389) % 1009); end;";

// The order the set keeps, worked out apart from the table: the last member takes a removed
// member's place. "ab" stands as NaN, which no other member is.
struct SrcOrder {
  std::vector<double> members{-1, 0.5, std::nan(""), 2.5e9};
  void add(double x) { members.push_back(x); }
  void remove(double x) {
    for (size_t i = 0; i < members.size(); ++i)
      if (members[i] == x || (std::isnan(members[i]) && std::isnan(x))) {
        members[i] = members.back();
        members.pop_back();
        return;
      }
  }
  // Sum of position times member over the numbers: one number that catches a member out of place.
  double weighted() const {
    double s = 0;
    for (size_t i = 0; i < members.size(); ++i)
      if (!std::isnan(members[i])) s += double(i + 1) * members[i];
    return s;
  }
};

// What the console leaves: the count, the weighted walk, how many of 1..1008 are members, and
// whether each member outside 1..1008 is found (3000.5 once added).
const char* const kSrcRead =
    "src_w = 0; for src_i = 1:length(src_S), src_m = src_S[src_i]; "
    "if strcmp(type(src_m), \"numeric\") == 0, src_w = src_w + src_i * src_m; end; end; "
    "src_in = 0; for src_k = 1:1008, if src_k in src_S, src_in = src_in + 1; end; end; "
    "src_others = [(-1 in src_S), (0.5 in src_S), (\"ab\" in src_S), (2.5e9 in src_S), (3000.5 in src_S)];";

void srcExpect(const SrcOrder& order, double inRange, const std::vector<double>& others) {
  runConsole(std::string(kSrcRead) + "\r");
  EXPECT_EQ(topNumber("src_w"), order.weighted());
  EXPECT_EQ(topNumber("src_in"), inRange);
  for (size_t k = 0; k < others.size(); ++k) {
    runConsole("src_o = src_others[" + std::to_string(k + 1) + "];\r");
    EXPECT_EQ(topNumber("src_o"), others[k]) << "member of another sort " << k + 1;
  }
  runConsole("src_n = length(src_S);\r");
  EXPECT_EQ(topNumber("src_n"), double(order.members.size()));
}

TEST_F(SetRemovalChainsTest, MembersTakenOutOfTheirChainsAreStillFoundInOrder) {
  SrcOrder order;
  for (int i = 1; i <= 1008; ++i) order.add((i * 389) % 1009);
  runConsole(std::string(kSrcBuild) + "\r");
  // Every other one removed, an absent one among them.
  runConsole("for src_i = 1:2:1008, src_S.remove((src_i * 389) % 1009); end; src_S.remove(2000);\r");
  for (int i = 1; i <= 1008; i += 2) order.remove((i * 389) % 1009);
  srcExpect(order, 504, {1, 1, 1, 1, 0});
  // The members left in chains are removed from them, and numbers added after go where they fall.
  runConsole("src_S.remove(0.5); src_S.remove(\"ab\"); src_S.add(3000.5); src_S.add(7); src_S.add(8);\r");
  order.remove(0.5);
  order.remove(std::nan(""));
  order.add(3000.5);
  for (double x : {7.0, 8.0}) {
    bool present = false;
    for (double m : order.members) present = present || m == x;
    if (!present) order.add(x);
  }
  double inRange = 0;
  for (double m : order.members) inRange += (m >= 1 && m <= 1008) ? 1 : 0;
  srcExpect(order, inRange, {1, 0, 0, 1, 1});
}

// A removal takes a member out one way while no member's node holds a record of its number and
// none lies in a chain, and another way after either: the order left is the same. The records
// are made by the set's display, the chains by a lookup of a one-character text,
// which may equal a number.
TEST_F(SetRemovalChainsTest, RemovalsLeaveOneOrderWhateverTheMembersHold) {
  const std::vector<std::pair<const char*, std::string>> before = {
      {"nothing asked", ""},
      {"records of every member, made by its display", "src_S"},
      {"every node chained", "src_t = (\"a\" in src_S);"},
  };
  for (const auto& [what, ask] : before) {
    SCOPED_TRACE(what);
    SrcOrder order;
    order.members = {-1};
    for (int i = 1; i <= 1500; ++i) order.add((i * 389) % 1511);
    runConsole("src_S = {-1}; for src_i = 1:1500, src_S.add((src_i * 389) % 1511); end;\r");
    if (!ask.empty()) runConsole(ask + "\r");
    runConsole("for src_i = 1:2:1500, src_S.remove((src_i * 389) % 1511); end; src_S.remove(-1);\r");
    for (int i = 1; i <= 1500; i += 2) order.remove((i * 389) % 1511);
    order.remove(-1);
    runConsole("src_w = 0; for src_i = 1:length(src_S), src_w = src_w + src_i * src_S[src_i]; end; "
               "src_n = length(src_S); src_in = 0; for src_k = 0:1511, src_in = src_in + (src_k in src_S); end;\r");
    EXPECT_EQ(topNumber("src_w"), order.weighted());
    EXPECT_EQ(topNumber("src_n"), double(order.members.size()));
    EXPECT_EQ(topNumber("src_in"), double(order.members.size()));
  }
}

// Adds and removals at random over members of every sort a set files apart: whole numbers its
// part holds, numbers with a fraction and numbers far past the part, which its chains hold, and a
// text. A removal fills the place it leaves from the last member whatever sort each is, and the
// order left is the one worked out apart.
TEST_F(SetRemovalChainsTest, RandomAddsAndRemovalsOfEverySortKeepTheOrder) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> sort(0, 9), whole(1, 120), op(0, 2);
    SrcOrder order;
    order.members = {-1};
    runConsole("src_S = {-1};\r");
    for (int batch = 0; batch < 12; ++batch) {
      std::string line;
      for (int k = 0; k < 40; ++k) {
        const int s = sort(gen);
        const int w = whole(gen);
        // Mostly whole numbers, as a set of numbers mostly holds.
        double x = s < 6 ? w : s < 8 ? w + 0.5 : s < 9 ? 1e9 + w : std::nan("");
        std::string text = s == 9 ? "\"ab\"" : s < 6 ? std::to_string(w) : s < 8 ? std::to_string(w) + ".5" : "1e9 + " + std::to_string(w);
        bool present = false;
        for (double m : order.members) present = present || m == x || (std::isnan(m) && std::isnan(x));
        if (op(gen) == 0) {
          line += "src_S.add(" + text + "); ";
          if (!present) order.add(x);
        } else {
          line += "src_S.remove(" + text + "); ";
          order.remove(x);
        }
      }
      runConsole(line + "\r");
    }
    runConsole("src_w = 0; for src_i = 1:length(src_S), src_m = src_S[src_i]; "
               "if strcmp(type(src_m), \"numeric\") == 0, src_w = src_w + src_i * src_m; end; end; "
               "src_n = length(src_S); src_in = 0; for src_k = 1:120, src_in = src_in + (src_k in src_S) "
               "+ ((src_k + 0.5) in src_S) + ((1e9 + src_k) in src_S); end; src_in = src_in + (\"ab\" in src_S);\r");
    EXPECT_EQ(topNumber("src_w"), order.weighted());
    EXPECT_EQ(topNumber("src_n"), double(order.members.size()));
    EXPECT_EQ(topNumber("src_in") + 1, double(order.members.size()));  // -1 is not asked for
  }
}

}  // namespace
