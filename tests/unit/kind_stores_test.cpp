// A store does the same to a value of every kind with storage of its own whoever else holds it,
// a symmetric matrix keeps one triangle through sparse storage and back, and a builtin that
// hands back its argument as it is hands back the kind it was given.
#include <gtest/gtest.h>
#include <cctype>
#include <regex>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/velmo_env.h"
#include "values/hash.h"
#include "values/matrix.h"

namespace {

// One value of a kind with storage of its own, made in the variable named by "@".
struct StoreKind {
  const char* what;
  const char* make;
  L2Type kind;
};

// 4 x 4 values with few nonzero elements, so that each converts to sparse storage; the
// factor-keeping matrices are made by det and by a left division large enough to keep its factor.
const StoreKind kStoreKinds[] = {
    {"symmetric", "@ = symm(4); @[1, 3] = 5; @[2, 2] = 1;", L2_SYMM},
    {"upper", "@ = upper(4); @[1, 3] = 5; @[2, 2] = 1;", L2_UPPER},
    {"lower", "@ = lower(4); @[3, 1] = 5; @[2, 2] = 1;", L2_LOWER},
    {"band", "@ = band(4, 1, 1); @[2, 1] = 5; @[2, 2] = 1;", L2_BAND},
    {"sparse", "@ = convert([1, 0, 0, 0; 0, 2, 0, 0; 0, 0, 3, 0; 0, 0, 0, 4], \"S\");", L2_SPARSE},
    {"symmetric sparse", "@ = symm(4); @[1, 3] = 5; @[2, 2] = 1; @ = convert(@, \"S\");", L2_SPARSE},
    {"range", "@ = reshape(1:16, 4, 4);", L2_RANGE},
    {"after det", "@ = [4, 1, 0, 0; 1, 4, 1, 0; 0, 1, 4, 1; 0, 0, 1, 4]; det(@);", L2_PROCESSED},
    {"after a left division", "@ = 10 * identity(9) + ones(9, 9); @ \\ ones(9, 1);", L2_PROCESSED},
};

// Stores inside and outside each kind's structure, growing it, by position, by row, along the
// diagonal, by pairs, in place by an operator and by an increment, at indices held in variables
// and in a loop.
const char* const kStores[] = {
    "@[2, 1] = 4",   "@[1, 2] = 4",  "@[1, 4] = 6", "@[4, 4] = 0", "@[12, 12] = 1",
    "@[3] = 7",      "@[2, :] = 7",  "@[\\] = 9",   "@[2, 1] += 3", "@[1, 2] *= 2",
    "@ += 1",        "@ -= 1",       "@ *= 2",      "@ /= 2",       "@[[1; 2]; [2; 3]] = 8",
    "@++",           "ksI = 2; ksJ = 1; @[ksI, ksJ] = 4",               "for ksK = 1:2, @[ksK + 1, ksK] = 4; end",
};

std::string storesNamed(std::string text, const std::string& name) {
  return std::regex_replace(text, std::regex("@"), name);
}

// What the commands print, with the name of the variable changed made one, so that the messages
// of the two routes compare equal.
std::vector<std::string> storesPrinted(const std::vector<std::string>& commands, const std::string& name) {
  std::vector<std::string> lines = outputsWithoutLineNumbers(commands);
  for (auto& l : lines) l = std::regex_replace(l, std::regex(name), "X");
  return lines;
}

L2Type storesKindOf(const char* name) {
  const Value* m = topValue(name);
  return m ? static_cast<L2Type>(m->l2type) : L2_DNE;
}

// The store, then a second one that shows what the first left (a symmetric matrix mirrors it),
// into a value only its variable holds and into a copy another variable shares; the other
// holder keeps the value as made.
void expectStoreAlike(const StoreKind& k, const std::string& store) {
  outputsWithoutLineNumbers({storesNamed(k.make, "ksMade")});
  std::vector<std::string> made = storesPrinted({"ksMade"}, "ksMade");
  ASSERT_EQ(storesKindOf("ksMade"), k.kind) << k.what << " makes another kind";

  std::vector<std::string> alone =
      storesPrinted({storesNamed(k.make, "ksAlone"), storesNamed(store, "ksAlone") + ";", "ksAlone"}, "ksAlone");
  L2Type aloneKind = storesKindOf("ksAlone");
  std::vector<std::string> aloneLater = storesPrinted({"ksAlone[3, 2] = 6;", "ksAlone"}, "ksAlone");
  std::vector<std::string> shared = storesPrinted(
      {storesNamed(k.make, "ksHeld"), "ksCopy = ksHeld;", storesNamed(store, "ksCopy") + ";", "ksCopy"}, "ksCopy");
  EXPECT_EQ(storesKindOf("ksCopy"), aloneKind) << k.what << ": " << store;
  std::vector<std::string> sharedLater = storesPrinted({"ksCopy[3, 2] = 6;", "ksCopy"}, "ksCopy");
  EXPECT_EQ(alone, shared) << k.what << ": " << store;
  EXPECT_EQ(aloneLater, sharedLater) << k.what << ": " << store << ", then [3, 2] = 6";
  EXPECT_EQ(storesPrinted({"ksHeld"}, "ksHeld"), made) << k.what << ": " << store << " changed the other holder";
}

class KindStoresTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // The first command of a process draws the window's first empty row too; one command first
  // keeps that row out of the comparisons, whichever test runs first.
  void SetUp() override {
    initVelmoForTests();
    outputsWithoutLineNumbers({"1;"});
  }
};

TEST_P(KindStoresTest, AStoreIntoASharedCopyDoesWhatItDoesAlone) {
  for (const char* store : kStores) expectStoreAlike(GetParam(), store);
}

// Inside a function the argument is the caller's value, shared until the function stores.
TEST_P(KindStoresTest, AStoreIntoAnArgumentDoesWhatItDoesAlone) {
  const StoreKind& k = GetParam();
  outputsWithoutLineNumbers({"ksMirror = function (m) -> y, y = m; y[2, 1] = 4; y[3, 2] = 6; end"});
  std::vector<std::string> alone = storesPrinted(
      {storesNamed(k.make, "ksAlone"), "ksAlone[2, 1] = 4;", "ksAlone[3, 2] = 6;", "ksAlone"}, "ksAlone");
  std::vector<std::string> called = storesPrinted({storesNamed(k.make, "ksArg"), "ksMirror(ksArg)"}, "ksArg");
  EXPECT_EQ(alone, called) << k.what;
}

// To sparse storage and back, with a store on each side of the way, does what the same stores do
// to the value itself: a symmetric matrix mirrors both.
TEST_P(KindStoresTest, SparseAndBackStoresAsTheValueItself) {
  const StoreKind& k = GetParam();
  std::vector<std::string> direct = storesPrinted(
      {storesNamed(k.make, "ksDirect"), "ksDirect[4, 2] = 9;", "ksDirect[1, 2] = 8;", "ksDirect"}, "ksDirect");
  std::vector<std::string> around = storesPrinted(
      {storesNamed(k.make, "ksFrom"), "ksThere = convert(ksFrom, \"S\");", "ksThere[4, 2] = 9;",
       "ksBack = convert(ksThere, \"D\");", "ksBack[1, 2] = 8;", "ksBack"},
      "ksBack");
  EXPECT_EQ(direct, around) << k.what;
}

std::string storesKindName(const ::testing::TestParamInfo<StoreKind>& info) {
  std::string n;
  for (const char* c = info.param.what; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(StorageKinds, KindStoresTest, ::testing::ValuesIn(kStoreKinds), storesKindName);

// A builtin that hands back its argument, or holds it in what it makes, as it was given: the
// result keeps the kind and a store into it does what a store into a copy of the argument does.
struct GivenBack {
  const char* call;  // of ksArg, putting the value handed back in ksGot
};
const GivenBack kGivenBack[] = {
    {"ksGot = real(ksArg);"},
    {"ksGot = conj(ksArg);"},
    {"ksGot = convert(ksArg, \"D\");"},
    {"ksGot = convert(ksArg + 1, \"S\");"},  // a symmetric matrix without zeros: not sparse enough
    {"ksGot = reverse(ksArg, 1)#2;"},
};

TEST(KindStoresGivenBackTest, ABuiltinHandsBackTheKindItWasGiven) {
  initVelmoForTests();
  for (const char* make : {"@ = symm(4); @[1, 3] = 5; @[2, 2] = 1;", "@ = upper(4); @[1, 3] = 5; @[2, 2] = 1;",
                           "@ = lower(4); @[3, 1] = 5; @[2, 2] = 1;"}) {
    for (const GivenBack& g : kGivenBack) {
      outputsWithoutLineNumbers({storesNamed(make, "ksArg")});
      std::string call = g.call;
      bool plusOne = call.find("ksArg + 1") != std::string::npos;
      std::vector<std::string> copy = storesPrinted(
          {std::string("ksCopy = ksArg") + (plusOne ? " + 1;" : ";"), "ksCopy[2, 1] = 4;", "ksCopy"}, "ksCopy");
      L2Type want = storesKindOf("ksCopy");
      std::vector<std::string> got = storesPrinted({call, "ksGot[2, 1] = 4;", "ksGot"}, "ksGot");
      EXPECT_EQ(got, copy) << make << " " << call;
      EXPECT_EQ(storesKindOf("ksGot"), want) << make << " " << call;
    }
  }
}

// A set or a pointer that holds the argument holds the value itself.
TEST(KindStoresGivenBackTest, ASetOrAPointerHoldsTheKindItWasGiven) {
  initVelmoForTests();
  outputsWithoutLineNumbers({"ksArg = symm(4); ksArg[1, 3] = 5;", "ksSet = to_set(ksArg, 1);",
                             "ksPtr = newpointer(ksArg);"});
  const Value* set = topValue("ksSet");
  ASSERT_TRUE(set && set->l2type == L2_FINITE_SET);
  const Value* member = setMemberAt(xsetOf(const_cast<Value*>(set)), 0);
  EXPECT_EQ(member, topValue("ksArg"));
  EXPECT_EQ(outputsWithoutLineNumbers({"ksArg in ksSet"}), std::vector<std::string>{"1"});
  const Value* ptr = topValue("ksPtr");
  ASSERT_TRUE(ptr && ptr->l2type == L2_POINTER);
  EXPECT_EQ(static_cast<const Value*>(ptr->xdata), topValue("ksArg"));
}

}  // namespace
