// Kinds that hold values x operations x depth: for each kind, a value nested a million deep
// (in the release build) is shown, compared, hashed, used as a key and a member, called, passed
// to every builtin of the list and every method of its kind, stored into through a shared copy
// and dropped; each gives a result or a clear error, the console answers the next command and
// the value is as it was. The kinds: containers, sets of sets, and function values built of
// function values by each operator and by partial application.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/builtin_names.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"
#include "values/walk_depth.h"

namespace {

using Lines = std::vector<std::string>;

// One kind that holds another value: the command that nests dk_X dk_n deep, a store into a
// shared copy dk_Y, and the member calls of the kind.
struct DeepKind {
  const char* kind;
  const char* build;
  const char* store;
  std::vector<const char*> methods;  // member calls of the kind, on dk_Y (a copy)
  // The share of the depth below taken by this kind: a hash table takes some twenty times as
  // long to make as a list, an object some five times.
  int depthDivisor = 1;
  // Whether dk_Z is built apart (else it is dk_X): values of the kind compare item by item.
  bool comparedByItems = true;
};

const DeepKind kDeepKinds[] = {
    {"list", "dk_X = (0, 0); for dk_k = 1:dk_n, dk_X = (dk_X, dk_k); end;", "dk_Y#2 = -1;",
     {"dk_Y.reverse()", "dk_Y.sort()", "dk_Y.unique()", "dk_Y.append(dk_X)", "dk_Y.prepend(dk_X)",
      "dk_Y.insert(1, dk_X)", "dk_Y.delete(1)", "dk_Y.pop()", "dk_Y.left_pop()"}},
    {"object", "dk_X = {v = 0}; for dk_k = 1:dk_n, dk_X = {v = dk_X}; end;", "dk_Y.v = -1;", {}, 2},
    {"pointer", "dk_X = newpointer(0); for dk_k = 1:dk_n, dk_X = newpointer(dk_X); end;", "dk_Y = newpointer(dk_Y);",
     {}},
    {"hash table", "dk_X = {\"a\" => 0}; for dk_k = 1:dk_n, dk_X = {\"a\" => dk_X}; end;", "dk_Y@\"b\" = -1;", {}, 10},
    {"stack", "dk_X = stack(); for dk_k = 1:dk_n, dk_t = stack(); dk_t.push(dk_X); dk_X = dk_t; end; dk_t = 0;",
     "dk_Y.push(-1);", {"dk_Y.pop()", "dk_Y.push(dk_X)"}},
    {"queue", "dk_X = queue(); for dk_k = 1:dk_n, dk_t = queue(); dk_t.enqueue(dk_X); dk_X = dk_t; end; dk_t = 0;",
     "dk_Y.enqueue(-1);", {"dk_Y.dequeue()", "dk_Y.enqueue(dk_X)"}},
    // A set's members are found by equality, which descends into a member that is a set. Each
    // set is a table of its own (some 1.4 KB), so the depth is a tenth of the others': past the
    // walks' limit, and at a million, past what the stack held before sets kept to it.
    {"set", "dk_X = {0}; for dk_k = 1:dk_n, dk_X = {dk_X}; end;", "dk_Y.add(-1);",
     {"dk_Y.add(dk_X)", "dk_Y.add(dk_Z)", "dk_Y.remove(dk_Z)", "dk_Y.remove(-1)"}, 10},
    // Function values built of function values by every operator that builds one, in turn
    // down one chain: a call or a membership test descends through them all and makes no value
    // on the way down. A function equals only itself, so the second value is the first.
    {"function",
     "dk_X = sin; for dk_k = 1:dk_n / 8, dk_X = dk_X + 1; dk_X = dk_X - 1; dk_X = -dk_X; dk_X = dk_X &* cos; "
     "dk_X = dk_X &/ cos; dk_X = cos <> dk_X; dk_X = dk_X /\\ cos; dk_X = dk_X \\/ cos; end;",
     "dk_Y = dk_Y + 1;", {}, 1, false},
    // And by partial application and as the items of a row or a column of functions, over a
    // user function.
    {"partial function",
     "dk_X = (a) -> a + 1; for dk_k = 1:dk_n / 3, dk_X = dk_X(.); dk_X = [dk_X, cos]; dk_X = [dk_X; cos]; end;",
     "dk_Y = dk_Y(.);", {}, 1, false},
};

// Operators and the display, with dk_X and a second value of the same build, dk_Z.
const char* const kOperations[] = {
    "dk_X",          "dk_X == dk_Z",  "dk_X != dk_Z",   "dk_X < dk_Z",      "dk_X + 1",
    "-dk_X",         "dk_X'",         "dk_X == dk_X",   "hashcode(dk_X)",   "to_set(dk_X)",
    "dk_X in dk_Z",  "(dk_X, dk_Z)",  "{dk_X => 1}",    "sort((dk_X, dk_Z))", "dk_X * dk_Z",
    "dk_X .* 2",     "[dk_X]",        "dk_X#1",        "print(dk_X)",      "sprintf(\"%v\", dk_X)",
    // As a key and as a member, found by equality; called, and asked for a member.
    "{dk_X => 1}@dk_Z", "dk_X in {dk_Z}", "{dk_X} == {dk_Z}", "{dk_X} (= {dk_Z, 1}", "{dk_X} \\/ {dk_Z}",
    "{dk_X} /\\ {dk_Z}", "(dk_X, 1) == (dk_Z, 1)", "dk_X(1)", "dk_X(1, 2)", "2.5 in dk_X",
};

// The depth: a million in the release build; in the checked build, several times slower, two
// hundred thousand, still twenty times the walks' limit and far past what its stack would hold.
#ifdef VELMO_CHECKED_BLOCKS
constexpr int kDeepKindDepth = 200000;
#else
constexpr int kDeepKindDepth = 1000000;
#endif

class DeepKindsTableTest : public ::testing::TestWithParam<DeepKind> {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetConsole();
  }
  void TearDown() override {
    commandOutput("dk_X = 0; dk_Y = 0; dk_Z = 0;");
    resetConsole();
  }
};

// Each line a command printed is a value's text or an error the system raises; never a
// crash (which ends the test) nor a message of the internals.
void expectResultOrClearError(const Lines& lines, const std::string& what) {
  for (const std::string& l : lines)
    EXPECT_EQ(l.find("ucrelease"), std::string::npos) << what << ": " << l;
  EXPECT_EQ(commandOutput("1 + 1", true), (Lines{"2"})) << what;
}

void runOperations(const DeepKind& k) {
  std::vector<std::string> commands(std::begin(kOperations), std::end(kOperations));
  for (const std::string& name : listedBuiltinNames(builtinAnswersFromElsewhere)) {
    commands.push_back(name + "(dk_X)");
    commands.push_back(name + "(dk_X, dk_Z)");
    commands.push_back(name + "(1, dk_X)");
  }
  for (const std::string& c : commands) {
    Lines out = commandOutput("dk_r = " + c, true);
    expectResultOrClearError(out, std::string(k.kind) + ": " + c);
    commandOutput("dk_r = 0;");
  }
  for (const char* m : k.methods) {
    Lines out = commandOutput(std::string("dk_Y = dk_X; ") + m, true);
    expectResultOrClearError(out, std::string(k.kind) + ": " + m);
    commandOutput("dk_Y = 0;");
  }
}

// Builds dk_X and dk_Z at the depth (divided by the kind's share).
void buildDeep(const DeepKind& k, int depth) {
  Lines built = commandOutput("dk_n = " + std::to_string(depth / k.depthDivisor) + "; " + k.build + " dk_Z = dk_X; " +
                              (k.comparedByItems ? k.build : "") + " 1", true);
  ASSERT_EQ(built, (Lines{"1"})) << k.kind;
}

// A store into a shared copy; then the three are dropped, each link where it was (a link lost
// or left by an operation would show as an error of the release here).
void storeAndDrop(const DeepKind& k) {
  Lines stored = commandOutput(std::string("dk_Y = dk_X; ") + k.store + " 1", true);
  expectResultOrClearError(stored, std::string(k.kind) + ": store");
  EXPECT_EQ(commandOutput("dk_X = 0; dk_Y = 0; dk_Z = 0; 1", true), (Lines{"1"})) << k.kind;
  expectResultOrClearError({}, std::string(k.kind) + ": release");
}

TEST_P(DeepKindsTableTest, EveryOperationOnADeepValueAnswers) {
  const DeepKind& k = GetParam();
  buildDeep(k, kDeepKindDepth);
  runOperations(k);
  storeAndDrop(k);
}

#ifdef VELMO_CHECKED_BLOCKS
// The walks that descend into a value's items, at a million levels in the checked build too,
// where the sweep above runs at a fifth of that: equality both ways, as a member and a key,
// the hash code, the display, a call and a membership test, the copy a store makes and the
// drop. Each answers or is refused with the walks' error.
TEST_P(DeepKindsTableTest, EveryWalkAnswersAMillionDeep) {
  const DeepKind& k = GetParam();
  buildDeep(k, 1000000);
  for (const char* walk : {"dk_X == dk_Z", "dk_X != dk_Z", "dk_X in {dk_Z}", "{dk_X => 1}@dk_Z", "hashcode(dk_X)",
                           "dk_X", "dk_X(1)", "2.5 in dk_X"}) {
    Lines out = commandOutput(std::string("dk_r = ") + walk, true);
    expectResultOrClearError(out, std::string(k.kind) + ": " + walk);
    commandOutput("dk_r = 0;");
  }
  storeAndDrop(k);
}
#endif

std::string deepKindName(const ::testing::TestParamInfo<DeepKind>& info) {
  std::string n;
  for (char c : std::string(info.param.kind)) n += c == ' ' ? '_' : c;
  return n;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeepKindsTableTest, ::testing::ValuesIn(kDeepKinds), deepKindName);

}  // namespace
