// Ctrl-C during a library routine that no poll reaches (LAPACK, BLAS, the sparse solvers, the
// Fourier transform): the statement is abandoned when the routine returns, so the variable it
// was assigning keeps its old value, and the inputs stay as they were.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/interrupt_polls.h"
#include "support/velmo_env.h"
#include "kernels/linalg/cs_alloc.h"
#include "runtime/frames/funcstack.h"
#include "values/matrix.h"

namespace {

class InterruptLibraryCallTest : public InterruptedConsoleTest {
 protected:
  void TearDown() override {
    csAllocHooks = {};
    runConsole("il_a = 0; il_b = 0; il_s = 0; il_n = 0; il_m = 0; il_u = 0; il_d = 0; il_r = 0; il_want = 0; il_old = 0;\n");
    InterruptedConsoleTest::TearDown();
  }
};

struct LibraryCallRow {
  const char* what;
  const char* before;     // gives il_r the value a stopped statement leaves
  const char* statement;  // assigns il_r through one library routine
};

// Small inputs: where the interrupt is taken depends on the polls counted, not on the size.
constexpr const char* kSetup =
    "il_a = [4, 1, 0, 0; 1, 4, 1, 0; 0, 1, 4, 1; 0, 0, 1, 4]; il_b = [1; 2; 3; 4]; "
    "il_s = convert(il_a, \"S\"); il_d = band(4, 1, 1); il_d[\\] = [4; 4; 4; 4]; "
    "il_d[\\, 1] = 1; il_d[\\, -1] = 1; il_v = [1, 2, 3, 4, 5, 6, 7, 8];";
constexpr const char* kIntact =
    "il_a[1, 1] == 4 && il_a[2, 1] == 1 && il_b[4] == 4 && il_s[1, 2] == 1 && il_d[2, 2] == 4 && "
    "il_v[8] == 8";

const LibraryCallRow kRows[] = {
    {"dense solve", "il_r = -1;", "il_r = il_a \\ il_b;"},
    {"dense division", "il_r = -1;", "il_r = il_b' / il_a;"},
    {"product of real matrices", "il_r = -1;", "il_r = il_a * il_a;"},
    {"inverse", "il_r = -1;", "il_r = inverse(il_a);"},
    {"determinant", "il_r = -1;", "il_r = det(il_a);"},
    {"eigenvalues", "il_r = -1;", "il_r = eig(il_a);"},
    {"singular values", "il_r = -1;", "il_r = svd(il_a);"},
    {"sparse solve", "il_r = -1;", "il_r = il_s \\ il_b;"},
    {"band solve", "il_r = -1;", "il_r = il_d \\ il_b;"},
    {"Fourier transform", "il_r = -1;", "il_r = fft(il_v);"},
    {"product in place", "il_r = il_a + il_a;", "il_r *= il_a;"},
    {"quotient in place", "il_r = il_b';", "il_r /= il_a;"},
};

// The interrupt is raised as the command is entered and taken at each poll in turn: wherever it
// is taken, the statement it stops leaves il_r as it was, one it does not stop assigns the whole
// result, and the inputs stay as they were.
TEST_F(InterruptLibraryCallTest, WhereverTheInterruptFallsTheStatementAssignsAllOrNothing) {
  runConsole(std::string(kSetup) + "\n");
  const char* kSame = "type(il_r) == type(%s) && size(il_r) == size(%s) && il_r == %s";
  auto same = [kSame](const std::string& other) {
    std::string e = kSame;
    for (size_t at; (at = e.find("%s")) != std::string::npos;) e.replace(at, 2, other);
    return "il_same = " + e + ";\n";
  };
  for (const LibraryCallRow& row : kRows) {
    runConsole(std::string(row.before) + " il_old = il_r; " + row.statement + " il_want = il_r;\n");
    bool assigned = false;
    for (uint64_t polls = 1; polls < 12 && !assigned; ++polls) {
      runConsole(std::string(row.before) + "\n");
      {
        InterruptAfterLastKey interrupt(polls);
        runConsole(std::string(row.statement) + "\n");
      }
      EXPECT_EQ(getStackDepth(), 0u) << row.what;
      runConsole(same("il_want"));
      assigned = topNumber("il_same") == 1;
      if (!assigned) {
        runConsole(same("il_old"));
        EXPECT_EQ(topNumber("il_same"), 1) << row.what << ", poll " << polls << ": a stopped statement assigned";
      }
    }
    EXPECT_TRUE(assigned) << row.what << ": never ran to its end";
    runConsole(std::string("il_ok = ") + kIntact + ";\n");
    EXPECT_EQ(topNumber("il_ok"), 1) << row.what << ": an input changed";
  }
}

// The sparse library asks our allocator for its memory: an interrupt raised at one of those
// requests comes while the library's routine runs, as a Ctrl-C pressed during it would. The
// statement is then abandoned when the routine returns: the variable keeps its old value, the
// console takes the next command.
int g_requestsSeen = 0;
int g_raiseAtRequest = -1;
bool raiseAtRequest(size_t) {
  if (++g_requestsSeen == g_raiseAtRequest) raiseInterruptAfterPolls(0);
  return false;
}

TEST_F(InterruptLibraryCallTest, AnInterruptDuringASparseRoutineAbandonsItsStatement) {
  // Twelve rows: smaller systems are solved without the library's factor.
  runConsole(
      "il_m = zeros(12, 12); il_m[\\] = 4 * ones(12, 1); for il_i = 1:11, il_m[il_i, il_i + 1] = 1; "
      "il_m[il_i + 1, il_i] = 1; end; il_u = il_m; il_u[3, 9] = 2; il_u[10, 2] = -1; il_c = (1:12)';\n");
  struct SparseRow {
    const char* fresh;  // the sparse operand anew, with no factor kept
    const char* statement;
  };
  const SparseRow kSparse[] = {
      {"il_n = convert(il_m, \"S\");", "il_r = il_n \\ il_c;"},  // Cholesky
      {"il_n = convert(il_u, \"S\");", "il_r = il_n \\ il_c;"},  // LU
      {"il_n = convert(il_u, \"S\");", "il_r = det(il_n);"},
      {"il_n = convert(il_u, \"S\");", "il_r = LU(il_n, 1);"},
  };
  for (const SparseRow& row : kSparse) {
    runConsole(std::string(row.fresh) + "\n");
    g_requestsSeen = 0;
    g_raiseAtRequest = -1;
    csAllocHooks.refuse = raiseAtRequest;
    runConsole(std::string(row.statement) + "\n");
    const int requests = g_requestsSeen;
    ASSERT_GT(requests, 0) << row.statement << ": the library asked for no memory";
    for (int at : {1, requests}) {
      csAllocHooks = {};
      runConsole(std::string(row.fresh) + " il_r = -1;\n");
      g_requestsSeen = 0;
      g_raiseAtRequest = at;
      csAllocHooks.refuse = raiseAtRequest;
      std::vector<std::string> out = runConsole(std::string(row.statement) + "\n");
      csAllocHooks = {};
      EXPECT_EQ(g_interruptPending, 0) << row.statement << ", request " << at << ": the interrupt was not taken";
      EXPECT_EQ(topNumber("il_r"), -1) << row.statement << ", request " << at << ": the statement assigned";
      EXPECT_EQ(getStackDepth(), 0u);
      runConsole("il_after = 40 + 2;\n");
      EXPECT_EQ(topNumber("il_after"), 42) << row.statement;
    }
  }
}

// A call that ran no library routine is not stopped once it has returned: what it took (here an
// item off a queue) is assigned, not lost, when the interrupt is taken right after it.
TEST_F(InterruptLibraryCallTest, ACallThatRanNoLibraryRoutineKeepsWhatItTook) {
  runConsole("il_q = queue(); for il_k = 1:10, il_q.enqueue(il_k); end; il_got = [];\n");
  for (uint64_t polls = 1; polls < 10; ++polls) {
    runConsole("il_p = -1;\n");
    {
      InterruptAfterLastKey interrupt(polls);
      runConsole("il_p = il_q.dequeue();\n");
    }
    runConsole("if il_p != -1, il_got = [il_got, il_p]; end\n");
  }
  runConsole("il_p = il_q.dequeue(); while il_p != [], il_got = [il_got, il_p]; il_p = il_q.dequeue(); end\n");
  runConsole("il_ok = length(il_got) == 10 && il_got == 1:10;\n");
  EXPECT_EQ(topNumber("il_ok"), 1) << "an item was taken off the queue and lost";
}

}  // namespace
