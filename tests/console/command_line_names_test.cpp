// The command line's names when there are many of them: each found again in its own slot, listed
// by ws in the order they came, and forgotten by a reset so that the next session's names start
// anew.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

// The names ws lists, in its order; a loop's hidden counter, named by stars, is not one of them.
std::vector<std::string> listedNames() {
  std::vector<std::string> names;
  for (const std::string& line : printedLines("ws")) {
    size_t from = line.find_first_not_of(' ');
    if (from != std::string::npos && line[from] != '*') names.push_back(line.substr(from, line.find(' ', from) - from));
  }
  return names;
}

// Types "<prefix>K = K;" for each K of the list, one command a line.
void defineNames(const std::string& prefix, const std::vector<int>& ks) {
  std::string keys;
  for (int k : ks) keys += prefix + std::to_string(k) + " = " + std::to_string(k) + ";\n";
  runConsole(keys);
}

std::vector<int> upTo(int n) {
  std::vector<int> ks;
  for (int k = 1; k <= n; ++k) ks.push_back(k);
  return ks;
}

TEST(CommandLineNames, ManyAreFoundInTheirSlotsAndListedInOrder) {
  initVelmoForTests();
  resetToCommandStart();
  defineNames("cln", upTo(150));
  // Stores and reads of names early and late in the list, a loop counter among them.
  runConsole("cln140 = -1; cln2 = cln2 + cln150; for cln90 = 1:3, cln149 = cln149 + cln90; end\n");
  EXPECT_EQ(topNumber("cln140"), -1);
  EXPECT_EQ(topNumber("cln2"), 152);
  EXPECT_EQ(topNumber("cln149"), 155);
  EXPECT_EQ(topNumber("cln141"), 141);
  std::vector<std::string> expected;
  for (int k = 1; k <= 150; ++k) expected.push_back("cln" + std::to_string(k));
  EXPECT_EQ(listedNames(), expected);
  // A name met for the first time after all of them takes the next slot.
  runConsole("clnlast = cln1 + cln150;\n");
  expected.push_back("clnlast");
  EXPECT_EQ(listedNames(), expected);
  EXPECT_EQ(topNumber("clnlast"), 151);
}

// After a reset the slots are given again, to other names in another order: none of the old
// session's places may be found for them.
TEST(CommandLineNames, AResetForgetsThemAll) {
  initVelmoForTests();
  resetToCommandStart();
  defineNames("clr", upTo(100));
  resetToCommandStart();
  EXPECT_EQ(topValue("clr5"), nullptr);
  std::vector<int> down;
  for (int k = 120; k >= 1; --k) down.push_back(k);
  defineNames("clr", down);
  std::vector<std::string> expected;
  for (int k : down) expected.push_back("clr" + std::to_string(k));
  EXPECT_EQ(listedNames(), expected);
  runConsole("clr7 = clr7 * 10; clr120 = clr1 + clr2;\n");
  EXPECT_EQ(topNumber("clr7"), 70);
  EXPECT_EQ(topNumber("clr120"), 3);
  EXPECT_EQ(topNumber("clr119"), 119);
}

}  // namespace
